/*
 * Tests how dropped files reach windows and how DragQueryFileW and DragQueryPoint read a drop
 * block. The fixture registers a window class whose procedure records each WM_DROPFILES into one
 * global Received. It builds a frame, a panel inside the frame and a leaf inside the panel. The
 * routing tests drop at a screen point through the test driver and check which window's procedure
 * received the drop. The DragQueryFile tests build DROPFILES blocks by hand, in wide and narrow
 * form, and probe counting, measuring, truncation and damaged blocks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/GlobalMemory.h"
#include "platform/desktop/DropFiles.h"
#include "platform/display/TestDriver.h"
#include "platform/user/User.h"

using platform::ui::TestDriver;
using namespace std::string_literals;

namespace {

// Holds what the last WM_DROPFILES delivered; window stays nullptr when no drop arrived.
struct Received {
    HWND window = nullptr;
    std::vector<std::u16string> files;
    POINT point{};
    BOOL inClient = FALSE;
};
Received received; // the test thread's only

LRESULT CALLBACK DropProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_DROPFILES)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    auto drop = reinterpret_cast<HDROP>(wParam);
    received.window = hwnd;
    // Index 0xFFFFFFFF asks for the number of files rather than a name.
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // With a null buffer the call gives the name's length without its terminator, so one unit
        // is added for the terminator. The copy then returns the copied length, and resize drops
        // the terminator: "C:\a.txt" makes a string of 9 and is trimmed to 8.
        std::u16string name(DragQueryFileW(drop, i, nullptr, 0) + 1, u'\0');
        name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
        received.files.push_back(name);
    }
    // TRUE when the drop was in the client area; the point is in the receiving window's client
    // coordinates.
    received.inClient = DragQueryPoint(drop, &received.point);
    // Frees the drop block, so every read of it must come before this line.
    DragFinish(drop);
    return 0;
}

void RegisterDropClass()
{
    // The lambda runs once, and later SetUp calls assert on the result it kept.
    static bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DropProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = u"DropTestWindow";
        return RegisterClassExW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
}

// A frame at (100, 100) of 300 x 200 with a child panel at client (10, 10) of 100 x 80 and, inside
// the panel, a button-sized leaf at (5, 5) of 40 x 20.
class DroppedFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before the windows exist, so nothing from an earlier test can pass as a
        // delivery.
        received = Received{};
        RegisterDropClass();
        frame_ = CreateWindowExW(0, u"DropTestWindow", u"Drops", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
        panel_ = CreateWindowExW(0, u"DropTestWindow", u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 80, frame_, nullptr,
                                 nullptr, nullptr);
        leaf_ = CreateWindowExW(0, u"DropTestWindow", u"", WS_CHILD | WS_VISIBLE, 5, 5, 40, 20, panel_, nullptr, nullptr,
                                nullptr);
        ASSERT_TRUE(frame_ && panel_ && leaf_);
        TestDriver::PumpUntilIdle();
    }
    // Destroying the frame also destroys its child windows, the panel and the leaf.
    void TearDown() override { DestroyWindow(frame_); }

    // Client point (3, 3) of the leaf lies inside all three windows, so only their accept flags
    // decide which one gets a drop there.
    POINT InLeaf() const { return TestDriver::ScreenPoint(leaf_, POINT{3, 3}); }

    HWND frame_ = nullptr;
    HWND panel_ = nullptr;
    HWND leaf_ = nullptr;
};

} // namespace

TEST_F(DroppedFiles, GoToTheNearestWindowThatAcceptsThem)
{
    struct Case {
        const char* name;
        bool frame, panel, leaf;
        int expected; // 0 the frame, 1 the panel, 2 the leaf
    };
    const Case cases[] = {
        {"leaf accepts", true, true, true, 2},
        {"panel is the nearest", true, true, false, 1},
        {"only the frame", true, false, false, 0},
    };
    const HWND windows[] = {frame_, panel_, leaf_};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with nothing received, so a miss is not hidden by the previous case's
        // drop.
        received = Received{};
        DragAcceptFiles(frame_, c.frame);
        DragAcceptFiles(panel_, c.panel);
        DragAcceptFiles(leaf_, c.leaf);
        // Every case turns the frame on, so this checks that DragAcceptFiles sets
        // WS_EX_ACCEPTFILES.
        EXPECT_TRUE(GetWindowLongW(frame_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
        // The drop goes to the nearest window, from the leaf outward, that accepts files. In the
        // second case the leaf refuses and the panel accepts, so index 1, the panel, must receive
        // it.
        ASSERT_TRUE(TestDriver::DropFiles(InLeaf(), {u"C:\\a.txt"}));
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(received.window, windows[c.expected]);
    }
}

TEST_F(DroppedFiles, AreRefusedWhereNoWindowAcceptsThem)
{
    DragAcceptFiles(leaf_, TRUE);
    // Turning acceptance off again must clear the style bit that turning it on set.
    DragAcceptFiles(leaf_, FALSE);
    EXPECT_FALSE(GetWindowLongW(leaf_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_FALSE(TestDriver::DropFiles(InLeaf(), {u"C:\\a.txt"}));
    DragAcceptFiles(leaf_, TRUE);
    // An empty file list is refused even though the leaf now accepts files.
    EXPECT_FALSE(TestDriver::DropFiles(InLeaf(), {}));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(received.window, nullptr);
}

TEST_F(DroppedFiles, ArriveInOrderWithTheClientPoint)
{
    DragAcceptFiles(panel_, TRUE);
    // The names include non-ASCII characters, and they must come back unchanged and in the same
    // order.
    const std::vector<std::u16string> files{u"C:\\Documents\\report.doc", u"Z:\\home\\me\\Photos", u"D:\\\u00e9t\u00e9.txt"};
    // Panel point (60, 50) lies outside the leaf, which covers (5, 5) to (45, 25), so the panel
    // itself is the target.
    POINT at = TestDriver::ScreenPoint(panel_, POINT{60, 50});
    ASSERT_TRUE(TestDriver::DropFiles(at, files));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(received.window, panel_);
    EXPECT_EQ(received.files, files);
    EXPECT_EQ(received.point.x, 60);
    EXPECT_EQ(received.point.y, 50);
    EXPECT_TRUE(received.inClient);
}

// The block a drop carries, as another program would make it.
HGLOBAL MakeDrop(const std::u16string& list, BOOL wide, POINT pt, BOOL nonClient)
{
    // Wide lists are copied as raw UTF-16 units, two bytes each. Narrow lists keep only the low
    // byte of each unit, so they suit ASCII names.
    std::string bytes;
    if (wide)
        bytes.assign(reinterpret_cast<const char*>(list.data()), list.size() * 2);
    else
        for (char16_t c : list)
            bytes += static_cast<char>(c);
    // GHND gives a moveable, zeroed block. The header comes first, and the name list follows it
    // directly, which is why pFiles equals sizeof(DROPFILES).
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + bytes.size());
    auto* header = static_cast<DROPFILES*>(GlobalLock(block));
    header->pFiles = sizeof(DROPFILES);
    header->pt = pt;
    header->fNC = nonClient;
    header->fWide = wide;
    memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

TEST(DragQueryFile, CountsMeasuresAndCopiesWithinTheBuffer)
{
    // The s suffix keeps the embedded zeros. The two names are 10 and 16 characters long, and the
    // list ends with a double zero.
    const std::u16string list = u"C:\\one.txt\0C:\\two\\three.wav\0\0"s;
    for (BOOL wide : {TRUE, FALSE}) {
        SCOPED_TRACE(wide ? "wide" : "narrow");
        auto drop = static_cast<HDROP>(MakeDrop(list, wide, POINT{7, 9}, TRUE));
        struct Case {
            UINT index;
            UINT cch;
            bool buffer;
            UINT result;
            const char16_t* text;
        };
        // The table probes one index at a time. With cch 5, four characters and a terminator are
        // copied. With cch 1, only the terminator is copied. Index 2 is past the last name, so the
        // call gives 0 and leaves the buffer untouched.
        const Case cases[] = {
            {0xFFFFFFFF, 0, false, 2, nullptr},
            {0, 0, false, 10, nullptr},
            {1, 0, false, 16, nullptr},
            {0, 11, true, 10, u"C:\\one.txt"},
            {0, 5, true, 4, u"C:\\o"},
            {0, 1, true, 0, u""},
            {1, 100, true, 16, u"C:\\two\\three.wav"},
            {2, 100, true, 0, u"unchanged"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "file " << c.index << " cch " << c.cch);
            // "unchanged" is nine characters, followed by a zero and then '#', so c_str shows
            // exactly what the call wrote, if anything.
            std::u16string buffer = u"unchanged";
            buffer.resize(128, u'#');
            buffer[9] = u'\0';
            UINT result = DragQueryFileW(drop, c.index, c.buffer ? buffer.data() : nullptr, c.cch);
            EXPECT_EQ(result, c.result);
            if (c.text) {
                EXPECT_EQ(std::u16string(buffer.c_str()), c.text);
            }
        }
        POINT pt{};
        // The block was made with nonClient TRUE, so the result is FALSE, yet the stored point (7,
        // 9) is still given.
        EXPECT_FALSE(DragQueryPoint(drop, &pt));
        EXPECT_EQ(pt.x, 7);
        EXPECT_EQ(pt.y, 9);
        DragFinish(drop);
    }
}

TEST(DragQueryFile, ReadsNothingPastABlockThatLies)
{
    // The list has no closing zeros, and an offset points past the end: nothing beyond the block.
    auto open = static_cast<HDROP>(MakeDrop(std::u16string(u"C:\\cut"), TRUE, POINT{}, FALSE));
    // A list with no closing zeros counts as zero files.
    EXPECT_EQ(DragQueryFileW(open, 0xFFFFFFFF, nullptr, 0), 0u);
    DragFinish(open);
    auto far = static_cast<HDROP>(MakeDrop(u"C:\\x\0\0"s, TRUE, POINT{}, FALSE));
    // An offset of 4000 lies well past a block of header plus twelve bytes.
    static_cast<DROPFILES*>(GlobalLock(far))->pFiles = 4000;
    EXPECT_EQ(DragQueryFileW(far, 0xFFFFFFFF, nullptr, 0), 0u);
    POINT pt{};
    // The block was made with nonClient FALSE, yet the point query still gives FALSE for this
    // block.
    EXPECT_FALSE(DragQueryPoint(far, &pt));
    DragFinish(far);
    // A null drop handle counts zero files.
    EXPECT_EQ(DragQueryFileW(nullptr, 0xFFFFFFFF, nullptr, 0), 0u);
}
