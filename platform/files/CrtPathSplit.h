#pragma once
// The C runtime's path splitting and joining: _wsplitpath, _wsplitpath_s, _wmakepath.

#include <cstddef>

#include "platform/base/WinTypes.h"

using errno_t = int;

constexpr int _MAX_PATH = 260;
constexpr int _MAX_DRIVE = 3;
constexpr int _MAX_DIR = 256;
constexpr int _MAX_FNAME = 256;
constexpr int _MAX_EXT = 256;

// Drive "X:" when the second character is ':'; folder up to and including the last '\' or '/';
// extension from the last '.' after it; the name between. Null parts are skipped. Parts longer
// than the _MAX_ sizes are cut to fit.
void _wsplitpath(const WCHAR* path, WCHAR* drive, WCHAR* dir, WCHAR* fname, WCHAR* ext);
// EINVAL for a null path or a buffer whose pointer and size disagree; ERANGE (every part emptied)
// when a part does not fit its buffer.
errno_t _wsplitpath_s(const WCHAR* path, WCHAR* drive, std::size_t driveSize, WCHAR* dir, std::size_t dirSize,
                      WCHAR* fname, std::size_t fnameSize, WCHAR* ext, std::size_t extSize);
// Drive letter and ':', folder with a '\' added unless it ends in '\' or '/', name, extension with
// a '.' added unless it starts with one; cut at _MAX_PATH characters.
void _wmakepath(WCHAR* path, const WCHAR* drive, const WCHAR* dir, const WCHAR* fname, const WCHAR* ext);
