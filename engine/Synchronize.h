#pragma once
// Folder synchronisation (BackupTasksList::SynchronizeTask): the first source item's folder and
// destPath are kept in step, by mirroring one into the other, or by comparing both and carrying
// out the actions the user chose in the review.

#include <vector>

#include "platform/base/WinTypes.h"

struct SyncItem;

// Copies the source tree into target (emptied first when clear is set); unchanged files are
// skipped and the first failing copy stops it. Returns whether every copy succeeded.
bool MirrorFolder(const WCHAR* source, const WCHAR* target, bool clear);

// Appends the differences found below first\relative and second\relative: per level the folders
// first (a common folder's own levels directly after it), then the files. Entries whose paths do
// not fit a SyncItem are left out with a warning.
void CompareFolders(std::vector<SyncItem>& list, const WCHAR* first, const WCHAR* second, const WCHAR* relative);

// Whether the two folders are the same or one lies inside the other (names compared as Windows
// compares them, without letter case).
bool FoldersOverlap(const WCHAR* first, const WCHAR* second);
