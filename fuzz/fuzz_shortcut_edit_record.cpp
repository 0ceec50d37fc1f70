// An editing record may come from any caller of the shortcut bar's editor: whatever its mask,
// rectangles, selection and text, the editor either refuses it and makes no window, or starts
// inside its bounds and ends cleanly.
//
// Input: the mask, the three rectangles, style bits, selection start and end (32-bit each), then
// the text as UTF-16.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/framework/Wnd.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "toolkit/SHBEdit.h"

namespace {

struct Host {
    Host()
    {
        platform::ui::InstallDrawing();
        parent.CreateEx(0, nullptr, u"Fuzz", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
    }
    CWnd parent;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Host host;
    constexpr std::size_t fixed = 4 * 16;
    if (size < fixed)
        return 0;
    auto read = [&](std::size_t index) {
        std::int32_t value = 0;
        std::memcpy(&value, data + index * 4, 4);
        return static_cast<LONG>(value);
    };
    TkSHBEditParams params;
    params.mask = static_cast<UINT>(read(0));
    params.rect = {read(1), read(2), read(3), read(4)};
    params.bounds = {read(5), read(6), read(7), read(8)};
    params.minRect = {read(9), read(10), read(11), read(12)};
    params.style = static_cast<DWORD>(read(13)) & (WS_BORDER | ES_CENTER | ES_RIGHT | ES_MULTILINE | ES_AUTOHSCROLL);
    params.selectionStart = static_cast<int>(read(14));
    params.selectionEnd = static_cast<int>(read(15));
    params.value = 1;
    std::vector<WCHAR> text((size - fixed) / 2 + 1, 0);
    std::memcpy(text.data(), data + fixed, (size - fixed) / 2 * 2);
    params.text = text.data();
    CTkSHBEdit edit;
    if (edit.StartEdit(params, &host.parent, 700)) {
        if (params.mask & TKEP_BOUNDS) {
            CRect rect;
            edit.GetWindowRect(&rect);
            host.parent.ScreenToClient(&rect);
            const RECT& b = params.bounds;
            if (rect.left < b.left || rect.top < b.top || rect.right > b.right || rect.bottom > b.bottom)
                __builtin_trap();
        }
        edit.SendMessage(WM_CHAR, u'x', 0);
        edit.FinishEdit(TRUE);
    } else if (edit.m_hWnd) {
        __builtin_trap();
    }
    return 0;
}
