/*
 * Splits a wide path into drive, folder, name and extension views with one scanner and copies them
 * into caller buffers: _wsplitpath cuts parts to fit, while _wsplitpath_s refuses and empties
 * every buffer. _wmakepath joins parts back and copies the result into a _MAX_PATH buffer.
 */
#include "platform/files/CrtPathSplit.h"

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/base/Utf.h"

namespace {

struct Parts {
    std::u16string_view drive, dir, fname, ext;
};

Parts Split(std::u16string_view path)
{
    Parts parts;
    // Example: "C:\a\b.txt" gives drive "C:", dir "\a\", fname "b" and ext ".txt".
    if (path.size() >= 2 && path[1] == u':') {
        parts.drive = path.substr(0, 2);
        path.remove_prefix(2);
    }
    std::size_t slash = path.find_last_of(u"\\/");
    if (slash != std::u16string_view::npos) {
        parts.dir = path.substr(0, slash + 1);
        path.remove_prefix(slash + 1);
    }
    // The dot is searched only after the folder is cut off, so "a.b\c" has no extension, and
    // ".profile" yields an empty name with the whole text as extension.
    std::size_t dot = path.find_last_of(u'.');
    if (dot != std::u16string_view::npos) {
        parts.ext = path.substr(dot);
        path = path.substr(0, dot);
    }
    parts.fname = path;
    return parts;
}

void Put(WCHAR* buffer, std::size_t size, std::u16string_view text)
{
    if (!buffer || size == 0)
        return;
    // Copies at most size-1 units and always terminates; a null or zero-size buffer is skipped.
    std::size_t n = text.size() < size ? text.size() : size - 1;
    for (std::size_t i = 0; i < n; ++i)
        buffer[i] = text[i];
    buffer[n] = 0;
}

} // namespace

void _wsplitpath(const WCHAR* path, WCHAR* drive, WCHAR* dir, WCHAR* fname, WCHAR* ext)
{
    Parts parts = Split(path ? std::u16string_view(path, platform::WideLength(path)) : std::u16string_view());
    Put(drive, _MAX_DRIVE, parts.drive);
    Put(dir, _MAX_DIR, parts.dir);
    Put(fname, _MAX_FNAME, parts.fname);
    Put(ext, _MAX_EXT, parts.ext);
}

errno_t _wsplitpath_s(const WCHAR* path, WCHAR* drive, std::size_t driveSize, WCHAR* dir, std::size_t dirSize,
                      WCHAR* fname, std::size_t fnameSize, WCHAR* ext, std::size_t extSize)
{
    struct Target {
        WCHAR* buffer;
        std::size_t size;
    } targets[] = {{drive, driveSize}, {dir, dirSize}, {fname, fnameSize}, {ext, extSize}};
    auto clear = [&] {
        for (auto& t : targets)
            if (t.buffer && t.size)
                t.buffer[0] = 0;
    };
    bool consistent = true;
    // A buffer is consistent only when pointer and size are both given or both absent.
    for (auto& t : targets)
        if ((t.buffer == nullptr) != (t.size == 0))
            consistent = false;
    if (!path || !consistent) {
        clear();
        errno = EINVAL;
        return EINVAL;
    }
    Parts parts = Split(std::u16string_view(path, platform::WideLength(path)));
    std::u16string_view texts[] = {parts.drive, parts.dir, parts.fname, parts.ext};
    for (int i = 0; i < 4; ++i) {
        // Every part is checked before any is written, so an ERANGE never leaves buffers partly
        // filled; a part of n units needs a buffer of n+1 for its terminator.
        if (targets[i].buffer && texts[i].size() >= targets[i].size) {
            clear();
            errno = ERANGE;
            return ERANGE;
        }
    }
    for (int i = 0; i < 4; ++i)
        Put(targets[i].buffer, targets[i].size, texts[i]);
    return 0;
}

void _wmakepath(WCHAR* path, const WCHAR* drive, const WCHAR* dir, const WCHAR* fname, const WCHAR* ext)
{
    if (!path)
        return;
    std::u16string text;
    // Only the first character of drive is used, so "D" and "D:" both give "D:".
    if (drive && drive[0]) {
        text += drive[0];
        text += u':';
    }
    if (dir && dir[0]) {
        text.append(dir, platform::WideLength(dir));
        if (text.back() != u'\\' && text.back() != u'/')
            text += u'\\';
    }
    // A null name adds nothing, so folder and extension are joined directly.
    if (fname)
        text.append(fname, platform::WideLength(fname));
    if (ext && ext[0]) {
        if (ext[0] != u'.')
            text += u'.';
        text.append(ext, platform::WideLength(ext));
    }
    // Longer results are cut to 259 characters plus the terminator.
    Put(path, _MAX_PATH, text);
}
