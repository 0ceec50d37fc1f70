/*
 * Serves FormatMessageW from a fixed table of system error texts. FormatMessageW checks its flags
 * and looks the code up with FindSystemText. It then copies the text either into the caller's
 * buffer or into a LocalAlloc block that it returns through the buffer argument. The source,
 * language and argument parameters are never read.
 */
#include "platform/base/FormatMessage.h"

#include <cstring>
#include <string_view>

#include "platform/base/LastError.h"
#include "platform/base/LocalMemory.h"

namespace {

struct SystemText {
    DWORD code;
    const char16_t* text;
};

// Looked up by exact code; each code appears once, so order does not matter.
constexpr SystemText SystemTexts[] = {
    {0, u"The operation completed successfully.\r\n"},
    {2, u"The system cannot find the file specified.\r\n"},
    {3, u"The system cannot find the path specified.\r\n"},
    {5, u"Access is denied.\r\n"},
    {6, u"The handle is invalid.\r\n"},
    {8, u"Not enough storage is available to process this command.\r\n"},
    {13, u"The data is invalid.\r\n"},
    {15, u"The system cannot find the drive specified.\r\n"},
    {21, u"The device is not ready.\r\n"},
    {32, u"The process cannot access the file because it is being used by another process.\r\n"},
    {53, u"The network path was not found.\r\n"},
    {65, u"Network access is denied.\r\n"},
    {67, u"The network name cannot be found.\r\n"},
    {80, u"The file exists.\r\n"},
    {87, u"The parameter is incorrect.\r\n"},
    {112, u"There is not enough space on the disk.\r\n"},
    {123, u"The filename, directory name, or volume label syntax is incorrect.\r\n"},
    {145, u"The directory is not empty.\r\n"},
    {183, u"Cannot create a file when that file already exists.\r\n"},
    {267, u"The directory name is invalid.\r\n"},
    {1200, u"The specified device name is invalid.\r\n"},
    {1203, u"The network path was either typed incorrectly, does not exist, or the network provider is not currently "
           u"available. Please try retyping the path or contact your network administrator.\r\n"},
    {1208, u"An extended error has occurred.\r\n"},
    {1219, u"Multiple connections to a server or shared resource by the same user, using more than one user name, "
           u"are not allowed. Disconnect all previous connections to the server or shared resource and try "
           u"again..\r\n"},
    {1222, u"The network is not present or not started.\r\n"},
    {1326, u"Logon failure: unknown user name or bad password.\r\n"},
    {2250, u"This network connection does not exist.\r\n"},
};

// Linear search; a code missing from the table gives null.
const char16_t* FindSystemText(DWORD code)
{
    for (const SystemText& entry : SystemTexts) {
        if (entry.code == code)
            return entry.text;
    }
    return nullptr;
}

} // namespace

DWORD FormatMessageW(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPWSTR buffer, DWORD size, va_list*)
{
    // The system flag must be set and the string-source flag clear; a module-source flag alongside
    // the system flag is ignored, and the system table is used.
    if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || (flags & FORMAT_MESSAGE_FROM_STRING) != 0 || buffer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A failed call leaves no stale pointer for the caller to free.
    if ((flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0)
        *reinterpret_cast<LPWSTR*>(buffer) = nullptr;
    const char16_t* found = FindSystemText(messageId);
    if (found == nullptr) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    std::u16string_view text(found);
    auto length = static_cast<DWORD>(text.size());
    if ((flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0) {
        // Here size is a minimum: with size 0 a 19-unit text gets a 20-unit block, and with size
        // 100 the block holds 100.
        DWORD units = size > length + 1 ? size : length + 1;
        auto* block = static_cast<WCHAR*>(LocalAlloc(LMEM_FIXED, units * sizeof(WCHAR)));
        if (block == nullptr)
            return 0;
        std::memcpy(block, text.data(), length * sizeof(WCHAR));
        block[length] = 0;
        *reinterpret_cast<LPWSTR*>(buffer) = block;
        return length;
    }
    // Without allocation, size must fit the text and its terminator: "Access is denied.\r\n" is 19
    // units and needs at least 20.
    if (size < length + 1) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text.data(), length * sizeof(WCHAR));
    buffer[length] = 0;
    return length;
}
