/*
 * Exercises CColourListBox, an owner-drawn log list in which each stored string begins with two
 * characters holding the text and background palette indexes plus one, followed by the line.
 * AddLine encodes and adds a line, dropping the oldest lines when the list is full, and scrolls to
 * it; GetLineText strips the two characters again. Copy, clear and select all arrive as
 * WM_COMMAND, and a context menu offers them. Drawing sets the horizontal extent and paints
 * palette colours, the selection in highlight colours and tabs every eight characters. Tests build
 * the list with Make inside a LogWindowTest host, pump messages with TestDriver and read pixels
 * back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "data/resource.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/base/Utf.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/FrameworkMessages.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/Clipboard.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "shell/logwindow/ColourListBox.h"
#include "shell/logwindow/CopyTextToClipboard.h"
#include "tests/logwindow/LogWindowTestSupport.h"

namespace {

using logwindowtest::ClientPixel;
using logwindowtest::LogWindowTest;
using platform::ui::TestDriver;

// Owner-drawn with strings, so the list keeps the encoded text that drawing and GetLineText read;
// LBS_NOINTEGRALHEIGHT keeps the window exactly the size Make asks for.
constexpr DWORD LogStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;

// Keeps the messages that show how an add went: redraw switched, lines deleted and added.
class RecordingList : public CColourListBox {
public:
    std::vector<std::pair<UINT, WPARAM>> calls;
    bool recording = false;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only these three messages are kept, and only while recording is set, so filling the list
        // beforehand leaves calls empty.
        if (recording && (message == WM_SETREDRAW || message == LB_DELETESTRING || message == LB_ADDSTRING))
            calls.emplace_back(message, wParam);
        return CColourListBox::WindowProc(message, wParam, lParam);
    }
};

// Raw stored string, colour characters included, read through the plain list box.
std::u16string Stored(const CListBox& list, int index)
{
    CString text;
    list.GetText(index, text);
    return text.Text();
}

// The line as GetLineText returns it, with the two colour characters removed.
std::u16string LineText(const CColourListBox& list, int index)
{
    CString text;
    list.GetLineText(index, text);
    return text.Text();
}

class ColourListBoxTest : public LogWindowTest {
protected:
    // The log's list box filling a host of the given size, with the log's font.
    void Make(CColourListBox& list, int width = 300, int height = 120, DWORD style = LogStyle)
    {
        CWnd& host = Host(width, height);
        ASSERT_TRUE(list.Create(style, RECT{0, 0, width, height}, &host, 127));
        // SetFont comes after Create so item heights follow the log font.
        list.SetFont(LogFont());
    }

    // The log font's measures, as a window's context gives them.
    SIZE TextSize(std::u16string_view text)
    {
        SIZE size{};
        WithLogFont([&](HDC dc) { GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size); });
        return size;
    }
    TEXTMETRICW LogFontMetrics()
    {
        TEXTMETRICW metrics{};
        WithLogFont([&](HDC dc) { GetTextMetricsW(dc, &metrics); });
        return metrics;
    }
    // Selects the log font into a screen context for use, then puts the old font back before
    // releasing it, so measures match the font the list draws with.
    template <class Use>
    void WithLogFont(Use use)
    {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, LogFont());
        use(dc);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }

    // Resets listBoxCapacity and the rest of the profile to the defaults, so a capacity changed by
    // one case does not reach the next.
    void RestoreCapacity() { platform::ui::SetEnvironment(platform::ui::DefaultEnvironment()); }
};

TEST_F(ColourListBoxTest, EachLineIsStoredAsTwoColourCharactersAndOneLineOfText)
{
    // Each colour is stored as its index plus one. A text index outside 0..15 becomes 0 and a
    // background outside it becomes 1, so 20 and -1 store 1 and a background of 16 stores 2. CR
    // and LF each become a space, other control characters and a lone surrogate are kept, and a
    // 300-character line is not cut.
    const struct {
        int text, background;
        std::u16string line, stored, readBack;
    } cases[] = {
        {3, 1, u"x", u"\x04\x02x", u"x"},
        {20, 1, u"over the palette", u"\x01\x02over the palette", u"over the palette"},
        {-1, 5, u"below the palette", u"\x01\x06" u"below the palette", u"below the palette"},
        {2, 16, u"background past the end", u"\x03\x02" u"background past the end", u"background past the end"},
        {0, 1, u"a\r\nb", u"\x01\x02" u"a  b", u"a  b"},
        {15, 15, u"", u"\x10\x10", u""},
        {4, 0, u"\x01\x1f\t\xD800 lone", u"\x05\x01\x01\x1f\t\xD800 lone", u"\x01\x1f\t\xD800 lone"},
        {6, 1, std::u16string(300, u'w'), u"\x07\x02" + std::u16string(300, u'w'), std::u16string(300, u'w')},
    };
    CColourListBox list;
    Make(list);
    for (const auto& c : cases) {
        list.AddLine(c.text, c.background, c.line.c_str());
        int last = list.GetCount() - 1;
        EXPECT_EQ(Stored(list, last), c.stored) << last;
        EXPECT_EQ(LineText(list, last), c.readBack) << last;
    }
    // Every one of them draws.
    TestDriver::PumpUntilIdle();
}

TEST_F(ColourListBoxTest, AStoredStringOfTwoCharactersOrFewerReadsAsEmptyText)
{
    CColourListBox list;
    Make(list);
    // Added raw with AddString, so these strings hold at most the two colour characters and no
    // text.
    for (const char16_t* raw : {u"", u"\x01", u"\x01\x02"})
        list.AddString(raw);
    for (int i = 0; i < 3; ++i) {
        CString text = u"untouched";
        // GetLineText empties text rather than leaving its old value.
        list.GetLineText(i, text);
        EXPECT_TRUE(text.IsEmpty()) << i;
    }
    TestDriver::PumpUntilIdle();
}

TEST_F(ColourListBoxTest, AFullListDropsItsOldestLinesWithRedrawingOff)
{
    const struct {
        int capacity;
        int deleted;           // of the oldest lines
        bool newLineKept;
    } cases[] = {
        {100000, 20, true},
        {5, 4, true},
        {1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        auto profile = platform::ui::DefaultEnvironment();
        profile.listBoxCapacity = c.capacity;
        platform::ui::SetEnvironment(profile);
        RecordingList list;
        Make(list);
        // Redraw is off while filling, so up to 100000 adds do not each repaint the list.
        list.SendMessage(WM_SETREDRAW, FALSE);
        for (int i = 0; i < c.capacity; ++i)
            list.AddString((u"\x01\x02line " + std::u16string(platform::ToUtf16(std::to_string(i)))).c_str());
        list.SendMessage(WM_SETREDRAW, TRUE);
        // A selection made before the add shows afterwards whether the add cleared it.
        list.SetCurSel(0);

        list.recording = true;
        list.AddLine(10, 1, u"new");
        list.recording = false;

        // For capacity 100000 this gives 100000 - 20 + 1 = 99981 lines.
        int expectedCount = c.newLineKept ? c.capacity - c.deleted + 1 : c.capacity;
        ASSERT_EQ(list.GetCount(), expectedCount);
        EXPECT_EQ(LineText(list, 0), u"line " + platform::ToUtf16(std::to_string(c.deleted)));
        // The first LB_ADDSTRING is the attempt on the full list. Only when lines are then dropped
        // does the retry follow, wrapped in redraw off and on.
        std::vector<std::pair<UINT, WPARAM>> expected{{LB_ADDSTRING, 0}};
        if (c.newLineKept) {
            expected.emplace_back(WM_SETREDRAW, FALSE);
            for (int i = 0; i < c.deleted; ++i)
                expected.emplace_back(LB_DELETESTRING, 0);
            expected.emplace_back(LB_ADDSTRING, 0);
            expected.emplace_back(WM_SETREDRAW, TRUE);
            EXPECT_EQ(LineText(list, expectedCount - 1), u"new");
            // The new line is in view.
            RECT item{}, client{};
            list.GetItemRect(expectedCount - 1, &item);
            list.GetClientRect(&client);
            EXPECT_GE(item.top, 0);
            EXPECT_LE(item.bottom, client.bottom);
        }
        EXPECT_EQ(list.calls, expected);
        // A dropped line changes nothing else, the selection included.
        EXPECT_EQ(list.GetCurSel(), c.newLineKept ? LB_ERR : 0);
        list.DestroyWindow();
        RestoreCapacity();
    }
}

TEST_F(ColourListBoxTest, AnAddedLineIsScrolledToAndClearsTheSelection)
{
    CColourListBox list;
    // A 60-pixel list shows only a few of the 30 lines, so the newest one must be scrolled into
    // view.
    Make(list, 300, 60);
    for (int i = 0; i < 30; ++i)
        list.AddLine(0, 1, u"line");
    list.SetCurSel(3);
    list.AddLine(3, 1, u"newest");
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    RECT item{}, client{};
    list.GetItemRect(30, &item);
    list.GetClientRect(&client);
    EXPECT_GT(list.GetTopIndex(), 0);
    EXPECT_LE(item.bottom, client.bottom);
}

TEST_F(ColourListBoxTest, CopyPutsTheSelectedLinesOnTheClipboardOnePerLineFeed)
{
    // Each selected line is followed by a line feed, with tabs turned to spaces, leading and
    // trailing CR and LF trimmed, and empty lines skipped. A line that already holds a line feed
    // gets none added, so "a\nb" runs straight into "c". When nothing would be copied, the
    // clipboard keeps its earlier text.
    const struct {
        const char* name;
        std::vector<std::u16string> stored;
        std::vector<int> selected;
        std::optional<std::u16string> clipboard; // nothing: left as it was
    } cases[] = {
        {"three with an empty one", {u"\x01\x02x", u"\x01\x02", u"\x01\x02y\tz", u"\x01\x02w"}, {0, 1, 2}, u"x\ny z\n"},
        {"line ends trimmed", {u"\x01\x02\r\nq\r\n"}, {0}, u"q\n"},
        {"an inner line feed is its end", {u"\x01\x02" u"a\nb", u"\x01\x02" u"c"}, {0, 1}, u"a\nbc\n"},
        {"nothing selected", {u"\x01\x02x"}, {}, std::nullopt},
        {"only empty lines", {u"\x01\x02", u"\x01\x02"}, {0, 1}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeding the clipboard with "earlier" shows whether the copy replaced it.
        ASSERT_TRUE(CopyTextToClipboard(u"earlier"));
        CColourListBox list;
        // LBS_EXTENDEDSEL lets SetSel select several lines.
        Make(list, 300, 120, LogStyle | LBS_EXTENDEDSEL);
        for (const auto& line : c.stored)
            list.AddString(line.c_str());
        for (int i : c.selected)
            list.SetSel(i, TRUE);
        // ID_EDIT_COPY is sent as a command to the list itself, as a menu would send it.
        list.SendMessage(WM_COMMAND, ID_EDIT_COPY);
        EXPECT_EQ(platform::ui::ClipboardText(), c.clipboard.value_or(u"earlier"));
        list.DestroyWindow();
    }
}

TEST_F(ColourListBoxTest, CopyToClipboardFailsWhileAnotherThreadHoldsItOpen)
{
    ASSERT_TRUE(CopyTextToClipboard(u"earlier"));
    std::atomic<int> stage{0};
    // stage goes from 0 to 1 once the holder has opened the clipboard, and from 1 to 2 to let it
    // close, so the copy below is tried only while the clipboard is held.
    std::thread holder([&] {
        OpenClipboard(nullptr);
        stage = 1;
        while (stage != 2)
            std::this_thread::yield();
        CloseClipboard();
    });
    while (stage != 1)
        std::this_thread::yield();
    // A copy that cannot open the clipboard returns false and leaves the earlier text in place.
    EXPECT_FALSE(CopyTextToClipboard(u"text"));
    stage = 2;
    holder.join();
    EXPECT_EQ(platform::ui::ClipboardText(), std::optional<std::u16string>(u"earlier"));
    EXPECT_TRUE(CopyTextToClipboard(u"text"));
    EXPECT_EQ(platform::ui::ClipboardText(), std::optional<std::u16string>(u"text"));
}

TEST_F(ColourListBoxTest, SelectAllSelectsEveryLineOnlyInAMultipleSelectionList)
{
    const struct {
        DWORD style;
        int selected;
    } cases[] = {{LogStyle | LBS_EXTENDEDSEL, 3}, {LogStyle | LBS_MULTIPLESEL, 3}, {LogStyle, 0}};
    for (const auto& c : cases) {
        CColourListBox list;
        Make(list, 300, 120, c.style);
        for (int i = 0; i < 3; ++i)
            list.AddLine(0, 1, u"line");
        list.SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL);
        int selected = 0;
        for (int i = 0; i < 3; ++i)
            selected += list.GetSel(i) > 0;
        EXPECT_EQ(selected, c.selected) << c.style;
        list.DestroyWindow();
    }
}

TEST_F(ColourListBoxTest, TheExtentGrowsWithTheWidestLineDrawnAndClearGoesBackToNothing)
{
    CColourListBox list;
    Make(list, 200, 120);
    std::u16string wide = u"A rather long line that does not fit the list box at all";
    list.AddLine(0, 1, wide.c_str());
    // The extent is set while lines draw, so the list must paint before it is read.
    TestDriver::PumpUntilIdle();
    // The extent is the widest drawn line plus the vertical scroll bar, plus a thirty-second of
    // that sum: a 300-pixel line with a 17-pixel bar gives 317 + 9 = 326.
    int width = TextSize(wide).cx + GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(list.GetHorizontalExtent(), width + width / 32);

    list.AddLine(0, 1, u"short");
    list.Invalidate();
    TestDriver::PumpUntilIdle();
    // A narrower line never shrinks the extent.
    EXPECT_EQ(list.GetHorizontalExtent(), width + width / 32);

    // ID_EDIT_CLEAR empties the list and sets the extent back to 0.
    list.SendMessage(WM_COMMAND, ID_EDIT_CLEAR);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHorizontalExtent(), 0);
    // The widest line is forgotten too: a short line sets a small extent again.
    list.AddLine(0, 1, u"short");
    TestDriver::PumpUntilIdle();
    EXPECT_GT(list.GetHorizontalExtent(), 0);
    EXPECT_LT(list.GetHorizontalExtent(), width);
}

TEST_F(ColourListBoxTest, SetFontMakesEveryLineAsHighAsTheFont)
{
    CColourListBox list;
    Make(list);
    // Every line is as tall as the font's tmHeight, measured on a screen context.
    EXPECT_EQ(list.GetItemHeight(0), LogFontMetrics().tmHeight);
    EXPECT_EQ(list.SendMessage(WM_GETFONT), reinterpret_cast<LRESULT>(LogFont()));
}

TEST_F(ColourListBoxTest, WithoutAWindowEveryCallDoesNothing)
{
    // Without Create the list has no window, and each call below must return quietly.
    CColourListBox list;
    list.AddLine(0, 1, u"nowhere");
    CString text = u"untouched";
    list.GetLineText(0, text);
    EXPECT_EQ(text.Text(), u"untouched");
    EXPECT_EQ(list.ResetContent(), 0);
    list.SetFont(LogFont());
    list.SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL);
}

TEST_F(ColourListBoxTest, AfterItsWindowIsGoneTheListTakesNoMoreLines)
{
    CColourListBox list;
    Make(list);
    list.AddLine(0, 1, u"before");
    list.DestroyWindow();
    // Added after DestroyWindow, so it is dropped and index 0 stays unreadable.
    list.AddLine(0, 1, u"after");
    CString text = u"untouched";
    list.GetLineText(0, text);
    EXPECT_EQ(text.Text(), u"untouched");
    EXPECT_EQ(list.ResetContent(), 0);
}

// Lines from another thread reach the list through its window's messages, in their order, while
// the window's own thread reads its messages.
TEST_F(ColourListBoxTest, LinesAddedFromAnotherThreadArriveInOrder)
{
    CColourListBox list;
    Make(list, 300, 60);
    constexpr int Lines = 2000;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < Lines; ++i)
            list.AddLine(i % 16, 1, platform::ToUtf16(std::to_string(i)).c_str());
        done = true;
    });
    // This thread must keep pumping the window's messages for the worker's lines to be added;
    // PumpUntil stops once done is set or its 60000 limit passes.
    EXPECT_TRUE(TestDriver::PumpUntil([&] { return done.load(); }, 60000));
    worker.join();
    ASSERT_EQ(list.GetCount(), Lines);
    // Every 97th line and the last are checked against their numbers, which shows order as well as
    // count.
    for (int i = 0; i < Lines; i += 97)
        EXPECT_EQ(LineText(list, i), platform::ToUtf16(std::to_string(i)));
    EXPECT_EQ(LineText(list, Lines - 1), platform::ToUtf16(std::to_string(Lines - 1)));
}

TEST_F(ColourListBoxTest, TheContextMenuOpensOnlyWithAMenuAndItsCommandsReachTheList)
{
    CColourListBox list;
    Make(list);
    list.AddLine(0, 1, u"one");
    list.AddLine(0, 1, u"two");
    POINT screen = TestDriver::ScreenPoint(list.m_hWnd, POINT{20, 20});
    // m_contextMenuId is still unset, so the message opens no menu and leaves the list unchanged.
    list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(screen.x, screen.y));
    EXPECT_TRUE(TestDriver::OpenMenus().empty());
    EXPECT_EQ(list.GetCount(), 2);

    list.m_contextMenuId = IDR_LOGMENU;
    std::vector<std::u16string> shown;
    // Menu tracking is modal, so the step is queued before the message. While the menu is open,
    // the step records every item's text and picks Clear.
    TestDriver::QueueModalStep([&](HWND) {
        for (HWND popup : TestDriver::OpenMenus())
            for (const auto& item : TestDriver::MenuItems(popup))
                shown.push_back(item.text);
        TestDriver::PickMenuItemById(ID_EDIT_CLEAR);
    });
    list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(screen.x, screen.y));
    TestDriver::PumpUntilIdle();
    // The three items the IDR_LOGMENU popup shows, in order; picking Clear reached the list and
    // emptied it.
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"Clea&r", u"&Copy", u"Select &All"}));
    EXPECT_EQ(list.GetCount(), 0);
}

// Pixels of a palette line, a selected line and a tabbed line.
TEST_F(ColourListBoxTest, LinesDrawInTheirColoursTheSelectionInHighlightAndTabsAtEightCharacters)
{
    CColourListBox list;
    Make(list, 300, 120);
    // Index 10 draws red and 12 yellow, 5 navy and 8 silver, as the pixel checks below expect.
    list.AddLine(10, 12, u"Red on yellow");
    list.AddLine(5, 8, u"Navy on silver");
    list.AddLine(0, 1, u"a\tb");
    list.SetCurSel(1);
    TestDriver::PumpUntilIdle();
    int h = list.GetItemHeight(0);
    HWND hwnd = list.m_hWnd;
    auto rowHas = [&](int line, COLORREF colour, int from, int to) {
        for (int y = line * h; y < (line + 1) * h; ++y)
            for (int x = from; x < to; ++x)
                if (ClientPixel(hwnd, x, y) == colour)
                    return true;
        return false;
    };
    // x 250 lies past the text, so the background fills the whole row width.
    EXPECT_EQ(ClientPixel(hwnd, 250, h / 2), RGB(255, 255, 0));
    EXPECT_TRUE(rowHas(0, RGB(255, 0, 0), 0, 120));
    EXPECT_EQ(ClientPixel(hwnd, 250, h + h / 2), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_TRUE(rowHas(1, GetSysColor(COLOR_HIGHLIGHTTEXT), 0, 120));
    // The selected line draws in highlight colours only, with none of its own palette colours.
    EXPECT_FALSE(rowHas(1, RGB(0, 0, 128), 0, 300));
    EXPECT_FALSE(rowHas(1, RGB(192, 192, 192), 0, 300));

    // "b" starts at the first tab stop, 8 widths of "c" from the line's left edge.
    SIZE c = TextSize(u"c"), a = TextSize(u"a");
    int stop = 8 * c.cx;
    // Text starts two pixels in, so "a" lies within its own width plus one. Nothing is black from
    // there to the tab stop, where "b" begins; with a 7-pixel "c" the stop is at 56.
    EXPECT_TRUE(rowHas(2, RGB(0, 0, 0), 2, 2 + a.cx + 1));
    EXPECT_FALSE(rowHas(2, RGB(0, 0, 0), 2 + a.cx + 1, stop));
    EXPECT_TRUE(rowHas(2, RGB(0, 0, 0), stop, stop + c.cx + 2));
}

TEST_F(ColourListBoxTest, LooksOfAColouredLog)
{
    CColourListBox list;
    Make(list, 320, 110);
    list.AddLine(0, 1, u"15/01/2026 10:00:00: Starting task 'Documents'");
    list.AddLine(5, 1, u"  Copying C:\\Documents and Settings\\User\\My Documents\\report.doc");
    list.AddLine(3, 1, u"  Task completed successfully");
    list.AddLine(10, 1, u"15/01/2026 10:00:02: ERROR: cannot open the destination");
    list.AddLine(1, 9, u"  White on gray");
    list.AddLine(14, 1, u"  Fuchsia");
    logwindowtest::ExpectLooksLikeReference(list.m_hWnd, "colourlist-colours");
    list.SetCurSel(2);
    logwindowtest::ExpectLooksLikeReference(list.m_hWnd, "colourlist-selected");
    list.SendMessage(WM_COMMAND, ID_EDIT_CLEAR);
    list.AddLine(0, 1, u"Name\tSize\tDate");
    list.AddLine(0, 1, u"report.doc\t12 KB\t15/01/2026");
    list.AddLine(0, 1, u"a\tb\tc");
    logwindowtest::ExpectLooksLikeReference(list.m_hWnd, "colourlist-tabbed");
}

} // namespace
