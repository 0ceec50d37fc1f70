// In-process drag and drop between windows of one thread, with the mouse and keys scripted while
// the drag loop waits.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/GlobalMemory.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/DC.h"
#include "platform/framework/OleDataObject.h"
#include "platform/framework/OleDataSource.h"
#include "platform/framework/OleDropSource.h"
#include "platform/framework/OleDropTarget.h"
#include "platform/framework/View.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/InputInjection.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

namespace {

using platform::ui::TestDriver;

// Virtual key code passed to TestDriver::KeyDown and KeyUp to end a drag with Esc.
constexpr int VkEscape = 0x1B;
// Private message that Pane handles. SentMessagesAndPaintsAreServedDuringTheDrag sends it from
// another thread while the drag loop runs.
constexpr UINT WmReleaseFromSend = WM_APP + 1;
// Built with an explicit length so the zero byte stays in. The drop case checks that all seven
// bytes arrive, so the data must travel by size, not as a C string.
const std::string payload("item\0 7", 7); // seven bytes, one of them zero

// Log of the target's callbacks, cleared in SetUp and before each case.
std::vector<std::string> events;

// Registering the same name again gives the same value, so source and target agree on the format
// on each call.
CLIPFORMAT ItemFormat() { return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"Brimvale test item")); }

// A plain window that counts its paints; a sent WmReleaseFromSend releases the mouse button at the
// point it carries.
class Pane : public CWnd {
public:
    // Counts paints so a test can see that paints are served while the drag loop waits.
    void OnPaint()
    {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_hWnd, &paint);
        RECT client;
        GetClientRect(&client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
        EndPaint(m_hWnd, &paint);
        ++paints;
    }
    // Records the thread it runs on; the test expects the test thread, which shows a send from
    // another thread is handled on the window's own thread. lParam is split into signed shorts so
    // negative screen coordinates survive. The 7 is checked by the sender.
    LRESULT OnReleaseFromSend(WPARAM, LPARAM lParam)
    {
        sentOnThread = std::this_thread::get_id();
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        TestDriver::Release(WM_LBUTTONDOWN, at);
        return 7;
    }
    int paints = 0;
    std::thread::id sentOnThread;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(Pane, CWnd)
    ON_WM_PAINT()
    ON_MESSAGE(WmReleaseFromSend, &Pane::OnReleaseFromSend)
END_MESSAGE_MAP()

// Takes copies of items and records what it is told.
class RecordingTarget : public COleDropTarget {
public:
    // Shift asks for a move, as a file view would.
    DROPEFFECT Answer(COleDataObject* data, DWORD keys) const
    {
        // Without the item format, every effect is refused, which the "a target that refuses the
        // data" case relies on.
        if (!data->IsDataAvailable(ItemFormat()))
            return DROPEFFECT_NONE;
        // The source offers both copy and move, so the keys alone choose between them.
        return (keys & static_cast<DWORD>(MK_SHIFT)) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    }
    // Logs the point it receives. The cases expect the same client coordinates that were given to
    // In(sink, ...), for example "enter 30,40".
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD keys, CPoint point) override
    {
        events.push_back("enter " + std::to_string(point.x) + "," + std::to_string(point.y));
        return Answer(data, keys);
    }
    // Not logged, so the log holds only enter, leave and drop.
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD keys, CPoint) override { return Answer(data, keys); }
    void OnDragLeave(CWnd*) override { events.push_back("leave"); }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT effect, CPoint point) override
    {
        // The block returned is the receiver's own copy, so it is copied into a string and then
        // freed here.
        HGLOBAL block = data->GetGlobalData(ItemFormat());
        std::string bytes;
        if (block) {
            bytes.assign(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
            GlobalUnlock(block);
            GlobalFree(block);
        }
        // The effect is logged as its number, so "drop 1" is a copy and "drop 2" a move.
        events.push_back("drop " + std::to_string(effect) + " at " + std::to_string(point.x) + ","
                         + std::to_string(point.y) + " of " + std::to_string(bytes.size()) + " bytes");
        dropped = bytes;
        return TRUE;
    }
    std::string dropped;
};

// Counts its questions; otherwise the framework's rules.
class RecordingSource : public COleDropSource {
public:
    // Records the effect and the cursor current at the time of the call, before the base class
    // sets its own. So each recorded cursor is the one left by the previous feedback.
    SCODE GiveFeedback(DROPEFFECT effect) override
    {
        feedback.push_back(effect);
        cursors.push_back(GetCursor());
        return COleDropSource::GiveFeedback(effect);
    }
    std::vector<DROPEFFECT> feedback;
    std::vector<HCURSOR> cursors;
};

// A moveable block of exactly the string's size. It goes to CacheGlobalData, which keeps it.
HGLOBAL Block(const std::string& bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

class OleDrag : public ::testing::Test {
protected:
    // Two popups side by side, the source at x 20 and the sink at x 260, so points in the sink lie
    // outside the source. Only the sink is registered as a drop target.
    void SetUp() override
    {
        platform::ui::InstallDrawing();
        TestDriver::Reset();
        events.clear();
        ASSERT_TRUE(source.CreateEx(0, nullptr, u"Source", WS_POPUP | WS_VISIBLE | WS_BORDER, 20, 20, 200, 140, nullptr, nullptr));
        ASSERT_TRUE(sink.CreateEx(0, nullptr, u"Sink", WS_POPUP | WS_VISIBLE | WS_BORDER, 260, 20, 200, 140, nullptr, nullptr));
        ASSERT_TRUE(target.Register(&sink));
        TestDriver::PumpUntilIdle();
    }
    // The target is revoked before the windows go. The m_hWnd checks allow tests that have already
    // destroyed a window.
    void TearDown() override
    {
        target.Revoke();
        if (source.m_hWnd)
            source.DestroyWindow();
        if (sink.m_hWnd)
            sink.DestroyWindow();
        TestDriver::PumpUntilIdle();
        CWnd::DeleteTempMap();
        TestDriver::Reset();
    }
    // Turns a point in a window's client area into screen coordinates for the driver.
    POINT In(CWnd& wnd, int x, int y) { return TestDriver::ScreenPoint(wnd.m_hWnd, POINT{x, y}); }
    // Presses the left button in the source and runs the drag of a seven-byte item.
    DROPEFFECT Drag(COleDropSource* dropSource = nullptr, bool withItem = true)
    {
        // The left button is pressed in the source first, so the drag starts with it down;
        // releasing it later ends the drag.
        TestDriver::Press(WM_LBUTTONDOWN, In(source, 50, 50));
        TestDriver::PumpUntilIdle();
        // Reference-counted, so it is created with new and let go through InternalRelease rather
        // than deleted.
        auto* data = new COleDataSource;
        if (withItem)
            data->CacheGlobalData(ItemFormat(), Block(payload));
        else
            data->CacheGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"Something else")), Block("x"));
        // No start rectangle; a null drop source means the framework's default.
        DROPEFFECT effect = data->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, dropSource);
        data->InternalRelease();
        return effect;
    }
    Pane source;
    Pane sink;
    RecordingTarget target;
};

TEST_F(OleDrag, ScriptedDragsDropOrCancelAsTheInputSays)
{
    struct Case {
        const char* name;
        int finish; // 0 release over the sink, 1 Esc, 2 right button, 3 release back over the source
        bool withItem;
        DROPEFFECT expected;
        const char* lastEvent;
    };
    const Case cases[] = {
        {"release over the target drops", 0, true, DROPEFFECT_COPY, "drop 1 at 30,40 of 7 bytes"},
        {"Esc cancels", 1, true, DROPEFFECT_NONE, "leave"},
        {"the other button cancels", 2, true, DROPEFFECT_NONE, "leave"},
        {"release outside any target", 3, true, DROPEFFECT_NONE, "leave"},
        {"a target that refuses the data", 0, false, DROPEFFECT_NONE, "leave"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        target.dropped.clear();
        POINT over = In(sink, 30, 40);
        // Queued steps run one at a time while the drag loop waits. The first moves over the sink,
        // giving the "enter" entry.
        TestDriver::QueueModalStep([&](HWND) { TestDriver::MoveMouse(over); });
        TestDriver::QueueModalStep([&](HWND) {
            switch (c.finish) {
            case 0:
                TestDriver::Release(WM_LBUTTONDOWN, over);
                break;
            case 1:
                TestDriver::KeyDown(VkEscape);
                break;
            case 2:
                TestDriver::Press(WM_RBUTTONDOWN, over);
                break;
            default:
                TestDriver::MoveMouse(In(source, 60, 60));
                break;
            }
        });
        // Releasing back over the source needs a third step, because the second step only moves
        // the mouse there.
        if (c.finish == 3)
            TestDriver::QueueModalStep([&](HWND) { TestDriver::Release(WM_LBUTTONDOWN, In(source, 60, 60)); });
        EXPECT_EQ(Drag(nullptr, c.withItem), c.expected);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), "enter 30,40");
        EXPECT_EQ(events.back(), c.lastEvent);
        // Every ending, drop or cancel, gives up mouse capture.
        EXPECT_EQ(GetCapture(), nullptr);
        if (c.expected == DROPEFFECT_COPY) {
            EXPECT_EQ(target.dropped, payload);
        }
        // Whatever the end, no button or key stays down for the next case.
        if (c.finish == 1)
            TestDriver::KeyUp(VkEscape);
        if (c.finish == 2) {
            TestDriver::Release(WM_RBUTTONDOWN, over);
            TestDriver::Release(WM_LBUTTONDOWN, over);
        }
        TestDriver::PumpUntilIdle();
    }
}

TEST_F(OleDrag, TheSourceSeesTheEffectAndTheDefaultCursors)
{
    RecordingSource dropSource;
    POINT over = In(sink, 10, 10);
    TestDriver::QueueModalStep([&](HWND) { TestDriver::MoveMouse(over); });
    TestDriver::QueueModalStep([&](HWND) { TestDriver::Release(WM_LBUTTONDOWN, over); });
    EXPECT_EQ(Drag(&dropSource), DROPEFFECT_COPY);
    // At least two answers are expected: one while still over the source, then one over the sink.
    ASSERT_GE(dropSource.feedback.size(), 2u);
    // Over the source nothing may be dropped; over the sink a copy.
    EXPECT_EQ(dropSource.feedback.front(), DROPEFFECT_NONE);
    EXPECT_EQ(dropSource.feedback.back(), DROPEFFECT_COPY);
    // The default cursor for "no drop" showed until the next answer; the old cursor is back after.
    EXPECT_EQ(dropSource.cursors[1], LoadCursorW(nullptr, MAKEINTRESOURCEW(32648)));
    // After the drag, the cursor seen at the first feedback is restored.
    EXPECT_EQ(GetCursor(), dropSource.cursors.front());
}

TEST_F(OleDrag, SentMessagesAndPaintsAreServedDuringTheDrag)
{
    POINT over = In(sink, 30, 40);
    std::atomic<LRESULT> answer{0};
    std::thread worker;
    // Invalidating the source here makes a paint that the drag loop has to serve.
    TestDriver::QueueModalStep([&](HWND) {
        TestDriver::MoveMouse(over);
        source.Invalidate();
    });
    // The next step comes only once the queue is dry again: after the paint.
    TestDriver::QueueModalStep([&](HWND) {
        // Another thread's send releases the button: the drop happens only if the loop serves it.
        worker = std::thread([&, hwnd = source.m_hWnd] {
            answer = SendMessageW(hwnd, WmReleaseFromSend, 0, MAKELPARAM(over.x, over.y));
        });
    });
    int paintsBefore = source.paints;
    EXPECT_EQ(Drag(), DROPEFFECT_COPY);
    // Joined after the drag; the send has returned by then, so answer holds the handler's result.
    worker.join();
    EXPECT_EQ(answer.load(), 7);
    EXPECT_EQ(source.sentOnThread, std::this_thread::get_id());
    EXPECT_GT(source.paints, paintsBefore);
}

TEST_F(OleDrag, DragsWorkInTheMultithreadedApartment)
{
    // The thread joins the multithreaded apartment for this test only, and leaves it at the end.
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    POINT over = In(sink, 5, 6);
    TestDriver::QueueModalStep([&](HWND) { TestDriver::MoveMouse(over); });
    TestDriver::QueueModalStep([&](HWND) { TestDriver::Release(WM_LBUTTONDOWN, over); });
    EXPECT_EQ(Drag(), DROPEFFECT_COPY);
    EXPECT_EQ(events.back(), "drop 1 at 5,6 of 7 bytes");
    CoUninitialize();
}

TEST_F(OleDrag, AKeyPressedOverTheTargetChangesTheEffect)
{
    constexpr int VkShift = 0x10;
    RecordingSource dropSource;
    POINT over = In(sink, 8, 9);
    TestDriver::QueueModalStep([&](HWND) { TestDriver::MoveMouse(over); });
    // Shift goes down while over the target, so the next answer, and then the drop, is a move.
    TestDriver::QueueModalStep([&](HWND) { TestDriver::KeyDown(VkShift); });
    TestDriver::QueueModalStep([&](HWND) { TestDriver::Release(WM_LBUTTONDOWN, over); });
    EXPECT_EQ(Drag(&dropSource), DROPEFFECT_MOVE);
    EXPECT_EQ(dropSource.feedback.back(), DROPEFFECT_MOVE);
    EXPECT_EQ(events.back(), "drop 2 at 8,9 of 7 bytes");
    // Shift is released so it does not stay down in later tests.
    TestDriver::KeyUp(VkShift);
    TestDriver::PumpUntilIdle();
}

TEST_F(OleDrag, AStartRectangleLeftWithTheButtonUpStartsNoDrag)
{
    COleDataSource* data = new COleDataSource;
    data->CacheGlobalData(ItemFormat(), Block(payload));
    TestDriver::Press(WM_LBUTTONDOWN, In(source, 50, 50));
    TestDriver::PumpUntilIdle();
    TestDriver::QueueModalStep([&](HWND) { TestDriver::Release(WM_LBUTTONDOWN, In(source, 51, 51)); });
    RECT start{};
    POINT at = In(source, 50, 50);
    // An eight-pixel square around the press point. The release at 51,51 is still inside it, so
    // the loop ends before any drag begins: no target calls and DROPEFFECT_NONE.
    start = RECT{at.x - 4, at.y - 4, at.x + 4, at.y + 4};
    EXPECT_EQ(data->DoDragDrop(DROPEFFECT_COPY, &start), DROPEFFECT_NONE);
    EXPECT_TRUE(events.empty());
    data->InternalRelease();
}

TEST_F(OleDrag, DataComesOutAsExactCopiesAndBadRequestsAreRefused)
{
    auto* data = new COleDataSource;
    data->CacheGlobalData(ItemFormat(), Block(payload));
    IDataObject* object = data->GetDataObject();
    COleDataObject reader;
    // The extra reference belongs to the reader. After data->InternalRelease the reader still uses
    // the object, and reader.Release gives that reference back.
    object->AddRef();
    reader.Attach(object);
    struct Case {
        CLIPFORMAT format;
        DWORD tymed;
        HRESULT expected;
    };
    const Case cases[] = {
        {ItemFormat(), TYMED_HGLOBAL, S_OK},
        {static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"Unknown here")), TYMED_HGLOBAL, DV_E_FORMATETC},
        {ItemFormat(), 4 /* a stream */, DV_E_TYMED},
    };
    for (const Case& c : cases) {
        // No target device, content aspect, and an index of -1 for the whole data.
        FORMATETC format{c.format, nullptr, DVASPECT_CONTENT, -1, c.tymed};
        STGMEDIUM medium{};
        EXPECT_EQ(object->GetData(&format, &medium), c.expected);
        if (c.expected == S_OK) {
            EXPECT_EQ(GlobalSize(medium.hGlobal), payload.size());
            // Frees the copy that the successful GetData handed out.
            ReleaseStgMedium(&medium);
        }
    }
    EXPECT_EQ(object->GetData(nullptr, nullptr), E_INVALIDARG);
    // Each read is a block of the reader's own: two reads, two blocks.
    HGLOBAL first = reader.GetGlobalData(ItemFormat());
    HGLOBAL second = reader.GetGlobalData(ItemFormat());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(GlobalSize(first), payload.size());
    GlobalFree(first);
    GlobalFree(second);
    EXPECT_EQ(reader.GetGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"Unknown here"))), nullptr);
    // The reader's reference keeps the source alive past its owner's release.
    data->InternalRelease();
    EXPECT_TRUE(reader.IsDataAvailable(ItemFormat()));
    reader.Release();
    // A reader with nothing attached reports no data and returns no block.
    COleDataObject empty;
    EXPECT_FALSE(empty.IsDataAvailable(ItemFormat()));
    EXPECT_EQ(empty.GetGlobalData(ItemFormat()), nullptr);
}

TEST_F(OleDrag, ARegistrationEndsWithItsWindow)
{
    // The sink was already registered in SetUp.
    EXPECT_EQ(RegisterDragDrop(sink.m_hWnd, platform::ui::RegisteredDropTarget(sink.m_hWnd)), DRAGDROP_E_ALREADYREGISTERED);
    EXPECT_EQ(RegisterDragDrop(nullptr, platform::ui::RegisteredDropTarget(sink.m_hWnd)), DRAGDROP_E_INVALIDHWND);
    EXPECT_EQ(RevokeDragDrop(source.m_hWnd), DRAGDROP_E_NOTREGISTERED);
    HWND gone = sink.m_hWnd;
    sink.DestroyWindow();
    // Destroying the window clears the target's m_hWnd and removes its registration.
    EXPECT_EQ(target.m_hWnd, nullptr);
    EXPECT_EQ(platform::ui::RegisteredDropTarget(gone), nullptr);
    EXPECT_EQ(RevokeDragDrop(gone), DRAGDROP_E_NOTREGISTERED);
    // The same target serves another window afterwards.
    EXPECT_TRUE(target.Register(&source));
    // A second registration on the same window fails.
    EXPECT_FALSE(target.Register(&source));
    // Format names match without regard to case.
    EXPECT_EQ(RegisterClipboardFormatW(u"brimvale TEST item"), ItemFormat());
    EXPECT_GE(ItemFormat(), 0xC000);
}

// A target of the plain calls that counts its references.
struct CountedTarget final : IDropTarget {
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override { return *effect = 0, S_OK; }
    HRESULT DragOver(DWORD, POINTL, DWORD* effect) override { return *effect = 0, S_OK; }
    HRESULT DragLeave() override { return S_OK; }
    HRESULT Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override { return *effect = 0, S_OK; }
    ULONG references = 1;
};

TEST_F(OleDrag, AWindowDestroyedWithoutARevokeGivesItsTargetBack)
{
    CountedTarget counted;
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, nullptr, u"Plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    HWND window = plain.m_hWnd;
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(RegisterDragDrop(window, &counted), S_OK);
    // The registration holds one reference of its own.
    EXPECT_EQ(counted.references, 2u);
    plain.DestroyWindow();
    // The window is no longer registered, but the target's count stays at 2 until the next
    // registration.
    EXPECT_EQ(platform::ui::RegisteredDropTarget(window), nullptr);
    // The next registration of anyone tidies up.
    CountedTarget other;
    ASSERT_EQ(RegisterDragDrop(source.m_hWnd, &other), S_OK);
    // Registering another window gives back the reference the destroyed window still held.
    EXPECT_EQ(counted.references, 1u);
    EXPECT_EQ(RevokeDragDrop(source.m_hWnd), S_OK);
    // Revoking returns the reference the registration took from the second target.
    EXPECT_EQ(other.references, 1u);
}

// A view with both scroll bars that records the scroll requests it gets.
class ScrollView : public CView {
public:
    void OnDraw(CDC*) override { }
    void OnHScroll(UINT code, UINT, CScrollBar*) { scrolls.push_back("H " + std::to_string(code)); }
    void OnVScroll(UINT code, UINT, CScrollBar*) { scrolls.push_back("V " + std::to_string(code)); }
    // Left empty so the default end of a view's window does not delete this object, which lives on
    // the stack.
    void PostNcDestroy() override { }
    std::vector<std::string> scrolls;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ScrollView, CView)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

TEST_F(OleDrag, TheViewScrollsSidewaysAndUpAndDownFromItsBorderBand)
{
    ScrollView view;
    ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, RECT{0, 0, 180, 120},
                            &source, 1));
    // Range 0 to 100 with a page of 10 on both bars, so either bar can scroll.
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 100, 10, 0, 0};
    SetScrollInfo(view.m_hWnd, SB_HORZ, &info, FALSE);
    SetScrollInfo(view.m_hWnd, SB_VERT, &info, FALSE);
    RECT client;
    view.GetClientRect(&client);
    COleDropTarget scroller;
    struct Case {
        POINT point;
        DWORD keys;
        std::vector<std::string> scrolls; // after the delay
        DROPEFFECT effect;
    };
    // right and bottom are the last pixels inside the client area; a coordinate of 2 lies in the
    // left or top band.
    const int right = client.right - 1, bottom = client.bottom - 1, midX = client.right / 2, midY = client.bottom / 2;
    // Codes 0 and 1 are the line-up/left and line-down/right requests. Ctrl adds copy, Ctrl+Shift
    // link and Shift move; with no keys only scrolling is reported. The centre point is outside
    // every band.
    const Case cases[] = {
        {{2, midY}, 0, {"H 0"}, DROPEFFECT_SCROLL},
        {{right, midY}, 0, {"H 1"}, DROPEFFECT_SCROLL},
        {{midX, 2}, static_cast<DWORD>(MK_CONTROL), {"V 0"}, DROPEFFECT_SCROLL | DROPEFFECT_COPY},
        {{midX, bottom}, static_cast<DWORD>(MK_CONTROL | MK_SHIFT), {"V 1"}, DROPEFFECT_SCROLL | DROPEFFECT_LINK},
        {{2, 2}, static_cast<DWORD>(MK_SHIFT), {"H 0", "V 0"}, DROPEFFECT_SCROLL | DROPEFFECT_MOVE},
        {{midX, midY}, 0, {}, DROPEFFECT_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        view.scrolls.clear();
        scroller.m_nTimerID = 0xFFFF;
        // The first call at a point returns the effect but scrolls nothing.
        EXPECT_EQ(scroller.OnDragScroll(&view, c.keys, CPoint(c.point)), c.effect);
        EXPECT_TRUE(view.scrolls.empty()); // nothing before the delay
        // Moving the test clock past the delay makes the next call scroll once for each band.
        platform::ui::AdvanceTickCount(COleDropTarget::nScrollDelay);
        scroller.OnDragScroll(&view, c.keys, CPoint(c.point));
        EXPECT_EQ(view.scrolls, c.scrolls);
        platform::ui::AdvanceTickCount(COleDropTarget::nScrollInterval);
        scroller.OnDragScroll(&view, c.keys, CPoint(c.point));
        // After one more interval, each direction scrolls once more, doubling the count.
        EXPECT_EQ(view.scrolls.size(), 2 * c.scrolls.size()); // then every interval
    }
    // A window that is not a view does not scroll by itself.
    EXPECT_EQ(scroller.OnDragScroll(&sink, 0, CPoint(1, 1)), DROPEFFECT_NONE);
    // Destroyed here because the view object lives on the stack.
    view.DestroyWindow();
}

} // namespace
