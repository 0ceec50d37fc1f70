/*
 * Drives the toolbar through its messages and through mouse input from TestDriver, checking the
 * answers, the geometry and what the parent is told. Most tests use the fixture's default 16x15
 * images, so buttons are 23x21 and many expected coordinates are sums of 23. Table tests send
 * their messages in order, and many rows depend on the state earlier rows left behind.
 * Notifications land in `notices` through MakeBar's recorder unless a test installs its own
 * handler on `host`, and Commands reads the WM_COMMAND messages from the shared log.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/display/TestDriver.h"
#include "platform/gdi/ImageList.h"
#include "tests/controls/ToolbarFixture.h"
#include "tests/user/UiTestSupport.h"

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

// One message with its parameters and the result it must return.
struct Row {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

TEST_F(ToolbarTest, AnswersItsMessagesInOrder)
{
    // Command 10 at index 0, a separator at 1, checked 12 at 2 and hidden 13 at 3: four buttons in
    // all.
    MakeBar(TBSTYLE_FLAT, {{10, 0, Enabled, TBSTYLE_BUTTON, nullptr}, {0, 0, Enabled, TBSTYLE_SEP, nullptr},
                              {12, 1, Enabled | TBSTATE_CHECKED, TBSTYLE_CHECK, nullptr}, {13, 2, Enabled | TBSTATE_HIDDEN, 0, nullptr}});
    // Rows run in order and build on each other: 12 is unchecked before its check is read as
    // FALSE; wrapping command 10 takes the row count from 1 to 2; 12's image 1 becomes 4; and
    // index 0 gets command 20, so 20 then maps to 0. Unknown commands give -1 or FALSE, and
    // TB_SETHOTITEM returns the previous hot index. The padding of 7 across and 6 down is what
    // turns 16x15 images into 23x21 buttons.
    const Row rows[] = {
        {TB_BUTTONCOUNT, 0, 0, 4},
        {TB_COMMANDTOINDEX, 12, 0, 2},
        {TB_COMMANDTOINDEX, 99, 0, -1},
        {TB_GETSTATE, 12, 0, Enabled | TBSTATE_CHECKED},
        {TB_GETSTATE, 99, 0, -1},
        {TB_ISBUTTONCHECKED, 12, 0, TRUE},
        {TB_CHECKBUTTON, 12, FALSE, TRUE},
        {TB_ISBUTTONCHECKED, 12, 0, FALSE},
        {TB_CHECKBUTTON, 99, TRUE, FALSE},
        {TB_ENABLEBUTTON, 10, FALSE, TRUE},
        {TB_ISBUTTONENABLED, 10, 0, FALSE},
        {TB_ISBUTTONHIDDEN, 13, 0, TRUE},
        {TB_HIDEBUTTON, 13, FALSE, TRUE},
        {TB_ISBUTTONHIDDEN, 13, 0, FALSE},
        {TB_PRESSBUTTON, 12, TRUE, TRUE},
        {TB_ISBUTTONPRESSED, 12, 0, TRUE},
        {TB_INDETERMINATE, 13, TRUE, TRUE},
        {TB_ISBUTTONINDETERMINATE, 13, 0, TRUE},
        {TB_MARKBUTTON, 10, TRUE, TRUE},
        {TB_ISBUTTONHIGHLIGHTED, 10, 0, TRUE},
        {TB_GETROWS, 0, 0, 1},
        {TB_SETSTATE, 10, Enabled | TBSTATE_WRAP, TRUE},
        {TB_GETROWS, 0, 0, 2},
        {TB_GETBITMAP, 12, 0, 1},
        {TB_CHANGEBITMAP, 12, 4, TRUE},
        {TB_GETBITMAP, 12, 0, 4},
        {TB_SETCMDID, 0, 20, TRUE},
        {TB_COMMANDTOINDEX, 20, 0, 0},
        {TB_DELETEBUTTON, 9, 0, FALSE},
        {TB_MOVEBUTTON, 0, 9, FALSE},
        {TB_GETEXTENDEDSTYLE, 0, 0, 0},
        {TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS, 0},
        {TB_GETEXTENDEDSTYLE, 0, 0, TBSTYLE_EX_DRAWDDARROWS},
        {TB_GETHOTITEM, 0, 0, -1},
        {TB_SETHOTITEM, 2, 0, -1},
        {TB_GETHOTITEM, 0, 0, 2},
        {TB_SETHOTITEM, 1, 0, 2}, // a separator is never hot
        {TB_GETHOTITEM, 0, 0, -1},
        {TB_GETTEXTROWS, 0, 0, 1},
        {TB_SETMAXTEXTROWS, 3, 0, TRUE},
        {TB_GETTEXTROWS, 0, 0, 3},
        {TB_GETPADDING, 0, 0, MAKELONG(7, 6)},
        {TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0, 0},
        {TB_GETSTYLE, 0, 0, static_cast<LRESULT>(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER)},
    };
    for (const Row& row : rows) {
        // Prints the message as its offset from WM_USER, where the toolbar messages are numbered
        // from.
        SCOPED_TRACE(::testing::Message() << "message WM_USER+" << row.message - WM_USER << " wParam " << row.wParam);
        EXPECT_EQ(Send(row.message, row.wParam, row.lParam), row.result);
    }
    EXPECT_TRUE(Commands().empty()); // the program's own changes are not reported
}

TEST_F(ToolbarTest, BothInsertCodesInsertAndTextsComeFromThePoolOrThePointer)
{
    MakeBar(TBSTYLE_FLAT, {{10, 0, Enabled, 0, nullptr}});
    // Pins TB_INSERTBUTTON to 0x0415, the value the customize test's interceptor counts.
    EXPECT_EQ(TB_INSERTBUTTON, 0x0415u);
    // TB_ADDSTRINGW takes strings ended by an extra zero and returns the pool index of the first
    // one added: "New" gets 0 and "Open" 1, so "Save" becomes 2. A null pointer gives -1.
    EXPECT_EQ(Send(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(u"New\0Open\0")), 0);
    EXPECT_EQ(Send(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(u"Save\0")), 2);
    EXPECT_EQ(Send(TB_ADDSTRINGW, 0, 0), -1);
    // A string value below the pool size picks a pooled string, a pointer is used as the text
    // itself, and 7 names no string, so the text is empty. Inserting at 0 puts 21 first and at 1
    // puts 22 after it; both 99 and -1 append, giving indices 3 and 4 after the original 10 at
    // index 2.
    struct Case {
        UINT message;
        WPARAM at;
        INT_PTR string;
        int id;
        int index;
        const char16_t* text;
    } cases[] = {
        {TB_INSERTBUTTON, 0, 1, 21, 0, u"Open"},
        {TB_INSERTBUTTONW, 1, 2, 22, 1, u"Save"},
        {TB_INSERTBUTTONW, 99, reinterpret_cast<INT_PTR>(u"Last"), 23, 3, u"Last"}, // past the end appends
        {TB_INSERTBUTTON, static_cast<WPARAM>(-1), 7, 24, 4, u""},                   // no such string
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TBBUTTON b{};
        b.idCommand = c.id;
        b.fsState = Enabled;
        b.iString = c.string;
        EXPECT_EQ(Send(c.message, c.at, reinterpret_cast<LPARAM>(&b)), TRUE);
        EXPECT_EQ(Send(TB_COMMANDTOINDEX, static_cast<WPARAM>(c.id)), c.index);
        WCHAR text[32]{};
        // The returned length leaves out the terminating zero.
        EXPECT_EQ(Send(TB_GETBUTTONTEXTW, static_cast<WPARAM>(c.id), reinterpret_cast<LPARAM>(text)),
            static_cast<LRESULT>(std::u16string(c.text).size()));
        EXPECT_EQ(std::u16string(text), c.text);
    }
    EXPECT_EQ(Send(TB_BUTTONCOUNT), 5);
    // A null button record is refused and adds nothing.
    EXPECT_EQ(Send(TB_INSERTBUTTONW, 0, 0), FALSE);
    EXPECT_EQ(Send(TB_BUTTONCOUNT), 5);
}

TEST_F(ToolbarTest, ButtonInfoTakesBothRecordSizesAndCutsTexts)
{
    MakeBar(TBSTYLE_FLAT, {{10, 0, Enabled, 0, u"Properties"}, {11, 1, Enabled, TBSTYLE_CHECK, nullptr}});
    struct Case {
        UINT size;
        LRESULT got;
    } sizes[] = {{sizeof(TBBUTTONINFOW), 0}, {TBBUTTONINFOW_SIZE32, 0}, {12, -1}, {0, -1}};
    for (const Case& c : sizes) {
        SCOPED_TRACE(c.size);
        // The buffer is filled with '#' so the test can see exactly which characters were written.
        WCHAR text[4];
        std::fill(std::begin(text), std::end(text), u'#');
        TBBUTTONINFOW info{};
        info.cbSize = c.size;
        info.dwMask = TBIF_TEXT | TBIF_IMAGE | TBIF_STATE | TBIF_STYLE | TBIF_COMMAND | TBIF_SIZE;
        info.pszText = text;
        // A limit of 4 lets "Properties" through as "Pro" plus a terminator.
        info.cchText = 4;
        EXPECT_EQ(Send(TB_GETBUTTONINFOW, 10, reinterpret_cast<LPARAM>(&info)), c.got);
        if (c.got < 0)
            continue;
        EXPECT_EQ(std::u16string(text, 4), std::u16string(u"Pro\0", 4)); // cut and ended inside the buffer
        EXPECT_EQ(info.idCommand, 10);
        EXPECT_EQ(info.fsState, Enabled);
        // TBIF_SIZE reports the width shared by all buttons.
        EXPECT_EQ(info.cx, ButtonSize().cx);
    }
    TBBUTTONINFOW set{};
    set.cbSize = TBBUTTONINFOW_SIZE32;
    // TBIF_BYINDEX makes wParam 1 an index, which names command 11.
    set.dwMask = TBIF_BYINDEX | TBIF_STATE | TBIF_IMAGE | TBIF_TEXT;
    set.fsState = Enabled | TBSTATE_CHECKED;
    set.iImage = 5;
    set.pszText = const_cast<LPWSTR>(u"Stop");
    EXPECT_EQ(Send(TB_SETBUTTONINFOW, 1, reinterpret_cast<LPARAM>(&set)), TRUE);
    EXPECT_EQ(Send(TB_GETSTATE, 11), Enabled | TBSTATE_CHECKED);
    EXPECT_EQ(Send(TB_GETBITMAP, 11), 5);
    // A record size of 20 is refused, and nothing is set.
    set.cbSize = 20;
    EXPECT_EQ(Send(TB_SETBUTTONINFOW, 1, reinterpret_cast<LPARAM>(&set)), FALSE);
    set.cbSize = sizeof(TBBUTTONINFOW);
    EXPECT_EQ(Send(TB_SETBUTTONINFOW, 5, reinterpret_cast<LPARAM>(&set)), FALSE); // by index, past the end
}

// The button size: images plus 7 across and 6 down, widened for the widest text and taller by
// the text rows, then kept in the width range; hidden buttons do not count.
TEST_F(ToolbarTest, ButtonSizeFollowsImagesTextRowsAndWidthRange)
{
    struct Case {
        const char* name;
        SIZE image;
        DWORD style;
        int maxRows;
        int minWidth;
        int maxWidth;
        std::vector<ButtonRow> buttons;
        // expected size from the line height and the width of `measured`
        const char16_t* measured;
        int textRows;
        SIZE fixed; // when measured is null
    };
    // Fixed cases follow the rule above: 16+7 by 15+6 gives 23x21, and 24x24 gives 31x30. A
    // minimum of 80 widens 31 to 80, and a maximum of 20 narrows 23 to 20. With no text rows, or
    // when the text belongs to a hidden button, the text is ignored. "short text" measures the
    // empty string, so it expects "Go" to be no wider than the 24-pixel image.
    const std::vector<Case> cases = {
        {"default images", {16, 15}, TBSTYLE_FLAT, 1, 0, 0, {{1, 0, Enabled, 0, nullptr}}, nullptr, 0, {23, 21}},
        {"large images", {24, 24}, TBSTYLE_FLAT, 1, 0, 0, {{1, 0, Enabled, 0, nullptr}}, nullptr, 0, {31, 30}},
        {"short text", {24, 24}, TBSTYLE_FLAT, 1, 0, 0, {{1, 0, Enabled, 0, u"Go"}}, u"", 1, {}},
        {"long text", {24, 24}, 0, 1, 0, 0, {{1, 0, Enabled, 0, u"Properties"}, {2, 1, Enabled, 0, u"New"}}, u"Properties", 1, {}},
        {"minimum width", {24, 24}, TBSTYLE_FLAT, 1, 80, 100, {{1, 0, Enabled, 0, nullptr}}, nullptr, 0, {80, 30}},
        {"maximum width", {16, 15}, TBSTYLE_FLAT, 1, 0, 20, {{1, 0, Enabled, 0, nullptr}}, nullptr, 0, {20, 21}},
        {"no text rows", {16, 15}, TBSTYLE_FLAT, 0, 0, 0, {{1, 0, Enabled, 0, u"Properties"}}, nullptr, 0, {23, 21}},
        {"hidden text", {16, 15}, TBSTYLE_FLAT, 1, 0, 0,
            {{1, 0, Enabled, 0, nullptr}, {2, 1, Enabled | TBSTATE_HIDDEN, 0, u"Properties"}}, nullptr, 0, {23, 21}},
        {"list", {16, 15}, TBSTYLE_FLAT | TBSTYLE_LIST, 1, 0, 0, {{1, 0, Enabled, 0, u"Open"}}, u"Open", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bar starts empty; the text rows and the width range are set before the buttons are
        // added.
        MakeBar(c.style, {}, c.image);
        Send(TB_SETMAXTEXTROWS, static_cast<WPARAM>(c.maxRows));
        Send(TB_SETBUTTONWIDTH, 0, MAKELPARAM(c.minWidth, c.maxWidth));
        AddButtons(c.buttons);
        SIZE expected = c.fixed;
        if (c.measured) {
            int text = TextWidth(c.measured);
            int line = LineHeight() * c.textRows;
            // In list style the text sits beside the image: width is image + 7 + text + 4, height
            // is the taller of image and text, plus 6. If "Open" measured 26 pixels, the width
            // would be 16+7+26+4 = 53. Otherwise the text sits below: width is the wider of image
            // and text, plus 7, and height is image + lines + 6.
            if (c.style & TBSTYLE_LIST)
                expected = SIZE{c.image.cx + 7 + text + 4, std::max<int>(c.image.cy, line) + 6};
            else
                expected = SIZE{std::max<int>(c.image.cx, text) + 7, c.image.cy + line + 6};
        }
        SIZE size = ButtonSize();
        EXPECT_EQ(size.cx, expected.cx);
        EXPECT_EQ(size.cy, expected.cy);
        // Each case's host and list are released before the next MakeBar.
        DestroyHosts();
        ImageList_Destroy(list);
        list = nullptr;
    }
}

TEST_F(ToolbarTest, LongTextsWrapWithinTheWidthRangeUpToTheTextRows)
{
    MakeBar(TBSTYLE_FLAT, {{1, 0, Enabled, 0, u"Stop the backup process now"}}, {24, 24});
    // Capping the width at 60 forces the long text to wrap.
    Send(TB_SETBUTTONWIDTH, 0, MAKELPARAM(0, 60));
    int line = LineHeight();
    struct Case {
        int maxRows;
        int rows;
    } cases[] = {{3, 3}, {2, 2}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxRows);
        Send(TB_SETMAXTEXTROWS, static_cast<WPARAM>(c.maxRows));
        // As wide as the widest wrapped line, never past the range's end.
        EXPECT_LE(ButtonSize().cx, 60);
        // The button must be wider than the word "backup" plus the 7 pixels of padding.
        EXPECT_GT(ButtonSize().cx, TextWidth(u"backup") + 7);
        // 30 is the 24-pixel image plus 6; each allowed text row adds one line height.
        EXPECT_EQ(ButtonSize().cy, 30 + c.rows * line);
    }
}

TEST_F(ToolbarTest, RowsFollowTheWrapBits)
{
    struct Case {
        const char* name;
        DWORD style;
        std::vector<ButtonRow> buttons;
        int rows;
        std::vector<POINT> tops; // top-left of each button
    };
    // In "one row", the separator's image value of 6 is its width, so button 3 starts at 46+6 =
    // 52. After a wrapped button the next row starts at the button height, 21. After a wrapped
    // separator of value 9 it starts at 30 on a flat bar and 27 on a raised one. A hidden button's
    // wrap bit starts no row.
    const std::vector<Case> cases = {
        {"one row", TBSTYLE_FLAT, {{1, 0, Enabled, 0, nullptr}, {2, 1, Enabled, 0, nullptr}, {0, 6, Enabled, TBSTYLE_SEP, nullptr},
                                      {3, 2, Enabled, 0, nullptr}},
            1, {{0, 0}, {23, 0}, {46, 0}, {52, 0}}},
        {"wrapped button", TBSTYLE_FLAT, {{1, 0, Enabled | TBSTATE_WRAP, 0, nullptr}, {2, 1, Enabled, 0, nullptr}}, 2, {{0, 0}, {0, 21}}},
        {"wrapped separator, flat", TBSTYLE_FLAT,
            {{1, 0, Enabled, 0, nullptr}, {0, 9, Enabled | TBSTATE_WRAP, TBSTYLE_SEP, nullptr}, {2, 1, Enabled, 0, nullptr}}, 2,
            {{0, 0}, {23, 0}, {0, 30}}},
        {"wrapped separator, raised", 0,
            {{1, 0, Enabled, 0, nullptr}, {0, 9, Enabled | TBSTATE_WRAP, TBSTYLE_SEP, nullptr}, {2, 1, Enabled, 0, nullptr}}, 2,
            {{0, 0}, {23, 0}, {0, 27}}},
        {"hidden wrap", TBSTYLE_FLAT,
            {{1, 0, Enabled, 0, nullptr}, {2, 1, Enabled | TBSTATE_WRAP | TBSTATE_HIDDEN, 0, nullptr}, {3, 2, Enabled, 0, nullptr}}, 1,
            {{0, 0}, {0, 0}, {23, 0}}},
        {"three rows", TBSTYLE_FLAT,
            {{1, 0, Enabled | TBSTATE_WRAP, 0, nullptr}, {2, 1, Enabled | TBSTATE_WRAP, 0, nullptr}, {3, 2, Enabled, 0, nullptr}}, 3,
            {{0, 0}, {0, 21}, {0, 42}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBar(c.style, c.buttons);
        EXPECT_EQ(Send(TB_GETROWS), c.rows);
        for (std::size_t i = 0; i < c.tops.size(); ++i) {
            SCOPED_TRACE(i);
            RECT r = ItemRect(static_cast<int>(i));
            // For a hidden button the `tops` entry is not compared; instead its rectangle must be
            // refused.
            if (c.buttons[i].state & TBSTATE_HIDDEN) {
                EXPECT_FALSE(Send(TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)));
                continue;
            }
            EXPECT_EQ(r.left, c.tops[i].x);
            EXPECT_EQ(r.top, c.tops[i].y);
        }
        // Each case's host and list are released before the next MakeBar.
        DestroyHosts();
        ImageList_Destroy(list);
        list = nullptr;
    }
}

TEST_F(ToolbarTest, SetRowsSpreadsTheButtonsAndAutoSizeTakesTheParentsWidth)
{
    MakeBar(TBSTYLE_FLAT, {{1, 0, Enabled, 0, nullptr}, {2, 1, Enabled, 0, nullptr}, {3, 2, Enabled, 0, nullptr},
                              {4, 3, Enabled, 0, nullptr}, {5, 4, Enabled, 0, nullptr}});
    RECT bounds{};
    // MAKEWPARAM(2, TRUE) asks for two rows. With five 23x21 buttons that makes three per row, so
    // the bounds are 3*23 = 69 by 2*21 = 42.
    Send(TB_SETROWS, MAKEWPARAM(2, TRUE), reinterpret_cast<LPARAM>(&bounds));
    EXPECT_EQ(Send(TB_GETROWS), 2);
    EXPECT_EQ(bounds.right, 3 * 23);
    EXPECT_EQ(bounds.bottom, 2 * 21);
    // Command 3, the last button of the first row, carries the wrap.
    EXPECT_EQ(Send(TB_GETSTATE, 3), Enabled | TBSTATE_WRAP);
    SIZE max{};
    EXPECT_TRUE(Send(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&max)));
    EXPECT_EQ(max.cx, 69);
    EXPECT_EQ(max.cy, 42);

    // A second bar without the fixture's placement styles, so TB_AUTOSIZE moves it to the top of
    // the host's client area at full width and one button high.
    HWND aligned = MakeControl(*host, TOOLBARCLASSNAMEW, TBSTYLE_FLAT, {5, 100, 50, 120}, 78);
    TBBUTTON b{0, 1, Enabled, 0, {}, 0, -1};
    SendMessageW(aligned, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b));
    SendMessageW(aligned, TB_AUTOSIZE, 0, 0);
    RECT client{};
    GetClientRect(host->hwnd, &client);
    RECT placed{};
    GetWindowRect(aligned, &placed);
    // The window rectangle is converted into the host's client coordinates.
    MapWindowPoints(nullptr, host->hwnd, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 0);
    EXPECT_EQ(placed.right, client.right);
    EXPECT_EQ(placed.bottom - placed.top, 21);
}

// A button gives its index, a separator at i gives ~i, and a point on no button ~count, whose
// complement names no button.
TEST_F(ToolbarTest, HitTestNamesButtonsSeparatorsAndNothing)
{
    // Button 10 covers x 0 to 22, the separator of width 8 covers 23 to 30, disabled 12 covers 31
    // to 53, hidden 13 takes no width, and 14 starts at 54; all are 21 high.
    MakeBar(TBSTYLE_FLAT, {{10, 0, Enabled, 0, nullptr}, {0, 8, Enabled, TBSTYLE_SEP, nullptr}, {12, 1, 0, 0, nullptr},
                              {13, 2, Enabled | TBSTATE_HIDDEN, 0, nullptr}, {14, 3, Enabled, 0, nullptr}});
    struct Case {
        POINT point;
        LRESULT hit;
    } cases[] = {
        {{1, 1}, 0}, {{22, 20}, 0}, {{23, 5}, ~1}, {{30, 5}, ~1}, {{31, 5}, 2}, // disabled buttons are still hit
        {{54, 5}, 4},                                                           // the hidden one takes no room
        {{77, 5}, ~5}, {{5, 21}, ~5}, {{-1, 5}, ~5},
    };
    // Points to the right of the last button, below the row, or left of the bar all give ~5,
    // because the count of five includes the hidden button.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(Send(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&c.point)), c.hit);
    }
    RECT r{};
    // TB_GETRECT names the button by command id: 14 is found, hidden 13 is refused, and index 5 is
    // past the end for TB_GETITEMRECT.
    EXPECT_TRUE(Send(TB_GETRECT, 14, reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ(r.left, 54);
    EXPECT_FALSE(Send(TB_GETRECT, 13, reinterpret_cast<LPARAM>(&r)));
    EXPECT_FALSE(Send(TB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&r)));
}

TEST_F(ToolbarTest, ClicksCommandChecksAndOpenDropDowns)
{
    MakeBar(TBSTYLE_FLAT, {{10, 0, Enabled, 0, nullptr}, {11, 1, Enabled, TBSTYLE_CHECK, nullptr},
                              {12, 2, Enabled, TBSTYLE_CHECKGROUP, nullptr}, {13, 3, Enabled | TBSTATE_CHECKED, TBSTYLE_CHECKGROUP, nullptr},
                              {14, 4, 0, 0, nullptr}, {15, 5, Enabled, TBSTYLE_DROPDOWN, nullptr}});
    Send(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    RECT drop = ItemRect(5);
    // Drawn arrows widen the drop-down button by 14 pixels, to 37.
    EXPECT_EQ(drop.right - drop.left, 23 + 14);
    struct Case {
        const char* name;
        POINT press;
        POINT release;
        std::vector<int> commands;
        std::vector<UINT> codes;
        std::vector<LRESULT> states; // of 11, 12, 13 after
    };
    // Cases run in order and button states carry over. "check" checks 11; "group" checks 12 and
    // unchecks 13, which share a group; "group again" leaves 12 checked. The arrow case presses at
    // the drop-down's centre 18 plus 16 = 34, beyond the 23-pixel body, so only TBN_DROPDOWN
    // comes. The body case at 8 acts like a plain button.
    const std::vector<Case> cases = {
        {"click", ScreenAt(0), ScreenAt(0), {10}, {TBN_BEGINDRAG, TBN_ENDDRAG}, {Enabled, Enabled, Enabled | TBSTATE_CHECKED}},
        {"released outside", ScreenAt(0), ScreenAt(0, 0, 40), {}, {TBN_BEGINDRAG, TBN_ENDDRAG},
            {Enabled, Enabled, Enabled | TBSTATE_CHECKED}},
        {"check", ScreenAt(1), ScreenAt(1), {11}, {TBN_BEGINDRAG, TBN_ENDDRAG},
            {Enabled | TBSTATE_CHECKED, Enabled, Enabled | TBSTATE_CHECKED}},
        {"group", ScreenAt(2), ScreenAt(2), {12}, {TBN_BEGINDRAG, TBN_ENDDRAG},
            {Enabled | TBSTATE_CHECKED, Enabled | TBSTATE_CHECKED, Enabled}},
        {"group again", ScreenAt(2), ScreenAt(2), {12}, {TBN_BEGINDRAG, TBN_ENDDRAG},
            {Enabled | TBSTATE_CHECKED, Enabled | TBSTATE_CHECKED, Enabled}},
        {"disabled", ScreenAt(4), ScreenAt(4), {}, {}, {Enabled | TBSTATE_CHECKED, Enabled | TBSTATE_CHECKED, Enabled}},
        {"arrow", ScreenAt(5, 16), ScreenAt(5, 16), {}, {TBN_DROPDOWN}, {Enabled | TBSTATE_CHECKED, Enabled | TBSTATE_CHECKED, Enabled}},
        {"drop-down body", ScreenAt(5, -10), ScreenAt(5, -10), {15}, {TBN_BEGINDRAG, TBN_ENDDRAG},
            {Enabled | TBSTATE_CHECKED, Enabled | TBSTATE_CHECKED, Enabled}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the notices are cleared for each case, so only this click's reports are
        // compared.
        uitest::ClearLog();
        notices.clear();
        TestDriver::Press(WM_LBUTTONDOWN, c.press);
        // Moving before releasing lets the "released outside" case leave the button before the
        // release.
        TestDriver::MoveMouse(c.release);
        TestDriver::Release(WM_LBUTTONDOWN, c.release);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(Commands(), c.commands);
        // Hot-item and custom-draw notices depend on the mouse path and on painting, so they are
        // left out of the comparison.
        std::vector<UINT> codes;
        for (const ToolbarNotice& n : notices)
            if (n.code != TBN_HOTITEMCHANGE && n.code != NM_CUSTOMDRAW)
                codes.push_back(n.code);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(Send(TB_GETSTATE, 11), c.states[0]);
        EXPECT_EQ(Send(TB_GETSTATE, 12), c.states[1]);
        EXPECT_EQ(Send(TB_GETSTATE, 13), c.states[2]);
        EXPECT_FALSE(Send(TB_ISBUTTONPRESSED, 10));
    }
    // The drop-down notice names the button by its command id and gives its rectangle.
    EXPECT_EQ(Send(TB_SETEXTENDEDSTYLE, 0, 0), TBSTYLE_EX_DRAWDDARROWS);
    NMTOOLBARW seen{};
    host->notify = [&](NMHDR& header) -> LRESULT {
        if (header.code == TBN_DROPDOWN)
            seen = reinterpret_cast<NMTOOLBARW&>(header);
        return 0;
    };
    // The log is cleared here, so the single command expected after the second click also shows
    // that this first click produced none.
    uitest::ClearLog();
    TestDriver::Click(ScreenAt(5)); // without drawn arrows the whole button drops down
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(seen.iItem, 15);
    EXPECT_EQ(seen.hdr.hwndFrom, bar);
    // 77 is the control id MakeBar gave the bar.
    EXPECT_EQ(seen.hdr.idFrom, 77u);
    EXPECT_EQ(seen.rcButton.left, ItemRect(5).left);
    EXPECT_TRUE(Commands().empty());
    // A parent may have the press go on as a plain button's.
    host->notify = [](NMHDR& header) -> LRESULT { return header.code == TBN_DROPDOWN ? TBDDRET_TREATPRESSED : 0; };
    TestDriver::Click(ScreenAt(5));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Commands(), std::vector<int>{15});
}

TEST_F(ToolbarTest, HandlersMayDeleteTheButtonTheyAreToldAbout)
{
    MakeBar(TBSTYLE_FLAT, {{10, 0, Enabled, 0, nullptr}, {15, 1, Enabled, TBSTYLE_DROPDOWN, nullptr}, {16, 2, Enabled, 0, nullptr}});
    // During TBN_DROPDOWN the handler deletes the drop-down button itself, at index 1; on
    // TBN_ENDDRAG it empties the whole bar.
    host->notify = [&](NMHDR& header) -> LRESULT {
        if (header.code == TBN_DROPDOWN)
            Send(TB_DELETEBUTTON, 1);
        if (header.code == TBN_ENDDRAG)
            while (Send(TB_BUTTONCOUNT) > 0)
                Send(TB_DELETEBUTTON, 0);
        return 0;
    };
    // Without drawn arrows the whole button drops down, so this click leaves 10 and 16 on the bar.
    TestDriver::Click(ScreenAt(1));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Send(TB_BUTTONCOUNT), 2);
    // ScreenAt is evaluated again, so this click hits command 16, which is now at index 1; its
    // command still arrives even though the bar was emptied at TBN_ENDDRAG.
    TestDriver::Click(ScreenAt(1));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Send(TB_BUTTONCOUNT), 0);
    EXPECT_EQ(Commands(), std::vector<int>{16});
}

TEST_F(ToolbarTest, TheMouseMakesButtonsHotUnlessTheParentRefuses)
{
    MakeBar(TBSTYLE_FLAT, {{10, 0, Enabled, 0, nullptr}, {11, 1, Enabled, 0, nullptr}, {12, 2, 0, 0, nullptr}});
    TestDriver::MoveMouse(ScreenAt(1));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Send(TB_GETHOTITEM), 1);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().code, TBN_HOTITEMCHANGE);
    // The hot-item notice carries the new hot button's command id, 11, not its index.
    EXPECT_EQ(notices.back().item, 11);
    TestDriver::MoveMouse(ScreenAt(2)); // disabled buttons are never hot
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Send(TB_GETHOTITEM), -1);
    // A nonzero answer refuses the change, so button 0 does not become hot.
    host->notify = [](NMHDR& header) -> LRESULT { return header.code == TBN_HOTITEMCHANGE ? 1 : 0; };
    TestDriver::MoveMouse(ScreenAt(0));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Send(TB_GETHOTITEM), -1);
}

TEST_F(ToolbarTest, TipsAskTheParentForTheTextByCommandId)
{
    MakeBar(TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, {{10, 0, Enabled, 0, nullptr}, {0, 0, Enabled, TBSTYLE_SEP, nullptr}, {42, 1, Enabled, 0, nullptr}});
    HWND tips = reinterpret_cast<HWND>(Send(TB_GETTOOLTIPS));
    ASSERT_NE(tips, nullptr);
    // One tool per button and none for the separator, so two tools.
    EXPECT_EQ(SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0), 2);
    UINT_PTR asked = 0;
    host->notify = [&](NMHDR& header) -> LRESULT {
        if (header.code == TTN_NEEDTEXTW) {
            asked = header.idFrom;
            auto& info = reinterpret_cast<NMTTDISPINFOW&>(header);
            info.lpszText = const_cast<LPWSTR>(u"Start all tasks");
        }
        return 0;
    };
    TestDriver::MoveMouse(ScreenAt(2));
    // The second move stays within the same button, one pixel over.
    TestDriver::MoveMouse(ScreenAt(2, 1));
    // idFrom in the request is the command id 42, not the index 2.
    EXPECT_TRUE(TestDriver::PumpUntil([&] { return asked != 0; }, 5000));
    EXPECT_EQ(asked, 42u);
}

TEST_F(ToolbarTest, CustomDrawSeesEveryVisibleButtonWithItsState)
{
    // Four buttons draw: 10, 11, 12 and 14; the separator and the hidden 13 do not.
    MakeBar(TBSTYLE_FLAT, {{10, 0, Enabled, 0, nullptr}, {0, 0, Enabled, TBSTYLE_SEP, nullptr}, {11, 1, Enabled | TBSTATE_CHECKED, TBSTYLE_CHECK, nullptr},
                              {12, 2, 0, 0, nullptr}, {13, 3, Enabled | TBSTATE_HIDDEN, 0, nullptr}, {14, 4, Enabled | TBSTATE_INDETERMINATE, 0, nullptr}});
    struct Case {
        const char* name;
        LRESULT prepaint;
        LRESULT item;
        std::vector<DWORD> stages;
    };
    const DWORD items = CDDS_ITEMPREPAINT;
    // "items" gives one item notice per drawn button. "items and after" adds an item post-paint
    // after each button and one post-paint at the end. "skip all" shows that CDRF_SKIPDEFAULT at
    // pre-paint suppresses the item notices even though they were asked for.
    const std::vector<Case> cases = {
        {"default", CDRF_DODEFAULT, CDRF_DODEFAULT, {CDDS_PREPAINT}},
        {"items", CDRF_NOTIFYITEMDRAW, CDRF_DODEFAULT, {CDDS_PREPAINT, items, items, items, items}},
        {"items and after", CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT, CDRF_NOTIFYPOSTPAINT,
            {CDDS_PREPAINT, items, CDDS_ITEMPOSTPAINT, items, CDDS_ITEMPOSTPAINT, items, CDDS_ITEMPOSTPAINT, items,
                CDDS_ITEMPOSTPAINT, CDDS_POSTPAINT}},
        {"skip all", CDRF_SKIPDEFAULT | CDRF_NOTIFYITEMDRAW, CDRF_DODEFAULT, {CDDS_PREPAINT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->customDraws.clear();
        // The handler reads this case's answers; it is replaced for each case before the bar is
        // repainted.
        host->customDraw = [&](NMCUSTOMDRAW& draw) -> LRESULT {
            return draw.dwDrawStage == CDDS_PREPAINT ? c.prepaint : draw.dwDrawStage == CDDS_ITEMPREPAINT ? c.item : 0;
        };
        InvalidateRect(bar, nullptr, TRUE);
        TestDriver::PumpUntilIdle();
        std::vector<DWORD> stages;
        for (const CustomDrawCall& call : host->customDraws)
            stages.push_back(call.stage);
        EXPECT_EQ(stages, c.stages);
    }
    std::vector<std::pair<DWORD_PTR, UINT>> seen;
    for (const CustomDrawCall& call : host->customDraws)
        if (call.stage == CDDS_ITEMPREPAINT)
            seen.emplace_back(call.item, call.state);
    host->customDraws.clear();
    // Only item notices are asked for, to read each drawn button's command id and state.
    host->customDraw = [](NMCUSTOMDRAW& draw) -> LRESULT { return draw.dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : 0; };
    InvalidateRect(bar, nullptr, TRUE);
    TestDriver::PumpUntilIdle();
    seen.clear();
    for (const CustomDrawCall& call : host->customDraws)
        if (call.stage == CDDS_ITEMPREPAINT)
            seen.emplace_back(call.item, call.state);
    // The enabled, unchecked 10 reports state 0; the other buttons report checked, disabled and
    // indeterminate.
    const std::vector<std::pair<DWORD_PTR, UINT>> expected = {
        {10, 0}, {11, CDIS_CHECKED}, {12, CDIS_DISABLED}, {14, CDIS_INDETERMINATE}};
    EXPECT_EQ(seen, expected);
}

TEST_F(ToolbarTest, CustomDrawAnswersChangeTheButtonsLook)
{
    MakeBar(TBSTYLE_FLAT, {{10, 0, Enabled | TBSTATE_CHECKED, TBSTYLE_CHECK, nullptr}, {11, 1, Enabled, 0, nullptr}});
    InvalidateRect(bar, nullptr, TRUE);
    TestDriver::PumpUntilIdle();
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // x 0 is the first button's left edge, which is sunken because the button is checked.
    COLORREF edge = ClientPixel(bar, 0, 10);
    EXPECT_NE(edge, face); // a checked flat button is sunken
    // x 23+11 falls in the second button's image, which is the green square 1.
    COLORREF image = ClientPixel(bar, 23 + 11, 10);
    EXPECT_EQ(image, RGB(0, 128, 0));
    struct Case {
        const char* name;
        LRESULT item;
        POINT probe;
        bool changes;
    } cases[] = {
        {"no edges", TBCDRF_NOEDGES, {0, 10}, true},
        {"skip", CDRF_SKIPDEFAULT, {23 + 11, 10}, true},
        {"default", CDRF_DODEFAULT, {0, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The baseline is read after the previous case has restored the default drawing.
        COLORREF before = ClientPixel(bar, c.probe.x, c.probe.y);
        host->customDraw = [&](NMCUSTOMDRAW& draw) -> LRESULT {
            return draw.dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : draw.dwDrawStage == CDDS_ITEMPREPAINT ? c.item : 0;
        };
        InvalidateRect(bar, nullptr, TRUE);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(ClientPixel(bar, c.probe.x, c.probe.y) != before, c.changes);
        // The handler is removed and the bar repainted, so the next case's baseline is the default
        // look.
        host->customDraw = nullptr;
        InvalidateRect(bar, nullptr, TRUE);
        TestDriver::PumpUntilIdle();
    }
    // Without the etched effect a checked button leaves its background to the parent.
    EXPECT_NE(ClientPixel(bar, 2, 18), ClientPixel(bar, 3, 18));
    // With TBCDRF_NOETCHEDEFFECT both pattern pixels must be the face colour.
    host->customDraw = [](NMCUSTOMDRAW& draw) -> LRESULT {
        return draw.dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : draw.dwDrawStage == CDDS_ITEMPREPAINT ? TBCDRF_NOETCHEDEFFECT : 0;
    };
    InvalidateRect(bar, nullptr, TRUE);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(ClientPixel(bar, 2, 18), face);
    EXPECT_EQ(ClientPixel(bar, 3, 18), face);
}

TEST_F(ToolbarTest, ImageIndicesPastTheListDrawNothing)
{
    // Passing 1 image means only image 0 exists, so 40 and -2 are out of range. Button 12 uses
    // image 0 but is disabled.
    MakeBar(TBSTYLE_FLAT, {{10, 40, Enabled, 0, nullptr}, {11, -2, Enabled, 0, nullptr}, {12, 0, 0, 0, nullptr}}, {16, 15}, {0, 0, 300, 60}, 1);
    TestDriver::PumpUntilIdle();
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The first two buttons span x 0 to 45 and must be plain face colour; ASSERT stops at the
    // first bad pixel.
    for (int x = 0; x < 46; ++x)
        for (int y = 0; y < 21; ++y)
            ASSERT_EQ(ClientPixel(bar, x, y), face) << x << "," << y;
    // A disabled button without a disabled list shows its image embossed, not in its colour.
    for (int x = 46; x < 69; ++x)
        for (int y = 0; y < 21; ++y)
            ASSERT_NE(ClientPixel(bar, x, y), RGB(0, 0, 160)) << x << "," << y;
}

} // namespace

namespace {

TEST_F(ToolbarTest, AHotItemChangeRedrawsNoButtonOutsideTheChange)
{
    std::vector<ButtonRow> many;
    // Ten 23-pixel buttons take 230 pixels, so all of them fit in the 300-wide bar.
    for (int i = 0; i < 10; ++i)
        many.push_back({100 + i, i % 6, Enabled, 0, nullptr});
    MakeBar(TBSTYLE_FLAT, many, {16, 15}, {0, 0, 300, 60});
    Send(TB_SETHOTITEM, 2);
    // Item notices are asked for so that each redrawn button shows up with its command id.
    host->customDraw = [](NMCUSTOMDRAW& draw) -> LRESULT { return draw.dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : 0; };
    // Pumping before the log is cleared keeps painting left over from setup out of the count.
    TestDriver::PumpUntilIdle();
    host->customDraws.clear();
    Send(TB_SETHOTITEM, 7);
    TestDriver::PumpUntilIdle();
    std::vector<DWORD_PTR> drawn;
    for (const CustomDrawCall& call : host->customDraws)
        if (call.stage == CDDS_ITEMPREPAINT)
            drawn.push_back(call.item);
    // The two buttons and at most those between them (the update is one rectangle), never the others.
    ASSERT_FALSE(drawn.empty());
    // 102 is the button at index 2 and 107 the one at index 7.
    EXPECT_EQ(drawn.front(), 102u);
    EXPECT_EQ(drawn.back(), 107u);
    EXPECT_LE(drawn.size(), 6u);
}

} // namespace

namespace {

// A parent may close the bar in any notification; the bar touches nothing of itself afterwards.
TEST_F(ToolbarTest, AParentMayDestroyTheBarInItsNotifications)
{
    for (UINT code : {TBN_HOTITEMCHANGE, TBN_BEGINDRAG, TBN_ENDDRAG, TBN_DROPDOWN}) {
        SCOPED_TRACE(static_cast<int>(code));
        MakeBar(TBSTYLE_FLAT, {{10, 0, Enabled, 0, nullptr}, {11, 1, Enabled, TBSTYLE_DROPDOWN, nullptr}});
        HWND closing = bar;
        // IsWindow makes the handler destroy the bar only once, even if the same code arrives
        // again.
        host->notify = [code, closing](NMHDR& header) -> LRESULT {
            if (header.code == code && IsWindow(closing))
                DestroyWindow(closing);
            return 0;
        };
        // The drop-down notice needs button 1; the other codes come from a click on button 0.
        POINT at = ScreenAt(code == TBN_DROPDOWN ? 1 : 0);
        // Hovering first brings the hot-item change before the press.
        TestDriver::MoveMouse(at);
        TestDriver::Click(at);
        TestDriver::PumpUntilIdle();
        EXPECT_FALSE(IsWindow(closing));
        // Each code's host and list are released before the next bar is built.
        DestroyHosts();
        ImageList_Destroy(list);
        list = nullptr;
    }
}

} // namespace
