/*
 * Drives a trackbar control through its messages, keys, mouse clicks and drags, and custom-draw
 * notifications, and checks both its state and what its parent hears. Each test builds a host
 * window and control with the ControlTest fixture helpers. It then reads back TBM_GETPOS, the
 * host's recorded scroll notifications (message, code, position and sender) and its recorded
 * custom-draw calls. Input goes through TestDriver, and PumpUntilIdle follows each injected event
 * or invalidation so the control has handled it before anything is checked. Painting is checked by
 * sampling client pixels against system colours and by saved snapshots.
 */
#include <gtest/gtest.h>

#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Input.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

using Trackbar = ControlTest;

// One step of the message table: the message and its arguments, the value SendMessageW must
// return, and the position TBM_GETPOS must report right after it.
struct Row {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    int position;
};

TEST_F(Trackbar, AnswersItsMessagesInOrder)
{
    Host& host = MakeHost();
    HWND bar = MakeControl(host, TRACKBAR_CLASSW, TBS_AUTOTICKS, {10, 10, 210, 40});
    // Each row depends on the state left by the rows before it, so the order matters. After
    // TBM_SETRANGE to 0..9 the page size is 1, which is 9 / 5 in integer arithmetic. Positions are
    // clamped, so 40 becomes 9 and -3 becomes 0. Setting the maximum to 5 and then the minimum to
    // 6 leaves the position at 6. With TBS_AUTOTICKS there is a tick at each of the ten values
    // until TBM_SETTICFREQ 3. A tick at 20 lies outside 0..9 and TBM_SETTIC is expected to return
    // FALSE.
    const Row rows[] = {
        {TBM_GETRANGEMAX, 0, 0, 100, 0},
        {TBM_GETPAGESIZE, 0, 0, 20, 0},          // a fifth of the range until set
        {TBM_SETRANGE, TRUE, MAKELPARAM(0, 9), 0, 0},
        {TBM_GETRANGEMIN, 0, 0, 0, 0},
        {TBM_GETRANGEMAX, 0, 0, 9, 0},
        {TBM_GETPAGESIZE, 0, 0, 1, 0},
        {TBM_SETPOS, TRUE, 9, 0, 9},
        {TBM_SETPOS, TRUE, 40, 0, 9},            // kept inside the range
        {TBM_SETPOS, TRUE, -3, 0, 0},
        {TBM_SETPAGESIZE, 0, 3, 1, 0},           // the previous page size
        {TBM_SETLINESIZE, 0, 2, 1, 0},           // the previous line size
        {TBM_GETLINESIZE, 0, 0, 2, 0},
        {TBM_SETRANGEMAX, TRUE, 5, 0, 0},
        {TBM_SETPOS, TRUE, 7, 0, 5},
        {TBM_SETRANGEMIN, TRUE, 6, 0, 6},        // the position follows the new minimum
        {TBM_SETRANGE, TRUE, MAKELPARAM(0, 9), 0, 6},
        {TBM_GETNUMTICS, 0, 0, 10, 6},
        {TBM_SETTICFREQ, 3, 0, 0, 6},
        {TBM_GETNUMTICS, 0, 0, 4, 6},            // 0, 3, 6, 9
        {TBM_SETTIC, 0, 20, FALSE, 6},
    };
    for (const Row& row : rows) {
        // Every trackbar message here is an offset from WM_USER, so the trace prints that offset
        // to name the failing row.
        SCOPED_TRACE(::testing::Message() << "message WM_USER+" << row.message - WM_USER << " lParam " << row.lParam);
        EXPECT_EQ(SendMessageW(bar, row.message, row.wParam, row.lParam), row.result);
        // Read after every row so that a change that moves the position as a side effect is caught
        // at the row that caused it.
        EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), row.position);
    }
    EXPECT_TRUE(host.scrolls.empty()); // the program's own changes are not reported
}

TEST_F(Trackbar, KeysMoveTheThumbAndTellTheParent)
{
    Host& host = MakeHost();
    HWND bar = MakeControl(host, TRACKBAR_CLASSW, TBS_AUTOTICKS, {10, 10, 210, 40});
    // Range 0..9, position 4, page 3: the key table below starts from here, and each key starts
    // from the previous key's result.
    SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 9));
    SendMessageW(bar, TBM_SETPOS, TRUE, 4);
    SendMessageW(bar, TBM_SETPAGESIZE, 0, 3);
    // Keys go to the focused window, so the trackbar must have focus before PressKey.
    SetFocus(bar);
    // Expected code and position per key. For example, two Page Downs from 4 give 7 and then 10
    // clamped to 9, Page Up from 9 gives 6, and Left at 0 stays at 0 but is still reported.
    struct Case {
        int key;
        WORD code;
        int position;
    } cases[] = {
        {VK_RIGHT, TB_LINEDOWN, 5}, {VK_DOWN, TB_LINEDOWN, 6}, {VK_LEFT, TB_LINEUP, 5}, {VK_UP, TB_LINEUP, 4},
        {VK_NEXT, TB_PAGEDOWN, 7}, {VK_NEXT, TB_PAGEDOWN, 9}, {VK_PRIOR, TB_PAGEUP, 6}, {VK_HOME, TB_TOP, 0},
        {VK_LEFT, TB_LINEUP, 0}, {VK_END, TB_BOTTOM, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared per key so each check sees only that key's notifications.
        host.scrolls.clear();
        TestDriver::PressKey(c.key);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), c.position);
        // Each key yields exactly two notifications: its own code, then TB_ENDTRACK.
        ASSERT_EQ(host.scrolls.size(), 2u);
        EXPECT_EQ(host.scrolls[0].message, static_cast<UINT>(WM_HSCROLL));
        EXPECT_EQ(host.scrolls[0].code, c.code);
        // For these keyboard codes the notification's position is expected to be 0, not the new
        // value; only TBM_GETPOS carries that.
        EXPECT_EQ(host.scrolls[0].position, 0);
        EXPECT_EQ(host.scrolls[0].from, bar);
        EXPECT_EQ(host.scrolls[1].code, TB_ENDTRACK);
    }
}

TEST_F(Trackbar, DraggingTheThumbTracksAndEndsWithItsPosition)
{
    Host& host = MakeHost();
    HWND bar = MakeControl(host, TRACKBAR_CLASSW, TBS_AUTOTICKS, {10, 10, 210, 40});
    SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 9));
    // Pending messages are handled before the thumb and channel rectangles are read.
    TestDriver::PumpUntilIdle();
    RECT thumb{}, channel{};
    SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageW(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    // Grab the thumb at its centre and drop 20 pixels past the channel's right end on the same
    // row; both points are client coordinates turned into screen ones.
    POINT from = TestDriver::ScreenPoint(bar, {(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2});
    POINT to = TestDriver::ScreenPoint(bar, {channel.right + 20, (thumb.top + thumb.bottom) / 2});
    TestDriver::Drag(from, to);
    TestDriver::PumpUntilIdle();
    // Dragging beyond the channel clamps to the maximum, 9.
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 9);
    // At least one TB_THUMBTRACK, then TB_THUMBPOSITION, then TB_ENDTRACK.
    ASSERT_GE(host.scrolls.size(), 3u);
    // Every notification except the last two must be TB_THUMBTRACK.
    for (std::size_t i = 0; i + 2 < host.scrolls.size(); ++i)
        EXPECT_EQ(host.scrolls[i].code, TB_THUMBTRACK);
    // The last tracking notification already carries the final position.
    EXPECT_EQ(host.scrolls[host.scrolls.size() - 3].position, 9);
    EXPECT_EQ(host.scrolls[host.scrolls.size() - 2].code, TB_THUMBPOSITION);
    EXPECT_EQ(host.scrolls[host.scrolls.size() - 2].position, 9);
    EXPECT_EQ(host.scrolls.back().code, TB_ENDTRACK);
    // After the drag, the mouse capture must be released and the trackbar must hold the focus.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), bar);
}

TEST_F(Trackbar, PressingBesideTheThumbMovesAPage)
{
    // With range 0..9 and page 3, each press moves one page: 2 + 3 and 8 - 3 both give 5.
    struct Case {
        const char* name;
        DWORD style;
        int start;
        bool after; // press after the thumb (right, or below)
        UINT message;
        WORD code;
        int position;
    } cases[] = {
        {"right of the thumb", TBS_AUTOTICKS, 2, true, WM_HSCROLL, TB_PAGEDOWN, 5},
        {"left of the thumb", TBS_AUTOTICKS, 8, false, WM_HSCROLL, TB_PAGEUP, 5},
        {"below, vertical", TBS_VERT, 2, true, WM_VSCROLL, TB_PAGEDOWN, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host and control per case, so host.scrolls holds only this case's notifications.
        Host& host = MakeHost();
        // A vertical trackbar gets a tall narrow rectangle, and a horizontal one gets a wide short
        // one.
        RECT rect = (c.style & TBS_VERT) ? RECT{10, 10, 40, 160} : RECT{10, 10, 210, 40};
        HWND bar = MakeControl(host, TRACKBAR_CLASSW, c.style, rect);
        SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 9));
        SendMessageW(bar, TBM_SETPOS, TRUE, c.start);
        SendMessageW(bar, TBM_SETPAGESIZE, 0, 3);
        RECT thumb{}, channel{};
        SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        SendMessageW(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
        POINT at;
        // Click 4 pixels outside the thumb's edge on the side given by after, level with the
        // thumb's centre on the other axis.
        if (c.style & TBS_VERT)
            at = {(thumb.left + thumb.right) / 2, c.after ? thumb.bottom + 4 : thumb.top - 4};
        else
            at = {c.after ? thumb.right + 4 : thumb.left - 4, (thumb.top + thumb.bottom) / 2};
        TestDriver::Click(TestDriver::ScreenPoint(bar, at));
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), c.position);
        ASSERT_EQ(host.scrolls.size(), 2u);
        // A vertical trackbar reports through WM_VSCROLL, a horizontal one through WM_HSCROLL.
        EXPECT_EQ(host.scrolls[0].message, c.message);
        EXPECT_EQ(host.scrolls[0].code, c.code);
        EXPECT_EQ(host.scrolls[1].code, TB_ENDTRACK);
    }
}

TEST_F(Trackbar, LooksClassicWithTicksAndFocus)
{
    // A bordered popup host sized to hold both trackbars for the combined reference image.
    Host& host = MakeHost(WS_POPUP | WS_VISIBLE | WS_BORDER, {0, 0, 260, 110});
    HWND bar = MakeControl(host, TRACKBAR_CLASSW, TBS_AUTOTICKS, {10, 10, 230, 45});
    SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 9));
    SendMessageW(bar, TBM_SETPOS, TRUE, 3);
    // A second, vertical trackbar with id 101, then moved and resized into a 20 by 100 strip near
    // the host's right edge.
    HWND vertical = MakeControl(host, TRACKBAR_CLASSW, TBS_AUTOTICKS | TBS_VERT, {10, 50, 230, 100}, 101);
    SetWindowPos(vertical, nullptr, 235, 5, 20, 100, SWP_NOZORDER);
    TestDriver::PumpUntilIdle();
    Snapshot(bar, "trackbar-ticks");
    // Ten ticks: one at each value, in the button text colour, below the thumb.
    RECT thumb{};
    SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    RECT channel{};
    SendMessageW(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    RECT client;
    GetClientRect(bar, &client);
    int ticks = 0;
    // Scans one row two pixels below the thumb across the whole client width and counts pixels in
    // the button text colour; with range 0..9 that count must be ten.
    for (int x = 0; x < client.right; ++x)
        ticks += ClientPixel(bar, x, thumb.bottom + 2) == GetSysColor(COLOR_BTNTEXT);
    EXPECT_EQ(ticks, 10);
    // The channel's top edge is drawn in the shadow colour, the thumb's left edge in the highlight
    // colour, and the client's corner in the button face colour while the control is unfocused.
    EXPECT_EQ(ClientPixel(bar, channel.left + 1, channel.top), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ClientPixel(bar, thumb.left, thumb.top + 2), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(ClientPixel(bar, 0, 0), GetSysColor(COLOR_BTNFACE));
    SetFocus(bar);
    TestDriver::PumpUntilIdle();
    Snapshot(bar, "trackbar-focused");
    EXPECT_NE(ClientPixel(bar, 0, 0), GetSysColor(COLOR_BTNFACE)); // the dotted focus rectangle
    // Compares the whole host, with both trackbars and its border, against the reference image
    // named trackbar-all.
    ExpectSameAsReference(host.hwnd, "trackbar-all");
}

// The three stages of custom drawing, on the trackbar's painting.
struct StageCase {
    const char* name;
    // The answer to every non-item stage, CDDS_PREPAINT and CDDS_POSTPAINT alike.
    LRESULT prepaint;
    LRESULT item; // the answer for every item
    std::vector<DWORD> stages; // in order; items as CDDS_ITEMPREPAINT / CDDS_ITEMPOSTPAINT
    std::vector<DWORD_PTR> items; // the parts named by the item stages, in order
};

TEST_F(Trackbar, CustomDrawRunsTheStagesItsParentAsksFor)
{
    const DWORD pre = CDDS_PREPAINT, post = CDDS_POSTPAINT, ipre = CDDS_ITEMPREPAINT, ipost = CDDS_ITEMPOSTPAINT;
    // Item stages come only when the prepaint answer asks for CDRF_NOTIFYITEMDRAW, once per part
    // in the order tics, channel, thumb. An item postpaint follows each part only when the item
    // answer asks for it, and the final postpaint comes only when the prepaint answer does.
    // CDRF_SKIPDEFAULT at prepaint leaves only the first stage.
    const StageCase cases[] = {
        {"nothing more", CDRF_DODEFAULT, CDRF_DODEFAULT, {pre}, {}},
        {"postpaint", CDRF_NOTIFYPOSTPAINT, CDRF_DODEFAULT, {pre, post}, {}},
        {"items", CDRF_NOTIFYITEMDRAW, CDRF_DODEFAULT, {pre, ipre, ipre, ipre}, {TBCD_TICS, TBCD_CHANNEL, TBCD_THUMB}},
        {"items and their postpaints", CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT, CDRF_NOTIFYPOSTPAINT,
            {pre, ipre, ipost, ipre, ipost, ipre, ipost, post},
            {TBCD_TICS, TBCD_TICS, TBCD_CHANNEL, TBCD_CHANNEL, TBCD_THUMB, TBCD_THUMB}},
        {"skipped at prepaint", CDRF_SKIPDEFAULT, CDRF_DODEFAULT, {pre}, {}},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Host& host = MakeHost();
        // Control id 7, checked against idFrom in every notification.
        HWND bar = MakeControl(host, TRACKBAR_CLASSW, TBS_AUTOTICKS, {10, 10, 210, 40}, 7);
        // The first paint runs before the answering lambda is set and the record is cleared, so
        // only the repaint below is measured.
        TestDriver::PumpUntilIdle();
        host.customDraw = [&](NMCUSTOMDRAW& draw) {
            EXPECT_EQ(draw.hdr.hwndFrom, bar);
            EXPECT_EQ(draw.hdr.idFrom, 7u);
            EXPECT_NE(draw.hdc, nullptr);
            // Item stages get the case's item answer, and all others get its prepaint answer.
            return (draw.dwDrawStage & CDDS_ITEM) ? c.item : c.prepaint;
        };
        host.customDraws.clear();
        InvalidateRect(bar, nullptr, TRUE);
        TestDriver::PumpUntilIdle();
        std::vector<DWORD> stages;
        std::vector<DWORD_PTR> items;
        // Collects every stage, and the part named by dwItemSpec only for item stages.
        for (const CustomDrawCall& call : host.customDraws) {
            stages.push_back(call.stage);
            if (call.stage & CDDS_ITEM)
                items.push_back(call.item);
        }
        EXPECT_EQ(stages, c.stages);
        EXPECT_EQ(items, c.items);
    }
}

TEST_F(Trackbar, CustomDrawAnswersChangeWhatIsDrawn)
{
    Host& host = MakeHost();
    HWND bar = MakeControl(host, TRACKBAR_CLASSW, TBS_AUTOTICKS, {10, 10, 210, 40});
    RECT thumb{};
    SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // The thumb's left edge, two pixels down, which the control draws in the highlight colour when
    // it paints the thumb itself.
    POINT inThumb{thumb.left, thumb.top + 2};
    // The parent draws the thumb itself: the control leaves it alone.
    host.customDraw = [](NMCUSTOMDRAW& draw) -> LRESULT {
        if (draw.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        // Only the thumb is skipped; the tics and channel are drawn as usual.
        return draw.dwItemSpec == TBCD_THUMB ? CDRF_SKIPDEFAULT : CDRF_DODEFAULT;
    };
    InvalidateRect(bar, nullptr, TRUE);
    TestDriver::PumpUntilIdle();
    // With the thumb skipped, the point shows the button face background instead of the thumb's
    // highlight edge.
    EXPECT_EQ(ClientPixel(bar, inThumb.x, inThumb.y), GetSysColor(COLOR_BTNFACE));
    // A font the parent puts in for an item is taken back after it.
    HFONT own = CreateFontW(-20, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    std::vector<bool> ownFontAfterItem;
    host.customDraw = [&](NMCUSTOMDRAW& draw) -> LRESULT {
        if (draw.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        // Selects the font into the paint DC during the tics' prepaint and reports it with
        // CDRF_NEWFONT.
        if (draw.dwDrawStage == CDDS_ITEMPREPAINT && draw.dwItemSpec == TBCD_TICS) {
            SelectObject(draw.hdc, own);
            return CDRF_NEWFONT;
        }
        // Records whether the parent's font is still selected at the channel's and thumb's
        // prepaint and at the final postpaint; the tics' prepaint returned earlier and is not
        // recorded.
        if (draw.dwDrawStage == CDDS_ITEMPREPAINT || draw.dwDrawStage == CDDS_POSTPAINT)
            ownFontAfterItem.push_back(GetCurrentObject(draw.hdc, OBJ_FONT) == own);
        return CDRF_DODEFAULT;
    };
    InvalidateRect(bar, nullptr, TRUE);
    TestDriver::PumpUntilIdle();
    // Three entries (channel, thumb and postpaint) all false: the control restores its font after
    // the tics item.
    EXPECT_EQ(ownFontAfterItem, (std::vector<bool>{false, false, false}));
    // Without the skipping answer the thumb is drawn again, with its highlight edge.
    EXPECT_EQ(ClientPixel(bar, inThumb.x, inThumb.y), GetSysColor(COLOR_BTNHIGHLIGHT));
    DeleteObject(own);
}

} // namespace
