#pragma once
// The drives of the prefix: C: (the prefix's drive folder) and Z: (the host root) always, further
// drives from the drive table file, each with a host folder, a drive type and a volume label.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace platform {

struct DriveEntry {
    WCHAR letter = 0; // upper case
    std::filesystem::path hostFolder;
    UINT type = 0;    // DRIVE_FIXED, DRIVE_REMOVABLE, DRIVE_CDROM, DRIVE_REMOTE
    std::u16string label;
};

// Adds or replaces a table drive (C: and Z: are fixed and cannot be replaced); false on a bad letter.
bool AddDrive(WCHAR letter, const std::filesystem::path& hostFolder, UINT type, std::u16string_view label);
bool RemoveDrive(WCHAR letter);
// The drive of a letter in either case, C: and Z: included.
std::optional<DriveEntry> FindDrive(WCHAR letter);
// Every drive, by letter.
std::vector<DriveEntry> AllDrives();

} // namespace platform
