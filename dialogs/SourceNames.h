#pragma once
// The names sources get inside a backup ("Name in archive") and the checks before one is added.

#include <vector>

#include "platform/base/CString.h"

class SourceItem;

// Longer source paths are refused, never cut: SourceItem keeps at most this many units.
constexpr int MaxSourcePathLength = 259;

// The name unchanged when no item of the kind holds it, else "name~n" (files "base~n.ext") with
// the smallest n from 1 that none holds; names compare without regard to case, as the
// destination's file system does.
CString UniqueSourceName(const std::vector<SourceItem>& items, int kind, const CString& name);
// Whether an item of the kind already has the path (without regard to case).
bool HasSourcePath(const std::vector<SourceItem>& items, int kind, const WCHAR* path);
// A folder's name in the archive: "Drive%c" for a drive's root, else its last path component.
CString FolderSourceName(const CString& path);
