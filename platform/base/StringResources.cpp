// LoadStringW over the compiled string tables: blocks of 16 counted UTF-16 strings, block n + 1
// holding the ids 16n to 16n + 15.

#include <cstring>

#include "platform/base/LastError.h"
#include "platform/base/ResourceModule.h"

namespace {

constexpr DWORD ErrorResourceNameNotFound = 1814;

WORD WordAt(const BYTE* data, std::size_t index)
{
    WORD value;
    std::memcpy(&value, data + index * 2, 2);
    return value;
}

// The text of string `id` inside its block, or null when the block does not hold it; every count
// is checked against the block's size, so a short or damaged block is never read past its end.
const WCHAR* FindString(HINSTANCE instance, UINT id, std::size_t& length)
{
    if (id > 0xFFFF)
        return nullptr;
    HRSRC block = FindResourceW(instance, MAKEINTRESOURCEW(static_cast<WORD>(id / 16 + 1)), RT_STRING);
    if (!block)
        return nullptr;
    auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, block)));
    if (!data)
        return nullptr;
    std::size_t words = SizeofResource(instance, block) / 2;
    std::size_t at = 0;
    for (UINT i = 0; i < id % 16; ++i) {
        if (at >= words)
            return nullptr;
        at += 1 + WordAt(data, at);
    }
    if (at >= words)
        return nullptr;
    length = WordAt(data, at);
    if (length == 0 || at + 1 + length > words)
        return nullptr;
    return reinterpret_cast<const WCHAR*>(data + (at + 1) * 2);
}

} // namespace

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax)
{
    if (!buffer || bufferMax < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::size_t length = 0;
    const WCHAR* text = FindString(instance, id, length);
    if (bufferMax == 0) {
        // The caller's buffer is a pointer to receive the read-only text.
        std::memcpy(buffer, &text, sizeof text);
        if (!text)
            SetLastError(ErrorResourceNameNotFound);
        return text ? static_cast<int>(length) : 0;
    }
    if (!text) {
        buffer[0] = 0;
        SetLastError(ErrorResourceNameNotFound);
        return 0;
    }
    std::size_t copied = length < static_cast<std::size_t>(bufferMax) - 1 ? length : bufferMax - 1;
    std::memcpy(buffer, text, copied * sizeof(WCHAR));
    buffer[copied] = 0;
    return static_cast<int>(copied);
}
