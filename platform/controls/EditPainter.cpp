/*
 * Paints an edit control's client area from a prepared EditLook, drawing and measuring nothing
 * beyond what the layout supplies. PaintEdit fills the client with the background brush, selects
 * the font and switches to transparent background mode, draws every line through PaintLine, then
 * inverts the caret bar. It restores the old mode and font at the end, so the caller's device
 * context is left as it was.
 */
#include "platform/controls/EditPainter.h"

#include <algorithm>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"

namespace platform::ui {
namespace {

// An empty run returns 0 without asking GDI to measure it.
int Width(HDC dc, std::u16string_view text)
{
    SIZE size{};
    if (!text.empty())
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Draws one line as up to three runs: before, inside and after the selection.
void PaintLine(HDC dc, const EditLook& look, const EditLine& line)
{
    // Clamping to the line's span and subtracting its start makes the selection line-relative. For
    // a line starting at 10 with 5 characters and a selection of 8..12, from = 0 and to = 2,
    // giving the runs "", characters 0..1 and 2..4. An empty selection makes the middle run empty,
    // so nothing is highlighted.
    std::size_t from = std::clamp(look.selectionFrom, line.start, line.start + line.text.size()) - line.start;
    std::size_t to = std::clamp(look.selectionTo, line.start, line.start + line.text.size()) - line.start;
    std::u16string_view runs[3] = {line.text.substr(0, from), line.text.substr(from, to - from), line.text.substr(to)};
    int x = line.x;
    for (int i = 0; i < 3; ++i) {
        if (runs[i].empty())
            continue;
        int width = Width(dc, runs[i]);
        if (i == 1) {
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
            RECT box{x, line.y, x + width, line.y + look.lineHeight};
            // The highlight box is cut to the format rectangle so ETO_OPAQUE cannot fill outside
            // the text area.
            IntersectRect(&box, &box, &look.format);
            ExtTextOutW(dc, x, line.y, ETO_OPAQUE | ETO_CLIPPED, &box, runs[i].data(), static_cast<UINT>(runs[i].size()),
                nullptr);
        } else {
            SetTextColor(dc, look.textColour);
            SetBkColor(dc, look.backColour);
            ExtTextOutW(dc, x, line.y, ETO_CLIPPED, &look.format, runs[i].data(), static_cast<UINT>(runs[i].size()),
                nullptr);
        }
        // Each run starts where the measured run before it ended, so the three runs join
        // seamlessly.
        x += width;
    }
}

} // namespace

void PaintEdit(HDC dc, const EditLook& look)
{
    FillRect(dc, &look.client, look.background);
    HGDIOBJ oldFont = SelectObject(dc, look.font);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    for (const EditLine& line : look.lines)
        PaintLine(dc, look, line);
    if (look.caretShown) {
        // The caret is one pixel wide and a line tall, and it is clipped to the client before
        // DSTINVERT flips those pixels.
        RECT bar{look.caret.x, look.caret.y, look.caret.x + 1, look.caret.y + look.lineHeight};
        RECT inside{};
        if (IntersectRect(&inside, &bar, &look.client))
            PatBlt(dc, inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top, DSTINVERT);
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

} // namespace platform::ui
