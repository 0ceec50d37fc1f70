#pragma once
// Replacing a whole host file so that a crash or a full disk never leaves it half written: the
// bytes go to "<file>.tmp" first, are synced, and the temporary is renamed over the file.

#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace platform {

// False with errno set by the call that failed, and no temporary file left behind. `mode` is the
// new file's permission bits before the umask (0600 for files that hold passwords or personal data).
bool ReplaceFileAtomically(const std::filesystem::path& hostPath, std::string_view bytes, mode_t mode);

} // namespace platform
