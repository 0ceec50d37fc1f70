/*
 * Implements a status bar that lays out its panes itself through SB_SETPARTS. Its panes can carry
 * a bitmap or a progress control, and painting is handed to the current status-bar element skin
 * when there is one. UpdatePanes computes the part edges from pane widths and stretch styles, then
 * creates and places the progress controls. Those controls are child windows of the bar, destroyed
 * in its destructor. Bitmaps are drawn masked by their transparent colour, at an alignment stored
 * in their record.
 */
#include "toolkit/SkinnedStatusBar.h"

#include <algorithm>
#include <new>

#include "platform/controls/Controls.h"
#include "platform/controls/ProgressBarCodes.h"
#include "platform/controls/StatusBar.h"
#include "platform/framework/DC.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/WindowDC.h"
#include "platform/user/User.h"
#include "toolkit/ElementSkin.h"
#include "toolkit/StatusbarSkins.h"

IMPLEMENT_DYNAMIC(SkinnedStatusBar, CStatusBar)

BEGIN_MESSAGE_MAP(SkinnedStatusBar, CStatusBar)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
// Room around a pane's text inside its borders, as the framework lays panes out.
constexpr int PanePadding = 6;
// Measured in the pane's font to reserve room for a percentage label to the left of a progress
// control.
constexpr WCHAR PercentSample[] = u"999%";

// Holds the three values SB_GETBORDERS reports: the horizontal border width, the vertical border
// width and the gap between panes.
struct Borders {
    int horizontal = 0;
    int vertical = 0;
    int gap = 0;
};

Borders ReadBorders(HWND bar)
{
    int values[3] = {};
    ::SendMessageW(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(values));
    return Borders{values[0], values[1], values[2]};
}

template <class T> T At(const std::vector<T>& items, int index)
{
    // An index outside the array is the caller's error: it means "none", never a read past the end.
    return index >= 0 && static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)] : T{};
}
} // namespace

SkinnedStatusBar::SkinnedStatusBar() = default;

// Only progress windows that are still alive are destroyed; the records themselves are not deleted
// here.
SkinnedStatusBar::~SkinnedStatusBar()
{
    for (TkPaneProgress* progress : m_paneProgress)
        if (progress && progress->progress && ::IsWindow(progress->progress))
            ::DestroyWindow(progress->progress);
}

CTkStatusbarSkin* SkinnedStatusBar::GetStatusbarSkin()
{
    return TkGetElementSkin(&CTkSkin::GetStatusbarSkin, OwnSkin);
}

TkPaneBitmap* SkinnedStatusBar::GetPaneBitmap(int pane) const { return At(m_paneBitmaps, pane); }
TkPaneProgress* SkinnedStatusBar::GetPaneProgress(int pane) const { return At(m_paneProgress, pane); }
HFONT SkinnedStatusBar::GetPaneFont(int pane) const { return At(m_paneFonts, pane); }

HFONT SkinnedStatusBar::GetBarFont() const
{
    return m_hWnd ? reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)) : nullptr;
}

// Uses the pane's own font first, then the bar's, then whatever the window DC already holds.
// Without a window it returns 0.
int SkinnedStatusBar::PercentWidth(int pane) const
{
    if (!m_hWnd)
        return 0;
    HFONT font = GetPaneFont(pane);
    if (!font)
        font = GetBarFont();
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    SIZE size{};
    ::GetTextExtentPoint32W(dc, PercentSample, 4, &size);
    if (old)
        ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return size.cx;
}

// With borders 2, 2, 2, an item rect from 100,2 to 200,22 gives 102,5 to 198,19, or a bottom of 18
// when narrow. The horizontal border value trims both top and bottom. Out-of-range panes and empty
// item rects give FALSE and an empty rect.
BOOL SkinnedStatusBar::GetPaneInnerRect(int pane, RECT& rect, BOOL narrow)
{
    rect = RECT{};
    if (!m_hWnd || pane < 0 || pane >= GetPaneCount())
        return FALSE;
    GetItemRect(pane, &rect);
    if (::IsRectEmpty(&rect))
        return FALSE;
    Borders borders = ReadBorders(m_hWnd);
    rect.left += borders.gap;
    rect.right -= borders.gap;
    rect.top += borders.horizontal + 1;
    rect.bottom -= borders.horizontal + 1 + (narrow ? 1 : 0);
    return TRUE;
}

void SkinnedStatusBar::UpdateAllPanes(BOOL updateRects, BOOL updateText) { UpdatePanes(updateRects, updateText); }

void SkinnedStatusBar::UpdatePanes(BOOL relayout, BOOL updateText)
{
    if (!m_hWnd)
        return;
    if (relayout && !m_panes.empty()) {
        CRect window;
        GetWindowRect(&window);
        window.OffsetRect(-window.left, -window.top);
        CalcInsideRect(window, TRUE);
        Borders borders = ReadBorders(m_hWnd);
        // One gap is added because n panes have only n - 1 gaps between them, while the loop below
        // subtracts n.
        int spare = window.Width() + borders.gap;
        int stretching = 0;
        for (const Pane& pane : m_panes) {
            spare -= pane.width + borders.gap + PanePadding;
            if (pane.style & TKSBPS_STRETCH)
                ++stretching;
        }
        std::vector<int> edges;
        edges.reserve(m_panes.size());
        // Example with horizontal border 0, gap 2 and a 400-pixel inside: widths 100 (stretch), 50
        // and 50 leave 402 - 224 = 178 spare. The edges come out at 284, 342 and 400, with the
        // stretching pane taking all the spare room.
        int right = borders.horizontal;
        for (const Pane& pane : m_panes) {
            right += pane.width + PanePadding;
            if (pane.style & TKSBPS_STRETCH) {
                if (spare > 0) {
                    // Each stretching pane takes the remaining spare divided by the remaining
                    // stretching panes, so any remainder lands on the last: 10 spare over three
                    // panes gives 3, 3 and 4. The max guards a zero count. When spare is not
                    // positive, these panes keep only their width.
                    int share = spare / std::max(1, stretching);
                    right += share;
                    spare -= share;
                }
                --stretching;
            }
            edges.push_back(right);
            right += borders.gap;
        }
        ::SendMessageW(m_hWnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));

        // A progress control is created on the first relayout that finds a progress-styled pane
        // with a record and a non-empty inner rect. Each later relayout moves and shows it.
        for (int i = 0; i < GetPaneCount(); ++i) {
            TkPaneProgress* progress = GetPaneProgress(i);
            if (!(m_panes[static_cast<std::size_t>(i)].style & TKSBPS_PROGRESS) || !progress)
                continue;
            int percent = PercentWidth(i);
            if (!progress->created)
                CreatePaneProgress(i, progress);
            RECT inner;
            if (progress->created && GetPaneInnerRect(i, inner, TRUE) && !::IsRectEmpty(&inner)) {
                // The percent label's room is taken from the left of the control.
                if (progress->showPercent)
                    inner.left += percent;
                progress->rect = inner;
                ::SetWindowPos(progress->progress, nullptr, inner.left, inner.top, std::max(0, inner.right - inner.left),
                    inner.bottom - inner.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            }
        }
    }
    // Only panes flagged SBPF_UPDATE have their text sent again.
    if (updateText)
        for (int i = 0; i < GetPaneCount(); ++i)
            if (m_panes[static_cast<std::size_t>(i)].flags & SBPF_UPDATE)
                SendPaneText(i);
}

BOOL SkinnedStatusBar::CreatePaneProgress(int pane, TkPaneProgress* progress)
{
    if (!progress)
        return FALSE;
    if (progress->created)
        return TRUE;
    RECT inner;
    if (!GetPaneInnerRect(pane, inner, TRUE) || ::IsRectEmpty(&inner))
        return FALSE;
    if (progress->showPercent)
        inner.left += PercentWidth(pane);
    // The pane's text is emptied before the control takes over the pane.
    SetPaneText(pane, u"", FALSE);
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&init);
    HWND control = ::CreateWindowExW(0, PROGRESS_CLASSW, u"", 0x50000000, inner.left, inner.top,
        std::max(0, inner.right - inner.left), inner.bottom - inner.top, m_hWnd,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(pane)), nullptr, nullptr);
    // Removes the static edge; SWP_FRAMECHANGED makes the changed extended style take effect on
    // the frame.
    if (control) {
        ::SetWindowLongW(control, GWL_EXSTYLE, ::GetWindowLongW(control, GWL_EXSTYLE) & ~WS_EX_STATICEDGE);
        ::SetWindowPos(control, nullptr, 0, 0, 0, 0,
            SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        progress->progress = control;
        progress->rect = inner;
    }
    // A failed creation leaves created false, so the next relayout tries again.
    progress->created = control != nullptr;
    return progress->created;
}

void SkinnedStatusBar::DrawPaneBitmap(CDC* dc, int pane, UINT style)
{
    TkPaneBitmap* record = GetPaneBitmap(pane);
    if (!dc || (style & TKSBPS_NOBITMAP) || !record || !record->bitmap || record->width <= 0 || record->height <= 0)
        return;
    RECT inner;
    if (!GetPaneInnerRect(pane, inner, FALSE) || ::IsRectEmpty(&inner))
        return;
    int paneWidth = inner.right - inner.left;
    int paneHeight = inner.bottom - inner.top;
    // Alignment 1 stretches the bitmap over the inner rect; 2 and 5 place it left, 3 and 6 centre
    // it, and 4 and 7 place it right. Any other value counts as 2. From 5 up, the bitmap is cut to
    // the placed size instead of being scaled into it.
    int alignment = record->alignment >= 1 && record->alignment <= 7 ? record->alignment : 2;
    int placedWidth = std::min(record->width, paneWidth);
    int placedHeight = std::min(record->height, paneHeight);
    // The bitmap is centred vertically when it fits. Otherwise it is set at the top and cut to the
    // pane height.
    int top = record->height > paneHeight ? inner.top : inner.top + (paneHeight - record->height) / 2;
    RECT placed{inner.left, top, inner.left + placedWidth, top + placedHeight};
    int free = paneWidth - placedWidth;
    if (alignment == 3 || alignment == 6)
        ::OffsetRect(&placed, free / 2, 0);
    else if (alignment == 4 || alignment == 7)
        ::OffsetRect(&placed, free, 0);
    else if (alignment == 1)
        placed = inner;
    bool cut = alignment >= 5;
    // Example: a 32 by 16 bitmap in a 20 by 18 pane with alignment 3 is placed 20 by 16, one pixel
    // down, and squeezed from 32 pixels wide. With alignment 6, only its left 20 columns are
    // shown.
    int sourceWidth = cut ? placedWidth : record->width;
    int sourceHeight = cut ? placedHeight : record->height;
    int width = placed.right - placed.left;
    int height = placed.bottom - placed.top;

    HDC target = dc->GetSafeHdc();
    HDC back = ::CreateCompatibleDC(target);
    HDC image = ::CreateCompatibleDC(target);
    HDC maskDc = ::CreateCompatibleDC(target);
    // The work bitmaps have the record's full size; a cut draw uses only their top-left
    // sourceWidth by sourceHeight.
    HBITMAP backBitmap = ::CreateCompatibleBitmap(target, record->width, record->height);
    HBITMAP imageBitmap = ::CreateCompatibleBitmap(target, record->width, record->height);
    HBITMAP mask = ::CreateBitmap(record->width, record->height, 1, 1, nullptr);
    HDC source = ::CreateCompatibleDC(target);
    HGDIOBJ oldSource = ::SelectObject(source, record->bitmap);
    HGDIOBJ oldBack = ::SelectObject(back, backBitmap);
    HGDIOBJ oldImage = ::SelectObject(image, imageBitmap);
    // Blitting the mask onto the colour DCs gives it their black text and white background, so its
    // transparent bits become white. ANDed into back, it keeps the background only where the
    // bitmap is transparent. Image AND NOT mask keeps the bitmap only elsewhere. OR joins the two,
    // and the last stretch puts the result back at the placed size.
    HGDIOBJ oldMask = ::SelectObject(maskDc, mask);

    // The background under the placed rectangle, at the size the result is taken back from.
    ::StretchBlt(back, 0, 0, sourceWidth, sourceHeight, target, placed.left, placed.top, width, height, SRCCOPY);
    // The mask is white where the bitmap has the transparent colour.
    ::SetBkColor(source, record->transparent);
    ::BitBlt(maskDc, 0, 0, record->width, record->height, source, 0, 0, SRCCOPY);
    ::BitBlt(image, 0, 0, record->width, record->height, source, 0, 0, SRCCOPY);
    ::SetTextColor(back, RGB(0, 0, 0));
    ::SetBkColor(back, RGB(255, 255, 255));
    ::SetTextColor(image, RGB(0, 0, 0));
    ::SetBkColor(image, RGB(255, 255, 255));
    ::BitBlt(back, 0, 0, record->width, record->height, maskDc, 0, 0, SRCAND);
    ::BitBlt(image, 0, 0, record->width, record->height, maskDc, 0, 0, 0x00220326); // image AND NOT mask
    ::BitBlt(back, 0, 0, record->width, record->height, image, 0, 0, SRCPAINT);
    ::StretchBlt(target, placed.left, placed.top, width, height, back, 0, 0, sourceWidth, sourceHeight, SRCCOPY);

    ::SelectObject(maskDc, oldMask);
    ::SelectObject(image, oldImage);
    ::SelectObject(back, oldBack);
    ::SelectObject(source, oldSource);
    ::DeleteObject(mask);
    ::DeleteObject(imageBitmap);
    ::DeleteObject(backBitmap);
    ::DeleteDC(source);
    ::DeleteDC(maskDc);
    ::DeleteDC(image);
    ::DeleteDC(back);
}

void SkinnedStatusBar::DrawItem(LPDRAWITEMSTRUCT item)
{
    // Panes past the end are ignored, and a disabled pane is left blank.
    if (!item || static_cast<int>(item->itemID) >= GetPaneCount())
        return;
    const Pane& pane = m_panes[item->itemID];
    if (pane.style & SBPS_DISABLED)
        return;
    HDC dc = item->hDC;
    HFONT font = GetBarFont();
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    RECT text = item->rcItem;
    // Text starts two pixels in, on one vertically centred line, with an ellipsis when cut and &
    // shown as is.
    text.left += 2;
    ::DrawTextW(dc, pane.text, pane.text.GetLength(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SetTextColor(dc, oldColour);
    ::SetBkMode(dc, oldMode);
    if (old)
        ::SelectObject(dc, old);
}

void SkinnedStatusBar::OnPaint()
{
    // A skin paints the whole bar; without one, the control paints itself.
    if (CTkStatusbarSkin* skin = GetStatusbarSkin()) {
        skin->OnPaint(this);
        return;
    }
    CStatusBar::OnPaint();
}

BOOL SkinnedStatusBar::OnEraseBkgnd(CDC* dc)
{
    // The Office skins paint every pixel; the system look erases as the control does.
    CTkStatusbarSkin* skin = GetStatusbarSkin();
    // The dynamic_cast also accepts skins derived from the XP status-bar skin. Returning TRUE
    // reports the background as erased.
    if (skin && dynamic_cast<CTkStatusbarSkinXP*>(skin))
        return TRUE;
    return CStatusBar::OnEraseBkgnd(dc);
}
