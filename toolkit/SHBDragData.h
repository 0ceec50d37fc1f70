#pragma once
// The block a shortcut-bar list hands to a drag of one of its items, and its checked reading.
// Layout, 32-bit little-endian integers: the item text (UTF-16, ended by a zero character), the
// item's data value, the number of image records (0 to 2), each record as type (0), list (0 normal,
// 1 small), byte length N and N bytes of an image-list archive holding the icon, then the extra
// data's length M and M bytes of the parent's own. A drop reads it from another process's hands:
// every count and length is held against what is there, and anything else refuses the drop.

#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CImageList;

struct TkShortcutDragImage {
    int list = 0;              // 0 normal, 1 small
    std::vector<BYTE> archive; // an image list in the archive form, its first image the icon
};

struct TkShortcutDragItem {
    CString text;
    DWORD data = 0;
    std::vector<TkShortcutDragImage> images;
    std::vector<BYTE> extra;
};

// The block for an item; images beyond two are left out.
std::vector<BYTE> TkWriteShortcutDragData(const TkShortcutDragItem& item);

// The block's parts, or false (with `item` untouched) when the block is not a whole, sound one:
// an unterminated text, more than two records, a type other than 0, a list other than 0 or 1,
// a length past the block's end. Bytes after the extra data are ignored (global memory rounds up).
bool TkReadShortcutDragData(const BYTE* block, std::size_t size, TkShortcutDragItem& item);

// The icon list of an image record: an image list with at least one image, read by the checked
// archive reader; null for anything else (a foreign or cut archive).
std::unique_ptr<CImageList> TkReadShortcutDragImage(const TkShortcutDragImage& image);

// An image record's bytes for one image of a list: a list holding only that icon.
bool TkWriteShortcutDragImage(HIMAGELIST list, int image, int kind, TkShortcutDragImage& record);
