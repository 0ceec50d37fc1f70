// The toolkit's drop target and drop source: every answer comes from the window by the private
// drag messages, and a window that says nothing gets the framework's quiet behaviour.

#include <vector>

#include "platform/framework/OleDataObject.h"
#include "platform/framework/Wnd.h"
#include "platform/user/OleDragDrop.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/Timers.h"
#include "platform/user/User.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "toolkit/DragRecords.h"
#include "toolkit/SHBDropSource.h"
#include "toolkit/SHBDropTarget.h"

namespace {

using skintest::SkinTest;

// What the window got, and how it answers.
struct Seen {
    // The message number, which also tells which of the two records below was filled.
    UINT message;
    // A copy of the target record as the sender filled it, taken before the window writes its
    // answer.
    TkDropTargetRecord target;
    TkDropSourceRecord source;
};
// Shared by the window procedure and the fixture: the procedure appends what it is sent and
// answers from answers and result.
struct Script {
    std::vector<Seen> seen;
    std::vector<std::pair<UINT, WPARAM>> scrolls; // WM_HSCROLL / WM_VSCROLL and their codes
    bool answers = false;
    // When answers is set, every drag record's result gets this value, whatever the message.
    DWORD result = 0; // written into every record
};
// The procedure runs outside any fixture too, so while this is null it records nothing and leaves
// every message to DefWindowProcW.
Script* script = nullptr;

// Drag messages are recognised as a range: those up to WM_TK_DROPEX carry a target record in
// lParam and the later ones a source record, so this depends on the target messages being numbered
// first.
LRESULT CALLBACK DragWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (script && message >= WM_TK_DRAGENTER && message <= WM_TK_QUERYCONTINUEDRAG) {
        Seen seen{message, {}, {}};
        if (message <= WM_TK_DROPEX) {
            auto* record = reinterpret_cast<TkDropTargetRecord*>(lParam);
            // A nonzero result here would be a leftover from an earlier message, which would hide
            // a window that never answered.
            EXPECT_EQ(record->result, 0u) << "the sender zeroes the record";
            seen.target = *record;
            if (script->answers)
                record->result = script->result;
        } else {
            auto* record = reinterpret_cast<TkDropSourceRecord*>(lParam);
            seen.source = *record;
            if (script->answers)
                record->result = script->result;
        }
        script->seen.push_back(seen);
        // The return says whether the window answered; the tests show that a 0 return brings the
        // framework's default answer even though the message was sent.
        return script->answers ? 1 : 0;
    }
    // Scroll messages are only recorded and still go to DefWindowProcW, so the bars move as usual.
    if (script && (message == WM_HSCROLL || message == WM_VSCROLL))
        script->scrolls.emplace_back(message, wParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class DragDropTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        script = &events;
        WNDCLASSEXW cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = &DragWindowProc;
        cls.lpszClassName = u"ShortcutDragProbe";
        RegisterClassExW(&cls);
        // Both scroll bars are created so that the target has horizontal and vertical bands to
        // scroll.
        HWND hwnd = CreateWindowExW(0, u"ShortcutDragProbe", u"", WS_OVERLAPPED | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
            0, 0, 200, 150, nullptr, nullptr, nullptr, nullptr);
        window.Attach(hwnd);
        // A range of 0 to 100 with a page of 10 leaves room to scroll in each direction.
        for (int bar : {SB_HORZ, SB_VERT}) {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE | SIF_PAGE;
            info.nMin = 0;
            info.nMax = 100;
            info.nPage = 10;
            SetScrollInfo(hwnd, bar, &info, FALSE);
        }
        // The target is registered only once the window exists, because it needs the window it
        // serves.
        ASSERT_TRUE(target.Register(&window));
        // The scroll delay and interval are class statics shared by every target, so they are
        // saved here and put back in TearDown.
        savedDelay = COleDropTarget::nScrollDelay;
        savedInterval = COleDropTarget::nScrollInterval;
        // Long enough that the test's own running time never counts.
        COleDropTarget::nScrollDelay = 60000;
        COleDropTarget::nScrollInterval = 30000;
    }
    void TearDown() override
    {
        // The statics go back first, so later tests see the framework's values even if revoking or
        // destroying fails.
        COleDropTarget::nScrollDelay = savedDelay;
        COleDropTarget::nScrollInterval = savedInterval;
        target.Revoke();
        ::DestroyWindow(window.Detach());
        // Cleared after the window is gone, so the procedure never writes into a fixture that is
        // being torn down.
        script = nullptr;
        SkinTest::TearDown();
    }
    // Two pixels above the client bottom at mid-width, which the scrolling test shows lies in the
    // bottom band, scrolling with SB_LINEDOWN.
    CPoint BottomBand()
    {
        RECT client{};
        window.GetClientRect(&client);
        return CPoint(client.right / 2, client.bottom - 2);
    }

    Script events;
    CWnd window;
    CTkSHBDropTarget target;
    // An empty data object, passed only so the records can be checked for its address.
    COleDataObject data;
    UINT savedDelay = 0;
    UINT savedInterval = 0;
};

// Each call is still sent to the window exactly once, in call order, but every answer is the
// framework's.
TEST_F(DragDropTest, ASilentWindowGetsNoEffectNoDropAndNoScroll)
{
    CPoint point(20, 30);
    EXPECT_EQ(target.OnDragEnter(&window, &data, MK_LBUTTON, point), DROPEFFECT_NONE);
    EXPECT_EQ(target.OnDragOver(&window, &data, MK_LBUTTON, point), DROPEFFECT_NONE);
    EXPECT_EQ(target.OnDragScroll(&window, MK_LBUTTON, BottomBand()), DROPEFFECT_NONE);
    // 100000 ticks is past the delay, yet nothing scrolls, because the window never asked for
    // scrolling.
    platform::ui::AdvanceTickCount(100000);
    EXPECT_EQ(target.OnDragScroll(&window, MK_LBUTTON, BottomBand()), DROPEFFECT_NONE);
    EXPECT_FALSE(target.OnDrop(&window, &data, DROPEFFECT_COPY, point));
    EXPECT_EQ(target.OnDropEx(&window, &data, DROPEFFECT_COPY, DROPEFFECT_COPY | DROPEFFECT_MOVE, point),
        static_cast<DROPEFFECT>(-1)) << "the framework's drop-ex: leave it to the drop";
    target.OnDragLeave(&window);
    EXPECT_TRUE(events.scrolls.empty());
    std::vector<UINT> asked;
    for (const Seen& seen : events.seen)
        asked.push_back(seen.message);
    EXPECT_EQ(asked, (std::vector<UINT>{WM_TK_DRAGENTER, WM_TK_DRAGOVER, WM_TK_DRAGSCROLL, WM_TK_DRAGSCROLL, WM_TK_DROP,
                         WM_TK_DROPEX, WM_TK_DRAGLEAVE}));
}

TEST_F(DragDropTest, TheWindowAnswersFromTheRecordsItIsGiven)
{
    events.answers = true;
    events.result = DROPEFFECT_COPY;
    CPoint point(20, 30);
    EXPECT_EQ(target.OnDragEnter(&window, &data, MK_LBUTTON | MK_CONTROL, point), DROPEFFECT_COPY);
    EXPECT_EQ(target.OnDragOver(&window, &data, MK_LBUTTON, point), DROPEFFECT_COPY);
    EXPECT_TRUE(target.OnDrop(&window, &data, DROPEFFECT_MOVE, point));
    EXPECT_EQ(target.OnDropEx(&window, &data, DROPEFFECT_MOVE, DROPEFFECT_COPY | DROPEFFECT_MOVE, point),
        DROPEFFECT_COPY);
    // A scroll answer other than scrolling alone comes back as it is, and nothing scrolls.
    platform::ui::AdvanceTickCount(100000);
    EXPECT_EQ(target.OnDragScroll(&window, MK_LBUTTON, BottomBand()), DROPEFFECT_COPY);
    platform::ui::AdvanceTickCount(100000);
    EXPECT_EQ(target.OnDragScroll(&window, MK_LBUTTON, BottomBand()), DROPEFFECT_COPY);
    EXPECT_TRUE(events.scrolls.empty());

    // The first four records are enter, over, drop and drop-ex, in call order.
    ASSERT_GE(events.seen.size(), 4u);
    const TkDropTargetRecord& enter = events.seen[0].target;
    EXPECT_EQ(enter.window, &window);
    EXPECT_EQ(enter.dataObject, &data);
    EXPECT_EQ(enter.keyState, static_cast<DWORD>(MK_LBUTTON | MK_CONTROL));
    EXPECT_EQ(enter.x, 20);
    EXPECT_EQ(enter.y, 30);
    // A drop has no key state, so its effect travels in the keyState field.
    EXPECT_EQ(events.seen[2].target.keyState, DROPEFFECT_MOVE) << "a drop carries the effect";
    const TkDropTargetRecord& dropEx = events.seen[3].target;
    EXPECT_EQ(dropEx.defaultEffect, DROPEFFECT_MOVE);
    EXPECT_EQ(dropEx.effectList, DROPEFFECT_COPY | DROPEFFECT_MOVE);
}

TEST_F(DragDropTest, AScrollingWindowScrollsAfterTheDelayThenAtEachIntervalAndLeavesTheBandCleanly)
{
    events.answers = true;
    events.result = DROPEFFECT_SCROLL;
    auto count = [&](UINT message) {
        int n = 0;
        for (const Seen& seen : events.seen)
            n += seen.message == message;
        return n;
    };
    // Entering the band sends WM_TK_DRAGLEAVE once, so the window removes its drop feedback.
    EXPECT_EQ(target.OnDragScroll(&window, MK_LBUTTON, BottomBand()), DROPEFFECT_SCROLL);
    EXPECT_EQ(count(WM_TK_DRAGLEAVE), 1) << "the drop feedback goes before scrolling starts";
    EXPECT_TRUE(events.scrolls.empty()) << "not before the delay";
    platform::ui::AdvanceTickCount(59000);
    target.OnDragScroll(&window, MK_LBUTTON, BottomBand());
    EXPECT_TRUE(events.scrolls.empty());
    // The total of 61000 ticks passes the 60000 delay, so the first line scroll comes now.
    platform::ui::AdvanceTickCount(2000);
    target.OnDragScroll(&window, MK_LBUTTON, BottomBand());
    ASSERT_EQ(events.scrolls.size(), 1u);
    EXPECT_EQ(events.scrolls[0], (std::pair<UINT, WPARAM>{WM_VSCROLL, SB_LINEDOWN}));
    // 29000 since the first scroll is under the 30000 interval, while 31000 passes it.
    platform::ui::AdvanceTickCount(29000);
    target.OnDragScroll(&window, MK_LBUTTON, BottomBand());
    EXPECT_EQ(events.scrolls.size(), 1u) << "the interval, not the delay, from now on";
    platform::ui::AdvanceTickCount(2000);
    target.OnDragScroll(&window, MK_LBUTTON, BottomBand());
    EXPECT_EQ(events.scrolls.size(), 2u);
    // Further calls in the band send no second leave.
    EXPECT_EQ(count(WM_TK_DRAGLEAVE), 1);

    // Out of the band: the window's feedback comes back by a new enter, and no effect.
    EXPECT_EQ(target.OnDragScroll(&window, MK_LBUTTON, CPoint(100, 60)), DROPEFFECT_NONE);
    // The middle of the client area is outside every band, so scrolling stops and an enter
    // restores the window's feedback.
    EXPECT_EQ(count(WM_TK_DRAGENTER), 1);
    EXPECT_EQ(target.OnDragScroll(&window, MK_LBUTTON, CPoint(100, 60)), DROPEFFECT_NONE);
    // Scrolling has already stopped, so a second call outside the band sends no new enter.
    EXPECT_EQ(count(WM_TK_DRAGENTER), 1) << "only when scrolling was under way";
}

TEST_F(DragDropTest, SidewaysBandsScrollHorizontallyAndTheKeysChooseTheEffect)
{
    events.answers = true;
    events.result = DROPEFFECT_SCROLL;
    RECT client{};
    window.GetClientRect(&client);
    CPoint left(1, client.bottom / 2), right(client.right - 1, client.bottom / 2), top(client.right / 2, 1);
    struct Case {
        CPoint point;
        UINT message;
        WPARAM code;
    } bands[] = {{left, WM_HSCROLL, SB_LINELEFT}, {right, WM_HSCROLL, SB_LINERIGHT}, {top, WM_VSCROLL, SB_LINEUP}};
    for (const Case& c : bands) {
        events.scrolls.clear();
        // The first call in a band starts the wait, and the call 61000 ticks later is past the
        // delay, giving exactly one line scroll.
        target.OnDragScroll(&window, MK_LBUTTON, c.point);
        platform::ui::AdvanceTickCount(61000);
        target.OnDragScroll(&window, MK_LBUTTON, c.point);
        ASSERT_EQ(events.scrolls.size(), 1u);
        EXPECT_EQ(events.scrolls[0], (std::pair<UINT, WPARAM>{c.message, c.code}));
    }
    struct Keys {
        DWORD state;
        DROPEFFECT effect;
    } keys[] = {
        {MK_LBUTTON, DROPEFFECT_SCROLL},
        {MK_LBUTTON | MK_CONTROL | MK_SHIFT, DROPEFFECT_SCROLL | DROPEFFECT_LINK},
        {MK_LBUTTON | MK_CONTROL, DROPEFFECT_SCROLL | DROPEFFECT_COPY},
        {MK_LBUTTON | MK_SHIFT, DROPEFFECT_SCROLL | DROPEFFECT_MOVE},
        {MK_LBUTTON | MK_ALT, DROPEFFECT_SCROLL | DROPEFFECT_MOVE},
    };
    for (const Keys& k : keys)
        EXPECT_EQ(target.OnDragScroll(&window, k.state, top), k.effect) << k.state;
}

TEST_F(DragDropTest, TheDropSourceAsksItsOwnerAndOtherwiseFollowsTheFramework)
{
    CTkSHBDropSource source;
    // The left button is the drop button and the right button the cancel button.
    source.m_dwButtonDrop = MK_LBUTTON;
    source.m_dwButtonCancel = MK_RBUTTON;
    // No owner, then a silent one: the framework's answers.
    for (bool owned : {false, true}) {
        source.SetOwner(owned ? &window : nullptr);
        // Escape cancels, releasing the drop button drops, and holding it continues.
        EXPECT_EQ(source.QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
        EXPECT_EQ(source.QueryContinueDrag(FALSE, 0), DRAGDROP_S_DROP);
        EXPECT_EQ(source.QueryContinueDrag(FALSE, MK_LBUTTON), S_OK);
        EXPECT_EQ(source.GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
    }
    // Only the owned pass reaches the window: three continue queries and one feedback.
    EXPECT_EQ(events.seen.size(), 4u) << "the silent owner was asked";
    events.seen.clear();
    events.answers = true;
    // With the owner answering S_OK, the drag goes on even with escape pressed.
    events.result = static_cast<DWORD>(S_OK);
    EXPECT_EQ(source.QueryContinueDrag(TRUE, MK_LBUTTON | MK_SHIFT), S_OK) << "the owner keeps the drag going";
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_MOVE), S_OK);
    events.result = 1;
    // The owner's result of 1 makes OnBeginDrag report true.
    EXPECT_TRUE(source.OnBeginDrag(&window));
    ASSERT_EQ(events.seen.size(), 3u);
    EXPECT_EQ(events.seen[0].message, WM_TK_QUERYCONTINUEDRAG);
    EXPECT_TRUE(events.seen[0].source.escapePressed);
    EXPECT_EQ(events.seen[0].source.keyState, static_cast<DWORD>(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(events.seen[1].message, WM_TK_GIVEFEEDBACK);
    EXPECT_EQ(events.seen[1].source.dropEffect, DROPEFFECT_MOVE);
    EXPECT_EQ(events.seen[2].message, WM_TK_BEGINDRAG);
    EXPECT_EQ(events.seen[2].source.window, &window);
}

} // namespace
