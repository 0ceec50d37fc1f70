/*
 * Lays out and paints classic popup menus and menu bars with GDI, reading and updating menu
 * records in the shared table guarded by StateLock. LayoutPopup runs first: it asks the owner to
 * measure owner-drawn items with the lock released, then stacks fixed-width item rectangles and
 * stores them with the owner in the menu record. PopupItemAt and PaintPopupItems rely on those
 * stored rectangles. Painting copies items under the lock and draws without it, sending
 * WM_DRAWITEM for owner-drawn items. MenuBarLayout derives the bar and its item rectangles from
 * the window's non-client insets, and PaintMenuBar repeats that layout on every paint.
 */
#include "platform/user/MenuPainter.h"

#include <algorithm>
#include <string>

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/SystemFonts.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/Mdi.h"
#include "platform/user/MenuTable.h"
#include "platform/user/Messages.h"
#include "platform/user/NonClient.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {

// Classic metrics at 96 DPI: a check column left of the text, an arrow column right of it,
// accelerators in a column of their own after a gap.
constexpr int CheckColumn = 19;
constexpr int TextLeft = CheckColumn + 1;
constexpr int AcceleratorGap = 12;
constexpr int ArrowColumn = 16;
constexpr int BarItemPadding = 6;
// The glyph mask's raster operation: the brush where the mask is black, the target elsewhere.
constexpr DWORD MaskToBrush = 0x00B8074A;

// A memory DC with the menu font, for measuring.
class MenuFontDC {
public:
    // With a target the font is selected into the caller's DC and only deselected later; without
    // one the class creates and later deletes its own screen-compatible memory DC, which suits
    // measuring only.
    MenuFontDC(HDC target = nullptr)
    {
        LOGFONTW lf = SystemFont(SystemFontKind::Menu);
        font_ = CreateFontIndirectW(&lf);
        dc_ = target ? target : CreateCompatibleDC(nullptr);
        own_ = target == nullptr;
        old_ = SelectObject(dc_, font_);
    }
    ~MenuFontDC()
    {
        // The previous object is put back before the font is deleted, because a font still
        // selected into a DC should not be deleted.
        SelectObject(dc_, old_);
        if (own_)
            DeleteDC(dc_);
        DeleteObject(font_);
    }
    // Copying is disabled so that two destructors never release the same DC or font.
    MenuFontDC(const MenuFontDC&) = delete;
    MenuFontDC& operator=(const MenuFontDC&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
    bool own_ = false;
};

struct TextParts {
    std::u16string label;
    std::u16string accelerator;
};

// Only the first tab splits: "Open\tCtrl+O" gives label "Open" and accelerator "Ctrl+O". Text
// without a tab yields an empty accelerator, and any later tabs stay inside the accelerator.
TextParts SplitAtTab(const std::u16string& text)
{
    auto tab = text.find(u'\t');
    if (tab == std::u16string::npos)
        return {text, {}};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

// DT_CALCRECT measures without drawing. With prefix set, '&' is treated as a mnemonic marker and
// is not measured; accelerators pass false so that '&' counts as a literal character. Empty text
// returns 0 without calling DrawTextW.
int TextWidth(HDC dc, const std::u16string& text, bool prefix)
{
    if (text.empty())
        return 0;
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT | (prefix ? 0 : DT_NOPREFIX));
    return r.right - r.left;
}

int TextHeight(HDC dc)
{
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    return tm.tmHeight;
}

// A null handle or a failed GetObjectW gives 0x0, and callers treat cx == 0 as "nothing to draw".
SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// Empty or inverted rectangles are skipped, so callers can pass computed rectangles without
// checking them.
void Fill(HDC dc, const RECT& r, int colour)
{
    if (r.left < r.right && r.top < r.bottom)
        FillRect(dc, &r, GetSysColorBrush(colour));
}

// A menu glyph (check, bullet, arrow) in a colour, centred in the box.
void DrawGlyph(HDC dc, const RECT& box, UINT glyph, COLORREF colour)
{
    // The glyph is rendered into a monochrome bitmap the size of the system check mark and then
    // blitted through that mask with a solid brush, so it takes the requested colour. Centring
    // example: a 19-pixel box and a 13-pixel glyph give x = left + 3.
    int w = GetSystemMetrics(SM_CXMENUCHECK), h = GetSystemMetrics(SM_CYMENUCHECK);
    int x = box.left + (box.right - box.left - w) / 2, y = box.top + (box.bottom - box.top - h) / 2;
    HDC mask = CreateCompatibleDC(dc);
    HBITMAP bits = CreateBitmap(w, h, 1, 1, nullptr);
    HGDIOBJ oldBits = SelectObject(mask, bits);
    RECT r{0, 0, w, h};
    DrawFrameControl(mask, &r, DFC_MENU, glyph);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // A monochrome source is mapped through the DC's text and background colours during the blit,
    // so these are fixed here for the blit and restored afterwards.
    COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    BitBlt(dc, x, y, w, h, mask, 0, 0, MaskToBrush);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    // Each object is deselected before it is deleted, and the mask DC is deleted last.
    SelectObject(mask, oldBits);
    DeleteObject(bits);
    DeleteDC(mask);
}

void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y)
{
    SIZE size = BitmapSize(bitmap);
    if (!size.cx)
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

// Text in the classic states: grayed text not highlighted is embossed.
void DrawItemText(HDC dc, const std::u16string& text, RECT r, UINT format, bool grayed, bool selected, int normalColour)
{
    // The embossed look comes from drawing the highlight colour one pixel down and to the right
    // first, then the gray text over it. Grayed text on the highlight background gets plain gray
    // with no shadow.
    if (text.empty())
        return;
    int count = static_cast<int>(text.size());
    if (grayed && !selected) {
        RECT shadow{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
        SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        DrawTextW(dc, text.c_str(), count, &shadow, format);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else if (grayed) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
        SetTextColor(dc, GetSysColor(normalColour));
    }
    DrawTextW(dc, text.c_str(), count, &r, format);
}

// A snapshot of an item and its rectangle taken under the lock, so that painting and owner
// messages run with the lock released.
struct ItemCopy {
    MenuItem item;
    RECT rect{};
};

// The owner draws an owner-drawn item on the DC, with the menu font and the state's colours.
void DrawOwnerItem(HWND owner, HMENU menu, HDC dc, const MenuItem& item, const RECT& rect)
{
    // For an item with a sub-menu, itemID carries the sub-menu handle cut to UINT; otherwise it
    // carries the command id. hwndItem carries the menu handle. SaveDC and RestoreDC undo any DC
    // changes the owner makes, while the font and colours set beforehand are the defaults the
    // owner draws with.
    bool selected = (item.state & MFS_HILITE) != 0;
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = item.subMenu ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(item.subMenu)) : item.id;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = (selected ? ODS_SELECTED : 0) | ((item.state & MF_GRAYED) ? ODS_GRAYED : 0)
        | ((item.state & MF_DISABLED) ? ODS_DISABLED : 0) | ((item.state & MFS_CHECKED) ? ODS_CHECKED : 0)
        | ((item.state & MFS_DEFAULT) ? ODS_DEFAULT : 0);
    draw.hwndItem = reinterpret_cast<HWND>(menu);
    draw.hDC = dc;
    draw.rcItem = rect;
    draw.itemData = item.data;
    int saved = SaveDC(dc);
    MenuFontDC font(dc);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    SendMessageW(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    RestoreDC(dc, saved);
    // The system adds the sub-menu arrow over what the owner drew, as for any popup item.
    if (item.subMenu) {
        bool grayed = (item.state & (MF_GRAYED | MF_DISABLED)) != 0;
        RECT arrow{rect.right - ArrowColumn, rect.top, rect.right, rect.bottom};
        DrawGlyph(dc, arrow, DFCS_MENUARROW,
                  GetSysColor(grayed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    }
}

// Separators get the menu fill and an etched line near the middle; for an 8-pixel-tall rectangle
// the line's top is at 3. A custom checked or unchecked bitmap replaces the check glyph. An
// unchecked item with no bitmap gets nothing in the check column, and a radio-check item gets a
// bullet instead of a tick.
void DrawPopupItem(HDC dc, const MenuItem& item, const RECT& rect, int acceleratorX)
{
    bool selected = (item.state & MFS_HILITE) != 0;
    bool grayed = (item.state & (MF_GRAYED | MF_DISABLED)) != 0;
    if (item.type & MFT_SEPARATOR) {
        Fill(dc, rect, COLOR_MENU);
        RECT line{rect.left + 1, rect.top + (rect.bottom - rect.top) / 2 - 1, rect.right - 1, rect.bottom};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    Fill(dc, rect, selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    COLORREF glyphColour = GetSysColor(grayed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    RECT check{rect.left, rect.top, rect.left + CheckColumn, rect.bottom};
    bool checked = (item.state & MFS_CHECKED) != 0;
    HBITMAP mark = checked ? item.checkedBitmap : item.uncheckedBitmap;
    if (mark) {
        SIZE size = BitmapSize(mark);
        DrawBitmap(dc, mark, check.left + (CheckColumn - size.cx) / 2, check.top + (check.bottom - check.top - size.cy) / 2);
    } else if (checked) {
        DrawGlyph(dc, check, (item.type & MFT_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK, glyphColour);
    }
    if (item.type & MFT_BITMAP) {
        SIZE size = BitmapSize(item.bitmap);
        DrawBitmap(dc, item.bitmap, rect.left + TextLeft, rect.top + (rect.bottom - rect.top - size.cy) / 2);
    } else {
        TextParts parts = SplitAtTab(item.text);
        int mode = SetBkMode(dc, TRANSPARENT);
        // The label stops before the arrow column. The accelerator starts at the column shared by
        // all items, so accelerators line up even when labels differ in width.
        RECT label{rect.left + TextLeft, rect.top, rect.right - ArrowColumn, rect.bottom};
        DrawItemText(dc, parts.label, label, DT_SINGLELINE | DT_VCENTER | DT_LEFT, grayed, selected,
            selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        RECT accel{rect.left + acceleratorX, rect.top, rect.right - ArrowColumn, rect.bottom};
        DrawItemText(dc, parts.accelerator, accel, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX, grayed, selected,
            selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        SetBkMode(dc, mode);
    }
    if (item.subMenu) {
        RECT arrow{rect.right - ArrowColumn, rect.top, rect.right, rect.bottom};
        DrawGlyph(dc, arrow, DFCS_MENUARROW, glyphColour);
    }
}

// Where the accelerator column starts in a popup, from its item texts.
int AcceleratorColumn(HDC dc, const std::vector<MenuItem>& items)
{
    // Separators, owner-drawn and bitmap items do not count. Example: a widest label of 60 pixels
    // puts the column at 20 + 60 + 12 = 92 from the item's left.
    int widest = 0;
    for (const MenuItem& item : items)
        if (!(item.type & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP)))
            widest = std::max(widest, TextWidth(dc, SplitAtTab(item.text).label, true));
    return TextLeft + widest + AcceleratorGap;
}

} // namespace

// Three pixels per side; this matches the two-pixel raised edge plus the one-pixel ring drawn by
// PaintPopupFrame, and LayoutPopup adds it twice to each dimension.
int PopupFrameWidth() { return 3; }

SIZE LayoutPopup(HMENU handle, HWND owner)
{
    // Owner-drawn items are measured once, before they are first shown; the owner is asked
    // without the lock held.
    for (int index = 0;; ++index) {
        // The lock is dropped around each owner message, so every pass looks the menu up again and
        // stops if it is gone or now has fewer items. The measured flag keeps each item from being
        // measured more than once. The owner is offered a default height of SM_CYMENU - 2.
        MEASUREITEMSTRUCT measure{};
        {
            StateGuard guard(StateLock());
            Menu* menu = LookupMenu(handle);
            if (!menu || index >= static_cast<int>(menu->items.size()))
                break;
            MenuItem& item = menu->items[static_cast<std::size_t>(index)];
            if (!(item.type & MFT_OWNERDRAW) || item.measured)
                continue;
            measure.CtlType = ODT_MENU;
            measure.itemID = item.id;
            measure.itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENU) - 2);
            measure.itemData = item.data;
        }
        // The handle is marked as being measured only for the length of the message.
        SetMenuBeingMeasured(handle);
        SendMessageW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
        SetMenuBeingMeasured(nullptr);
        StateGuard guard(StateLock());
        Menu* menu = LookupMenu(handle);
        if (!menu || index >= static_cast<int>(menu->items.size()))
            break;
        MenuItem& item = menu->items[static_cast<std::size_t>(index)];
        item.measured = true;
        // Room for a check mark is added to the owner's width, as the system does.
        item.ownerSize = SIZE{static_cast<LONG>(measure.itemWidth) + GetSystemMetrics(SM_CXMENUCHECK) - 1,
            static_cast<LONG>(measure.itemHeight)};
    }
    // Text metrics are taken with the menu font in a private memory DC before the lock is taken
    // for the rest of the layout.
    MenuFontDC font;
    HDC dc = font.dc();
    int textHeight = TextHeight(dc);
    StateGuard guard(StateLock());
    Menu* menu = LookupMenu(handle);
    if (!menu)
        return SIZE{0, 0};
    // The owner is remembered so that PaintPopupItems knows where to send WM_DRAWITEM.
    menu->owner = owner;
    // Text items are at least 4 pixels taller than the font: 16-pixel text gives 20 pixels unless
    // SM_CYMENU - 2 is larger.
    int itemHeight = std::max(textHeight + 4, GetSystemMetrics(SM_CYMENU) - 2);
    int separatorHeight = GetSystemMetrics(SM_CYMENUSIZE) / 2;
    int accelerator = AcceleratorColumn(dc, menu->items);
    int width = 0;
    std::vector<int> heights;
    // A text item without an accelerator needs TextLeft + label + ArrowColumn, so a 50-pixel label
    // needs 86. An item with an accelerator needs the column + accelerator + ArrowColumn, e.g. 92
    // + 40 + 16 = 148. The widest item sets one width shared by every rectangle.
    for (const MenuItem& item : menu->items) {
        int w = 0, h = itemHeight;
        if (item.type & MFT_OWNERDRAW) {
            w = item.ownerSize.cx;
            h = item.ownerSize.cy;
        } else if (item.type & MFT_SEPARATOR) {
            h = separatorHeight;
        } else if (item.type & MFT_BITMAP) {
            SIZE size = BitmapSize(item.bitmap);
            w = TextLeft + size.cx + ArrowColumn;
            h = std::max<int>(h, size.cy + 2);
        } else {
            TextParts parts = SplitAtTab(item.text);
            w = parts.accelerator.empty() ? TextLeft + TextWidth(dc, parts.label, true) + ArrowColumn
                                          : accelerator + TextWidth(dc, parts.accelerator, false) + ArrowColumn;
        }
        width = std::max(width, w);
        heights.push_back(h);
    }
    // Rectangles stack from y = 0 with no frame offset. menu->size excludes the frame, while the
    // returned size adds 6 pixels to each dimension.
    menu->itemRects.clear();
    int y = 0;
    for (int h : heights) {
        menu->itemRects.push_back(RECT{0, y, width, y + h});
        y += h;
    }
    menu->size = SIZE{width, y};
    int frame = 2 * PopupFrameWidth();
    return SIZE{width + frame, y + frame};
}

// Linear hit test in the same coordinates as itemRects, whose first item starts at 0,0. It is
// bounded by both vectors in case their lengths differ, and returns -1 for an unknown menu or a
// point outside every item.
int PopupItemAt(HMENU handle, POINT client)
{
    StateGuard guard(StateLock());
    Menu* menu = LookupMenu(handle);
    if (!menu)
        return -1;
    for (std::size_t i = 0; i < menu->itemRects.size() && i < menu->items.size(); ++i)
        if (PtInRect(&menu->itemRects[i], client))
            return static_cast<int>(i);
    return -1;
}

// Painting is in window coordinates. BF_ADJUST shrinks r past the raised edge, so the
// menu-coloured ring sits just inside it.
void PaintPopupFrame(HWND popup, HDC dc)
{
    RECT window{};
    GetWindowRect(popup, &window);
    RECT r{0, 0, window.right - window.left, window.bottom - window.top};
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FrameRect(dc, &r, GetSysColorBrush(COLOR_MENU));
}

// The accelerator column is recomputed from the copied items with the menu font selected into the
// target DC. A null clip paints every item; otherwise only items meeting the clip are drawn.
// Owner-drawn items fall back to the built-in painter when no owner has been recorded.
void PaintPopupItems(HMENU handle, HDC dc, const RECT* clip)
{
    std::vector<ItemCopy> items;
    HWND owner = nullptr;
    {
        StateGuard guard(StateLock());
        Menu* menu = LookupMenu(handle);
        if (!menu)
            return;
        owner = menu->owner;
        for (std::size_t i = 0; i < menu->items.size() && i < menu->itemRects.size(); ++i)
            items.push_back(ItemCopy{menu->items[i], menu->itemRects[i]});
    }
    MenuFontDC font(dc);
    std::vector<MenuItem> plain;
    for (const ItemCopy& copy : items)
        plain.push_back(copy.item);
    int accelerator = AcceleratorColumn(dc, plain);
    for (const ItemCopy& copy : items) {
        RECT meet;
        if (clip && !IntersectRect(&meet, clip, &copy.rect))
            continue;
        if ((copy.item.type & MFT_OWNERDRAW) && owner)
            DrawOwnerItem(owner, handle, dc, copy.item, copy.rect);
        else
            DrawPopupItem(dc, copy.item, copy.rect, accelerator);
    }
}

// Returns false for an unknown window, a child window or one without a menu. Client and static
// edges are removed before computing insets, which places the bar above them. rects may be null
// when only the bar rectangle is wanted.
bool MenuBarLayout(HWND hwnd, RECT* bar, std::vector<RECT>* rects)
{
    DWORD style = 0, exStyle = 0;
    RECT window{};
    std::vector<std::u16string> texts;
    std::vector<int> glyphs; // a maximised MDI child's system menu and caption buttons
    {
        StateGuard guard(StateLock());
        Window* w = LookupWindow(hwnd);
        if (!w || (w->style & WS_CHILD) || !w->menuOrId)
            return false;
        style = w->style;
        exStyle = w->exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
        window = WindowRectOnScreen(*w);
        if (Menu* menu = LookupMenu(reinterpret_cast<HMENU>(w->menuOrId)))
            for (const MenuItem& item : menu->items) {
                // Items without usable text get an empty string, so they take only the padding
                // width of 12 pixels. Only bitmap items can carry a nonzero glyph.
                texts.push_back((item.type & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP)) ? std::u16string() : item.text);
                glyphs.push_back((item.type & MFT_BITMAP) ? MdiMenuGlyph(item.bitmap) : 0);
            }
    }
    RECT insets = NonClientInsets(style, exStyle, false);
    *bar = RECT{insets.left, insets.top, window.right - window.left - insets.right, insets.top + GetSystemMetrics(SM_CYMENU)};
    if (rects) {
        rects->clear();
        MenuFontDC font;
        int x = bar->left;
        int glyph = GetSystemMetrics(SM_CYMENU) - 4;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Glyph items are square, SM_CYMENU - 4 plus 2 pixels wide; text items get their label
            // width plus padding on both sides.
            int w = glyphs[i] ? glyph + 2 : TextWidth(font.dc(), SplitAtTab(texts[i]).label, true) + 2 * BarItemPadding;
            rects->push_back(RECT{x, bar->top, x + w, bar->bottom - 1});
            x += w;
        }
        // The caption buttons close the bar at its right end.
        int right = bar->right - 2;
        // Trailing items with positive glyphs move to the right end, keeping their widths,
        // starting 2 pixels in. Example: with bar.right 500 and three 20-pixel buttons, they land
        // at 478-498, 458-478 and 438-458. The scan stops at the first item from the end that
        // lacks a positive glyph.
        for (std::size_t i = texts.size(); i-- > 0;) {
            if (glyphs[i] <= 0)
                break;
            int w = (*rects)[i].right - (*rects)[i].left;
            (*rects)[i].right = right;
            (*rects)[i].left = right - w;
            right -= w;
        }
    }
    return true;
}

void PaintMenuBar(HWND hwnd, HDC dc, const RECT& bar)
{
    RECT layoutBar{};
    std::vector<RECT> rects;
    // The layout is rebuilt on each paint, but the caller's bar is what gets filled and bounds the
    // items.
    if (!MenuBarLayout(hwnd, &layoutBar, &rects))
        return;
    std::vector<MenuItem> items;
    bool open = false;
    {
        StateGuard guard(StateLock());
        Window* w = LookupWindow(hwnd);
        Menu* menu = w ? LookupMenu(reinterpret_cast<HMENU>(w->menuOrId)) : nullptr;
        if (menu) {
            items = menu->items;
            open = menu->barOpen;
        }
    }
    Fill(dc, bar, COLOR_MENU);
    MenuFontDC font(dc);
    int mode = SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < items.size() && i < rects.size(); ++i) {
        const MenuItem& item = items[i];
        RECT r = rects[i];
        // Items run left to right, so the first one starting at or past the bar's right edge ends
        // the loop.
        if (r.left >= bar.right)
            break;
        bool selected = (item.state & MFS_HILITE) != 0;
        bool grayed = (item.state & (MF_GRAYED | MF_DISABLED)) != 0;
        // A square box of side SM_CYMENU - 4 is centred vertically at the item's left. A positive
        // glyph, less its offset, selects a caption control that is drawn pushed while its item is
        // selected and the bar is open. A negative glyph draws the 16-pixel application icon.
        if (int glyph = (item.type & MFT_BITMAP) ? MdiMenuGlyph(item.bitmap) : 0) {
            int side = GetSystemMetrics(SM_CYMENU) - 4;
            RECT box{r.left + 1, r.top + (r.bottom - r.top - side) / 2, r.left + 1 + side, 0};
            box.bottom = box.top + side;
            if (glyph > 0) {
                UINT pressed = selected && open ? DFCS_PUSHED : 0;
                DrawFrameControl(dc, &box, DFC_CAPTION, static_cast<UINT>(glyph - 0x100) | pressed);
            } else if (HICON icon = SystemIcon(reinterpret_cast<ULONG_PTR>(IDI_APPLICATION), 16)) {
                DrawIconEx(dc, box.left, box.top, icon, side, side, 0, nullptr, DI_NORMAL);
            }
            continue;
        }
        RECT text = r;
        if (selected) {
            // The open item looks pressed, an item chosen by keyboard raised.
            RECT edge = r;
            DrawEdge(dc, &edge, open ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
            if (open)
                OffsetRect(&text, 1, 1);
        }
        // Passing false for selected means grayed bar items are embossed even when highlighted,
        // since the bar keeps the menu background colour.
        DrawItemText(dc, SplitAtTab(item.text).label, text, DT_SINGLELINE | DT_VCENTER | DT_CENTER, grayed, false,
            COLOR_MENUTEXT);
    }
    SetBkMode(dc, mode);
}

} // namespace platform::ui
