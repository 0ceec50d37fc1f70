/*
 * Builds the full Windows form of a path. Text that does not parse on its own is joined to the
 * host's current folder on drive Z: and parsed again. The result is returned through the caller's
 * buffer, or only its needed size is returned.
 */
#include "platform/files/FullPathName.h"

#include <algorithm>
#include <string>
#include <unistd.h>

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/WindowsPath.h"

DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart)
{
    if (filePart)
        *filePart = nullptr;
    if (!fileName || !fileName[0]) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::u16string text(fileName, platform::WideLength(fileName));
    auto parsed = platform::ParseWindowsPath(text);
    if (!parsed) {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return 0;
        }
        // With the current folder /home/u, "a\b" becomes "Z:/home/u\a\b"; text starting with a
        // separator is taken from the root of Z: instead.
        std::u16string base = u"Z:" + platform::ToUtf16(cwd) + u"\\";
        if (platform::IsPathSeparator(text[0]))
            base = u"Z:";
        parsed = platform::ParseWindowsPath(base + text);
        if (!parsed) {
            SetLastError(ERROR_INVALID_NAME);
            return 0;
        }
    }
    std::u16string full = parsed->Text();
    // A trailing separator in the input is kept in the result, except on a root.
    if (platform::IsPathSeparator(text.back()) && !parsed->IsRoot())
        full += u'\\';
    auto length = static_cast<DWORD>(full.size());
    // For "Z:\tmp\a.b" (10 characters), a missing or shorter buffer returns 11; a buffer of 11
    // receives the text and 10 is returned.
    if (!buffer || bufferLength < length + 1)
        return length + 1;
    std::copy(full.begin(), full.end(), buffer);
    buffer[length] = 0;
    if (filePart && full.back() != u'\\')
        *filePart = buffer + full.find_last_of(u'\\') + 1;
    return length;
}
