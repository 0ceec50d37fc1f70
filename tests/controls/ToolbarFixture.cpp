/*
 * Helpers behind the toolbar tests: a host window holding a toolbar, image lists of coloured
 * squares, and queries for geometry, fonts and reports. MakeBar creates the host and installs a
 * recorder that puts the bar's notifications into `notices`. It then creates the bar with its own
 * fixed placement, loads the squares, adds the buttons, and clears the message log so Commands
 * sees only what happens next. Tests that build several bars in one run destroy the hosts and the
 * list themselves between bars; TearDown does the same once at the end.
 */
#include "tests/controls/ToolbarFixture.h"

#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/WindowDC.h"
#include "tests/user/UiTestSupport.h"

namespace controlstest {

// Draws `count` squares side by side in one bitmap on light grey, each inset 2 pixels and framed
// in black. It then adds the bitmap to a masked image list with that grey as the mask colour, so
// the margins are transparent. For example, 16x15 with 6 squares gives a 96x15 bitmap; square 1 is
// framed at x 18 and x 29, and its fill shows from x 19 to 28.
HIMAGELIST MakeSquares(SIZE size, int count, bool light)
{
    HIMAGELIST images = ImageList_Create(size.cx, size.cy, ILC_COLOR32 | ILC_MASK, count, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, size.cx * count, size.cy);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, size.cx * count, size.cy};
    HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    const COLORREF dark[] = {RGB(0, 0, 160), RGB(0, 128, 0), RGB(160, 0, 0), RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 0)};
    const COLORREF bright[] = {RGB(90, 90, 255), RGB(60, 220, 60), RGB(255, 80, 80), RGB(230, 90, 230), RGB(60, 220, 220), RGB(230, 230, 60)};
    for (int i = 0; i < count; ++i) {
        RECT r{i * size.cx + 2, 2, (i + 1) * size.cx - 2, size.cy - 2};
        // Colours cycle with i % 6, so square 6 repeats the colour of square 0.
        HBRUSH fill = CreateSolidBrush((light ? bright : dark)[i % 6]);
        FillRect(dc, &r, fill);
        DeleteObject(fill);
        HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
        FrameRect(dc, &r, frame);
        DeleteObject(frame);
    }
    // The bitmap is taken out of the memory DC, and the DC is deleted, before the image list reads
    // the bitmap.
    SelectObject(dc, old);
    DeleteDC(dc);
    // The image list copies the pixels, so the bitmap can be deleted right afterwards.
    ImageList_AddMasked(images, bitmap, RGB(192, 192, 192));
    DeleteObject(bitmap);
    return images;
}

// Each call makes a new host and bar and overwrites `host`, `bar` and `list`, so the previous
// bar's list must be destroyed before calling again.
HWND ToolbarTest::MakeBar(DWORD style, const std::vector<ButtonRow>& buttons, SIZE image, RECT rect, int images)
{
    host = &MakeHost(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 420, 260});
    // Records every notification the bar sends: a hot-item change with its new command id, a
    // toolbar notice in the TBN_GETBUTTONINFOW to TBN_FIRST range with its iItem, and anything
    // else with 0. Answering 0 refuses none of them.
    host->notify = [this](NMHDR& header) -> LRESULT {
        if (header.code == TBN_HOTITEMCHANGE)
            notices.push_back({header.code, reinterpret_cast<NMTBHOTITEM&>(header).idNew});
        else if (header.code >= TBN_GETBUTTONINFOW && header.code <= TBN_FIRST)
            notices.push_back({header.code, reinterpret_cast<NMTOOLBARW&>(header).iItem});
        else
            notices.push_back({header.code, 0});
        return 0;
    };
    // The bar stays at `rect` because automatic sizing, parent alignment and the divider are
    // switched off. Its control id 77 is the idFrom that tests expect.
    bar = MakeControl(*host, TOOLBARCLASSNAMEW, style | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, rect, 77);
    // Passing 0 images leaves the bar without an image list.
    list = images > 0 ? MakeSquares(image, images) : nullptr;
    if (list)
        Send(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
    AddButtons(buttons);
    // Clears the shared message log so that messages from setup never appear in Commands.
    uitest::ClearLog();
    return bar;
}

void ToolbarTest::AddButtons(const std::vector<ButtonRow>& buttons)
{
    std::vector<TBBUTTON> records;
    for (const ButtonRow& row : buttons) {
        TBBUTTON b{};
        b.idCommand = row.id;
        b.iBitmap = row.image;
        b.fsState = row.state;
        b.fsStyle = row.style;
        // A row without text gets -1; otherwise the text pointer itself goes into iString.
        b.iString = row.text ? reinterpret_cast<INT_PTR>(row.text) : -1;
        records.push_back(b);
    }
    // All rows are added in a single TB_ADDBUTTONSW.
    Send(TB_ADDBUTTONSW, records.size(), reinterpret_cast<LPARAM>(records.data()));
}

// The hosts, and with them the bars, are destroyed first, so no bar still holds the list when it
// is destroyed; a list set with TB_SETIMAGELIST is not destroyed by the bar.
void ToolbarTest::TearDown()
{
    DestroyHosts();
    if (list)
        ImageList_Destroy(list);
    list = nullptr;
}

// `r` stays zeroed if TB_GETITEMRECT does not fill it, because the message's result is ignored.
RECT ToolbarTest::ItemRect(int index)
{
    RECT r{};
    Send(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return r;
}

// Centre of button `index` in client coordinates, moved by dx and dy, then converted to screen
// coordinates. For example, a 23x21 button at the left edge gives client point (11, 10).
POINT ToolbarTest::ScreenAt(int index, int dx, int dy)
{
    RECT r = ItemRect(index);
    return platform::ui::TestDriver::ScreenPoint(bar, POINT{(r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2 + dy});
}

// TB_GETBUTTONSIZE packs the width into the low word and the height into the high word.
SIZE ToolbarTest::ButtonSize()
{
    auto size = static_cast<DWORD>(Send(TB_GETBUTTONSIZE));
    return SIZE{LOWORD(size), HIWORD(size)};
}

// Height of a line in the bar's current font, measured with that font selected into the bar's DC
// and deselected before the DC is released.
int ToolbarTest::LineHeight()
{
    HDC dc = GetDC(bar);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(Send(WM_GETFONT)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(bar, dc);
    return metrics.tmHeight;
}

// Width of `text` in the bar's font, measured the same way as LineHeight.
int ToolbarTest::TextWidth(const std::u16string& text)
{
    HDC dc = GetDC(bar);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(Send(WM_GETFONT)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(bar, dc);
    return size.cx;
}

// Ids of the WM_COMMAND messages, found in the shared log, that the host received with the bar as
// sender; the low word of wParam is the command id.
std::vector<int> ToolbarTest::Commands()
{
    std::vector<int> ids;
    for (const uitest::LoggedMessage& m : uitest::Log())
        if (m.hwnd == host->hwnd && m.message == WM_COMMAND && reinterpret_cast<HWND>(m.lParam) == bar)
            ids.push_back(LOWORD(m.wParam));
    return ids;
}

// Only the codes of the recorded notices, in the order they arrived.
std::vector<UINT> ToolbarTest::Codes() const
{
    std::vector<UINT> codes;
    for (const ToolbarNotice& n : notices)
        codes.push_back(n.code);
    return codes;
}

} // namespace controlstest
