/*
 * Builds the temporary-folder path under the profile folder and names temporary files as the
 * folder, up to three prefix characters, a hex number and ".tmp". GetTempFileNameW either formats
 * a number it is given or draws numbers from a counter shared by all threads. The counter is
 * seeded once from the clock and the process id. Each drawn name is created exclusively until one
 * turns out to be new. Only the drawn path creates a file.
 */
#include "platform/files/TempFiles.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Clock.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/FileHandles.h"
#include "platform/files/PathResolver.h"
#include "platform/files/PrefixLayout.h"

namespace {

// Shared by every thread; only ever advanced.
std::atomic<unsigned> nextUnique{0};

// Upper-case hex, padded with zeros to at least four digits: 0x1A gives "001A" and 0x12345 gives
// "12345".
std::u16string HexNumber(UINT number)
{
    static const char16_t digits[] = u"0123456789ABCDEF";
    std::u16string text;
    do {
        text.insert(text.begin(), digits[number & 0xF]);
        number >>= 4;
    } while (number);
    while (text.size() < 4)
        text.insert(text.begin(), u'0');
    return text;
}

} // namespace

DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer)
{
    platform::DriveCFolder();
    std::u16string path = platform::ProfileFolderPath() + u"\\Local Settings\\Temp\\";
    auto length = static_cast<DWORD>(path.size());
    // A buffer holding exactly the length without the terminator counts as too short, and the
    // needed size comes back.
    if (!buffer || bufferLength < length + 1)
        return length + 1;
    std::copy(path.begin(), path.end(), buffer);
    buffer[length] = 0;
    return length;
}

UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefixString, UINT unique, LPWSTR tempFileName)
{
    if (!pathName || !tempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto host = platform::ResolvePath(pathName);
    struct stat status;
    // The folder must exist on the host even when a number is given and nothing will be created.
    if (!host || stat(host->c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    std::u16string base(pathName, platform::WideLength(pathName));
    // Appends a backslash unless the path already ends in a separator of either kind.
    if (base.empty() || (base.back() != u'\\' && base.back() != u'/'))
        base += u'\\';
    if (prefixString)
        base.append(prefixString, std::min<std::size_t>(platform::WideLength(prefixString), 3));

    auto compose = [&](UINT number) {
        std::u16string name = base + HexNumber(number) + u".tmp";
        // A name of MAX_PATH characters or more is refused before anything is written to
        // tempFileName.
        if (name.size() >= static_cast<std::size_t>(MAX_PATH))
            return false;
        std::copy(name.begin(), name.end(), tempFileName);
        tempFileName[name.size()] = 0;
        return true;
    };
    // A given number is cut to its low 16 bits, so 0x12345 yields "2345.tmp" and returns 0x2345.
    if (unique != 0) {
        if (!compose(unique & 0xFFFF)) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        return unique & 0xFFFF;
    }
    unsigned start = nextUnique.load();
    // Only one caller's seed takes effect, since the compare-exchange fails if another thread
    // stored one first. The seed is forced odd, so the stored value is nonzero.
    if (start == 0) {
        unsigned seed = static_cast<unsigned>(platform::ClockNow() / 10000) ^ static_cast<unsigned>(getpid());
        nextUnique.compare_exchange_strong(start, seed | 1u);
    }
    // Allows at most 65536 draws, one per 16-bit value. A number whose low 16 bits are 0 is
    // skipped because 0 is the failure result.
    for (unsigned tries = 0; tries < 0x10000; ++tries) {
        UINT number = nextUnique.fetch_add(1) & 0xFFFF;
        if (number == 0)
            continue;
        if (!compose(number)) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        // CREATE_NEW makes creating the file the test for uniqueness, so two threads or processes
        // that draw the same number cannot both get it.
        HANDLE file = CreateFileW(tempFileName, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            SetLastError(ERROR_SUCCESS);
            return number;
        }
        // Any failure other than an existing file ends the search, leaving CreateFileW's error in
        // place.
        if (GetLastError() != ERROR_FILE_EXISTS)
            return 0;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}
