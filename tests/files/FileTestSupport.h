#pragma once
// What the file tests share: a drive D: on a scratch folder and small conversions.

#include <filesystem>
#include <string>

#include "platform/base/Utf.h"
#include "platform/files/DriveCalls.h"
#include "platform/files/DriveTable.h"
#include "tests/support/TestSupport.h"

namespace filetests {

// A fresh scratch folder mounted as drive D:.
inline std::filesystem::path MountDriveD()
{
    auto folder = testsupport::ScratchFolder("drive_d");
    platform::AddDrive(u'D', folder, DRIVE_FIXED, u"Data");
    return folder;
}

inline std::string Narrow(const std::u16string& text) { return platform::ToUtf8(text); }

inline std::int64_t Ticks(const FILETIME& time)
{
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

inline FILETIME FileTimeOf(std::int64_t ticks)
{
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32)};
}

} // namespace filetests
