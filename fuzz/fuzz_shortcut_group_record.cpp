// Group records reach the shortcut bar from any caller: whatever their mask, text length, images,
// order, view and descriptor, the bar refuses them or takes them, and its groups always keep one
// order each, 0 to the count less one, through inserts, changes, finds, sorts and deletes.
//
// Input: a run of 48-byte steps: the operation, the group mask, the text length, image, expanded
// image, data, order, view, descriptor mask, header height, a colour and which group; the bytes
// left over are the text (UTF-16) the records point to.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/framework/ImageList.h"
#include "platform/framework/Wnd.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "toolkit/ShortcutBar.h"

namespace {

struct Host {
    Host()
    {
        platform::ui::InstallDrawing();
        parent.CreateEx(0, nullptr, u"Fuzz", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
        images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
    }
    CWnd parent;
    CImageList images;
};

int Backwards(const _tagSHB_GROUPINFO& a, const _tagSHB_GROUPINFO& b, LPARAM) { return a.data < b.data ? 1 : -1; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Host host;
    constexpr std::size_t step = 48;
    const std::size_t steps = std::min<std::size_t>(size / step, 24);
    std::vector<WCHAR> text((size - steps * step) / 2 + 1, 0);
    std::memcpy(text.data(), data + steps * step, (size - steps * step) / 2 * 2);
    const int textLength = static_cast<int>(text.size()) - 1;

    auto bar = std::make_unique<CTkShortcutBar>();
    if (!bar->Create(WS_VISIBLE, CRect(0, 0, 200, 260), &host.parent, 9, 0xFFFF & ~TKSB_ANIMATE))
        return 0;
    bar->SetImageList(&host.images);
    std::vector<TkShortcutGroup> made;
    for (std::size_t s = 0; s < steps; ++s) {
        auto read = [&](std::size_t index) {
            std::int32_t value = 0;
            std::memcpy(&value, data + s * step + index * 4, 4);
            return value;
        };
        _tagSHB_GROUPINFO info{};
        _tagSHB_DESCRIPTOR descriptor{};
        info.mask = static_cast<UINT>(read(1));
        // A length within the text, or a lying one only when it is negative.
        const int length = read(2);
        info.textLength = length < 0 ? length : std::min(length, textLength);
        info.text = text.data();
        info.image = read(3);
        info.expandedImage = read(4);
        info.data = static_cast<DWORD>(read(5));
        info.order = read(6);
        info.view = read(7);
        descriptor.mask = static_cast<UINT>(read(8));
        descriptor.headerHeight = read(9);
        descriptor.backgroundColor = static_cast<COLORREF>(read(10));
        descriptor.itemFont.lfHeight = static_cast<LONG>(read(10) % 64);
        info.descriptor = (read(0) & 0x100) ? nullptr : &descriptor;
        const int which = read(11);
        TkShortcutGroup group = made.empty() ? 0 : made[static_cast<std::size_t>(which & 0xFF) % made.size()];
        switch (read(0) & 0xF) {
        case 0:
        case 1:
        case 2:
            if (TkShortcutGroup added = bar->InsertGroup(&info))
                made.push_back(added);
            break;
        case 3:
        case 4:
            bar->SetGroupInfo(group, &info, (read(0) & 0x10) != 0);
            break;
        case 5:
            bar->DeleteGroup(group);
            break;
        case 6:
            bar->ExpandGroup(group);
            break;
        case 7:
            bar->FindGroup(&info);
            break;
        case 8:
            bar->SortGroups(&Backwards, read(2));
            break;
        case 9:
            bar->SortGroupsByText(read(2));
            break;
        case 10:
            bar->SetGroupDescriptor((read(0) & 0x20) ? 0 : group, &descriptor);
            break;
        case 11:
            bar->SetGroupView((read(0) & 0x20) ? 0 : group, info.view);
            break;
        default:
            bar->UpdateWindow();
            break;
        }
        // Every group keeps its own order.
        for (int order = 0; order < bar->GetGroupCount(); ++order)
            if (!bar->GetGroupByOrder(order))
                __builtin_trap();
    }
    bar->UpdateWindow();
    bar->DeleteAllGroups();
    bar.reset();
    return 0;
}
