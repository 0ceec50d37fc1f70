/*
 * Draws a list box's (or combo list's) items, focus rectangle and empty area with the classic
 * system colours. PaintListItem fills the item, sets the text colour and transparent mode, draws
 * the text, then puts the context back as it found it. The focus rectangle is drawn last, over the
 * text.
 */
#include "platform/controls/ListBoxPainter.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"

namespace platform::ui {

void PaintListItem(HDC dc, const RECT& rect, int textLeft, std::u16string_view text, const ListItemLook& look, HBRUSH background)
{
    FillRect(dc, &rect, look.selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : background);
    COLORREF colour = !look.enabled ? GetSysColor(COLOR_GRAYTEXT)
        : look.selected             ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                    : GetSysColor(COLOR_WINDOWTEXT);
    COLORREF oldColour = SetTextColor(dc, colour);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    // Tabbed text is not clipped to the item rectangle; ExtTextOutW clips with ETO_CLIPPED.
    int count = static_cast<int>(text.size());
    if (look.tabs)
        TabbedTextOutW(dc, textLeft + 2, rect.top, text.data(), count, 0, nullptr, textLeft + 2);
    else
        ExtTextOutW(dc, textLeft + 2, rect.top, ETO_CLIPPED, &rect, text.data(), static_cast<UINT>(count), nullptr);
    // Restored in reverse order, so the caller's context is unchanged for the next item.
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
    if (look.focus)
        PaintListFocus(dc, rect);
}

void PaintListFocus(HDC dc, const RECT& rect)
{
    DrawFocusRect(dc, &rect);
}

void PaintListBackground(HDC dc, const RECT& rect, HBRUSH background)
{
    // An empty or inverted rectangle is skipped rather than passed to FillRect.
    if (rect.right > rect.left && rect.bottom > rect.top)
        FillRect(dc, &rect, background);
}

} // namespace platform::ui
