/*
 * Draws menu items in three looks from one interface. For each item, LayoutItem turns the item
 * rectangle, the menu record's icon width, text height and widest text and accelerator, and the
 * skin's m_metrics into image, check, text and accelerator rectangles. The Draw methods then paint
 * the background, check frame, image and text into those rectangles. The XP look's icon column,
 * iconWidth + m_metrics[1] + m_metrics[0] wide, is repeated by its separators and popup frame. The
 * 2003 look inherits XP and overrides only the image, the gap and the column. Shared helpers split
 * the label at its tab and choose the image index.
 */
#include "toolkit/MenuSkins.h"

#include <algorithm>

#include "platform/base/SystemMetrics.h"
#include "platform/framework/DC.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/DrawState.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/User.h"
#include "toolkit/ColourMath.h"
#include "toolkit/HalftoneBrush.h"
#include "toolkit/Skin2003.h"
#include "toolkit/SkinXP.h"

namespace {
// Empty or inverted rectangles are skipped.
void Fill(HDC dc, const RECT& rect, HBRUSH brush)
{
    if (rect.right > rect.left && rect.bottom > rect.top)
        ::FillRect(dc, &rect, brush);
}

void FillColour(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    Fill(dc, rect, brush);
    ::DeleteObject(brush);
}

// LineTo leaves out its end point, so the line covers x1 up to x2-1.
void HLine(HDC dc, COLORREF colour, int x1, int x2, int y)
{
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, x1, y, nullptr);
    ::LineTo(dc, x2, y);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

void Frame(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FrameRect(dc, &rect, brush);
    ::DeleteObject(brush);
}
} // namespace

// Shared ----------------------------------------------------------------------------------------

void CTkMenuSkin::DrawInsertMark(CDC* dc, const RECT& rect, BOOL atTop)
{
    // Outlines a flat hexagon 3 pixels high at the top or bottom of the rectangle, using the DC's
    // current pen. For example, a rectangle spanning 0..100 gives left=2 and right=97. Fewer than
    // 2 pixels between them draws nothing.
    if (!dc)
        return;
    int left = rect.left + 2, right = rect.right - 3;
    if (right - left < 2)
        return;
    int y = atTop ? rect.top : rect.bottom - 3;
    // Seven points, with the first repeated to close the outline.
    POINT outline[] = {{left, y + 1}, {left + 1, y}, {right - 1, y}, {right, y + 1}, {right - 1, y + 2}, {left + 1, y + 2},
        {left, y + 1}};
    ::Polyline(dc->GetSafeHdc(), outline, 7);
}

// The text up to the first tab is drawn left-aligned in textRect, and prefix processing underlines
// its & mnemonic. The rest is drawn right-aligned in accelerator with DT_NOPREFIX, so an & there
// shows literally. For example, "&Open\tCtrl+O" gives length 5 and the accelerator text "Ctrl+O".
// The background mode and text colour are restored afterwards.
void CTkMenuSkin::DrawTextParts(CDC* dc, LPCWSTR text, const RECT& textRect, const RECT& accelerator, COLORREF colour,
    bool embossed)
{
    if (!dc || !text)
        return;
    HDC hdc = dc->GetSafeHdc();
    int length = 0;
    while (text[length] && text[length] != u'\t')
        ++length;
    int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    COLORREF oldColour = ::GetTextColor(hdc);
    // When embossed, a highlight copy is drawn 1 pixel down and right first, and the coloured text
    // goes on top of it.
    auto write = [&](LPCWSTR part, int count, RECT rect, UINT format) {
        if (embossed) {
            RECT raised = rect;
            ::OffsetRect(&raised, 1, 1);
            ::SetTextColor(hdc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
            ::DrawTextW(hdc, part, count, &raised, format);
        }
        ::SetTextColor(hdc, colour);
        ::DrawTextW(hdc, part, count, &rect, format);
    };
    write(text, length, textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // A trailing tab with nothing after it draws no accelerator.
    if (text[length] == u'\t' && text[length + 1])
        write(text + length + 1, -1, accelerator, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SetTextColor(hdc, oldColour);
    ::SetBkMode(hdc, oldMode);
}

// Returns -1 when there is no image list, or when the image is a check image and the item is
// unchecked. A selected item uses selectedIndex when it is non-negative. An index outside the
// list, such as 4 in a 4-image list, also gives -1.
int CTkMenuSkin::ImageFor(UINT state, const TkMenuItemImage& image)
{
    if (!image.images || (image.checkImage && !(state & TKMS_CHECKED)))
        return -1;
    int index = (state & TKMS_SELECTED) && image.selectedIndex >= 0 ? image.selectedIndex : image.index;
    return index >= 0 && index < ImageList_GetImageCount(image.images) ? index : -1;
}

void CTkMenuSkin::DrawImageState(CDC* dc, const TkMenuItemImage& image, int index, int x, int y, HBRUSH brush, UINT how)
{
    // The icon is extracted for each draw and destroyed afterwards. Zero width and height let
    // DrawState take the icon's own size.
    HICON icon = ImageList_GetIcon(image.images, index, 0);
    if (!icon)
        return;
    ::DrawStateW(dc->GetSafeHdc(), brush, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, 0, 0, DST_ICON | how);
    ::DestroyIcon(icon);
}

// A "Marlett" glyph centred in the rectangle, as high as the system's menu check mark.
static void DrawMarlett(CDC* dc, const RECT& rect, LPCWSTR glyph, COLORREF colour)
{
    // The font is created at the system's menu-check height for each call and deleted afterwards;
    // the DC's font, mode and colour are all restored.
    HDC hdc = dc->GetSafeHdc();
    HFONT font = ::CreateFontW(::GetSystemMetrics(SM_CYMENUCHECK), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
        SYMBOL_CHARSET, 0, 0, 0, 0, u"Marlett");
    HGDIOBJ old = ::SelectObject(hdc, font);
    int mode = ::SetBkMode(hdc, TRANSPARENT);
    COLORREF oldColour = ::SetTextColor(hdc, colour);
    RECT place = rect;
    ::DrawTextW(hdc, glyph, 1, &place, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SetTextColor(hdc, oldColour);
    ::SetBkMode(hdc, mode);
    ::SelectObject(hdc, old);
    ::DeleteObject(font);
}

// Classic ---------------------------------------------------------------------------------------

void CTkMenuSkinClassic::DrawItemBackground(CDC* dc, UINT state, const RECT& item, const RECT&, const RECT& image,
    const TkMenuRecord& menu)
{
    if (!dc)
        return;
    HDC hdc = dc->GetSafeHdc();
    bool selected = state & TKMS_SELECTED;
    bool checked = state & TKMS_CHECKED;
    // A selected item never gets the halftone look.
    bool rare = (state & TKMS_RARE) && !selected;
    bool hasImage = !::IsRectEmpty(&image);
    COLORREF colour = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    // The halftone brush is made for this paint and freed with it.
    HBRUSH halftone = rare ? TkCreateHalftoneBrush(::GetSysColor(COLOR_MENU), ::GetSysColor(COLOR_BTNHIGHLIGHT)) : nullptr;
    HBRUSH plain = ::CreateSolidBrush(colour);
    if (rare) {
        Fill(hdc, image, halftone);
    } else {
        COLORREF imageColour =
            ::GetSysColor(selected && !checked && !hasImage ? COLOR_HIGHLIGHT : COLOR_MENU);
        FillColour(hdc, image, imageColour);
    }
    // step moves the text's left edge: 2 when checked, -1 with an image, 1 otherwise. With the
    // Classic m[0]=2, a 16-pixel icon and an unchecked item with an image at x=0, the text starts
    // at max(image.right, 17). The bottom row is left out.
    int step = checked ? 2 : (hasImage ? -1 : 1);
    RECT text{std::max<int>(image.right, item.left + menu.iconWidth + m_metrics[0] + step), item.top, item.right,
        item.bottom - 1};
    Fill(hdc, text, rare ? halftone : plain);
    // The rules are drawn only on rare items: a shadow line above and a highlight line on the last
    // row of the text area.
    if (rare && (state & TKMS_RULEABOVE))
        HLine(hdc, ::GetSysColor(COLOR_BTNSHADOW), text.left, text.right, text.top);
    if (rare && (state & TKMS_RULEBELOW))
        HLine(hdc, ::GetSysColor(COLOR_BTNHIGHLIGHT), text.left, text.right, text.bottom - 1);
    ::DeleteObject(plain);
    if (halftone)
        ::DeleteObject(halftone);
}

// A checked item gets a sunken edge, a selected unchecked item a raised one, and any other item
// none.
void CTkMenuSkinClassic::DrawCheckFrame(CDC* dc, UINT state, const RECT&, const RECT& rect)
{
    if (!dc)
        return;
    RECT edge = rect;
    if (state & TKMS_CHECKED)
        ::DrawEdge(dc->GetSafeHdc(), &edge, BDR_SUNKENOUTER, BF_RECT);
    else if (state & TKMS_SELECTED)
        ::DrawEdge(dc->GetSafeHdc(), &edge, BDR_RAISEDINNER, BF_RECT);
}

void CTkMenuSkinClassic::DrawItemImage(CDC* dc, UINT state, const TkMenuItemImage& image, const RECT& rect)
{
    int index = dc ? ImageFor(state, image) : -1;
    if (index < 0)
        return;
    // A disabled image is drawn through DrawState's disabled effect, with no brush.
    if (state & TKMS_DISABLED)
        DrawImageState(dc, image, index, rect.left, rect.top, nullptr, DSS_DISABLED);
    else
        ImageList_Draw(image.images, index, dc->GetSafeHdc(), rect.left, rect.top, ILD_TRANSPARENT);
}

void CTkMenuSkinClassic::DrawExpandArrow(CDC* dc, const RECT& rect, UINT state)
{
    if (dc)
        DrawMarlett(dc, rect, u"8", ::GetSysColor((state & TKMS_DISABLED) ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
}

// The label is ignored here; the glyph is centred in the text rectangle.
void CTkMenuSkinClassic::DrawItemGlyph(CDC* dc, UINT state, LPCWSTR, const RECT& textRect, const RECT&)
{
    if (!dc)
        return;
    COLORREF colour = ::GetSysColor((state & TKMS_DISABLED) ? COLOR_GRAYTEXT
                                    : (state & TKMS_SELECTED) ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    DrawMarlett(dc, textRect, u"8", colour);
}

void CTkMenuSkinClassic::DrawItemText(CDC* dc, UINT state, LPCWSTR text, const RECT& textRect, const RECT& accelerator)
{
    bool disabled = state & TKMS_DISABLED;
    bool selected = state & TKMS_SELECTED;
    COLORREF colour = ::GetSysColor(disabled ? COLOR_GRAYTEXT : (selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    // The embossed look is used only for a disabled item that is not selected.
    DrawTextParts(dc, text, textRect, accelerator, colour, disabled && !selected);
}

void CTkMenuSkinClassic::DrawSeparator(CDC* dc, const RECT& rect, const TkMenuRecord&)
{
    if (!dc)
        return;
    int middle = (rect.top + rect.bottom) / 2;
    HLine(dc->GetSafeHdc(), ::GetSysColor(COLOR_BTNSHADOW), rect.left + 2, rect.right - 2, middle - 1);
    HLine(dc->GetSafeHdc(), ::GetSysColor(COLOR_BTNHIGHLIGHT), rect.left + 2, rect.right - 2, middle);
}

// Inverts a 2-pixel border, so drawing the frame a second time restores the screen. The side bars
// skip the top and bottom 2 rows so no corner is inverted twice. A rectangle under 4x4 draws
// nothing.
void CTkMenuSkinClassic::DrawDragFrame(CDC* dc, const RECT& rect)
{
    if (!dc)
        return;
    HDC hdc = dc->GetSafeHdc();
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width < 4 || height < 4)
        return;
    ::PatBlt(hdc, rect.left, rect.top, width, 2, DSTINVERT);
    ::PatBlt(hdc, rect.left, rect.bottom - 2, width, 2, DSTINVERT);
    ::PatBlt(hdc, rect.left, rect.top + 2, 2, height - 4, DSTINVERT);
    ::PatBlt(hdc, rect.right - 2, rect.top + 2, 2, height - 4, DSTINVERT);
}

void CTkMenuSkinClassic::LayoutItem(const RECT& item, TkMenuItemLayout& layout, const TkMenuRecord& menu)
{
    const int* m = m_metrics;
    int height = item.bottom - item.top;
    int icon = std::max(0, menu.iconWidth);
    int textHeight = std::max(0, menu.textHeight);
    int top = item.top + (height - icon) / 2;
    layout.image = RECT{item.left + m[0], top, item.left + m[0] + icon, top + icon};
    layout.check = layout.image;
    ::InflateRect(&layout.check, 2, 2);
    int textTop = item.top + (height - textHeight) / 2;
    int textLeft = item.left + m[2] + icon + m[0];
    layout.text = RECT{textLeft, textTop, textLeft + std::max(0, menu.widestText), textTop + textHeight};
    int right = item.right - m[4];
    layout.accelerator = RECT{right - std::max(0, menu.widestAccelerator), textTop, right, textTop + textHeight};
    int space = layout.accelerator.left - layout.text.right;
    if (space > 0)
        ::OffsetRect(&layout.accelerator, -space / 2, 0);
}

// Office XP -------------------------------------------------------------------------------------

CTkMenuSkinXP::CTkMenuSkinXP(CTkSkinXP* skin) : m_pSkin(skin) { }

void CTkMenuSkinXP::FillIconColumn(CDC* dc, const RECT& rect, UINT state)
{
    // A rare item's column is the button face colour offset by -8; every other item uses the bar
    // background.
    FillColour(dc->GetSafeHdc(), rect,
        (state & TKMS_RARE) ? TkOffsetColor(::GetSysColor(COLOR_BTNFACE), -8) : m_pSkin->GetBarBackgroundColor());
}

// On a gap one pixel thick, this one-pixel frame fills it completely.
void CTkMenuSkinXP::FrameGap(CDC* dc, const RECT& rect)
{
    if (dc)
        Frame(dc->GetSafeHdc(), rect, m_pSkin->GetBarBackgroundColor());
}

void CTkMenuSkinXP::FillMenuArea(HDC dc, const RECT& rect)
{
    if (dc)
        FillColour(dc, rect, m_pSkin->GetBarBackgroundColor());
}

// A selected, enabled item is filled with the hot colour and framed across its full width, with no
// icon column. Any other item gets the menu background, then the column. With the XP metrics and a
// 16-pixel icon, the column is 16+5+3 = 24 pixels wide.
void CTkMenuSkinXP::DrawItemBackground(CDC* dc, UINT state, const RECT& item, const RECT&, const RECT&,
    const TkMenuRecord& menu)
{
    if (!dc)
        return;
    HDC hdc = dc->GetSafeHdc();
    if ((state & TKMS_SELECTED) && !(state & TKMS_DISABLED)) {
        FillColour(hdc, item, m_pSkin->GetHotColor());
        Frame(hdc, item, m_pSkin->GetHighlightBorderColor());
        return;
    }
    FillColour(hdc, item, m_pSkin->GetMenuBackgroundColor());
    RECT column{item.left, item.top, item.left + std::max(0, menu.iconWidth) + m_metrics[1] + m_metrics[0], item.bottom};
    FillIconColumn(dc, column, state);
}

void CTkMenuSkinXP::DrawCheckFrame(CDC* dc, UINT state, const RECT&, const RECT& rect)
{
    // Only a checked item gets a frame; when it is also selected, it is filled with the pressed
    // colour instead of the checked one.
    if (!dc || !(state & TKMS_CHECKED))
        return;
    HDC hdc = dc->GetSafeHdc();
    FillColour(hdc, rect, (state & TKMS_SELECTED) ? m_pSkin->GetPressedColor() : m_pSkin->GetCheckedColor());
    Frame(hdc, rect, m_pSkin->GetHighlightBorderColor());
}

// Draws the image's shape alone in the button-shadow colour and reports that it handled the image.
bool CTkMenuSkinXP::DrawDisabledImage(CDC* dc, UINT state, const TkMenuItemImage& image, int index, const RECT& rect)
{
    if (!(state & TKMS_DISABLED))
        return false;
    HBRUSH shadow = ::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
    DrawImageState(dc, image, index, rect.left, rect.top, shadow, DSS_MONO);
    ::DeleteObject(shadow);
    return true;
}

void CTkMenuSkinXP::DrawItemImage(CDC* dc, UINT state, const TkMenuItemImage& image, const RECT& rect)
{
    int index = dc ? ImageFor(state, image) : -1;
    if (index < 0)
        return;
    if (DrawDisabledImage(dc, state, image, index, rect))
        return;
    // A checked item is never lifted, even when selected.
    if ((state & TKMS_SELECTED) && !(state & TKMS_CHECKED)) {
        // Lifted: its shape in the shadow colour below and right, the image one pixel up and left.
        HBRUSH shadow = ::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
        DrawImageState(dc, image, index, rect.left + 1, rect.top + 1, shadow, DSS_MONO);
        ::DeleteObject(shadow);
        ImageList_Draw(image.images, index, dc->GetSafeHdc(), rect.left - 1, rect.top - 1, ILD_TRANSPARENT);
        return;
    }
    ImageList_Draw(image.images, index, dc->GetSafeHdc(), rect.left, rect.top, ILD_TRANSPARENT);
}

void CTkMenuSkinXP::DrawItemText(CDC* dc, UINT state, LPCWSTR text, const RECT& textRect, const RECT& accelerator)
{
    // A disabled item takes the skin's colour; any other item uses the system menu-text colour,
    // selected or not, since the hot fill is pale.
    COLORREF colour = (state & TKMS_DISABLED) ? m_pSkin->GetDisabledMenuTextColor() : ::GetSysColor(COLOR_MENUTEXT);
    DrawTextParts(dc, text, textRect, accelerator, colour, false);
}

void CTkMenuSkinXP::DrawItemGlyph(CDC* dc, UINT state, LPCWSTR text, const RECT& textRect, const RECT& accelerator)
{
    // The menu has drawn the item's background; the glyph item shows its text.
    DrawItemText(dc, state, text, textRect, accelerator);
}

// The background and column match DrawItemBackground. The line starts at icon + m[2] + m[0]; with
// a 16-pixel icon that is 34 pixels in, past the 24-pixel column.
void CTkMenuSkinXP::DrawSeparator(CDC* dc, const RECT& rect, const TkMenuRecord& menu)
{
    if (!dc)
        return;
    HDC hdc = dc->GetSafeHdc();
    FillColour(hdc, rect, m_pSkin->GetMenuBackgroundColor());
    int icon = std::max(0, menu.iconWidth);
    RECT column{rect.left, rect.top, rect.left + icon + m_metrics[1] + m_metrics[0], rect.bottom};
    FillIconColumn(dc, column, 0);
    HLine(hdc, m_pSkin->GetSeparatorColor(), rect.left + icon + m_metrics[2] + m_metrics[0], rect.right,
        (rect.top + rect.bottom) / 2);
}

// Two nested one-pixel frames in the button-text colour. The inner one is skipped when the
// rectangle is too small to hold it.
void CTkMenuSkinXP::DrawDragFrame(CDC* dc, const RECT& rect)
{
    if (!dc)
        return;
    RECT inner = rect;
    Frame(dc->GetSafeHdc(), inner, ::GetSysColor(COLOR_BTNTEXT));
    ::InflateRect(&inner, -1, -1);
    if (!::IsRectEmpty(&inner))
        Frame(dc->GetSafeHdc(), inner, ::GetSysColor(COLOR_BTNTEXT));
}

void CTkMenuSkinXP::DrawExpandArrow(CDC* dc, const RECT& rect, UINT state)
{
    // A disabled arrow takes the separator colour.
    if (dc)
        DrawMarlett(dc, rect, u"6",
            (state & TKMS_DISABLED) ? m_pSkin->GetSeparatorColor() : ::GetSysColor(COLOR_MENUTEXT));
}

// Matches the Classic layout except for the check frame. Here it runs from 1 pixel inside the item
// to icon+5, over the full height less 1 pixel at the top and bottom. With the XP metrics
// (3,5,15,12,6), an item at x=0 and a 16-pixel icon, the image spans 3..19, the check 1..21, and
// the text starts at 34.
void CTkMenuSkinXP::LayoutItem(const RECT& item, TkMenuItemLayout& layout, const TkMenuRecord& menu)
{
    const int* m = m_metrics;
    int height = item.bottom - item.top;
    int icon = std::max(0, menu.iconWidth);
    int textHeight = std::max(0, menu.textHeight);
    int top = item.top + (height - icon) / 2;
    layout.image = RECT{item.left + m[0], top, item.left + m[0] + icon, top + icon};
    layout.check = RECT{item.left + 1, item.top + 1, item.left + icon + 5, item.bottom - 1};
    int textTop = item.top + (height - textHeight) / 2;
    int textLeft = item.left + m[2] + icon + m[0];
    layout.text = RECT{textLeft, textTop, textLeft + std::max(0, menu.widestText), textTop + textHeight};
    int right = item.right - m[4];
    layout.accelerator = RECT{right - std::max(0, menu.widestAccelerator), textTop, right, textTop + textHeight};
    int space = layout.accelerator.left - layout.text.right;
    if (space > 0)
        ::OffsetRect(&layout.accelerator, -space / 2, 0);
}

// Office 2003 -----------------------------------------------------------------------------------

CTkMenuSkin2003::CTkMenuSkin2003(CTkSkin2003* skin) : CTkMenuSkinXP(skin), m_pSkin2003(skin) { }

void CTkMenuSkin2003::DrawItemImage(CDC* dc, UINT state, const TkMenuItemImage& image, const RECT& rect)
{
    int index = dc ? ImageFor(state, image) : -1;
    if (index < 0)
        return;
    // A disabled image takes the XP one-colour look; an enabled one is drawn plain.
    if (DrawDisabledImage(dc, state, image, index, rect))
        return;
    // Never lifted: a selected image stays in its place.
    ImageList_Draw(image.images, index, dc->GetSafeHdc(), rect.left, rect.top, ILD_TRANSPARENT);
}

void CTkMenuSkin2003::FrameGap(CDC* dc, const RECT& rect)
{
    if (!dc)
        return;
    // The gradient runs along the longer side: across a top or bottom edge, down a side one.
    bool vertical = rect.bottom - rect.top > rect.right - rect.left;
    m_pSkin2003->FillGradient(dc, rect, m_pSkin2003->GetMenuHotDarkColor(), m_pSkin2003->GetPaleColor(), vertical);
}

void CTkMenuSkin2003::FillIconColumn(CDC* dc, const RECT& rect, UINT state)
{
    COLORREF pale = m_pSkin2003->GetPaleColor();
    COLORREF dark = m_pSkin2003->GetMenuGradientDarkColor();
    if (state & TKMS_RARE) {
        // Rare items darken both ends of the gradient by the same 0.93 scale.
        pale = TkScaleColor(pale, 0.93f);
        dark = TkScaleColor(dark, 0.93f);
    }
    RECT column = rect;
    // The fill starts 2 pixels left of the given rectangle. In PaintPopupFrame, a column at x=3 is
    // filled from x=1.
    column.left -= 2;
    m_pSkin2003->FillGradient(dc, column, pale, dark, FALSE);
}
