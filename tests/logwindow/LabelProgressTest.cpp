/*
 * Checks CLabelProgressCtrl, a progress bar that answers the progress bar messages itself and
 * paints its own picture. On a horizontal bar it draws a filled part in the bar colour, with the
 * window text and percentage on top, the text in the opposite colour on each side of the edge.
 * Tests drive the bar through SendMessage and read the painted pixels back, while
 * LabelProgressText and FilledLength are tested on their own. CountingBar counts repaints, to show
 * that a position change repaints only when the filled edge moves.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "controls/LabelProgressCtrl.h"
#include "controls/LabelProgressPainter.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/display/TestDriver.h"
#include "platform/user/Paint.h"
#include "platform/user/User.h"
#include "tests/logwindow/LogWindowTestSupport.h"

namespace {

using logwindowtest::ClientPixel;
using logwindowtest::LogWindowTest;
using platform::ui::TestDriver;

// Counts the paints the bar gets.
class CountingBar : public CLabelProgressCtrl {
public:
    // Every WM_PAINT the bar's window procedure receives, counted before the bar handles it.
    int paints = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT)
            ++paints;
        return CLabelProgressCtrl::WindowProc(message, wParam, lParam);
    }
};

class LabelProgressTest : public LogWindowTest {
protected:
    // A bar whose client area is width x height (its window adds the thin sunken edge).
    void Make(CLabelProgressCtrl& bar, int width, int height, DWORD style = 0)
    {
        // The extra 40 pixels leave room around the bar placed at 10,10.
        CWnd& host = Host(width + 40, height + 40);
        // The window rectangle is 2 pixels wider and taller than the client, for the one-pixel
        // edge on each side, as the asserts check.
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | style, RECT{10, 10, 10 + width + 2, 10 + height + 2}, &host, 1));
        RECT client{};
        bar.GetClientRect(&client);
        ASSERT_EQ(client.right, width);
        ASSERT_EQ(client.bottom, height);
        // Pumping lets the first paint happen here, so tests count paints or read pixels from a
        // settled bar.
        TestDriver::PumpUntilIdle();
    }
};

TEST_F(LabelProgressTest, TheBarAnswersTheProgressMessagesItself)
{
    CLabelProgressCtrl bar;
    Make(bar, 200, 20);
    PBRANGE range{};
    // The range starts at 0..100 and the step at 1. PBM_GETRANGE returns the low end for TRUE and
    // the high end for FALSE, filling a PBRANGE when one is passed; PBM_SETRANGE reads two 16-bit
    // halves, so 60000 stays positive. SETPOS, DELTAPOS, STEPIT, SETSTEP and the colour setters
    // each return the previous value, with colours starting at CLR_DEFAULT. Worked through: 10 + 5
    // = 15, 15 - 20 = -5, -5 + 3 = -2, and stepping at INT_MAX stays at INT_MAX.
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
    } steps[] = {
        {PBM_GETRANGE, TRUE, 0, 0},
        {PBM_GETRANGE, FALSE, 0, 100},
        {PBM_SETRANGE32, static_cast<WPARAM>(-50), 5000, 0},
        {PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range), -50},
        {PBM_GETRANGE, FALSE, 0, 5000},
        {PBM_SETRANGE, 0, MAKELONG(5, 60000), 0},
        {PBM_GETRANGE, TRUE, 0, 5},
        {PBM_GETRANGE, FALSE, 0, 60000},
        {PBM_SETPOS, 10, 0, 0},
        {PBM_GETPOS, 0, 0, 10},
        {PBM_DELTAPOS, 5, 0, 10},
        {PBM_DELTAPOS, static_cast<WPARAM>(-20), 0, 15},
        {PBM_GETPOS, 0, 0, -5},
        {PBM_SETSTEP, 7, 0, 1},
        {PBM_SETSTEP, 3, 0, 7},
        {PBM_STEPIT, 0, 0, -5},
        {PBM_GETPOS, 0, 0, -2},
        // Outside the range stays outside: the bar keeps what it is told.
        {PBM_SETPOS, 70000, 0, -2},
        {PBM_GETPOS, 0, 0, 70000},
        {PBM_SETPOS, INT_MAX, 0, 70000},
        {PBM_STEPIT, 0, 0, INT_MAX},
        {PBM_GETPOS, 0, 0, INT_MAX},
        {PBM_SETBARCOLOR, 0, RGB(1, 2, 3), static_cast<LRESULT>(CLR_DEFAULT)},
        {PBM_SETBARCOLOR, 0, RGB(4, 5, 6), RGB(1, 2, 3)},
        {PBM_SETBKCOLOR, 0, RGB(7, 8, 9), static_cast<LRESULT>(CLR_DEFAULT)},
        {PBM_SETBKCOLOR, 0, static_cast<LPARAM>(CLR_DEFAULT), RGB(7, 8, 9)},
        {PBM_SETTEXTCOLOR, 0, RGB(10, 11, 12), static_cast<LRESULT>(CLR_DEFAULT)},
        {PBM_SETTEXTCOLOR, 0, static_cast<LPARAM>(CLR_DEFAULT), RGB(10, 11, 12)},
    };
    for (const auto& step : steps)
        EXPECT_EQ(bar.SendMessage(step.message, step.wParam, step.lParam), step.result) << std::hex << step.message;
    // Filled by the PBM_GETRANGE step that passed &range after the 32-bit range was set.
    EXPECT_EQ(range.iLow, -50);
    EXPECT_EQ(range.iHigh, 5000);
}

TEST_F(LabelProgressTest, TheLabelIsTheWindowTextAndReadingItNeverOverrunsTheBuffer)
{
    CLabelProgressCtrl bar;
    Make(bar, 200, 20);
    EXPECT_TRUE(bar.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Copy a file.")));
    // room counts the terminator. 5 copies four characters and a zero, and 1 writes only the zero.
    // 0 writes nothing, so the buffer keeps the zero set at index 4 and reads "####".
    const struct {
        WPARAM room;
        LRESULT copied;
        std::u16string text;
    } cases[] = {
        {5, 4, u"Copy"}, {13, 12, u"Copy a file."}, {100, 12, u"Copy a file."}, {1, 0, u""}, {0, 0, u"####"},
    };
    for (const auto& c : cases) {
        char16_t buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        if (c.room == 0)
            buffer[4] = 0;
        EXPECT_EQ(bar.SendMessage(WM_GETTEXT, c.room, reinterpret_cast<LPARAM>(buffer)), c.copied) << c.room;
        EXPECT_EQ(std::u16string(buffer), c.text) << c.room;
        // The last of the 16 units is never written, so no copy spills past room.
        EXPECT_EQ(buffer[15], u'#');
    }
    // A null buffer copies nothing.
    EXPECT_EQ(bar.SendMessage(WM_GETTEXT, 10, 0), 0);
}

TEST_F(LabelProgressTest, PositionChangesRepaintOnlyWhenTheFilledEdgeMovesAPixel)
{
    CountingBar bar;
    Make(bar, 100, 20);
    // 1000 units over 100 pixels means each pixel of edge is 10 units of position.
    bar.SendMessage(PBM_SETRANGE32, 0, 1000);
    bar.paints = 0;
    // 500 puts the edge at pixel 50 and 510 moves it to 51; 505 and 519 stay within their pixel
    // and paint nothing. Positions past the range still repaint on each change.
    const struct {
        const char* what;
        int position;
        int paints; // after the step, counted from the start
    } steps[] = {
        {"first position", 500, 1},
        {"same position", 500, 1},
        {"less than a pixel", 505, 1},
        {"one pixel", 510, 2},
        {"back within the pixel", 519, 2},
        {"outside the range", 5000, 3},
        {"further outside", 6000, 4},
    };
    for (const auto& step : steps) {
        bar.SendMessage(PBM_SETPOS, static_cast<WPARAM>(step.position));
        EXPECT_EQ(bar.paints, step.paints) << step.what;
    }
    // After a resize the next change paints even when its edge is where it was.
    bar.SetWindowPos(nullptr, 0, 0, 52, 22, SWP_NOMOVE | SWP_NOZORDER);
    TestDriver::PumpUntilIdle();
    int before = bar.paints;
    bar.SendMessage(PBM_SETPOS, 6000);
    EXPECT_EQ(bar.paints, before + 1);
}

TEST_F(LabelProgressTest, AVerticalBarRepaintsAsItsEdgeMovesUp)
{
    CountingBar bar;
    // Range 0..100 on a 100-pixel-high client: each step of one moves the edge by one pixel, so
    // ten steps make ten paints.
    Make(bar, 20, 100, PBS_VERTICAL);
    bar.paints = 0;
    for (int position = 1; position <= 10; ++position)
        bar.SendMessage(PBM_SETPOS, static_cast<WPARAM>(position));
    EXPECT_EQ(bar.paints, 10);
}

TEST_F(LabelProgressTest, AnEmptyRangeShowsAnEmptyBarAndNeverDivides)
{
    const struct {
        int minimum, maximum, position;
    } cases[] = {{0, 0, 0}, {50, 50, 60}, {100, 0, 50}, {INT_MAX, INT_MIN, 0}};
    for (const auto& c : cases) {
        CLabelProgressCtrl bar;
        Make(bar, 100, 20);
        bar.SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(c.minimum), c.maximum);
        // A new bar's previous position is 0 in every case.
        EXPECT_EQ(bar.SendMessage(PBM_SETPOS, static_cast<WPARAM>(c.position)), 0);
        bar.SendMessage(PBM_STEPIT);
        // The "0%" of the first picture is gone with the rest of it.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(ClientPixel(bar.m_hWnd, x, y), GetSysColor(COLOR_WINDOW)) << c.minimum << " " << x << "," << y;
        bar.DestroyWindow();
    }
}

TEST_F(LabelProgressTest, ThePercentageIsWholeNumbersOfTheRange)
{
    const struct {
        // Whole numbers drop the fraction: 1 of 3 gives 33%, and 200 * 1 / 3 = 66.67 fills 66.
        // Values past either end are not clamped (150%, -10%), and a label is joined as "label:
        // n%". The span INT_MAX - INT_MIN fits because the arguments are long long, and 2147483648
        // of it is just over half: 50% and 100 pixels.
        long long numerator, denominator;
        const char16_t* label;
        std::u16string text;
        long long filledOf200;
    } cases[] = {
        {29, 100, u"", u"29%", 58},
        {50, 200, u"Copy", u"Copy: 25%", 50},
        {0, 200, u"", u"0%", 0},
        {200, 200, u"", u"100%", 200},
        {static_cast<long long>(INT_MAX) - INT_MIN, static_cast<long long>(INT_MAX) - INT_MIN, u"", u"100%", 200},
        {-static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX) - INT_MIN, u"", u"50%", 100},
        {300, 200, u"", u"150%", 300},
        {-10, 100, u"", u"-10%", -20},
        {1, 3, u"", u"33%", 66},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LabelProgressText(c.label, c.numerator, c.denominator).Text(), c.text) << c.numerator;
        EXPECT_EQ(FilledLength(c.numerator, c.denominator, 200), c.filledOf200) << c.numerator;
    }
}

// 0..200 at 50 on 200 pixels: a quarter filled, the text changing colour at the edge.
TEST_F(LabelProgressTest, TheFilledQuarterAndTheTextColoursMeetAtTheEdge)
{
    CLabelProgressCtrl bar;
    Make(bar, 200, 20);
    bar.SetWindowText(u"Copying the documents folder");
    bar.SendMessage(PBM_SETRANGE32, 0, 200);
    // At 50 of 0..200 on 200 pixels, FilledLength gives 50, so x 0..49 is filled.
    bar.SendMessage(PBM_SETPOS, 50);
    TestDriver::PumpUntilIdle();
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF window = GetSysColor(COLOR_WINDOW);
    HWND hwnd = bar.m_hWnd;
    // Row 0 is clear of the text, so it shows the plain fill and background.
    for (int x : {0, 25, 49})
        EXPECT_EQ(ClientPixel(hwnd, x, 0), highlight) << x;
    for (int x : {50, 120, 199})
        EXPECT_EQ(ClientPixel(hwnd, x, 0), window) << x;
    int textOnBar = 0, barColouredOnBar = 0, textOnRest = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x) {
            COLORREF pixel = ClientPixel(hwnd, x, y);
            // Text over the fill is drawn in the window colour and text over the rest in the
            // highlight colour, so each side holds both colours.
            if (x < 50) {
                textOnBar += pixel == window;
                barColouredOnBar += pixel == highlight;
            } else {
                textOnRest += pixel == highlight;
            }
        }
    EXPECT_GT(textOnBar, 0);
    EXPECT_GT(barColouredOnBar, 0);
    EXPECT_GT(textOnRest, 0);
}

TEST_F(LabelProgressTest, AVerticalBarFillsFromTheBottomWithoutText)
{
    CLabelProgressCtrl bar;
    Make(bar, 20, 100, PBS_VERTICAL);
    // The label is set, but a vertical bar draws no text.
    bar.SetWindowText(u"Hidden");
    bar.SendMessage(PBM_SETPOS, 25);
    TestDriver::PumpUntilIdle();
    // 25 of 0..100 on 100 rows fills rows 75..99, counting up from the bottom.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(ClientPixel(bar.m_hWnd, x, y), GetSysColor(y >= 75 ? COLOR_HIGHLIGHT : COLOR_WINDOW)) << x << "," << y;
}

TEST_F(LabelProgressTest, ColoursSetOnTheBarReplaceTheSystemOnes)
{
    CLabelProgressCtrl bar;
    Make(bar, 100, 20);
    // Bar and background colours set by message are used in place of COLOR_HIGHLIGHT and
    // COLOR_WINDOW.
    bar.SendMessage(PBM_SETBARCOLOR, 0, RGB(0, 128, 0));
    bar.SendMessage(PBM_SETBKCOLOR, 0, RGB(255, 255, 0));
    bar.SendMessage(PBM_SETPOS, 50);
    TestDriver::PumpUntilIdle();
    // At 50 of 0..100 on 100 pixels, x 10 is on the fill and x 90 is past it.
    EXPECT_EQ(ClientPixel(bar.m_hWnd, 10, 1), RGB(0, 128, 0));
    EXPECT_EQ(ClientPixel(bar.m_hWnd, 90, 1), RGB(255, 255, 0));
}

// A paint of part of the bar lands where it belongs: the off-screen copy works in the
// coordinates of the paint's clip box, and the text's clipping follows them.
TEST_F(LabelProgressTest, APartialRepaintMatchesAWholeOne)
{
    CLabelProgressCtrl bar;
    Make(bar, 200, 20);
    bar.SetWindowText(u"Copying the documents folder");
    bar.SendMessage(PBM_SETPOS, 40);
    TestDriver::PumpUntilIdle();
    std::vector<COLORREF> whole;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
            whole.push_back(ClientPixel(bar.m_hWnd, x, y));
    // The invalid rectangle cuts through the text, so the clipped drawing must line up with the
    // pixels around it.
    RECT part{70, 3, 150, 17};
    ::InvalidateRect(bar.m_hWnd, &part, TRUE);
    bar.UpdateWindow();
    std::vector<COLORREF> again;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
            again.push_back(ClientPixel(bar.m_hWnd, x, y));
    EXPECT_EQ(again, whole);
}

TEST_F(LabelProgressTest, LooksOfTheBar)
{
    const struct {
        const char* name;
        DWORD style;
        int width, height;
        int minimum, maximum, position;
        const char16_t* label;
    } cases[] = {
        {"progress-0", 0, 200, 20, 0, 100, 0, u""},
        {"progress-25-label", 0, 200, 20, 0, 200, 50, u"Copy"},
        {"progress-100", 0, 200, 20, 0, 100, 100, u""},
        {"progress-vertical", PBS_VERTICAL, 20, 100, 0, 100, 40, u""},
        {"progress-empty-range", 0, 200, 20, 10, 10, 10, u"Copy"},
    };
    // Each case is compared with the reference picture of its name; the last case has an empty
    // range and draws an empty bar.
    for (const auto& c : cases) {
        CLabelProgressCtrl bar;
        Make(bar, c.width, c.height, c.style);
        bar.SetWindowText(c.label);
        bar.SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(c.minimum), c.maximum);
        bar.SendMessage(PBM_SETPOS, static_cast<WPARAM>(c.position));
        logwindowtest::ExpectLooksLikeReference(bar.m_hWnd, c.name);
        bar.DestroyWindow();
    }
}

} // namespace
