// Menu templates: any bytes either build a menu, read within their size, or are refused; the
// menu built can be walked and destroyed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/user/Menus.h"

namespace {
void Walk(HMENU menu, int depth)
{
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count && depth < 64; ++i) {
        WCHAR text[64];
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (HMENU sub = GetSubMenu(menu, i))
            Walk(sub, depth + 1);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's size, so reading one byte past it is caught.
    std::vector<std::uint8_t> bytes(data, data + size);
    if (HMENU menu = platform::ui::LoadMenuTemplate(bytes.data(), bytes.size())) {
        Walk(menu, 0);
        DestroyMenu(menu);
    }
    return 0;
}
