/*
 * Maps the shell's special-folder numbers to fixed Windows paths, either under the user's profile
 * folder or on drive C:. SHGetSpecialFolderPathW looks up the folder and resolves it to its host
 * folder. When asked, it creates that host folder, and only then writes the Windows path out.
 * GetSystemDirectoryW copies out a fixed text under the same buffer-size rule.
 */
#include "platform/files/SpecialFolders.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "platform/base/LastError.h"
#include "platform/files/PathResolver.h"
#include "platform/files/PrefixLayout.h"

namespace {

// Returns an empty string for any number not listed, which the caller reports as an invalid
// parameter. CSIDL_DESKTOP and CSIDL_DESKTOPDIRECTORY share one folder.
std::u16string FolderPath(int csidl)
{
    std::u16string profile = platform::ProfileFolderPath();
    switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: return profile + u"\\Desktop";
    case CSIDL_PERSONAL: return profile + u"\\My Documents";
    case CSIDL_FAVORITES: return profile + u"\\Favorites";
    case CSIDL_APPDATA: return profile + u"\\Application Data";
    case CSIDL_LOCAL_APPDATA: return profile + u"\\Local Settings\\Application Data";
    case CSIDL_CDBURN_AREA: return profile + u"\\Local Settings\\Application Data\\Microsoft\\CD Burning";
    case CSIDL_PROGRAM_FILES: return u"C:\\Program Files";
    case CSIDL_COMMON_DOCUMENTS: return u"C:\\Documents and Settings\\All Users\\Documents";
    default: return {};
    }
}

} // namespace

UINT GetSystemDirectoryW(LPWSTR buffer, UINT size)
{
    static constexpr std::u16string_view folder = u"C:\\WINDOWS\\system32";
    // The size must leave room for the terminator. For this 19-character folder, a size of 19
    // returns 20 and copies nothing, while a size of 20 copies it and returns 19.
    if (!buffer || size <= folder.size())
        return static_cast<UINT>(folder.size() + 1);
    std::copy(folder.begin(), folder.end(), buffer);
    buffer[folder.size()] = 0;
    return static_cast<UINT>(folder.size());
}

BOOL SHGetSpecialFolderPathW(HWND, LPWSTR path, int csidl, BOOL create)
{
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Cleared first, so every later FALSE return leaves an empty string.
    path[0] = 0;
    // The create flag may ride in the high bits of csidl, while the low byte alone picks the
    // folder: CSIDL_APPDATA | CSIDL_FLAG_CREATE (0x801A) looks up 0x1A with create on.
    if (csidl & CSIDL_FLAG_CREATE)
        create = TRUE;
    std::u16string folder = FolderPath(csidl & 0xFF);
    if (folder.empty() || folder.size() >= static_cast<std::size_t>(MAX_PATH)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto host = platform::ResolvePath(folder.c_str());
    if (!host)
        return FALSE;
    std::error_code ec;
    if (!std::filesystem::is_directory(*host, ec)) {
        // A missing folder is made, with its parents, only when create is set; otherwise the call
        // fails with ERROR_PATH_NOT_FOUND.
        if (!create || !std::filesystem::create_directories(*host, ec)) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return FALSE;
        }
    }
    // The caller gets the Windows path, not the host one; its length was already checked to fit
    // MAX_PATH with the terminator.
    std::copy(folder.begin(), folder.end(), path);
    path[folder.size()] = 0;
    return TRUE;
}
