#pragma once
// The per-user prefix folder that stands for the Windows machine: drive C:, the registry store,
// the drive and share tables, the contacts book, the job folder. BRIMVALE_PREFIX overrides the
// default ($XDG_DATA_HOME/brimvale-backup, else ~/.local/share/brimvale-backup); every test sets it.

#include <filesystem>

namespace platform {

// The prefix folder, created when missing. Read from the environment at every call,
// so a test that sets a new prefix needs no reset.
std::filesystem::path PrefixRoot();
// The same folder's path without making it, for callers that only read what may be there: they
// run for every system colour or date asked, and a folder check each time would cost a file
// system call.
std::filesystem::path PrefixPath();

} // namespace platform
