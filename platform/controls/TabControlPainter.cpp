/*
 * Paints a tab control from a computed TabLayout. It fills the client area with the button face,
 * draws the display area's raised border unless TCS_BUTTONS is set, then draws every shown tab
 * except the current one, and the current one last so it overlaps its neighbours. Tab borders are
 * filled as thin rectangles in the "tabs on top" frame and turned to the control's side by
 * TabSideRect, so one routine serves all four sides. Labels are an image and text centred in the
 * tab, drawn with a turned font on left or right tabs, or handed to the owner-draw callback. The
 * DC's font, background mode, text colour and clip are restored before PaintTabs returns.
 */
#include "platform/controls/TabControlPainter.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"

namespace platform::ui {
namespace {

// Every line is drawn as if the tabs were on top and turned to their side.
struct Pen {
    HDC dc;
    const TabLayout& layout;
    // Empty or inverted rectangles are skipped, so callers may pass strips that collapse on very
    // narrow tabs without painting outside them.
    void Fill(int left, int top, int right, int bottom, int colour) const
    {
        if (right <= left || bottom <= top)
            return;
        RECT r = TabSideRect(layout.side, layout.client, RECT{left, top, right, bottom});
        FillRect(dc, &r, GetSysColorBrush(colour));
    }
};

// Top and Left tabs draw their outer edge in the highlight colour; Bottom and Right ones draw it
// in the dark shadow instead.
bool OuterSideLit(TabSide side) { return side == TabSide::Top || side == TabSide::Left; }

// Two pixels out along the row and away from the display area, one pixel into it so the tab covers
// the border's line; e.g. {10,2,60,20} becomes {8,0,62,21}.
RECT Grown(const RECT& fromTop) { return RECT{fromTop.left - 2, fromTop.top - 2, fromTop.right + 2, fromTop.bottom + 1}; }

// In the on-top frame: a highlight down the left edge, a one-pixel cut at each upper corner, the
// outer edge between the cuts, and a two-pixel shadow on the right edge.
void DrawTabEdges(const Pen& pen, const RECT& r, bool current)
{
    int l = r.left, t = r.top, rt = r.right, b = r.bottom;
    bool lit = OuterSideLit(pen.layout.side);
    if (current) // open into the display area: the border's two lines give way under the tab
        pen.Fill(l + 1, b - 1, rt - 2, b + 1, COLOR_BTNFACE);
    // The current tab's left highlight runs one pixel further, into the gap cleared above, so it
    // meets the display area's highlight.
    int edgeEnd = current ? b + 1 : b;
    pen.Fill(l, t + 2, l + 1, edgeEnd, COLOR_BTNHIGHLIGHT);
    pen.Fill(l + 1, t + 1, l + 2, t + 2, lit ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW);
    if (lit) {
        pen.Fill(l + 2, t, rt - 2, t + 1, COLOR_BTNHIGHLIGHT);
    } else {
        // An unshadowed outer edge would look flat, so the dark side gets two lines like the right
        // edge: dark shadow outside, shadow inside.
        pen.Fill(l + 2, t, rt - 2, t + 1, COLOR_3DDKSHADOW);
        pen.Fill(l + 2, t + 1, rt - 2, t + 2, COLOR_BTNSHADOW);
    }
    pen.Fill(rt - 2, t + 1, rt - 1, t + 2, COLOR_3DDKSHADOW);
    pen.Fill(rt - 1, t + 2, rt, b, COLOR_3DDKSHADOW);
    pen.Fill(rt - 2, t + 2, rt - 1, b, COLOR_BTNSHADOW);
}

// Copies the font's description with escapement and orientation in tenths of a degree; the caller
// owns the new font and deletes it after drawing.
HFONT TurnedFont(HFONT font, int escapement)
{
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    description.lfEscapement = escapement;
    description.lfOrientation = escapement;
    return CreateFontIndirectW(&description);
}

// The image, a 3-pixel gap (only when both image and text exist) and the text are measured
// together and centred along the tab. For example, an 80-wide tab with a 16-wide image and 40-wide
// text gives content 59, so the image starts at left+10 and the label at left+29.
void DrawContent(HDC dc, const TabControlState& state, const TabLayout& layout, int index, RECT rect, const TabPaintContext& context)
{
    const TabItem& item = state.items[static_cast<size_t>(index)];
    int imageWidth = 0, imageHeight = 0;
    // An image is drawn only when its index lies inside the image list and the list reports its
    // size.
    bool image = state.images && item.image >= 0 && item.image < ImageList_GetImageCount(state.images) &&
                 ImageList_GetIconSize(state.images, &imageWidth, &imageHeight);
    bool vertical = layout.side == TabSide::Left || layout.side == TabSide::Right;
    SIZE text{};
    if (!item.text.empty())
        GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text);
    int gap = image && !item.text.empty() ? 3 : 0;
    int content = text.cx + (image ? imageWidth + gap : 0);
    if (!vertical) {
        int x = rect.left + ((rect.right - rect.left) - content) / 2;
        if (image)
            ImageList_Draw(state.images, item.image, dc, x, rect.top + ((rect.bottom - rect.top) - imageHeight) / 2, ILD_TRANSPARENT);
        RECT label{x + (image ? imageWidth + gap : 0), rect.top, rect.right, rect.bottom};
        if (!item.text.empty())
            DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        return;
    }
    // Turned text reads upwards on the left side and downwards on the right, starting after the image.
    bool left = layout.side == TabSide::Left;
    int middle = (rect.left + rect.right) / 2;
    // On the left side the content runs upwards, so drawing starts half the slack above the
    // bottom; on the right it runs downwards from half the slack below the top.
    int start = left ? rect.bottom - ((rect.bottom - rect.top) - content) / 2 : rect.top + ((rect.bottom - rect.top) - content) / 2;
    if (image) {
        // On the left the image sits just above the start point, because the content grows upwards
        // from it.
        int y = left ? start - imageHeight : start;
        ImageList_Draw(state.images, item.image, dc, middle - imageWidth / 2, y, ILD_TRANSPARENT);
        start = left ? start - imageWidth - gap : start + imageWidth + gap;
    }
    // Without turned labels a vertical tab shows its image alone.
    if (item.text.empty() || !context.turnedTexts)
        return;
    HFONT turned = TurnedFont(context.font, left ? 900 : 2700);
    HGDIOBJ old = SelectObject(dc, turned);
    // Text at 900 has its glyph tops towards the left, so its reference point lies half a line
    // height left of the middle; text at 2700 is mirrored to the right.
    if (left)
        TextOutW(dc, middle - text.cy / 2, start, item.text.c_str(), static_cast<int>(item.text.size()));
    else
        TextOutW(dc, middle + text.cy / 2, start, item.text.c_str(), static_cast<int>(item.text.size()));
    SelectObject(dc, old);
    DeleteObject(turned);
}

void DrawTab(HDC dc, const TabControlState& state, const TabLayout& layout, int index, const TabPaintContext& context)
{
    // The current tab is drawn grown and open into the display area; a button-style tab is drawn
    // pushed instead.
    bool current = index == state.current;
    const RECT& fromTop = layout.fromTop[static_cast<size_t>(index)];
    const TabItem& item = state.items[static_cast<size_t>(index)];
    RECT outer;
    if (context.style & TCS_BUTTONS) {
        outer = layout.items[static_cast<size_t>(index)];
        bool pushed = current || (item.state & TCIS_BUTTONPRESSED);
        DrawFrameControl(dc, &outer, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
        // A pushed button's content shifts down and right by one pixel with its sunken face.
        if (pushed)
            OffsetRect(&outer, 1, 1);
    } else {
        Pen pen{dc, layout};
        RECT drawn = current ? Grown(fromTop) : fromTop;
        // The face is filled inside the edges before they are drawn, hiding the display border
        // line under the tab.
        pen.Fill(drawn.left + 1, drawn.top + 1, drawn.right - 2, drawn.bottom, COLOR_BTNFACE);
        DrawTabEdges(pen, drawn, current);
        outer = TabSideRect(layout.side, layout.client, drawn);
    }
    RECT inner = outer;
    // Content and the owner-draw callback get the tab less two pixels on each side, clear of its
    // edges.
    InflateRect(&inner, -2, -2);
    if (context.drawItem) {
        context.drawItem(index, inner, current);
    } else {
        RECT text = inner;
        // The current tab's label sits a pixel further out, as the tab itself does.
        if (current && !(context.style & TCS_BUTTONS))
            text = TabSideRect(layout.side, layout.client, RECT{fromTop.left, fromTop.top - 1, fromTop.right, fromTop.bottom - 1});
        DrawContent(dc, state, layout, index, text, context);
    }
    // The focus rectangle lies three pixels inside the tab; the colours are set again because the
    // label drawing or the owner-draw callback may have changed them.
    if (current && context.focused) {
        RECT focus = outer;
        InflateRect(&focus, -3, -3);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        DrawFocusRect(dc, &focus);
    }
}

} // namespace

// For tabs (not buttons) this matches the rectangle DrawTab grows and paints for the current tab.
RECT CurrentTabRect(const TabLayout& layout, int index)
{
    return TabSideRect(layout.side, layout.client, Grown(layout.fromTop[static_cast<size_t>(index)]));
}

void PaintTabs(HDC dc, const TabControlState& state, const TabLayout& layout, const TabPaintContext& context)
{
    RECT client{0, 0, layout.client.cx, layout.client.cy};
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (!(context.style & TCS_BUTTONS)) {
        RECT frame = layout.frame;
        DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    // The clip exclusion below is undone by the RestoreDC at the end, not by hand.
    int saved = SaveDC(dc);
    // Tabs under the arrows are cut at their edge, over the row's whole depth.
    if (layout.scrolls)
        ExcludeClipRect(dc, layout.strip.right, layout.strip.top, layout.client.cx, layout.strip.bottom);
    HGDIOBJ oldFont = SelectObject(dc, context.font);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    // Tabs scrolled off the row's start are not drawn at all; the current one goes over its neighbours.
    auto shown = [&](int i) { return layout.fromTop[static_cast<size_t>(i)].right > 2; };
    for (int i = 0; i < static_cast<int>(state.items.size()); ++i)
        if (i != state.current && shown(i))
            DrawTab(dc, state, layout, i, context);
    // A current index of -1 or past the items draws no current tab.
    if (state.current >= 0 && state.current < static_cast<int>(state.items.size()) && shown(state.current))
        DrawTab(dc, state, layout, state.current, context);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    RestoreDC(dc, saved);
}

} // namespace platform::ui
