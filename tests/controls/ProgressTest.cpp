/*
 * Tests the progress bar control through the shared ControlTest fixture. It checks the reply and
 * the resulting position for each message in a fixed sequence, and the done-length arithmetic of
 * ProgressDoneLength on its own. It also checks the static edge the control gets by default, and
 * the pixels drawn for block, smooth, vertical, empty and recoloured bars. Drawing tests make a
 * host window, create bars in it, set range and position by message, pump until idle, then read
 * pixels or compare snapshots.
 */
#include <gtest/gtest.h>

#include "platform/controls/ProgressPainter.h"
#include "platform/display/TestDriver.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;

namespace {

using Progress = ControlTest;

struct Row {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    int position; // the position afterwards
};

TEST_F(Progress, AnswersItsMessagesInOrder)
{
    Host& host = MakeHost();
    HWND bar = MakeControl(host, PROGRESS_CLASSW, 0, {10, 10, 210, 30});
    // Rows run in order, and each depends on the state left by the ones before, so inserting a row
    // changes the later expectations. Traces: 500 is clamped to the range top 200; a delta of -150
    // from 200 gives 50; a step of 30 takes 50 to 80; 190 + 30 = 220 passes 200 and lands on 20;
    // -80 is clamped to the new low of -50. Each SET message returns the previous value, and the
    // first colour sets return CLR_DEFAULT.
    const Row rows[] = {
        {PBM_GETPOS, 0, 0, 0, 0},
        {PBM_SETPOS, 40, 0, 0, 40},                        // the previous position
        {PBM_SETPOS, 70, 0, 40, 70},
        {PBM_SETRANGE, 0, MAKELPARAM(0, 200), MAKELONG(0, 100), 70}, // the previous range in two words
        {PBM_GETRANGE, TRUE, 0, 0, 70},
        {PBM_GETRANGE, FALSE, 0, 200, 70},
        {PBM_SETPOS, 500, 0, 70, 200},                     // kept inside the range
        {PBM_DELTAPOS, static_cast<WPARAM>(-150), 0, 200, 50},
        {PBM_SETSTEP, 30, 0, 10, 50},                      // the previous step
        {PBM_STEPIT, 0, 0, 50, 80},
        {PBM_SETPOS, 190, 0, 80, 190},
        {PBM_STEPIT, 0, 0, 190, 20},                       // past the end starts over
        {PBM_SETRANGE32, static_cast<WPARAM>(-50), 50, MAKELONG(0, 200), 20},
        {PBM_GETRANGE, TRUE, 0, -50, 20},
        {PBM_SETPOS, static_cast<WPARAM>(-80), 0, 20, -50},
        {PBM_SETBARCOLOR, 0, RGB(255, 0, 0), static_cast<LRESULT>(CLR_DEFAULT), -50},
        {PBM_SETBARCOLOR, 0, RGB(0, 255, 0), RGB(255, 0, 0), -50},
        {PBM_SETBKCOLOR, 0, RGB(0, 0, 255), static_cast<LRESULT>(CLR_DEFAULT), -50},
    };
    for (const Row& row : rows) {
        // The message is printed in hex and wParam through long long, so a negative value sent as
        // WPARAM reads as negative.
        SCOPED_TRACE(::testing::Message() << "message 0x" << std::hex << row.message << " wParam " << std::dec
                                          << static_cast<long long>(row.wParam) << " lParam " << row.lParam);
        EXPECT_EQ(SendMessageW(bar, row.message, row.wParam, row.lParam), row.result);
        EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), row.position);
    }
    PBRANGE range{};
    // With a PBRANGE pointer in lParam, PBM_GETRANGE also fills both ends, here the -50..50 set by
    // PBM_SETRANGE32.
    SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, -50);
    EXPECT_EQ(range.iHigh, 50);
}

TEST(ProgressLength, DoneLengthFollowsTheRangeAndEmptyRangesShowNothing)
{
    // The cases follow length * (position - low) / (high - low): 100 * 50 / 200 = 25, and 50 * 100
    // / 200 = 25 for -100..100 at 0. An empty or reversed range gives 0 instead of dividing, and
    // the full 32-bit range must not overflow when its span is taken.
    struct Case {
        int low, high, position, length, done;
    } cases[] = {
        {0, 200, 50, 100, 25},    // a quarter
        {0, 100, 100, 37, 37},    // full
        {0, 100, 0, 37, 0},
        {-100, 100, 0, 50, 25},
        {10, 10, 10, 100, 0},     // empty range: nothing, no division
        {50, 10, 30, 100, 0},     // reversed range
        {INT32_MIN, INT32_MAX, INT32_MAX, 1000, 1000}, // no overflow
        {0, 100, 50, 0, 0},
    };
    for (const Case& c : cases) {
        platform::ui::ProgressState state;
        state.low = c.low;
        state.high = c.high;
        state.position = c.position;
        EXPECT_EQ(platform::ui::ProgressDoneLength(state, c.length), c.done) << c.low << ".." << c.high << " at " << c.position;
    }
}

TEST_F(Progress, SitsInAStaticEdgeThatCanBeTakenAway)
{
    Host& host = MakeHost();
    HWND bar = MakeControl(host, PROGRESS_CLASSW, PBS_SMOOTH, {10, 10, 110, 30});
    // The control gets WS_EX_STATICEDGE without asking for it, and the edge takes one pixel from
    // each side, so a width of 100 leaves a client 98 wide.
    EXPECT_TRUE(GetWindowLongPtrW(bar, GWL_EXSTYLE) & WS_EX_STATICEDGE);
    RECT client;
    GetClientRect(bar, &client);
    EXPECT_EQ(client.right, 98);
    SetWindowLongPtrW(bar, GWL_EXSTYLE, GetWindowLongPtrW(bar, GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_STATICEDGE));
    // SWP_FRAMECHANGED makes the frame be recomputed after the style change, which is what gives
    // the client area back its full 100 by 20.
    SetWindowPos(bar, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    GetClientRect(bar, &client);
    EXPECT_EQ(client.right, 100);
    EXPECT_EQ(client.bottom, 20);
}

struct Look {
    const char* name;
    DWORD style;
    int low, high, position;
    RECT rect;
};

// Counts the highlight-coloured pixels along the middle line of the bar's long side.
int DonePixels(HWND bar, bool vertical)
{
    RECT client;
    GetClientRect(bar, &client);
    int count = 0;
    // Horizontal bars are scanned across their width at half height, vertical ones down their
    // height at half width.
    int length = vertical ? client.bottom : client.right;
    for (int i = 0; i < length; ++i) {
        COLORREF c = vertical ? ClientPixel(bar, client.right / 2, i) : ClientPixel(bar, i, client.bottom / 2);
        // Only an exact match with the highlight colour counts, so the gaps between blocks and the
        // background are left out.
        count += c == GetSysColor(COLOR_HIGHLIGHT);
    }
    return count;
}

TEST_F(Progress, DrawsBlocksSmoothVerticalAndEmpty)
{
    Host& host = MakeHost(WS_POPUP | WS_VISIBLE | WS_BORDER, {0, 0, 260, 140});
    // Four bars in one host, so a single reference picture covers them all; the empty one has low,
    // high and position all at 20.
    const Look looks[] = {
        {"progress-blocks", 0, 0, 100, 60, {10, 10, 210, 28}},
        {"progress-smooth", PBS_SMOOTH, 0, 200, 50, {10, 40, 210, 58}},
        {"progress-vertical", PBS_VERTICAL, 0, 100, 50, {220, 10, 240, 130}},
        {"progress-empty", PBS_SMOOTH, 20, 20, 20, {10, 70, 210, 88}},
    };
    std::vector<HWND> bars;
    for (const Look& look : looks) {
        HWND bar = MakeControl(host, PROGRESS_CLASSW, look.style, look.rect);
        SendMessageW(bar, PBM_SETRANGE32, static_cast<WPARAM>(look.low), look.high);
        SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(look.position), 0);
        bars.push_back(bar);
    }
    // The bars are only drawn once the pump has run their pending paints.
    platform::ui::TestDriver::PumpUntilIdle();
    for (std::size_t i = 0; i < bars.size(); ++i)
        Snapshot(bars[i], looks[i].name);
    // Besides each bar alone, the whole host, border included, is compared with its stored
    // reference.
    ExpectSameAsReference(host.hwnd, "progress-all");
    // Blocks: 60% of 196 inner pixels is 117, reached by 11 blocks of 9 (two thirds of the inner
    // height of 14) two pixels apart; the last one is drawn whole.
    EXPECT_EQ(DonePixels(bars[0], false), 11 * 9);
    // The first block covers client x 1 to 9 after the one-pixel edge, so x 9 is its last
    // highlighted column and x 10 is in the gap.
    EXPECT_EQ(ClientPixel(bars[0], 1 + 8, 8), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_NE(ClientPixel(bars[0], 1 + 9, 8), GetSysColor(COLOR_HIGHLIGHT)); // the gap after the first block
    // Smooth: a quarter of 196, in one piece from the left.
    EXPECT_EQ(DonePixels(bars[1], false), 49);
    // The smooth fill starts right at the first inner column.
    EXPECT_EQ(ClientPixel(bars[1], 1, 8), GetSysColor(COLOR_HIGHLIGHT));
    // Vertical: from the bottom up.
    RECT client;
    GetClientRect(bars[2], &client);
    // Two pixels up from the bottom is done and two down from the top is not, so a half-full
    // vertical bar fills upward.
    EXPECT_EQ(ClientPixel(bars[2], client.right / 2, client.bottom - 2), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_NE(ClientPixel(bars[2], client.right / 2, 2), GetSysColor(COLOR_HIGHLIGHT));
    // An empty range draws nothing done.
    EXPECT_EQ(DonePixels(bars[3], false), 0);
    // Where nothing is done, the background shows the button face colour.
    EXPECT_EQ(ClientPixel(bars[3], 5, 5), GetSysColor(COLOR_BTNFACE));
}

TEST_F(Progress, ColoursReplaceTheSystemOnes)
{
    Host& host = MakeHost(WS_POPUP | WS_VISIBLE, {0, 0, 120, 40});
    HWND bar = MakeControl(host, PROGRESS_CLASSW, PBS_SMOOTH, {0, 0, 100, 20});
    SendMessageW(bar, PBM_SETPOS, 50, 0);
    SendMessageW(bar, PBM_SETBARCOLOR, 0, RGB(200, 0, 0));
    SendMessageW(bar, PBM_SETBKCOLOR, 0, RGB(0, 0, 200));
    platform::ui::TestDriver::PumpUntilIdle();
    // Position 50 in the default range 0..100 fills about half of the 98-pixel client, so x 10
    // lies in the done part and x 80 lies beyond it.
    EXPECT_EQ(ClientPixel(bar, 10, 9), RGB(200, 0, 0));
    EXPECT_EQ(ClientPixel(bar, 80, 9), RGB(0, 0, 200));
}

} // namespace
