#pragma once
// The file list other programs hand over when they drop files (the text/uri-list type): one URI a
// line, CRLF ends a line, '#' starts a comment line. Only file:// URIs whose host is empty,
// "localhost" or this machine's name name local files; their percent-decoded paths must be
// UTF-8 without zero bytes. Every other line is skipped.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The Windows paths of the local files the list names, in its order.
std::vector<std::u16string> ParseUriList(std::string_view text, std::string_view localHost);
// The Windows path of a host path: on the drive whose folder holds it (the deepest), else on Z:.
std::u16string WindowsPathOfHostPath(const std::filesystem::path& hostPath);
// This machine's host name, as file:// URIs from here carry it.
std::string LocalHostName();

} // namespace platform
