#pragma once
// The entries of a folder as the shell's dialogs show them: hidden entries and "." and ".." left
// out, folders before files, each group by name without regard to case.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace platform {

struct ListedEntry {
    std::u16string name;
    bool folder = false;
    DWORD attributes = 0;
};

std::vector<ListedEntry> ListShellEntries(std::u16string_view folder, bool foldersOnly);
// Whether the folder holds at least one folder the shell would show.
bool HasShownSubfolder(std::u16string_view folder);
// The name in lower case (A-Z only, as the shell's own ordering does).
std::u16string FoldCase(std::u16string_view text);

} // namespace platform
