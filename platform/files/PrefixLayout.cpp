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

std::u16string UserName()
{
    const char* user = std::getenv("BRIMVALE_USER");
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
    std::filesystem::create_directories(drive / "Documents and Settings" / "All Users" / "Documents", ec);
    for (const char* folder : profileFolders)
        std::filesystem::create_directories(profile / folder, ec);
    return drive;
}

} // namespace platform
