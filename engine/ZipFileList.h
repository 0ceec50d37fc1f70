#pragma once
// The files a zip run collects for its archive: three parallel lists in insertion order (source
// path, name inside the archive, delete-after flag). A name ending in '\' is a folder entry.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class ZipFileList {
public:
    // Appends one row; deleteAfter 1 marks a temporary file the run made itself.
    void Add(const WCHAR* source, const WCHAR* nameInArchive, int deleteAfter);
    // Deletes the source of every row whose flag is 1 and clears the flag.
    void DeleteTemporaryFiles();

    // Writes every row into a new archive beside the target (".zi~") and moves it onto the target
    // only when it is complete. Level 0-9; an empty or null password writes plain entries.
    // False, with a log line, when anything failed or the run was stopped; the target then keeps
    // whatever it held before.
    bool AddFilesToZip(const WCHAR* target, int level, const WCHAR* password);

    int GetCount() const { return static_cast<int>(sources.size()); }
    // A row whose name ends in '\' stands for a folder.
    bool IsFolderRow(int row) const;

    std::vector<CString> sources;
    std::vector<CString> names;
    std::vector<int> deleteAfter;
};

// Archives and entries are limited to what the 32-bit fields of the zip format hold. Tests lower
// the archive limit to reach it without writing gigabytes; nothing else writes it.
namespace zipwriter {
extern unsigned long long ArchiveSizeLimit;
// Cores that compress entries ahead of the writer: 0 is one per core (at most 8), 1 compresses
// every entry on the writer's own thread. The archive's bytes are the same either way.
extern int Workers;
}
