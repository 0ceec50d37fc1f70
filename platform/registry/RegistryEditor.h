#pragma once
// What the registry editor ("regedit.exe") does for the program: export a key tree to a ".reg"
// file and import one, served in-process and synchronously, so the file is complete (or absent)
// when the call returns.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace platform {

// Writes the key named in full ("HKEY_CURRENT_USER\Software\X", or abbreviated "HKCU\Software\X")
// with all its subkeys to `file` in the version 5.00 format; an empty name exports every root.
// A missing key gives ERROR_FILE_NOT_FOUND and leaves no file (an older file of that name is
// removed, so a caller never takes it for this export).
DWORD ExportRegFile(std::u16string_view keyName, const std::filesystem::path& file);

// Reads a version 5.00 or REGEDIT4 file and applies it in one store transaction: either the
// whole file takes effect or nothing does. ERROR_FILE_NOT_FOUND, ERROR_BAD_FORMAT (with the
// reason in `error` when given), or the store's error.
DWORD ImportRegFile(const std::filesystem::path& file, std::string* error = nullptr);

// The editor's command line: "/e \"file\" \"key\"" exports, "/s \"file\"" (or just the file)
// imports. File names are Windows paths. ERROR_INVALID_PARAMETER for a command line it does not know.
DWORD RunRegistryEditor(LPCWSTR parameters);

} // namespace platform
