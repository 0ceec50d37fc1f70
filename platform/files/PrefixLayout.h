#pragma once
// Drive C: of the prefix: the program folder, where the executable "lives", and the user's
// profile folders. The layout is created the first time drive C: is used.

#include <filesystem>
#include <string>

#include "platform/base/WinTypes.h"

namespace platform {

// The host folder of drive C:, with its layout created when missing; a new program folder gets
// the ".url" files installed beside the host executable.
std::filesystem::path DriveCFolder();
// The user name: BRIMVALE_USER, else "User".
std::u16string UserName();
// Windows paths of the layout, without a trailing backslash.
std::u16string ProfileFolderPath();       // C:\Documents and Settings\<user>
std::u16string ProgramFolderPath();       // C:\Program Files\Brimvale Backup Pro
std::u16string ExecutablePath();          // ...\Brimvale Backup Pro\BrimvaleBackup.exe

// Copies the Internet shortcuts (".url") installed with the program into its program folder,
// keeping any the folder already has.
void CopyInstalledProgramFiles(const std::filesystem::path& installed, const std::filesystem::path& programFolder);

} // namespace platform
