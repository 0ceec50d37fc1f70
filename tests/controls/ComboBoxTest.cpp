/*
 * Tests the combo box control through its messages, through simulated mouse and keyboard input,
 * and through screen snapshots. In the ComboBox fixture, SetUp starts the standard controls and
 * makes a parent window, and TearDown destroys that parent. Combo creates a child combo with the
 * given style, items, rectangle and id, applies the dialog font and pumps messages so layout has
 * settled before any check runs. Several tests are table-driven: an array of rows pairs a message
 * or key sequence with its expected answer or notification codes, and each row's text is streamed
 * into the failure message. Notification checks rely on ClearNotices being called just before the
 * action under test, so that Codes returns only the codes that action produced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

// Default arguments keep the table rows and one-off checks short, and every call goes through
// SendMessageW synchronously.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageW(hwnd, message, wParam, lParam); }
// The string must outlive the call, because only its pointer travels in the LPARAM.
LPARAM Text(const char16_t* text) { return reinterpret_cast<LPARAM>(text); }
// Passing through INT_PTR keeps the sign, so Index(-1) arrives with every bit of the WPARAM set,
// which is how the tests pass "no item" or "search from the top".
WPARAM Index(int index) { return static_cast<WPARAM>(static_cast<INT_PTR>(index)); }

// Reads at most 255 UTF-16 units and trims the buffer to the count GetWindowTextW returns; a
// failed read (zero or less) gives an empty string.
std::u16string WindowText(HWND hwnd)
{
    std::u16string text(256, u'\0');
    int n = GetWindowTextW(hwnd, text.data(), 256);
    text.resize(static_cast<std::size_t>(std::max(n, 0)));
    return text;
}

class ComboBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartStandardControls();
        parent = MakeParent({0, 0, 400, 300});
        TestDriver::PumpUntilIdle();
    }
    void TearDown() override { DestroyWindow(parent); }

    // WS_VISIBLE, WS_TABSTOP and WS_VSCROLL are always added to the style. The rectangle's height
    // is the drop height, not the field height, as TheHeightAskedForIsHowFarTheListDrops shows.
    // Items are added in order with CB_ADDSTRING. Tests that keep two combos alive pass distinct
    // ids.
    HWND Combo(DWORD style, std::vector<std::u16string> texts = {}, RECT rect = {20, 20, 200, 150}, int id = 200)
    {
        HWND combo = MakeControl(u"ComboBox", style | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL, parent, rect, id);
        UseDialogFont(combo);
        for (auto& text : texts)
            Send(combo, CB_ADDSTRING, 0, Text(text.c_str()));
        TestDriver::PumpUntilIdle();
        return combo;
    }

    // The drop-down list of a combo: the "ComboLBox" popup that is showing, or any when none shows.
    static HWND DroppedList()
    {
        // A visible popup is returned as soon as it is found. Otherwise the last hidden one seen
        // is returned, or nullptr when there is none.
        HWND any = nullptr;
        for (HWND top : TestDriver::TopLevelWindows())
            if (TestDriver::ClassName(top) == u"ComboLBox") {
                if (IsWindowVisible(top))
                    return top;
                any = top;
            }
        return any;
    }

    // LB_GETITEMRECT gives the item in the list's client coordinates; its centre is converted to
    // screen coordinates because the test driver clicks in screen space.
    static POINT ListItemPoint(HWND list, int index)
    {
        RECT item{};
        Send(list, LB_GETITEMRECT, Index(index), reinterpret_cast<LPARAM>(&item));
        return TestDriver::ScreenPoint(list, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    }

    // On a drop-down list combo the whole window is the field, so clicking here lands on the
    // field.
    static POINT Centre(HWND hwnd)
    {
        RECT r = TestDriver::ScreenRect(hwnd);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    HWND parent = nullptr;
};

// Items 0 and 2 differ only in case, which the search tests use to show that matching ignores case
// and wraps. Item 1 is 7 units long and item 3 is 3 units long.
const std::vector<std::u16string> Paths = {u"C:\\Backup", u"D:\\Data", u"c:\\backup", u"E:\\", u"\\\\server\\share"};

// One table row: a label for failure output, the message with its two parameters, and the expected
// result.
struct ComboCall {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT answer;
};

// The rows run in order on one combo, so later rows see earlier changes: after "select 3", the
// insert lands at index 5, and deleting item 0 moves the selection from 3 to 2.
TEST_F(ComboBox, MessagesAnswerForTheListTheyHoldAndBadIndicesGiveCbErr)
{
    // Used only as the destination of a call that is expected to fail.
    wchar_t unused[64];
    HWND combo = Combo(CBS_DROPDOWNLIST, Paths);
    const ComboCall calls[] = {
        {"count", CB_GETCOUNT, 0, 0, 5},
        {"text length", CB_GETLBTEXTLEN, 1, 0, 7},
        {"text length past the end", CB_GETLBTEXTLEN, 5, 0, CB_ERR},
        {"text length of -1", CB_GETLBTEXTLEN, Index(-1), 0, CB_ERR},
        {"text past the end", CB_GETLBTEXT, 9, reinterpret_cast<LPARAM>(unused), CB_ERR},
        {"data past the end", CB_GETITEMDATA, 5, 0, CB_ERR},
        {"set data past the end", CB_SETITEMDATA, 5, 1, CB_ERR},
        {"delete past the end", CB_DELETESTRING, 5, 0, CB_ERR},
        {"insert past the end", CB_INSERTSTRING, 6, Text(u"x"), CB_ERR},
        {"select past the end", CB_SETCURSEL, 5, 0, CB_ERR},
        {"no selection", CB_GETCURSEL, 0, 0, CB_ERR},
        {"a drop-down list has no edit to limit", CB_LIMITTEXT, 10, 0, CB_ERR},
        {"a drop-down list has no edit to select in", CB_SETEDITSEL, 0, MAKELPARAM(0, -1), CB_ERR},
        {"closed", CB_GETDROPPEDSTATE, 0, 0, FALSE},
        {"select", CB_SETCURSEL, 3, 0, 3},
        {"selected", CB_GETCURSEL, 0, 0, 3},
        {"insert at the end", CB_INSERTSTRING, Index(-1), Text(u"F:\\"), 5},
        {"delete", CB_DELETESTRING, 0, 0, 5},
        {"the selection moved with its item", CB_GETCURSEL, 0, 0, 2},
    };
    for (const ComboCall& call : calls)
        EXPECT_EQ(Send(combo, call.message, call.wParam, call.lParam), call.answer) << call.what;
    // After the table the list again has five items (one inserted, one deleted): D:\Data,
    // c:\backup, E:\, \\server\share, F:\. So index 1 is c:\backup and index 2 is E:\.
    EXPECT_EQ(Send(combo, CB_SETITEMDATA, 1, 0x4242), CB_OKAY);
    EXPECT_EQ(Send(combo, CB_GETITEMDATA, 1), 0x4242);
    std::u16string text(16, u'#');
    // Item 2 is "E:\", so the answer is 3. The '#' left at position 4 shows that only the text and
    // its terminator are written.
    EXPECT_EQ(Send(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text.data())), 3);
    EXPECT_EQ(text.substr(0, 5), std::u16string(u"E:\\\0#", 5));
}

struct ExactCase {
    int start;
    const char16_t* text;
    LRESULT found;
};

// CB_FINDSTRINGEXACT searches from the item after the start index and wraps around. A start of -1
// or a start past the end searches the whole list from the top.
TEST_F(ComboBox, FindStringExactIgnoresCaseStartsAfterTheIndexAndWraps)
{
    HWND combo = Combo(CBS_DROPDOWN, Paths);
    const ExactCase cases[] = {
        {-1, u"c:\\backup", 0},
        {0, u"C:\\BACKUP", 2},
        {2, u"c:\\Backup", 0}, // past the end it goes on from the top
        {1, u"d:\\data", 1}, // the start item itself is looked at last
        {-1, u"C:\\Back", CB_ERR}, // a prefix is not a match
        {-1, u"C:\\Backup\\", CB_ERR},
        {4, u"\\\\SERVER\\SHARE", 4},
        {17, u"e:\\", 3}, // a start past the end searches the whole list
    };
    for (const ExactCase& c : cases)
        EXPECT_EQ(Send(combo, CB_FINDSTRINGEXACT, Index(c.start), Text(c.text)), c.found) << c.start;
    // CB_FINDSTRING matches a prefix. From -1 it finds item 0; from 0 it skips item 0 and finds
    // the other-case copy at 2.
    EXPECT_EQ(Send(combo, CB_FINDSTRING, Index(-1), Text(u"c:\\b")), 0);
    EXPECT_EQ(Send(combo, CB_FINDSTRING, 0, Text(u"c:\\b")), 2);
    // Once the list is empty, every search answers CB_ERR.
    Send(combo, CB_RESETCONTENT);
    EXPECT_EQ(Send(combo, CB_FINDSTRINGEXACT, Index(-1), Text(u"E:\\")), CB_ERR);
}

TEST_F(ComboBox, ASelectionSetsTheTextAndAResetClearsIt)
{
    // Each style gets a fresh combo that is destroyed at the end of the pass, so the default id
    // 200 is never held by two windows at once.
    for (DWORD style : {CBS_DROPDOWNLIST, CBS_DROPDOWN, CBS_SIMPLE}) {
        HWND combo = Combo(style, Paths);
        Send(combo, CB_SETCURSEL, 1);
        EXPECT_EQ(WindowText(combo), u"D:\\Data") << style;
        // Clearing the selection with -1 also clears the text, yet the answer is CB_ERR.
        EXPECT_EQ(Send(combo, CB_SETCURSEL, Index(-1)), CB_ERR) << style;
        EXPECT_EQ(WindowText(combo), u"") << style;
        Send(combo, CB_SETCURSEL, 3);
        // The reset clears the text even though an item was selected just before.
        EXPECT_EQ(Send(combo, CB_RESETCONTENT), CB_OKAY);
        EXPECT_EQ(Send(combo, CB_GETCOUNT), 0) << style;
        EXPECT_EQ(WindowText(combo), u"") << style;
        DestroyWindow(combo);
    }
}

TEST_F(ComboBox, ADropDownListShowsOnlyItsOwnItems)
{
    HWND combo = Combo(CBS_DROPDOWNLIST, Paths);
    // In a drop-down list, text is accepted only when it matches an item regardless of case. The
    // item is then selected and the field shows the item's own spelling, "E:\".
    EXPECT_TRUE(SetWindowTextW(combo, u"e:\\"));
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 3);
    EXPECT_EQ(WindowText(combo), u"E:\\");
    // Text matching no item is refused with CB_ERR and the earlier selection stays.
    EXPECT_EQ(Send(combo, WM_SETTEXT, 0, Text(u"F:\\Elsewhere")), CB_ERR);
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 3);
    // An editable drop-down accepts any text and is left with no selection.
    HWND editable = Combo(CBS_DROPDOWN, Paths, {20, 60, 200, 150}, 201);
    EXPECT_TRUE(SetWindowTextW(editable, u"F:\\Elsewhere"));
    EXPECT_EQ(WindowText(editable), u"F:\\Elsewhere");
    EXPECT_EQ(Send(editable, CB_GETCURSEL), CB_ERR);
}

TEST_F(ComboBox, SortedCombosKeepTheirItemsInOrder)
{
    // The expected order, Apple, banana, pear, shows that sorting ignores case.
    HWND combo = Combo(CBS_DROPDOWNLIST | CBS_SORT, {u"pear", u"Apple", u"banana"});
    // The list popup exists even while it is closed, so DroppedList finds it hidden.
    HWND list = DroppedList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ListTexts(list), (std::vector<std::u16string>{u"Apple", u"banana", u"pear"}));
    // "cherry" sorts between banana and pear, so it lands at index 2.
    EXPECT_EQ(Send(combo, CB_ADDSTRING, 0, Text(u"cherry")), 2);
}

TEST_F(ComboBox, TheHeightAskedForIsHowFarTheListDrops)
{
    HWND combo = Combo(CBS_DROPDOWNLIST, Paths, {20, 20, 200, 170});
    RECT window = TestDriver::ScreenRect(combo);
    // The closed window is exactly the selection field: its item height (asked for with index -1)
    // plus 6.
    int field = static_cast<int>(Send(combo, CB_GETITEMHEIGHT, Index(-1))) + 6;
    EXPECT_EQ(window.bottom - window.top, field);
    RECT dropped{};
    Send(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    // The rectangle given at creation was 150 high (20 to 170), and that whole height becomes the
    // drop rectangle.
    EXPECT_EQ(dropped.bottom - dropped.top, 150);
    // Resizing to a height of 90 leaves the field height unchanged and makes 90 the new drop
    // height.
    MoveWindow(combo, 20, 20, 180, 90, TRUE);
    window = TestDriver::ScreenRect(combo);
    EXPECT_EQ(window.bottom - window.top, field);
    Send(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.bottom - dropped.top, 90);
    // The list drops under the field with as many lines as fit the height, and no more than it has.
    Send(combo, CB_SHOWDROPDOWN, TRUE);
    HWND list = DroppedList();
    ASSERT_TRUE(list && IsWindowVisible(list));
    RECT listRect = TestDriver::ScreenRect(list);
    EXPECT_EQ(listRect.top, window.bottom);
    EXPECT_EQ(listRect.left, window.left);
    int line = static_cast<int>(Send(list, LB_GETITEMHEIGHT));
    // The list shows as many whole lines as fit in 90 minus the field minus 2, plus 2 for the
    // border. For example, with a field of 20 and lines of 13, (90 - 20 - 2) / 13 = 5 lines, so
    // the list is 67 high.
    EXPECT_EQ(listRect.bottom - listRect.top, ((90 - field - 2) / line) * line + 2);
    Send(combo, CB_SHOWDROPDOWN, FALSE);
    EXPECT_FALSE(IsWindowVisible(list));
}

TEST_F(ComboBox, AClickDropsTheListAndAClickOnAnItemChoosesIt)
{
    HWND combo = Combo(CBS_DROPDOWNLIST, Paths);
    Send(combo, CB_SETCURSEL, 0);
    // Cleared after CB_SETCURSEL so that only the click's notifications are compared.
    ClearNotices();
    TestDriver::Click(Centre(combo));
    TestDriver::PumpUntilIdle();
    // Focus arrives before the drop, and it stays on the combo itself rather than moving to the
    // list.
    EXPECT_EQ(Codes(combo), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN}));
    EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), TRUE);
    HWND list = DroppedList();
    ASSERT_TRUE(list && IsWindowVisible(list));
    EXPECT_EQ(GetFocus(), combo);
    constexpr LRESULT WantsEveryKey = 0x0004; // DLGC_WANTMESSAGE: Enter and Escape stay with the list
    EXPECT_TRUE(Send(combo, WM_GETDLGCODE) & WantsEveryKey);
    ClearNotices();
    // The mouse passes over item 2 before clicking item 3, so hover tracking alone must not choose
    // an item.
    TestDriver::MoveMouse(ListItemPoint(list, 2));
    TestDriver::Click(ListItemPoint(list, 3));
    TestDriver::PumpUntilIdle();
    // The order is SELENDOK, then CLOSEUP, then SELCHANGE: the change is reported after the list
    // has closed.
    EXPECT_EQ(Codes(combo), (std::vector<WORD>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 3);
    EXPECT_EQ(WindowText(combo), u"E:\\");
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(GetCapture(), nullptr);
    // Once the list is closed, the combo no longer asks for every key.
    EXPECT_FALSE(Send(combo, WM_GETDLGCODE) & WantsEveryKey);
}

TEST_F(ComboBox, PressingOnTheComboAndReleasingOnAnItemChoosesIt)
{
    HWND combo = Combo(CBS_DROPDOWNLIST, Paths);
    TestDriver::Press(WM_LBUTTONDOWN, Centre(combo));
    TestDriver::PumpUntilIdle();
    HWND list = DroppedList();
    ASSERT_TRUE(list && IsWindowVisible(list));
    // The button stays down while the mouse moves from the field into the list, and it is released
    // over item 1.
    TestDriver::MoveMouse(ListItemPoint(list, 1));
    TestDriver::Release(WM_LBUTTONDOWN, ListItemPoint(list, 1));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 1);
    EXPECT_FALSE(IsWindowVisible(list));
}

TEST_F(ComboBox, AClickOutsideClosesTheListWithoutChoosing)
{
    HWND combo = Combo(CBS_DROPDOWNLIST, Paths);
    Send(combo, CB_SETCURSEL, 1);
    TestDriver::Click(Centre(combo));
    TestDriver::PumpUntilIdle();
    HWND list = DroppedList();
    ASSERT_TRUE(list && IsWindowVisible(list));
    ClearNotices();
    TestDriver::MoveMouse(ListItemPoint(list, 4)); // passing over an item does not choose it
    // A point in the parent's lower right, away from both the combo and its dropped list.
    TestDriver::Click(TestDriver::ScreenPoint(parent, POINT{350, 250}));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Codes(combo), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 1);
    EXPECT_EQ(WindowText(combo), u"D:\\Data");
    // A click on the combo while the list is down closes it too, and does not drop it again.
    TestDriver::Click(Centre(combo));
    TestDriver::PumpUntilIdle();
    // Confirms that the first click dropped the list again, so the next click tests closing.
    ASSERT_TRUE(IsWindowVisible(list));
    TestDriver::Click(Centre(combo));
    TestDriver::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(list));
}

TEST_F(ComboBox, ADroppedListScrollsByItsBarWithoutClosing)
{
    std::vector<std::u16string> many;
    for (int i = 0; i < 30; ++i)
        many.push_back(u"Folder " + std::u16string(1, static_cast<char16_t>(u'A' + i)));
    // Thirty items are more than the drop height can show, so the list needs its scroll bar.
    HWND combo = Combo(CBS_DROPDOWNLIST, many, {20, 20, 200, 150});
    Send(combo, CB_SHOWDROPDOWN, TRUE);
    HWND list = DroppedList();
    ASSERT_TRUE(list && IsWindowVisible(list));
    EXPECT_TRUE(GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL);
    RECT listRect = TestDriver::ScreenRect(list);
    // Aims at the bottom arrow: horizontally at the middle of the scroll bar column on the right
    // edge, vertically 4 pixels above the inner bottom edge.
    POINT downArrow{listRect.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2, listRect.bottom - 1 - 4};
    TestDriver::Click(downArrow);
    TestDriver::Click(downArrow);
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(list));
    // Each arrow click scrolls one line, so two clicks move the top index from 0 to 2.
    EXPECT_EQ(Send(list, LB_GETTOPINDEX), 2);
    RECT area = TestDriver::ScreenRect(combo);
    // The list is a separate popup, so the snapshot area is stretched down to the list's bottom to
    // include it.
    area.bottom = TestDriver::ScreenRect(list).bottom;
    SnapshotScreenArea(area, "combo-dropped-scrolled");
    // After the scroll, item 2 is the top visible row, and clicking it chooses it and closes the
    // list.
    TestDriver::Click(ListItemPoint(list, 2));
    TestDriver::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 2);
}

struct ComboKeyCase {
    const char* what;
    // Each inner vector is one chord, pressed together.
    std::vector<std::vector<int>> presses; // modifiers held, then the key
    int selected;
    bool dropped;
    std::vector<WORD> codes;
};

TEST_F(ComboBox, KeysStepTheSelectionAndOpenAndCloseTheList)
{
    const ComboKeyCase cases[] = {
        {"down from no selection takes the first", {{VK_DOWN}}, 0, false, {CBN_SELCHANGE}},
        {"down twice", {{VK_DOWN}, {VK_DOWN}}, 1, false, {CBN_SELCHANGE, CBN_SELCHANGE}},
        {"end, then up", {{VK_END}, {VK_UP}}, 3, false, {CBN_SELCHANGE, CBN_SELCHANGE}},
        {"down at the end changes nothing", {{VK_END}, {VK_DOWN}}, 4, false, {CBN_SELCHANGE}},
        {"a letter selects the next item starting with it", {{'D'}}, 1, false, {CBN_SELCHANGE}},
        {"F4 drops the list", {{VK_F4}}, -1, true, {CBN_DROPDOWN}},
        {"alt and down drop the list", {{VK_MENU, VK_DOWN}}, -1, true, {CBN_DROPDOWN}},
        {"enter in the dropped list chooses", {{VK_F4}, {VK_DOWN}, {VK_DOWN}, {VK_RETURN}}, 1, false,
            {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}},
        {"escape closes without choosing", {{VK_F4}, {VK_ESCAPE}}, -1, false, {CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}},
        {"F4 again closes as a choice", {{VK_F4}, {VK_F4}}, -1, false, {CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}},
    };
    // Each case gets a fresh combo. Notices are cleared after focus is given, so CBN_SETFOCUS
    // never appears in the expected codes.
    for (const ComboKeyCase& c : cases) {
        HWND combo = Combo(CBS_DROPDOWNLIST, Paths);
        SetFocus(combo);
        TestDriver::PumpUntilIdle();
        ClearNotices();
        for (const auto& press : c.presses)
            PressKeys(press);
        EXPECT_EQ(Send(combo, CB_GETCURSEL), c.selected) << c.what;
        EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE) != 0, c.dropped) << c.what;
        EXPECT_EQ(Codes(combo), c.codes) << c.what;
        DestroyWindow(combo);
    }
}

TEST_F(ComboBox, LosingTheFocusClosesTheList)
{
    HWND combo = Combo(CBS_DROPDOWNLIST, Paths);
    SetFocus(combo);
    Send(combo, CB_SHOWDROPDOWN, TRUE);
    ASSERT_EQ(Send(combo, CB_GETDROPPEDSTATE), TRUE);
    ClearNotices();
    SetFocus(parent);
    EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), FALSE);
    // The order is cancel, then close-up, then kill-focus.
    EXPECT_EQ(Codes(combo), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
    // The popup still exists after closing, so DroppedList returns it hidden.
    EXPECT_FALSE(IsWindowVisible(DroppedList()));
}

TEST_F(ComboBox, ASimpleComboShowsItsListUnderTheField)
{
    HWND combo = Combo(CBS_SIMPLE, Paths, {20, 20, 200, 150});
    RECT window = TestDriver::ScreenRect(combo);
    // A simple combo keeps its whole requested height (150 - 20 = 130), because its list is always
    // shown inside it.
    EXPECT_EQ(window.bottom - window.top, 130);
    // In a simple combo the list is a child window with id 1000, not a popup.
    HWND list = TestDriver::ChildById(combo, 1000);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    ClearNotices();
    TestDriver::Click(ListItemPoint(list, 2));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 2);
    EXPECT_EQ(WindowText(combo), u"c:\\backup");
    std::vector<WORD> codes = Codes(combo);
    // Only the number of SELCHANGE codes is checked, since a click may raise other notifications
    // too.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SELCHANGE), 1);
    ClearNotices();
    TestDriver::DoubleClick(ListItemPoint(list, 4));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Codes(combo), (std::vector<WORD>{CBN_SELCHANGE, CBN_DBLCLK}));
    // CB_SHOWDROPDOWN answers TRUE, yet a simple combo never reports itself as dropped.
    EXPECT_EQ(Send(combo, CB_SHOWDROPDOWN, TRUE), TRUE);
    EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), FALSE);
}

TEST_F(ComboBox, PicturesOfTheComboStates)
{
    HWND closed = Combo(CBS_DROPDOWNLIST, Paths, {10, 10, 170, 150}, 201);
    Send(closed, CB_SETCURSEL, 1);
    HWND focused = Combo(CBS_DROPDOWNLIST, Paths, {10, 50, 170, 150}, 202);
    Send(focused, CB_SETCURSEL, 3);
    HWND disabled = Combo(CBS_DROPDOWNLIST, Paths, {10, 90, 170, 150}, 203);
    Send(disabled, CB_SETCURSEL, 0);
    EnableWindow(disabled, FALSE);
    HWND simple = Combo(CBS_SIMPLE, Paths, {200, 10, 360, 120}, 204);
    Send(simple, CB_SETCURSEL, 2);
    HWND dropped = Combo(CBS_DROPDOWNLIST, Paths, {10, 130, 170, 250}, 205);
    Send(dropped, CB_SETCURSEL, 2);
    // Focus is set before the single-control snapshots, and the dropped combo is opened only after
    // them, because clicking it would take focus from the focused combo.
    SetFocus(focused);
    TestDriver::PumpUntilIdle();
    SnapshotNow(closed, "combo-closed");
    SnapshotNow(focused, "combo-focused");
    SnapshotNow(disabled, "combo-disabled");
    SnapshotNow(simple, "combo-simple");
    TestDriver::Click(Centre(dropped));
    TestDriver::PumpUntilIdle();
    HWND list = DroppedList();
    ASSERT_TRUE(list && IsWindowVisible(list));
    TestDriver::MoveMouse(ListItemPoint(list, 3));
    TestDriver::PumpUntilIdle();
    RECT area = TestDriver::ScreenRect(dropped);
    RECT listRect = TestDriver::ScreenRect(list);
    // The area is widened by 4 pixels on each side and extended to 4 pixels below the list, so the
    // frame and the popup are both captured.
    area.bottom = listRect.bottom + 4;
    area.right += 4;
    area.left -= 4;
    area.top -= 4;
    SnapshotScreenArea(area, "combo-dropped");
    SnapshotScreenArea(TestDriver::ScreenRect(parent), "combo-all");
    EXPECT_EQ(Send(list, LB_GETCURSEL), 3); // the item under the mouse is highlighted
}

} // namespace
