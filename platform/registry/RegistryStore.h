#pragma once
// The registry kept as one file in the prefix ("registry.reg", in the registry editor's format),
// shared by the threads and processes of the program. A change takes the store's lock (a mutex
// within the process, flock on "registry.lock" across processes), loads the file, changes the
// tree and writes it back to a temporary file that is renamed into place, so a reader always
// sees a whole store.

#include <filesystem>
#include <functional>

#include "platform/base/WinTypes.h"

namespace platform {

class RegistryTree;

std::filesystem::path RegistryStorePath();

// Runs `read` on the current registry and returns its result; ERROR_BADDB when the store file
// cannot be read. A store file that does not parse is kept aside as "registry.reg.bad" (".bad2",
// ...) and the registry starts empty; it is never overwritten.
DWORD RegistryRead(const std::function<DWORD(const RegistryTree&)>& read);

// Runs `change` under the store's lock. When it returns ERROR_SUCCESS and has set `changed`,
// the tree is written back: ERROR_NOT_ENOUGH_QUOTA when the result would be a store the reader
// refuses (over MaxRegFileSize), ERROR_CANTWRITE when the write or its read-back fails; the old
// store then stays. Any other result leaves the store as it was.
DWORD RegistryUpdate(const std::function<DWORD(RegistryTree&, bool& changed)>& change);

} // namespace platform
