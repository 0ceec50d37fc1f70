/*
 * Supplies the geometry and title drawing that both dock-bar skins share. TkCalcBarClientRect and
 * TkLayoutBarCaption carve a bar into a 5-pixel border, an 11-pixel caption strip and its buttons,
 * and write CaptionRect, CloseButtonRect and MaxButtonRect on the bar in client coordinates for
 * the skins to paint later. Bars docked top or bottom carry the caption down their left edge with
 * turned text; other bars carry it across the top. TkMeasureTitle measures a title,
 * TkDrawTitleInCaption places it, and TkDrawTitle draws it.
 */
#include "toolkit/DockbarSkinLayout.h"

#include <algorithm>

#include "platform/framework/DC.h"
#include "platform/framework/GdiObjects.h"
#include "platform/gdi/DrawText.h"
#include "platform/user/User.h"
#include "toolkit/DockbarSkin.h"
#include "toolkit/SizeControlBar.h"

namespace {
constexpr int CaptionButtonSize = 11;
} // namespace

// A null bar, or one without a window, gives an empty rect, so offsetting by it changes nothing.
CRect TkBarWindowRectInClient(CTkSizeControlBar* bar)
{
    CRect rect;
    if (!bar || !bar->m_hWnd)
        return rect;
    bar->GetWindowRect(&rect);
    bar->ScreenToClient(&rect);
    return rect;
}

// A null bar counts as neither horizontal nor floating.
BOOL TkIsHorzBar(CTkSizeControlBar* bar) { return bar && (bar->GetBarStyle() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) ? TRUE : FALSE; }

BOOL TkIsFloatingBar(CTkSizeControlBar* bar) { return bar && (bar->GetBarStyle() & CBRS_FLOATING) ? TRUE : FALSE; }

BOOL TkBarHasDockedCaption(CTkSizeControlBar* bar)
{
    return bar && !(bar->BarFlags & TKSCB_NO_CAPTION) && !TkIsFloatingBar(bar) ? TRUE : FALSE;
}

void TkCalcBarClientRect(CRect& rect, CTkSizeControlBar* bar, int captionDepth)
{
    // Example: a horizontal bar's (0,0)-(200,40) becomes (5,5)-(195,35) with left then moved to
    // 21; the min keeps a narrow bar from inverting, so a width of 20 stops left at the right
    // edge, 15.
    rect.DeflateRect(5, 5);
    if (!TkBarHasDockedCaption(bar))
        return;
    if (TkIsHorzBar(bar))
        rect.left = std::min<LONG>(rect.left + captionDepth, rect.right);
    else
        rect.top = std::min<LONG>(rect.top + captionDepth, rect.bottom);
    // HasGripper is set here and cleared by TkLayoutBarCaption, so whichever of the two runs last
    // decides the flag.
    bar->HasGripper = TRUE;
}

void TkLayoutBarCaption(CTkSizeControlBar* bar, int gap)
{
    if (!bar)
        return;
    CRect caption = TkBarWindowRectInClient(bar);
    caption.DeflateRect(5, 5);
    // Both button rects are emptied first, so a floating or caption-less bar keeps none from an
    // earlier layout, and the drawing code skips the empty ones.
    bar->CloseButtonRect.SetRectEmpty();
    bar->MaxButtonRect.SetRectEmpty();
    if (TkBarHasDockedCaption(bar)) {
        // Example with gap 2 on a horizontal bar: close spans top to top+11, maximize top+13 to
        // top+24, and the caption then starts at top+26.
        const int step = CaptionButtonSize + gap;
        if (TkIsHorzBar(bar)) {
            caption.right = caption.left + CaptionButtonSize;
            if (!(bar->BarFlags & TKSCB_NO_CLOSE)) {
                bar->CloseButtonRect.SetRect(caption.left, caption.top, caption.right, caption.top + CaptionButtonSize);
                caption.top += step;
            }
            if (!(bar->BarFlags & TKSCB_NO_MAXIMIZE)) {
                bar->MaxButtonRect.SetRect(caption.left, caption.top, caption.right, caption.top + CaptionButtonSize);
                caption.top += step;
            }
        } else {
            // On other bars the strip is the top 11 pixels and the buttons fill in from the right
            // edge, with close outermost.
            caption.bottom = caption.top + CaptionButtonSize;
            if (!(bar->BarFlags & TKSCB_NO_CLOSE)) {
                bar->CloseButtonRect.SetRect(caption.right - CaptionButtonSize, caption.top, caption.right, caption.bottom);
                caption.right -= step;
            }
            if (!(bar->BarFlags & TKSCB_NO_MAXIMIZE)) {
                bar->MaxButtonRect.SetRect(caption.right - CaptionButtonSize, caption.top, caption.right, caption.bottom);
                caption.right -= step;
            }
        }
    }
    bar->CaptionRect = caption;
    bar->HasGripper = FALSE;
}

CSize TkMeasureTitle(CDC* dc, const TkCaptionTitle& title)
{
    if (!dc || title.text.IsEmpty())
        return CSize(0, 0);
    // The title's font is selected only for the measurement and the previous one put back; without
    // a font, the DC's current font is measured.
    CFont* old = title.font ? dc->SelectObject(title.font) : nullptr;
    CSize size = dc->GetTextExtent(title.text);
    if (old)
        dc->SelectObject(old);
    return size;
}

void TkDrawTitle(CDC* dc, const TkCaptionTitle& title, const CRect& box)
{
    if (!dc || title.text.IsEmpty() || box.IsRectEmpty())
        return;
    // SaveDC lets a single RestoreDC undo the clip, colours, background mode and font selection on
    // both paths.
    int saved = dc->SaveDC();
    dc->IntersectClipRect(&box);
    dc->SetTextColor(title.colour);
    if (title.transparent)
        dc->SetBkMode(TRANSPARENT);
    if (!title.turned) {
        if (title.font)
            dc->SelectObject(title.font);
        CRect text = box;
        dc->DrawText(title.text, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        dc->RestoreDC(saved);
        return;
    }
    // Turned text: the end ellipsis is found with the upright font, then the line is written
    // upwards from the box's bottom-left with a turned copy that goes with this paint.
    if (title.font)
        dc->SelectObject(title.font);
    CString text = title.text;
    const int room = box.Height();
    if (dc->GetTextExtent(text).cx > room) {
        const CString ellipsis(u"...");
        int length = text.GetLength();
        // Characters are dropped one at a time until text plus ellipsis fits; with no room at all,
        // only the ellipsis is left.
        while (length > 0 && dc->GetTextExtent(text.Left(length) + ellipsis).cx > room)
            --length;
        text = text.Left(length) + ellipsis;
    }
    LOGFONTW face{};
    if (title.font)
        title.font->GetLogFont(&face);
    else if (CFont* current = dc->GetCurrentFont())
        current->GetLogFont(&face);
    face.lfEscapement = 900;
    face.lfOrientation = 900;
    CFont turned;
    // If the turned font cannot be created, nothing is written.
    if (turned.CreateFontIndirect(&face)) {
        dc->SelectObject(&turned);
        dc->TextOut(box.left, box.bottom, text);
    }
    dc->RestoreDC(saved);
    // The turned font is deleted only after RestoreDC has deselected it.
    turned.DeleteObject();
}

int TkDrawTitleInCaption(CDC* dc, const TkCaptionTitle& title, const CRect& text)
{
    CSize size = TkMeasureTitle(dc, title);
    if (title.turned) {
        // The box runs up from the text area's bottom for no more than the title or the area,
        // centred across; e.g. an area width of 11 and a line height of 8 gives before (11-8+1)/2
        // = 2.
        int along = std::min<int>(size.cx, std::max<int>(text.Height(), 0));
        int before = (text.Width() - size.cy + 1) / 2;
        CRect box(text.left + before, text.bottom - along, text.left + before + size.cy, text.bottom);
        TkDrawTitle(dc, title, box);
        return box.top - 3;
    }
    // A negative area length is clamped to 0, which makes an empty box that TkDrawTitle skips.
    int along = std::min<int>(size.cx, std::max<int>(text.Width(), 0));
    int before = (text.Height() - size.cy + 1) / 2;
    CRect box(text.left, text.top + before, text.left + along, text.top + before + size.cy);
    TkDrawTitle(dc, title, box);
    return box.right + 3;
}
