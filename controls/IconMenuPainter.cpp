// Measuring and drawing the items of an icon menu, in the classic look and the XP look.

#include <algorithm>
#include <memory>

#include "controls/IconMenu.h"
#include "controls/IconMenuImages.h"
#include "controls/IconMenuMemDC.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/gdi/DrawText.h"
#include "platform/user/Menus.h"
#include "platform/user/WindowDC.h"

namespace {

constexpr int W = CIconMenu::MenuImageWidth;
constexpr int H = CIconMenu::MenuImageHeight;

COLORREF Sys(int index) { return GetSysColor(index); }

// Top and left edges take topLeft, right and bottom take bottomRight, and the bottom-right pair
// owns the bottom-left and top-right corners. Passing shadow first gives a sunken frame, passing
// highlight first a raised one.
void Frame3D(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
}

// Seven strokes from x to x + 6, as a tick.
void DrawCheckMark(HDC dc, int x, int y, int length, COLORREF colour)
{
    // Column i is drawn from y + starts[i] for length pixels. With length 3, column x + 2 covers y
    // + 4 to y + 6, the lowest point of the tick, and the columns rise to the right until x + 6
    // starts at y.
    static constexpr int starts[7] = {2, 3, 4, 3, 2, 1, 0};
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    for (int i = 0; i < 7; ++i) {
        MoveToEx(dc, x + i, y + starts[i], nullptr);
        LineTo(dc, x + i, y + starts[i] + length);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

// A 6 by 6 ellipse whose outline pen matches the fill, so the dot has no border of another colour.
void DrawDot(HDC dc, int x, int y, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Ellipse(dc, x, y, x + 6, y + 6);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// For a menu item, hwndItem holds the menu handle, and the item is looked up by command id. Any
// item carrying a checked-state bitmap counts as a radio item.
bool IsRadioItem(const DRAWITEMSTRUCT* item)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_CHECKMARKS;
    return GetMenuItemInfoW(reinterpret_cast<HMENU>(item->hwndItem), item->itemID, FALSE, &info) &&
           info.hbmpChecked != nullptr;
}

// The text before the first tab on the left, the part after the last tab on the right.
void DrawItemText(HDC dc, const CString& text, RECT rect, COLORREF colour)
{
    SetTextColor(dc, colour);
    int firstTab = text.Find(u'\t');
    CString left = firstTab >= 0 ? text.Left(firstTab) : text;
    UINT format = DT_SINGLELINE | DT_VCENTER;
    DrawTextW(dc, left, left.GetLength(), &rect, format | DT_LEFT);
    if (firstTab >= 0) {
        int lastTab = text.ReverseFind(u'\t');
        CString right = text.Mid(lastTab + 1);
        RECT accelerator = rect;
        // The accelerator's right edge is pulled in by one image width, so right-aligned shortcuts
        // keep a margin from the item's edge.
        accelerator.right -= W;
        DrawTextW(dc, right, right.GetLength(), &accelerator, format | DT_RIGHT);
    }
}

// Restores the previous font and deletes the created one when it goes out of scope. If
// CreateMenuFont fails, nothing is selected.
struct SelectedFont {
    HDC dc;
    HFONT font;
    HGDIOBJ old;
    explicit SelectedFont(HDC target) : dc(target), font(CreateMenuFont()), old(font ? SelectObject(dc, font) : nullptr) {}
    ~SelectedFont()
    {
        if (old)
            SelectObject(dc, old);
        if (font)
            DeleteObject(font);
    }
};

} // namespace

// Items without data are left unmeasured.
void CIconMenu::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    auto* data = reinterpret_cast<CIconMenuData*>(item->itemData);
    if (!data)
        return;
    int gap = ImageGap();
    bool xp = UsesXPStyle();
    if (data->m_Flags & MF_SEPARATOR) {
        item->itemWidth = 0;
        // XP separators are 3 pixels tall. A classic separator is half a menu bar or half the
        // image row, whichever is taller.
        item->itemHeight = xp ? 3 : std::max(GetSystemMetrics(SM_CYMENU) / 2, (gap + H) / 2);
        return;
    }
    HWND window = IconMenuMeasureWindow();
    HDC dc = GetDC(window);
    SIZE size{};
    {
        HFONT font = CreateMenuFont();
        // The menu font is selected only with the new shell. Otherwise the window DC's current
        // font does the measuring.
        HGDIOBJ old = HasNewShell() && font ? SelectObject(dc, font) : nullptr;
        // With a version code of zero the text is not measured, so size stays 0 and the width
        // covers only the image columns.
        if (GetWinVersionCode() != 0)
            GetTextExtentPoint32W(dc, data->m_Text, data->m_Text.GetLength(), &size);
        if (old)
            SelectObject(dc, old);
        if (font)
            DeleteObject(font);
    }
    ReleaseDC(window, dc);
    // For text 60 pixels wide, the classic look gives 60 + 32 + 1 = 93. The XP look with a gap of
    // 8 gives 60 + 16 + 8 + 8 = 92.
    item->itemWidth = static_cast<UINT>(xp ? size.cx + W + gap + 8 : size.cx + 2 * W + 1);
    item->itemHeight = static_cast<UINT>(std::max(GetSystemMetrics(SM_CYMENU), H + gap));
}

void CIconMenu::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (!item || !item->itemData)
        return;
    // Palette devices always take the classic look, even when the XP look is on.
    if (UsesXPStyle() && !(GetDeviceCaps(item->hDC, RASTERCAPS) & RC_PALETTE))
        DrawItemXP(item);
    else
        DrawItemClassic(item);
}

void CIconMenu::DrawItemClassic(LPDRAWITEMSTRUCT item)
{
    auto* data = reinterpret_cast<CIconMenuData*>(item->itemData);
    HDC dc = item->hDC;
    RECT r = item->rcItem;
    // The themed XP look paints classic items on button face instead of the menu colour.
    COLORREF back = Sys(IsThemedXP() ? COLOR_BTNFACE : COLOR_MENU);
    bool selected = item->itemState & ODS_SELECTED;
    bool grayed = item->itemState & ODS_GRAYED;
    bool checked = item->itemState & ODS_CHECKED;
    bool hasImage = data->HasImage();
    HIMAGELIST images = data->m_OwnImages ? data->m_OwnImages : SharedImages();
    int imageIndex = data->m_OwnImages ? 0 : data->m_ImageIndex;
    SelectedFont font(dc);

    if (data->m_Flags & MF_SEPARATOR) {
        FillSolid(dc, r, back);
        RECT line = r;
        line.top += (r.bottom - r.top) / 2;
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    COLORREF textColour = Sys(COLOR_MENUTEXT);
    if (!selected) {
        FillSolid(dc, r, back);
        FrameSolid(dc, r, back);
    } else {
        RECT fill = r;
        // The selection starts 21 pixels in when an image or check column is shown, so the column
        // keeps its own frame.
        if (hasImage || checked || m_CheckImages)
            fill.left += W + 5;
        FillSolid(dc, fill, Sys(COLOR_HIGHLIGHT));
        textColour = Sys(COLOR_HIGHLIGHTTEXT);
    }

    // For a 23-pixel item, dy is (23 - 15 - 4) / 2 = 2. The box then runs from top + 3 to top +
    // 20, and the image at top + 4 sits one pixel inside it.
    int dy = std::max(0, (static_cast<int>(r.bottom - r.top) - H - 4) / 2);
    RECT box{r.left + 1, r.top + dy + 1, r.left + W + 3, r.top + dy + H + 3};
    int ix = r.left + 2;
    int iy = r.top + dy + 2;
    // Check images are drawn only for checked items without their own image, using the second
    // image when selected.
    if (checked && !hasImage && m_CheckImages) {
        FillSolid(dc, box, back);
        ImageList_Draw(m_CheckImages, selected ? 1 : 0, dc, ix, iy, ILD_TRANSPARENT);
    } else if (hasImage && !grayed) {
        if (selected) {
            FillSolid(dc, box, back);
            if (HasNewShell()) {
                if (checked)
                    Frame3D(dc, box, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
                else
                    Frame3D(dc, box, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW));
            }
        } else if (checked) {
            FillSolid(dc, box, BlendToWhite(back, 0.6));
            if (HasNewShell())
                Frame3D(dc, box, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT));
        } else {
            FillSolid(dc, box, back);
            FrameSolid(dc, box, back);
        }
        ImageList_Draw(images, imageIndex, dc, ix, iy, ILD_TRANSPARENT);
    } else if (hasImage && grayed) {
        // Grayed images are always embossed, whether selected or not.
        DrawIconMenuEmbossed(dc, images, imageIndex, ix, iy, back);
    } else if (checked) {
        FillSolid(dc, box, selected ? back : BlendToWhite(back, 0.6));
        if (HasNewShell())
            DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
        if (IsRadioItem(item))
            DrawDot(dc, box.left + 5, box.top + 4, Sys(COLOR_MENUTEXT));
        else
            DrawCheckMark(dc, box.left + 4, box.top + 4, 3, Sys(COLOR_MENUTEXT));
    }

    // Text starts past the image column at left + 25 and is raised one pixel.
    RECT text{r.left + W + 9, r.top - 1, r.right, r.bottom - 1};
    SetBkMode(dc, TRANSPARENT);
    // Grayed text is etched when not selected: a highlight copy one pixel down and right, with
    // gray text over it. When selected, it is drawn in the background colour.
    if (grayed) {
        if (selected) {
            DrawItemText(dc, data->m_Text, text, back);
        } else {
            RECT raised = text;
            OffsetRect(&raised, 1, 1);
            DrawItemText(dc, data->m_Text, raised, Sys(COLOR_BTNHIGHLIGHT));
            DrawItemText(dc, data->m_Text, text, Sys(COLOR_GRAYTEXT));
        }
    } else {
        DrawItemText(dc, data->m_Text, text, textColour);
    }
}

void CIconMenu::DrawItemXP(LPDRAWITEMSTRUCT item)
{
    auto* data = reinterpret_cast<CIconMenuData*>(item->itemData);
    RECT r = item->rcItem;
    bool grayed = item->itemState & ODS_GRAYED;
    // A grayed item never shows the selection.
    bool selected = (item->itemState & ODS_SELECTED) && !grayed;
    bool checked = item->itemState & ODS_CHECKED;
    int gap = ImageGap();
    bool themed = IsThemedXP();
    // The menu body is the window colour darkened by 0.02.
    COLORREF menuColour = BlendToBlack(Sys(COLOR_WINDOW), 0.02);
    COLORREF columnColour = themed ? Sys(COLOR_BTNFACE) : BlendToWhite(Sys(COLOR_BTNFACE), 0.25);
    COLORREF highlight = Sys(COLOR_HIGHLIGHT);
    COLORREF selectionColour = BlendToWhite(highlight, themed ? 0.7 : 0.85);
    int columnWidth = gap + W;

    CDC* target = CDC::FromHandle(item->hDC);
    std::unique_ptr<CIconMenuMemDC> offscreen;
    // Grayed items are composed off screen. The font is declared afterwards, so it is deselected
    // before the memory DC copies its bitmap back.
    if (grayed)
        offscreen = std::make_unique<CIconMenuMemDC>(target, r);
    HDC dc = offscreen ? offscreen->m_hDC : item->hDC;
    SelectedFont font(dc);
    RECT column{r.left, r.top, r.left + columnWidth, r.bottom};

    if (data->m_Flags & MF_SEPARATOR) {
        FillSolid(dc, r, menuColour);
        FillSolid(dc, column, columnColour);
        FrameSolid(dc, column, columnColour);
        RECT line{column.right + gap, r.top + (r.bottom - r.top) / 2, r.right, r.bottom};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    if (!selected) {
        FillSolid(dc, r, menuColour);
        FrameSolid(dc, r, menuColour);
        FillSolid(dc, column, columnColour);
        FrameSolid(dc, column, columnColour);
    } else {
        FillSolid(dc, r, selectionColour);
        FrameSolid(dc, r, highlight);
    }

    bool hasImage = data->HasImage();
    HIMAGELIST images = data->m_OwnImages ? data->m_OwnImages : SharedImages();
    int imageIndex = data->m_OwnImages ? 0 : data->m_ImageIndex;
    // Shared images carry their three variants right after them when they were built.
    const auto& ids = SharedImageIds();
    auto at = static_cast<std::size_t>(imageIndex);
    // Shared variants are trusted only when the three ids after the base match it.
    bool derived = !data->m_OwnImages && imageIndex >= 0 && at + 3 < ids.size() && ids[at + 1] == ids[at] &&
                   ids[at + 2] == ids[at] && ids[at + 3] == ids[at];
    // For an own list, four or more images means the base is followed by its variants.
    if (data->m_OwnImages)
        derived = ImageList_GetImageCount(data->m_OwnImages) >= 4;
    RECT box{r.left + 1, r.top + 1, r.left + columnWidth - 2, r.bottom - 1};
    // With a gap of 8 the column is 24 wide, so dx is (24 - 16 + 1) / 2 = 4, centring the 16-pixel
    // image.
    int dx = std::max(0, (columnWidth - W + 1) / 2);
    int dy = std::max(0, (static_cast<int>(r.bottom - r.top) - H + 1) / 2);
    int ix = r.left + dx;
    int iy = r.top + dy;
    auto checkBox = [&] {
        FillSolid(dc, box, BlendToWhite(highlight, selected ? 0.55 : 0.85));
        FrameSolid(dc, box, highlight);
        int bw = box.right - box.left;
        int bh = box.bottom - box.top;
        // Offsets centre the 6- or 7-pixel mark. A box 21 pixels wide gives 21 / 2 - 3 = 7, and
        // boxes under 6 pixels get no offset.
        int ox = bw < 6 ? 0 : bw / 2 - 3;
        int oy = bh < 6 ? 0 : bh / 2 - 3;
        if (IsRadioItem(item))
            DrawDot(dc, box.left + ox, box.top + oy, Sys(COLOR_MENUTEXT));
        else
            DrawCheckMark(dc, box.left + ox, box.top + oy, 2, Sys(COLOR_MENUTEXT));
    };
    if (hasImage && grayed) {
        // Grayed images draw the greyscale variant (+3) when there is one, and are embossed
        // otherwise.
        if (derived)
            ImageList_Draw(images, imageIndex + 3, dc, ix, iy, ILD_TRANSPARENT);
        else
            DrawIconMenuEmbossed(dc, images, imageIndex, ix, iy, selected ? selectionColour : columnColour);
    } else if (hasImage && checked) {
        FillSolid(dc, box, BlendToWhite(highlight, selected ? 0.55 : 0.85));
        FrameSolid(dc, box, highlight);
        // A checked image is drawn one pixel up and left inside its tinted box.
        ImageList_Draw(images, imageIndex, dc, ix - 1, iy - 1, ILD_TRANSPARENT);
    } else if (hasImage && selected) {
        FillSolid(dc, box, selectionColour);
        if (derived) {
            // The shadow variant one pixel down-right with the image one pixel up-left makes the
            // selected image appear lifted.
            ImageList_Draw(images, imageIndex + 2, dc, ix + 1, iy + 1, ILD_TRANSPARENT);
            ImageList_Draw(images, imageIndex, dc, ix - 1, iy - 1, ILD_TRANSPARENT);
        } else {
            ImageList_Draw(images, imageIndex, dc, ix, iy, ILD_TRANSPARENT);
        }
    } else if (hasImage) {
        FillSolid(dc, box, columnColour);
        FrameSolid(dc, box, columnColour);
        // Unselected images show the lightened variant when variants exist.
        ImageList_Draw(images, derived ? imageIndex + 1 : imageIndex, dc, ix, iy, ILD_TRANSPARENT);
    } else if (checked) {
        if (m_CheckImages)
            ImageList_Draw(m_CheckImages, selected ? 1 : 0, dc, ix, iy, ILD_TRANSPARENT);
        else
            checkBox();
    }

    RECT text{r.left + columnWidth + 8, r.top - 1, r.right, r.bottom - 1};
    SetBkMode(dc, TRANSPARENT);
    COLORREF colour = Sys(COLOR_MENUTEXT);
    // Grayed text is the gray-text colour, lightened by 0.4 outside the themed XP look.
    if (grayed)
        colour = themed ? Sys(COLOR_GRAYTEXT) : BlendToWhite(Sys(COLOR_GRAYTEXT), 0.4);
    DrawItemText(dc, data->m_Text, text, colour);
}
