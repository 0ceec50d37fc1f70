#pragma once
// The small text tables of the prefix (drives, shares): one row a line, fields separated by tabs,
// with backslash escapes for tab, line end and backslash so any text fits in a field.

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

using TableRows = std::vector<std::vector<std::string>>;

TableRows ReadTableFile(const std::filesystem::path& file);
// Written to a temporary file and renamed into place, with the given permissions.
bool WriteTableFile(const std::filesystem::path& file, const TableRows& rows, std::filesystem::perms mode);

} // namespace platform
