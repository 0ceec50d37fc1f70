// A dropped shortcut-bar item comes from whatever program offered it: whatever the block holds,
// reading it stays inside it, and each image record either gives a list of at least one icon
// or nothing. The first byte picks whether the block is taken as it is or as a sound block's
// image record (so the image-list archive reader is reached often).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/framework/ImageList.h"
#include "toolkit/SHBDragData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::vector<BYTE> block(data + 1, data + size);
    if (data[0] & 1) {
        TkShortcutDragItem item;
        item.text = u"x";
        item.images.push_back({static_cast<int>(data[0] >> 7), block});
        block = TkWriteShortcutDragData(item);
    }
    TkShortcutDragItem item;
    if (!TkReadShortcutDragData(block.data(), block.size(), item))
        return 0;
    if (item.images.size() > 2)
        __builtin_trap();
    for (const TkShortcutDragImage& image : item.images) {
        auto list = TkReadShortcutDragImage(image);
        if (list && list->GetImageCount() < 1)
            __builtin_trap();
    }
    return 0;
}
