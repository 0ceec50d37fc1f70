/*
 * Builds drive C: of the prefix on first use and gives the layout's fixed Windows paths.
 * DriveCFolder takes the user's profile folder as the sign of a finished layout. When that folder
 * is missing, it makes the program folder, copies the installed .url files into it, then makes the
 * shared and per-user folders.
 */
#include "platform/files/PrefixLayout.h"

#include <cstdlib>
#include <system_error>

#include "platform/base/Prefix.h"
#include "platform/base/Utf.h"

namespace platform {

namespace {

// Profile folders relative to the profile, as a fresh Windows XP account has them.
const char* const profileFolders[] = {
    "Application Data",
    "Desktop",
    "Favorites",
    "My Documents",
    "Local Settings/Temp",
    "Local Settings/Application Data/Microsoft/CD Burning",
};

} // namespace

void CopyInstalledProgramFiles(const std::filesystem::path& installed, const std::filesystem::path& programFolder)
{
    std::error_code ec;
    // Errors are kept in ec and ignored: a missing installed folder copies nothing, and a failed
    // copy skips just that file.
    for (const auto& entry : std::filesystem::directory_iterator(installed, ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".url")
            continue;
        std::filesystem::copy_file(entry.path(), programFolder / entry.path().filename(),
                                   std::filesystem::copy_options::skip_existing, ec);
    }
}

std::u16string UserName()
{
    const char* user = std::getenv("BRIMVALE_USER");
    // An empty BRIMVALE_USER counts as unset.
    return ToUtf16(user && *user ? user : "User");
}

std::u16string ProfileFolderPath() { return u"C:\\Documents and Settings\\" + UserName(); }
std::u16string ProgramFolderPath() { return u"C:\\Program Files\\Brimvale Backup Pro"; }
std::u16string ExecutablePath() { return ProgramFolderPath() + u"\\BrimvaleBackup.exe"; }

std::filesystem::path DriveCFolder()
{
    std::filesystem::path drive = PrefixRoot() / "drive_c";
    std::filesystem::path profile = drive / "Documents and Settings" / ToUtf8(UserName());
    std::error_code ec;
    // The profile is checked too: another BRIMVALE_USER gets its own folders in the same prefix.
    if (std::filesystem::is_directory(profile, ec))
        return drive;
    std::filesystem::create_directories(drive / "Program Files" / "Brimvale Backup Pro", ec);
    // At this test, ec reflects only read_symlink, which replaces any earlier error; when the host
    // executable cannot be found, no files are copied.
    if (auto executable = std::filesystem::read_symlink("/proc/self/exe", ec); !ec)
        CopyInstalledProgramFiles(executable.parent_path(), drive / "Program Files" / "Brimvale Backup Pro");
    std::filesystem::create_directories(drive / "Documents and Settings" / "All Users" / "Documents", ec);
    // The profile folders are made last, so a run cut short before them is retried in full on the
    // next call.
    for (const char* folder : profileFolders)
        std::filesystem::create_directories(profile / folder, ec);
    return drive;
}

} // namespace platform
