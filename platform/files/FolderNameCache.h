#pragma once
// Case-insensitive look-up of a name in a host folder. A copy into a new folder asks about every
// file it is about to create, so the names of a folder read once are kept and kept current by the
// kernel's change notices (inotify) instead of being read again for every name.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The name in the folder that equals `name` without regard to case (the least of several), or
// nothing. `opened` tells whether the folder could be read at all.
std::optional<std::string> FindNameNoCase(const std::filesystem::path& folder, std::u16string_view name,
                                          bool* opened = nullptr);

} // namespace platform
