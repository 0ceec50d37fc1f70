#pragma once
// Replacing a whole host file so that a crash or a full disk never leaves it half written: the
// bytes go to "<file>.tmp" first, are synced when they replace a file, and the temporary is renamed
// over the file.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// False with errno set by the call that failed, and no temporary file left behind. `mode` is the
// new file's permission bits before the umask (0600 for files that hold passwords or personal data).
// With readBack, the temporary is read again and must hold exactly `bytes` before it replaces the
// file (EIO otherwise).
bool ReplaceFileAtomically(const std::filesystem::path& hostPath, std::string_view bytes, mode_t mode,
                           bool readBack = false);

// Moves a file that cannot be read to the first free name of "<file>.bad", "<file>.bad2", ...,
// never over an earlier one, so whatever it holds can still be recovered. The new path, or
// nullopt with errno set.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& hostPath);

} // namespace platform
