/*
 * Tests the ListBox message interface directly through SendMessageW: error returns, reading text,
 * single and multiple selection, sorting, searching, ranges, index tracking across inserts and
 * deletes, scrolling, sizing, a capacity limit and data-only owner-drawn items. The fixture makes
 * a parent in SetUp. TearDown also calls ResetEnvironment, so a listBoxCapacity set by one test
 * does not carry into the next. Send, Text and Index shorten the casts in the many calls. AddLine
 * copies how a log list handles running out of space and is checked against several capacities.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/EnvironmentProfile.h"
#include "platform/display/TestDriver.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

class ListBoxMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartStandardControls();
        parent = MakeParent({0, 0, 320, 240});
    }
    void TearDown() override
    {
        DestroyWindow(parent);
        platform::ui::ResetEnvironment();
    }

    HWND List(DWORD style, std::vector<std::u16string> texts = {}, RECT rect = {10, 10, 170, 114})
    {
        // Every list is bordered with id 100 and uses the dialog font before any text is added.
        HWND list = MakeControl(u"ListBox", style | WS_VISIBLE | WS_BORDER, parent, rect, 100);
        UseDialogFont(list);
        for (auto& text : texts)
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        return list;
    }

    HWND parent = nullptr;
};

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageW(hwnd, message, wParam, lParam); }
LPARAM Text(const char16_t* text) { return reinterpret_cast<LPARAM>(text); }
// -1 becomes an all-ones WPARAM, the form the list reads as "no item".
WPARAM Index(int index) { return static_cast<WPARAM>(static_cast<INT_PTR>(index)); }

// One call expected to fail. multiple makes the list LBS_EXTENDEDSEL instead of single-selection.
struct BadCall {
    const char* what;
    bool multiple;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

TEST_F(ListBoxMessages, BadIndicesAndWrongSelectionModesGiveLbErr)
{
    RECT rect{};
    int data = 0;
    // Covers indexes past the end of a 3-item list, -1 where an item is required, an index above
    // 32 bits, selection messages sent to the wrong kind of list, an exact search with no match,
    // LB_GETTEXT with no buffer, and item heights of 0 and 256.
    const BadCall calls[] = {
        {"text past the end", false, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(&data)},
        {"text length of -1", false, LB_GETTEXTLEN, Index(-1), 0},
        {"text length past the end", false, LB_GETTEXTLEN, 3, 0},
        {"delete past the end", false, LB_DELETESTRING, 3, 0},
        {"delete -1", false, LB_DELETESTRING, Index(-1), 0},
        {"data past the end", false, LB_GETITEMDATA, 5, 0},
        {"set data of -1", false, LB_SETITEMDATA, Index(-1), 7},
        {"selection state past the end", false, LB_GETSEL, 3, 0},
        {"top index past the end", false, LB_SETTOPINDEX, 3, 0},
        {"rectangle past the end", false, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&rect)},
        {"insert beyond the end", false, LB_INSERTSTRING, 4, Text(u"x")},
        {"caret past the end", false, LB_SETCARETINDEX, 7, 0},
        {"an index wider than int", false, LB_GETTEXTLEN, static_cast<WPARAM>(0x100000000ULL), 0},
        {"current selection past the end", false, LB_SETCURSEL, 3, 0},
        {"set one of many in a single-selection list", false, LB_SETSEL, TRUE, 1},
        {"count selections of a single-selection list", false, LB_GETSELCOUNT, 0, 0},
        {"list selections of a single-selection list", false, LB_GETSELITEMS, 3, reinterpret_cast<LPARAM>(&data)},
        {"select a range in a single-selection list", false, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 1)},
        {"select a range (ex) in a single-selection list", false, LB_SELITEMRANGEEX, 0, 1},
        {"set the current item of a multiple-selection list", true, LB_SETCURSEL, 1, 0},
        {"select an item past the end", true, LB_SETSEL, TRUE, 3},
        {"find a text no item has", false, LB_FINDSTRINGEXACT, Index(-1), Text(u"none")},
        {"text without a buffer", false, LB_GETTEXT, 0, 0},
        {"a height of 0", false, LB_SETITEMHEIGHT, 0, 0},
        {"a height over 255", false, LB_SETITEMHEIGHT, 0, 256},
    };
    for (const BadCall& call : calls) {
        HWND list = List(call.multiple ? LBS_EXTENDEDSEL : 0, {u"one", u"two", u"three"});
        // Each call gets a fresh 3-item list. The count check afterwards shows that a failed call
        // neither added nor removed an item.
        EXPECT_EQ(Send(list, call.message, call.wParam, call.lParam), LB_ERR) << call.what;
        EXPECT_EQ(Send(list, LB_GETCOUNT), 3) << call.what;
        DestroyWindow(list);
    }
}

TEST_F(ListBoxMessages, SettingAnUnknownCurrentItemClearsTheSelection)
{
    HWND list = List(0, {u"one", u"two", u"three"});
    EXPECT_EQ(Send(list, LB_SETCURSEL, 1), 1);
    // An index past the end fails and also clears the current selection, as the next line checks.
    EXPECT_EQ(Send(list, LB_SETCURSEL, 3), LB_ERR);
    EXPECT_EQ(Send(list, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(Send(list, LB_SETCURSEL, 2), 2);
    EXPECT_EQ(Send(list, LB_SETCURSEL, Index(-1)), LB_ERR); // -1 clears and still answers LB_ERR
    EXPECT_EQ(Send(list, LB_GETCURSEL), LB_ERR);
}

TEST_F(ListBoxMessages, GetTextWritesTheTextAndOneTerminatorOnly)
{
    HWND list = List(0, {u"abc", u""});
    for (int index : {0, 1}) {
        LRESULT length = Send(list, LB_GETTEXTLEN, Index(index));
        // The buffer is pre-filled with '#' so that any character written past the terminator
        // would show.
        std::u16string buffer(16, u'#');
        EXPECT_EQ(Send(list, LB_GETTEXT, Index(index), reinterpret_cast<LPARAM>(buffer.data())), length);
        EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(length)), index == 0 ? u"abc" : u"");
        // For the empty item 1 the length is 0, so buffer[0] must be the terminator and all 15
        // characters after it stay '#'.
        EXPECT_EQ(buffer[static_cast<std::size_t>(length)], u'\0');
        EXPECT_EQ(buffer.substr(static_cast<std::size_t>(length) + 1), std::u16string(15 - static_cast<std::size_t>(length), u'#'));
    }
}

TEST_F(ListBoxMessages, GetSelItemsKeepsToTheCountGiven)
{
    HWND list = List(LBS_MULTIPLESEL, {u"a", u"b", u"c", u"d", u"e"});
    for (int i : {1, 2, 4})
        Send(list, LB_SETSEL, TRUE, i);
    EXPECT_EQ(Send(list, LB_GETSELCOUNT), 3);
    int buffer[5] = {-7, -7, -7, -7, -7};
    // With room for 2, only indexes 1 and 2 are written and the rest of the buffer keeps -7.
    EXPECT_EQ(Send(list, LB_GETSELITEMS, 2, reinterpret_cast<LPARAM>(buffer)), 2);
    EXPECT_EQ(std::vector<int>(buffer, buffer + 5), (std::vector<int>{1, 2, -7, -7, -7}));
    // With room for 5, only the 3 selected indexes are written, so buffer[3] is still -7.
    EXPECT_EQ(Send(list, LB_GETSELITEMS, 5, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_EQ(std::vector<int>(buffer, buffer + 4), (std::vector<int>{1, 2, 4, -7}));
}

TEST_F(ListBoxMessages, SortedListsAddInOrderWithoutCaseAndInsertWhereTold)
{
    // Trace: pear goes to 0, Apple then sorts before it at 0, banana goes between at 1, and apple
    // ties with Apple ignoring case and goes after it at 1. Cherry then comes after banana at 3.
    HWND list = List(LBS_SORT);
    EXPECT_EQ(Send(list, LB_ADDSTRING, 0, Text(u"pear")), 0);
    EXPECT_EQ(Send(list, LB_ADDSTRING, 0, Text(u"Apple")), 0);
    EXPECT_EQ(Send(list, LB_ADDSTRING, 0, Text(u"banana")), 1);
    EXPECT_EQ(Send(list, LB_ADDSTRING, 0, Text(u"apple")), 1); // after its equal
    EXPECT_EQ(Send(list, LB_ADDSTRING, 0, Text(u"Cherry")), 3);
    EXPECT_EQ(ListTexts(list), (std::vector<std::u16string>{u"Apple", u"apple", u"banana", u"Cherry", u"pear"}));
    // LB_INSERTSTRING ignores the sort order: zebra goes to index 0, and -1 appends aardvark at 6
    // behind the six items already there.
    EXPECT_EQ(Send(list, LB_INSERTSTRING, 0, Text(u"zebra")), 0);
    EXPECT_EQ(Send(list, LB_INSERTSTRING, Index(-1), Text(u"aardvark")), 6);
    EXPECT_EQ(ListText(list, 0), u"zebra");
    EXPECT_EQ(ListText(list, 6), u"aardvark");
}

struct FindCase {
    UINT message;
    int start;
    const char16_t* text;
    LRESULT found;
};

TEST_F(ListBoxMessages, FindStringSearchesAfterTheStartWithoutCaseAndWraps)
{
    HWND list = List(0, {u"Alpha", u"beta", u"Alphabet", u"BETA", u"gamma"});
    // The search starts after the given index, so the start item is checked last and -1 searches
    // from item 0. For example, a prefix search for "ALP" from 0 skips Alpha and finds Alphabet at
    // 2.
    const FindCase cases[] = {
        {LB_FINDSTRINGEXACT, -1, u"beta", 1},
        {LB_FINDSTRINGEXACT, 1, u"beta", 3},
        {LB_FINDSTRINGEXACT, 3, u"beta", 1}, // wraps to the top
        {LB_FINDSTRINGEXACT, 4, u"ALPHA", 0},
        {LB_FINDSTRINGEXACT, 0, u"alpha", 0}, // the start itself comes last
        {LB_FINDSTRINGEXACT, -1, u"alp", LB_ERR},
        {LB_FINDSTRINGEXACT, -1, u"gamma ray", LB_ERR},
        {LB_FINDSTRINGEXACT, 99, u"GAMMA", 4}, // a start past the end searches everything
        {LB_FINDSTRING, -1, u"alp", 0},
        {LB_FINDSTRING, 0, u"ALP", 2},
        {LB_FINDSTRING, 2, u"alp", 0},
        {LB_FINDSTRING, -1, u"", 0},
        {LB_FINDSTRING, -1, u"delta", LB_ERR},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(Send(list, c.message, Index(c.start), Text(c.text)), c.found)
            << (c.message == LB_FINDSTRING ? "prefix " : "exact ") << c.start;
    // An empty list has nothing to match even the empty prefix.
    HWND empty = List(0);
    EXPECT_EQ(Send(empty, LB_FINDSTRING, Index(-1), Text(u"")), LB_ERR);
}

TEST_F(ListBoxMessages, RangesSelectAndDeselectInAMultipleSelectionList)
{
    HWND list = List(LBS_EXTENDEDSEL, {u"0", u"1", u"2", u"3", u"4", u"5"});
    // LB_SELITEMRANGE packs the first and last items into lParam's low and high words.
    EXPECT_EQ(Send(list, LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 3)), LB_OKAY);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3}));
    // LB_SELITEMRANGEEX takes the first item in wParam and the last in lParam. Here 4 above 2
    // unselects 2 to 4, leaving only item 1.
    EXPECT_EQ(Send(list, LB_SELITEMRANGEEX, 4, 2), LB_OKAY); // first above last deselects
    EXPECT_EQ(Selected(list), (std::vector<int>{1}));
    Send(list, LB_SELITEMRANGE, TRUE, MAKELPARAM(4, 900)); // clipped to the list
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 4, 5}));
    // Item -1 applies LB_SETSEL to every item, so this clears the whole selection.
    Send(list, LB_SETSEL, FALSE, -1);
    EXPECT_TRUE(Selected(list).empty());
    Send(list, LB_SELITEMRANGEEX, 0, 5);
    EXPECT_EQ(Send(list, LB_GETSELCOUNT), 6);
    Send(list, LB_SETSEL, FALSE, 0);
    EXPECT_EQ(Send(list, LB_GETSEL, 0), 0);
    EXPECT_EQ(Send(list, LB_GETSEL, 1), 1);
}

TEST_F(ListBoxMessages, InsertsAndDeletesKeepTheSelectionOnItsItem)
{
    HWND list = List(0, {u"a", u"b", u"c", u"d"});
    Send(list, LB_SETCURSEL, 2);
    // Inserting above the selected item moves the selection down with it, from 2 to 3.
    Send(list, LB_INSERTSTRING, 0, Text(u"new"));
    EXPECT_EQ(Send(list, LB_GETCURSEL), 3);
    // LB_DELETESTRING answers the number of items left.
    EXPECT_EQ(Send(list, LB_DELETESTRING, 0), 4);
    EXPECT_EQ(Send(list, LB_GETCURSEL), 2);
    // Deleting the selected item itself leaves nothing selected.
    EXPECT_EQ(Send(list, LB_DELETESTRING, 2), 3);
    EXPECT_EQ(Send(list, LB_GETCURSEL), LB_ERR);
    Send(list, LB_SETITEMDATA, 1, 77);
    // Item data moves with its item, and the new item starts with data 0.
    Send(list, LB_INSERTSTRING, 1, Text(u"x"));
    EXPECT_EQ(Send(list, LB_GETITEMDATA, 2), 77);
    EXPECT_EQ(Send(list, LB_GETITEMDATA, 1), 0);
    EXPECT_EQ(Send(list, LB_RESETCONTENT), LB_OKAY);
    EXPECT_EQ(Send(list, LB_GETCOUNT), 0);
    EXPECT_EQ(Send(list, LB_GETTOPINDEX), 0);
}

TEST_F(ListBoxMessages, TopIndexScrollsAsFarAsTheLengthAllows)
{
    std::vector<std::u16string> texts;
    for (int i = 0; i < 20; ++i)
        texts.push_back(u"line " + std::u16string(1, static_cast<char16_t>(u'a' + i)));
    HWND list = List(LBS_NOINTEGRALHEIGHT, texts);
    RECT client{};
    GetClientRect(list, &client);
    int height = static_cast<int>(Send(list, LB_GETITEMHEIGHT));
    ASSERT_GT(height, 0);
    // page counts only whole lines in the client area.
    int page = client.bottom / height;
    EXPECT_EQ(Send(list, LB_SETTOPINDEX, 3), LB_OKAY);
    EXPECT_EQ(Send(list, LB_GETTOPINDEX), 3);
    RECT item{};
    ASSERT_EQ(Send(list, LB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&item)), 1);
    // With item 3 at the top, item 4 is the second line, one height down.
    EXPECT_EQ(item.top, height);
    EXPECT_EQ(item.bottom, 2 * height);
    EXPECT_EQ(item.right, client.right);
    EXPECT_EQ(Send(list, LB_SETTOPINDEX, 19), LB_OKAY);
    // A top index near the end is held back so the last page is full: 20 - page.
    EXPECT_EQ(Send(list, LB_GETTOPINDEX), 20 - page);
    Send(list, LB_SETCURSEL, 1);
    // Selecting item 1 scrolls the list back so that the item is in view.
    EXPECT_EQ(Send(list, LB_GETTOPINDEX), 1); // a selection is scrolled into view
    EXPECT_EQ(Send(list, LB_SETITEMHEIGHT, 0, 20), LB_OKAY);
    // In this fixed-height list, setting item 0's height changes the height every item reports.
    EXPECT_EQ(Send(list, LB_GETITEMHEIGHT, 5), 20);
}

TEST_F(ListBoxMessages, AMegabyteItemIsKeptWholeAndReadOnlyIntoTheRoomGiven)
{
    std::u16string big(1 << 20, u'x');
    big[7] = u'y';
    HWND list = List(WS_HSCROLL);
    EXPECT_EQ(Send(list, LB_ADDSTRING, 0, Text(big.c_str())), 0);
    Send(list, LB_SETCURSEL, 0);
    TestDriver::PumpUntilIdle();
    // The full 2^20 characters are kept, with no cut.
    ASSERT_EQ(Send(list, LB_GETTEXTLEN, 0), 1 << 20);
    // Two spare characters: one takes the terminator, and the other must stay '#'.
    std::u16string buffer((1 << 20) + 2, u'#');
    EXPECT_EQ(Send(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer.data())), 1 << 20);
    EXPECT_EQ(buffer.substr(0, 1 << 20), big);
    EXPECT_EQ(buffer[1 << 20], u'\0');
    EXPECT_EQ(buffer[(1 << 20) + 1], u'#');
    HWND combo = MakeControl(u"ComboBox", CBS_DROPDOWNLIST | WS_VISIBLE, parent, {10, 150, 170, 230}, 101);
    Send(combo, CB_ADDSTRING, 0, Text(big.c_str()));
    Send(combo, CB_SETCURSEL, 0);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Send(combo, WM_GETTEXTLENGTH), 1 << 20);
    char16_t small[12];
    std::fill(std::begin(small), std::end(small), u'#');
    // WM_GETTEXT with room for 10 copies 9 characters plus a terminator. big[7] is 'y', so the
    // copy is "xxxxxxxyx" and small[10] is never touched.
    EXPECT_EQ(Send(combo, WM_GETTEXT, 10, reinterpret_cast<LPARAM>(small)), 9);
    EXPECT_EQ(std::u16string(small, 9), u"xxxxxxxyx");
    EXPECT_EQ(small[9], u'\0');
    EXPECT_EQ(small[10], u'#');
}

TEST_F(ListBoxMessages, AListShowsOnlyWholeLinesUnlessToldOtherwise)
{
    for (DWORD style : {static_cast<DWORD>(0), static_cast<DWORD>(LBS_NOINTEGRALHEIGHT)}) {
        HWND list = MakeControl(u"ListBox", style | WS_VISIBLE | WS_BORDER, parent, {10, 10, 170, 110}, 100);
        int systemLine = static_cast<int>(Send(list, LB_GETITEMHEIGHT));
        RECT window = TestDriver::ScreenRect(list);
        // Without LBS_NOINTEGRALHEIGHT the height shrinks to the 2 border pixels plus whole lines
        // of the 98 inside. For example, 13-pixel lines give 2 + 7 * 13 = 93.
        EXPECT_EQ(window.bottom - window.top, style ? 100 : 2 + (98 / systemLine) * systemLine) << style;
        // A new font fits its lines into the height first asked for.
        UseDialogFont(list);
        int line = static_cast<int>(Send(list, LB_GETITEMHEIGHT));
        ASSERT_NE(line, systemLine);
        window = TestDriver::ScreenRect(list);
        // After the font change, the lines are refitted into the 100 pixels first asked for, not
        // into the already shrunken height.
        EXPECT_EQ(window.bottom - window.top, style ? 100 : 2 + (98 / line) * line) << style;
        MoveWindow(list, 10, 10, 160, 60, TRUE);
        window = TestDriver::ScreenRect(list);
        // A move to 60 pixels refits the same way: with 13-pixel lines, 2 + 4 * 13 = 54.
        EXPECT_EQ(window.bottom - window.top, style ? 60 : 2 + (58 / line) * line) << style;
        DestroyWindow(list);
    }
}

TEST_F(ListBoxMessages, AListHoldsAsManyStringsAsTheProfileAllows)
{
    auto profile = platform::ui::DefaultEnvironment();
    // The profile caps every list at 3 strings; TearDown resets it.
    profile.listBoxCapacity = 3;
    platform::ui::SetEnvironment(profile);
    HWND list = List(0, {u"a", u"b", u"c"});
    ClearNotices();
    EXPECT_EQ(Send(list, LB_ADDSTRING, 0, Text(u"d")), LB_ERRSPACE);
    EXPECT_EQ(Send(list, LB_INSERTSTRING, 0, Text(u"d")), LB_ERRSPACE);
    // Each failed add or insert reports LBN_ERRSPACE to the parent.
    EXPECT_EQ(Codes(list), (std::vector<WORD>{LBN_ERRSPACE, LBN_ERRSPACE})); // even without LBS_NOTIFY
    Send(list, LB_DELETESTRING, 0);
    // Once one string is deleted, there is room again and "d" lands at the end, index 2.
    EXPECT_EQ(Send(list, LB_ADDSTRING, 0, Text(u"d")), 2);
}

// What the log window's coloured list does when its list box runs out of space: with fewer
// than 2 lines the new line is dropped, else up to 20 of the oldest go (all but the last when
// there are fewer), the line is added again and made the top index.
void AddLine(HWND list, const std::u16string& text)
{
    // LB_ERRSPACE is the only failure this function handles; it passes any other result on to the
    // top-index step.
    LRESULT added = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (added == LB_ERRSPACE) {
        LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
        // With fewer than 2 lines, removing old lines cannot leave room while keeping one, so the
        // new line is dropped.
        if (count < 2)
            return;
        // Redrawing stays off while up to 20 lines are deleted one at a time.
        SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        // For example, 100000 lines drop 20, and 5 lines drop 4, keeping the newest old line.
        LRESULT drop = count >= 20 ? 20 : count - 1;
        for (LRESULT i = 0; i < drop; ++i)
            SendMessageW(list, LB_DELETESTRING, 0, 0);
        added = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    }
    // A second failure still leaves added negative, so the top index is not touched.
    if (added >= 0)
        SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(added), 0);
}

struct SpaceCase {
    int capacity;
    int lines;
    int countAfter;
    const char16_t* firstAfter;
};

TEST_F(ListBoxMessages, ALogRunningOutOfSpaceDropsItsOldestLines)
{
    // Capacity 100000 loses lines "0" to "19" and gains "new": 99981. Capacity 5 keeps "4" and
    // then "new". Capacity 1 drops "new" and keeps "0".
    const SpaceCase cases[] = {
        {100000, 100000, 99981, u"20"},
        {5, 5, 2, u"4"},
        {1, 1, 1, u"0"},
    };
    for (const SpaceCase& c : cases) {
        auto profile = platform::ui::DefaultEnvironment();
        profile.listBoxCapacity = c.capacity;
        platform::ui::SetEnvironment(profile);
        HWND list = List(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL);
        // Redraw is off while the list is filled, so the 100000 adds make no owner-draw requests.
        Send(list, WM_SETREDRAW, FALSE);
        for (int i = 0; i < c.lines; ++i) {
            std::u16string text;
            for (char ch : std::to_string(i))
                text += static_cast<char16_t>(ch);
            ASSERT_EQ(Send(list, LB_ADDSTRING, 0, Text(text.c_str())), i);
        }
        Send(list, WM_SETREDRAW, TRUE);
        AddLine(list, u"new");
        LRESULT count = Send(list, LB_GETCOUNT);
        EXPECT_EQ(count, c.countAfter) << c.capacity;
        EXPECT_EQ(ListText(list, 0), c.firstAfter) << c.capacity;
        // Except at capacity 1, where the new line was dropped, the last line is "new".
        EXPECT_EQ(ListText(list, static_cast<int>(count) - 1), c.capacity == 1 ? u"0" : u"new") << c.capacity;
        // The newest line is in view at the bottom.
        RECT last{};
        Send(list, LB_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&last));
        RECT client{};
        GetClientRect(list, &client);
        // The newest line must lie wholly inside the client area after AddLine sets the top index.
        EXPECT_GE(last.top, 0) << c.capacity;
        EXPECT_LE(last.bottom, client.bottom) << c.capacity;
        DestroyWindow(list);
    }
}

TEST_F(ListBoxMessages, OwnerDrawnListsWithoutStringsKeepTheirItemData)
{
    HWND list = List(LBS_OWNERDRAWFIXED);
    // Without LBS_HASSTRINGS, the lParam is kept as the item's data.
    EXPECT_EQ(Send(list, LB_ADDSTRING, 0, 0x1234), 0);
    EXPECT_EQ(Send(list, LB_ADDSTRING, 0, 0x5678), 1);
    EXPECT_EQ(Send(list, LB_GETITEMDATA, 1), 0x5678);
    // With no strings, LB_FINDSTRING compares the data values.
    EXPECT_EQ(Send(list, LB_FINDSTRING, Index(-1), 0x5678), 1);
    ULONG_PTR data = 0;
    // LB_GETTEXT copies the item's data and returns its size in bytes.
    EXPECT_EQ(Send(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(&data)), static_cast<LRESULT>(sizeof data));
    EXPECT_EQ(data, 0x1234u);
    ClearNotices();
    // Deleting one item and then destroying the list should send WM_DELETEITEM for both items. The
    // log's state field holds each deleted item's data here.
    Send(list, LB_DELETESTRING, 0);
    DestroyWindow(list);
    std::vector<UINT> forgotten;
    for (const Notice& n : Notices())
        if (n.message == WM_DELETEITEM)
            forgotten.push_back(n.state);
    EXPECT_EQ(forgotten, (std::vector<UINT>{0x1234, 0x5678}));
}

} // namespace
