/*
 * Tests a report-style list-view control and its header child through window messages, synthetic
 * mouse and keyboard input from TestDriver, and the host window's notification, owner-draw and
 * custom-draw hooks. The helpers build a list with numbered columns, insert rows with per-cell
 * texts and item data, and read texts, data, state and cell rectangles back. Each test makes a
 * host through the fixture, installs a host.notify (or drawItem/customDraw) lambda to record or
 * answer what the list sends, acts, pumps messages until idle, and then checks the results. The
 * sort tests share the file-scope sortedList and sortColumn with the comparison callbacks, so
 * these must be set before a sort and cleared after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/WideCrt.h"
#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Input.h"
#include "platform/user/ScrollBars.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

using ListView = ControlTest;

// Control id given to MakeControl; the owner-draw test checks that the measure request carries it
// back as CtlID.
constexpr int ListId = 1073;

// One column as MakeList inserts it: header title and width in pixels.
struct Column {
    const char16_t* title;
    int width;
};

// Creates a bordered report list with the extra style ORed in, then inserts the columns one after
// another at increasing indexes. It expects each insert to return its own index, so the columns
// end up in the given order. The default rectangle is 300 by 180 pixels.
HWND MakeList(Host& host, DWORD style, std::initializer_list<Column> columns, RECT rect = {5, 5, 305, 185})
{
    HWND list = MakeControl(host, WC_LISTVIEWW, LVS_REPORT | WS_BORDER | style, rect, ListId);
    int index = 0;
    for (const Column& column : columns) {
        // LVCF_FMT is set but fmt stays zero, which is LVCFMT_LEFT, so every column is
        // left-aligned.
        LVCOLUMNW c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        c.pszText = const_cast<LPWSTR>(column.title);
        c.cx = column.width;
        EXPECT_EQ(SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&c)), index);
        ++index;
    }
    return list;
}

// Inserts a row at `at` with its cells' texts and item data.
int AddRow(HWND list, int at, std::initializer_list<const char16_t*> texts, LPARAM data)
{
    // The first text goes in with the insert itself. The sub-item texts are then set against the
    // index the control returns, not `at`, because an insert past the end appends: at 99 with two
    // rows the row lands at 2. `texts` must hold at least one entry because its first element is
    // read unconditionally.
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = at;
    item.pszText = const_cast<LPWSTR>(*texts.begin());
    item.lParam = data;
    int index = static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    // Counts cell positions; position 0 was already set by the insert, so only later positions get
    // LVM_SETITEMTEXTW.
    int sub = 0;
    for (const char16_t* text : texts) {
        if (sub > 0) {
            LVITEMW cell{};
            cell.iSubItem = sub;
            cell.pszText = const_cast<LPWSTR>(text);
            SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&cell));
        }
        ++sub;
    }
    return index;
}

// Reads at most 259 characters into a zeroed buffer. If the control writes nothing, as for a
// missing row, the buffer stays empty and so does the returned string; the text tests rely on
// this.
std::u16string TextAt(HWND list, int item, int sub)
{
    WCHAR buffer[260] = {};
    LVITEMW asked{};
    asked.iSubItem = sub;
    asked.pszText = buffer;
    asked.cchTextMax = 260;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&asked));
    return buffer;
}

// Reads only the item data, and fails the test if the item cannot be read.
LPARAM DataAt(HWND list, int item)
{
    LVITEMW asked{};
    asked.mask = LVIF_PARAM;
    asked.iItem = item;
    EXPECT_TRUE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&asked)));
    return asked.lParam;
}

// Only the bits in `mask` change. For example, state LVIS_SELECTED with mask LVIS_SELECTED selects
// the item and leaves its focus as it was.
void SetState(HWND list, int item, UINT state, UINT mask)
{
    LVITEMW given{};
    given.state = state;
    given.stateMask = mask;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&given));
}

// On input, LVM_GETSUBITEMRECT takes the rectangle kind in `left` and the sub-item in `top`. The
// same struct comes back holding the cell's client coordinates.
RECT SubItemRect(HWND list, int item, int sub, int code = LVIR_BOUNDS)
{
    RECT rect{code, sub, 0, 0};
    EXPECT_TRUE(SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect)));
    return rect;
}

// Integer midpoint, rounded toward zero.
POINT CentreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The rows of the table are sent in order, and later rows depend on earlier ones. After the
// inserts the order is beta(20), alpha(10), gamma(30). "width set" reads the width that "set
// width" wrote, and "count after" follows the deletion of row 0.
TEST_F(ListView, AnswersItsItemAndColumnMessages)
{
    Host& host = MakeHost();
    HWND list = MakeList(host, LVS_SINGLESEL, {{u"Name", 100}, {u"Size", 60}});
    EXPECT_EQ(AddRow(list, 0, {u"alpha", u"1"}, 10), 0);
    EXPECT_EQ(AddRow(list, 0, {u"beta", u"2"}, 20), 0); // at the top, as the restore review inserts
    EXPECT_EQ(AddRow(list, 99, {u"gamma", u"3"}, 30), 2); // past the end appends
    // Searches for item data 10, which is alpha. Beta was inserted above it, so alpha sits at
    // index 1. Starting the search after index 1 finds nothing, which gives -1.
    LVFINDINFOW byParam{LVFI_PARAM, nullptr, 10, {}, 0};
    LVCOLUMNW column{};
    WCHAR title[8] = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = title;
    column.cchTextMax = 8;
    struct Row {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
    };
    // In "masked change", wParam is the mask and lParam the new bits. The call returns the
    // previous styles, so the gridlines bit is added to the two styles set one row earlier.
    const Row rows[] = {
        {"count", LVM_GETITEMCOUNT, 0, 0, 3},
        {"find by data", LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&byParam), 1},
        {"find after the match", LVM_FINDITEMW, 1, reinterpret_cast<LPARAM>(&byParam), -1},
        {"column width", LVM_GETCOLUMNWIDTH, 1, 0, 60},
        {"column record", LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column), TRUE},
        {"no such column", LVM_GETCOLUMNW, 5, reinterpret_cast<LPARAM>(&column), FALSE},
        {"nothing selected", LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED, -1},
        {"all from the start", LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_ALL, 0},
        {"all after 1", LVM_GETNEXTITEM, 1, LVNI_ALL, 2},
        {"all after the last", LVM_GETNEXTITEM, 2, LVNI_ALL, -1},
        {"set width", LVM_SETCOLUMNWIDTH, 1, 80, TRUE},
        {"width set", LVM_GETCOLUMNWIDTH, 1, 0, 80},
        {"extended styles set", LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER, 0},
        {"masked change", LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES, LVS_EX_GRIDLINES,
            LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER},
        {"extended styles", LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_GRIDLINES},
        {"top", LVM_GETTOPINDEX, 0, 0, 0},
        {"delete a row", LVM_DELETEITEM, 0, 0, TRUE},
        {"delete no row", LVM_DELETEITEM, 7, 0, FALSE},
        {"count after", LVM_GETITEMCOUNT, 0, 0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(SendMessageW(list, row.message, row.wParam, row.lParam), row.result);
    }
    EXPECT_EQ(std::u16string(title), u"Name");
    // Row 0 (beta) has been deleted, so alpha moves to 0 and gamma, with cell "3" and data 30, to
    // 1.
    EXPECT_EQ(TextAt(list, 0, 0), u"alpha");
    EXPECT_EQ(TextAt(list, 1, 1), u"3");
    EXPECT_EQ(DataAt(list, 1), 30);
    // The header child tracks the list's columns: deleting a list column removes its header item.
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_TRUE(SendMessageW(list, LVM_DELETECOLUMN, 0, 0));
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 1);
}

// Copies are cut to capacity minus one characters and terminated. Capacity 0 leaves the caller's
// buffer untouched. Capacity 1 writes only the terminator. Capacity 4 gives "abc" with a returned
// count of 3. Capacity 7 or more gives the full "abcdef".
TEST_F(ListView, TextsAreCutToTheCallersBufferAndTerminated)
{
    Host& host = MakeHost();
    HWND list = MakeList(host, 0, {{u"Name", 100}, {u"Path", 100}});
    AddRow(list, 0, {u"abcdef", u"C:\\data"}, 0);
    struct Case {
        int capacity;
        const char16_t* expected;
        int copied;
    } cases[] = {{0, u"######", 0}, {1, u"", 0}, {4, u"abc", 3}, {7, u"abcdef", 6}, {50, u"abcdef", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        WCHAR buffer[8];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        // The terminator at 6 makes an untouched buffer read back as six '#'. Slot 7 stays '#', so
        // a copy that forgot its terminator would show up as extra characters.
        buffer[6] = 0;
        LVITEMW asked{};
        asked.pszText = buffer;
        asked.cchTextMax = c.capacity;
        EXPECT_EQ(SendMessageW(list, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&asked)), c.copied);
        EXPECT_EQ(std::u16string(buffer), c.expected);
        // Refilled so the LVM_GETITEMW path starts from the same buffer as the LVM_GETITEMTEXTW
        // path.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        buffer[6] = 0;
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = c.capacity;
        EXPECT_TRUE(SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        EXPECT_EQ(std::u16string(buffer), c.expected);
    }
    EXPECT_EQ(TextAt(list, 0, 1), u"C:\\data");
    EXPECT_EQ(TextAt(list, 0, 9), u""); // a cell never set reads empty
    EXPECT_EQ(TextAt(list, 5, 0), u""); // and so does a row that is not there
}

// Selecting row 3 while row 1 holds selection and focus must take both away from row 1. That gives
// three change notifications: 1 on, 1 off, 3 on.
TEST_F(ListView, SingleSelectionAndFocusBelongToOneItem)
{
    Host& host = MakeHost();
    HWND list = MakeList(host, LVS_SINGLESEL, {{u"Name", 100}});
    for (int i = 0; i < 4; ++i)
        AddRow(list, i, {u"row"}, i);
    std::vector<NMLISTVIEW> changes;
    // Keeps a copy of every item-changed record, since the notification struct does not outlive
    // the call.
    host.notify = [&](NMHDR& header) -> LRESULT {
        if (header.code == LVN_ITEMCHANGED)
            changes.push_back(reinterpret_cast<NMLISTVIEW&>(header));
        return 0;
    };
    SetState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetState(list, 3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 3);
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 3);
    // Row 1 now has neither bit, so asking with both bits as the mask returns 0.
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED | LVIS_FOCUSED), 0);
    ASSERT_EQ(changes.size(), 3u); // 1 on; 1 off; 3 on
    EXPECT_EQ(changes[1].iItem, 1);
    EXPECT_EQ(changes[1].uOldState & LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(changes[1].uNewState & LVIS_SELECTED, 0u);
    // The notification carries the row's item data, and row 3 was added with data 3.
    EXPECT_EQ(changes[2].lParam, 3);
    // A state image rides in the same state word.
    SetState(list, 2, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    // INDEXTOSTATEIMAGEMASK(2) shifts index 2 into bits 12 to 15, so only that field is read back.
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 2, LVIS_STATEIMAGEMASK), static_cast<LRESULT>(INDEXTOSTATEIMAGEMASK(2)));
    // A parent that refuses the change keeps the state as it was.
    host.notify = [](NMHDR& header) -> LRESULT { return header.code == LVN_ITEMCHANGING ? TRUE : 0; };
    // The handler answers TRUE to LVN_ITEMCHANGING, which vetoes the change.
    SetState(list, 0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 0, LVIS_SELECTED), 0);
}

// The columns span x 0–30, 30–130 and 130–180, so x=29 is the last pixel of cell 0 and x=30 the
// first of cell 1. x=185 lies past the 180-pixel total width.
TEST_F(ListView, SubItemHitTestsNameRowAndCell)
{
    Host& host = MakeHost();
    HWND list = MakeList(host, LVS_OWNERDRAWFIXED, {{u"", 30}, {u"Source file name", 100}, {u"Status", 50}});
    for (int i = 0; i < 3; ++i)
        AddRow(list, i, {u"x", u"C:\\a.txt", u"newer"}, i);
    RECT row1 = SubItemRect(list, 1, 0);
    // Midpoint of row 1, used as the y of the in-row cases.
    int y = (row1.top + row1.bottom) / 2;
    RECT header;
    // GetWindowRect returns screen coordinates, but only the header's height is used. Half of it
    // gives a y inside the header strip at the top of the list's client area.
    GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
    struct Case {
        POINT point;
        int item;
        int subItem;
    } cases[] = {
        {{5, y}, 1, 0},
        {{29, y}, 1, 0},
        {{30, y}, 1, 1},
        {{135, y}, 1, 2},
        {{185, y}, -1, -1}, // right of the columns
        {{40, row1.bottom + 2 * (row1.bottom - row1.top) + 1}, -1, -1}, // below the rows
        {{40, (header.bottom - header.top) / 2}, -1, -1}, // on the header
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
        LVHITTESTINFO info{};
        info.pt = c.point;
        EXPECT_EQ(SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.item);
        EXPECT_EQ(info.iItem, c.item);
        EXPECT_EQ(info.iSubItem, c.subItem);
    }
}

// Cases run in order on one list, so a selection carries over until a later case changes it. The
// click on empty space clears the selection (-1). The right click on a cell selects row 2.
TEST_F(ListView, ClicksTellTheParentTheRowAndCellUnderThePointer)
{
    Host& host = MakeHost();
    HWND list = MakeList(host, LVS_OWNERDRAWFIXED, {{u"", 30}, {u"Name", 100}, {u"Status", 60}});
    for (int i = 0; i < 3; ++i)
        AddRow(list, i, {u"x", u"file", u"newer"}, i);
    struct Seen {
        UINT code;
        int item;
        int subItem;
    };
    std::vector<Seen> seen;
    host.notify = [&](NMHDR& header) -> LRESULT {
        if (header.code == NM_CLICK || header.code == NM_DBLCLK || header.code == NM_RCLICK) {
            // For these codes the record is read as NMITEMACTIVATE, which carries the row and cell
            // of the pointer.
            auto& record = reinterpret_cast<NMITEMACTIVATE&>(header);
            seen.push_back({header.code, record.iItem, record.iSubItem});
        }
        return 0;
    };
    struct Case {
        POINT client;
        void (*act)(POINT);
        Seen expected;
        int selected;
    };
    // `check` is row 0 from the list's left edge to the start of column 1, which is column 0's
    // 30-pixel strip.
    RECT cell = SubItemRect(list, 2, 1);
    RECT other = SubItemRect(list, 1, 2);
    RECT check = SubItemRect(list, 0, 1);
    check.right = check.left;
    check.left = 0;
    const Case cases[] = {
        {CentreOf(check), [](POINT p) { TestDriver::Click(p); }, {NM_CLICK, 0, 0}, 0},
        {CentreOf(cell), [](POINT p) { TestDriver::Click(p); }, {NM_CLICK, 2, 1}, 2},
        {CentreOf(other), [](POINT p) { TestDriver::DoubleClick(p); }, {NM_DBLCLK, 1, 2}, 1},
        {{40, 120}, [](POINT p) { TestDriver::Click(p); }, {NM_CLICK, -1, -1}, -1},
        {CentreOf(cell), [](POINT p) { TestDriver::Click(p, WM_RBUTTONDOWN); }, {NM_RCLICK, 2, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.client.x << "," << c.client.y);
        seen.clear();
        // Pumps first so input left from the previous case is handled before `seen` starts
        // collecting.
        TestDriver::PumpUntilIdle();
        c.act(TestDriver::ScreenPoint(list, c.client));
        TestDriver::PumpUntilIdle();
        ASSERT_FALSE(seen.empty());
        // Only the last recorded notification is checked, so any earlier ones from the same
        // gesture are ignored.
        const Seen& last = seen.back();
        EXPECT_EQ(last.code, c.expected.code);
        EXPECT_EQ(last.item, c.expected.item);
        EXPECT_EQ(last.subItem, c.expected.subItem);
        EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), c.selected);
    }
}

// The restore review's order: lower-cased texts by character code, an empty text after every
// other, the rows found by their item data while the sort runs.
HWND sortedList = nullptr;
// Column whose texts CompareRows compares; the column-click handler sets it before each sort.
int sortColumn = 0;

// The sort passes item data, not indexes. Each row is therefore found again by LVFI_PARAM search
// on every comparison, because rows move while the sort runs. Texts are lowercased one code unit
// at a time with towlower. An empty text ranks after any non-empty one, and two empties compare
// equal. Otherwise the lowercased strings are compared by code unit, so "deleted" < "identical" <
// "newer" < "older".
int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM)
{
    auto textOf = [](LPARAM data) {
        LVFINDINFOW find{LVFI_PARAM, nullptr, data, {}, 0};
        int index = static_cast<int>(SendMessageW(sortedList, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
        std::u16string text = TextAt(sortedList, index, sortColumn);
        for (char16_t& ch : text)
            ch = towlower(ch);
        return text;
    };
    std::u16string a = textOf(first);
    std::u16string b = textOf(second);
    if (a.empty() || b.empty())
        return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
    return a < b ? -1 : (a == b ? 0 : 1);
}

// First case: newer(0), empty(1), identical(2), Older(3), deleted(4) sort to deleted, identical,
// newer, older, empty, giving data {4,2,0,3,1}. The second and third cases need equal keys to keep
// their insertion order. The last case clicks a column with no rows.
TEST_F(ListView, AColumnClickSortsByTheReviewsOrderWithEmptyTextsLast)
{
    Host& host = MakeHost();
    HWND list = MakeList(host, 0, {{u"", 30}, {u"Name", 100}, {u"Status", 60}});
    sortedList = list;
    struct Case {
        int column;
        std::vector<std::u16string> texts; // of the clicked column, in insertion order
        std::vector<LPARAM> order; // item data after the sort
    } cases[] = {
        {2, {u"newer", u"", u"identical", u"Older", u"deleted"}, {4, 2, 0, 3, 1}},
        {2, {u"", u"", u"b", u""}, {2, 0, 1, 3}}, // empties keep their order
        {1, {u"B", u"a", u"C", u"b"}, {1, 0, 3, 2}}, // case ignored, equal ones keep theirs
        {1, {}, {}},
    };
    host.notify = [&](NMHDR& header) -> LRESULT {
        if (header.code == LVN_COLUMNCLICK) {
            sortColumn = reinterpret_cast<NMLISTVIEW&>(header).iSubItem;
            SendMessageW(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareRows));
        }
        return 0;
    };
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
        for (size_t i = 0; i < c.texts.size(); ++i) {
            // Column 0 always holds "x", and the column not under test stays empty.
            const char16_t* cells[3] = {u"x", u"", u""};
            cells[c.column] = c.texts[i].c_str();
            AddRow(list, static_cast<int>(i), {cells[0], cells[1], cells[2]}, static_cast<LPARAM>(i));
        }
        RECT rect;
        // Clicking the centre of the header item makes the list send LVN_COLUMNCLICK, and the
        // handler sorts from there.
        SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(c.column), reinterpret_cast<LPARAM>(&rect));
        TestDriver::Click(TestDriver::ScreenPoint(header, CentreOf(rect)));
        TestDriver::PumpUntilIdle();
        std::vector<LPARAM> order;
        for (int i = 0; i < SendMessageW(list, LVM_GETITEMCOUNT, 0, 0); ++i)
            order.push_back(DataAt(list, i));
        EXPECT_EQ(order, c.order);
    }
    // Cleared so no later callback reads a destroyed list.
    sortedList = nullptr;
}

// Returns the lParamSort the test passes as wParam to LVM_SORTITEMS (-1, 1 or 0), whichever pair
// it is given.
int CALLBACK Always(LPARAM, LPARAM, LPARAM answer) { return static_cast<int>(answer); }
// The answer comes from the item data and has no consistent order. For example, a=0,b=0 gives -2,
// claiming an item is less than itself. a=1,b=0 gives 0, while a=0,b=1 gives 1. Data run from 0 to
// 36, so % never sees a negative.
int CALLBACK Inconsistent(LPARAM a, LPARAM b, LPARAM) { return ((a * 7 + b * 13) % 5) - 2; }
// Removes row 0 on every comparison while any rows remain, and always answers -1. The count
// shrinks during the sort, so that case does not expect all 37 rows to survive.
int CALLBACK DeletesAsItGoes(LPARAM, LPARAM, LPARAM)
{
    if (SendMessageW(sortedList, LVM_GETITEMCOUNT, 0, 0) > 0)
        SendMessageW(sortedList, LVM_DELETEITEM, 0, 0);
    return -1;
}

// After each sort the item data are collected and sorted, so adjacent_find spots any row that
// appears twice. The count is checked only where the callback deletes nothing.
TEST_F(ListView, SortsStayInBoundsWhateverTheCallbackAnswers)
{
    Host& host = MakeHost();
    HWND list = MakeList(host, 0, {{u"Name", 100}});
    sortedList = list;
    struct Case {
        PFNLVCOMPARE compare;
        LPARAM param;
        bool keepsAll;
    } cases[] = {{Always, -1, true}, {Always, 1, true}, {Always, 0, true}, {Inconsistent, 0, true}, {DeletesAsItGoes, 0, false}};
    for (const Case& c : cases) {
        SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
        for (int i = 0; i < 37; ++i)
            AddRow(list, i, {u"row"}, i);
        // The sort must report success even when the callback deletes rows under it.
        EXPECT_TRUE(SendMessageW(list, LVM_SORTITEMS, static_cast<WPARAM>(c.param), reinterpret_cast<LPARAM>(c.compare)));
        std::vector<LPARAM> seen;
        for (int i = 0; i < SendMessageW(list, LVM_GETITEMCOUNT, 0, 0); ++i)
            seen.push_back(DataAt(list, i));
        std::sort(seen.begin(), seen.end());
        EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end()) == seen.end()) << "an item twice";
        if (c.keepsAll) {
            EXPECT_EQ(seen.size(), 37u);
        }
    }
    sortedList = nullptr;
}

// Each case resets to three rows and lets the handler delete from inside a notification. The
// remaining count shows that a row the handler already removed is not acted on again: an extra
// delete, a double removal or a deletion on insert would each change it.
TEST_F(ListView, ItemsDeletedWhileTheParentIsToldAreNotTouchedAgain)
{
    Host& host = MakeHost();
    HWND list = MakeList(host, LVS_SINGLESEL, {{u"Name", 100}});
    struct Case {
        const char* what;
        UINT deleteOn; // the notification whose handler deletes
        bool all; // deletes every item rather than the one it is told of
        int (*act)(HWND);
        int remaining;
    } cases[] = {
        {"selection change deletes its item", LVN_ITEMCHANGED, false, [](HWND l) {
             SetState(l, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
             return 0;
         }, 2},
        {"selection change deletes all", LVN_ITEMCHANGING, true, [](HWND l) {
             SetState(l, 1, LVIS_SELECTED, LVIS_SELECTED);
             return 0;
         }, 0},
        {"deletion deletes its item again", LVN_DELETEITEM, false, [](HWND l) {
             return static_cast<int>(SendMessageW(l, LVM_DELETEITEM, 1, 0));
         }, 2},
        {"deletion deletes all", LVN_DELETEITEM, true, [](HWND l) {
             return static_cast<int>(SendMessageW(l, LVM_DELETEITEM, 0, 0));
         }, 0},
        {"delete all deletes again", LVN_DELETEITEM, true, [](HWND l) {
             return static_cast<int>(SendMessageW(l, LVM_DELETEALLITEMS, 0, 0));
         }, 0},
        {"insertion deletes its item", LVN_INSERTITEM, false, [](HWND l) {
             LVITEMW item{};
             item.mask = LVIF_TEXT | LVIF_STATE;
             item.iItem = 1;
             item.pszText = const_cast<LPWSTR>(u"new");
             item.state = item.stateMask = LVIS_SELECTED;
             return static_cast<int>(SendMessageW(l, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
         }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before the reset so the previous case's handler does not react to the cleanup
        // deletions.
        host.notify = nullptr;
        SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
        for (int i = 0; i < 3; ++i)
            AddRow(list, i, {u"row"}, i);
        int deletes = 0;
        host.notify = [&](NMHDR& header) -> LRESULT {
            // The counter stops deleting after 10 calls, so a handler that sets off its own
            // notification cannot recurse without end.
            if (header.code == c.deleteOn && deletes++ < 10) {
                if (c.all)
                    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
                else
                    SendMessageW(list, LVM_DELETEITEM, static_cast<WPARAM>(reinterpret_cast<NMLISTVIEW&>(header).iItem), 0);
            }
            return 0;
        };
        c.act(list);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), c.remaining);
    }
    // A parent that destroys the list while told of a change leaves nothing behind to touch.
    host.notify = nullptr;
    // Added with no handler installed, so the insert triggers nothing.
    AddRow(list, 0, {u"last"}, 9);
    host.notify = [&](NMHDR& header) -> LRESULT {
        if (header.code == LVN_ITEMCHANGED)
            DestroyWindow(list);
        return 0;
    };
    SetState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_FALSE(IsWindow(list));
}

// Rows are measured once, when the list is created, using the height the host answers, 18. The
// draw records must come one row at a time, in order, each with its own data and position.
TEST_F(ListView, OwnerDrawnRowsAreMeasuredOnceAndDrawnRowByRow)
{
    Host& host = MakeHost();
    host.measureHeight = 18;
    HWND list = MakeList(host, LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS, {{u"", 30}, {u"first folder", 140}, {u"status", 80}});
    ASSERT_EQ(host.measures.size(), 1u);
    EXPECT_EQ(host.measures[0].CtlType, ODT_LISTVIEW);
    EXPECT_EQ(host.measures[0].CtlID, static_cast<UINT>(ListId));
    for (int i = 0; i < 12; ++i)
        AddRow(list, i, {u"x", u"C:\\Data\\file.txt", u"newer"}, 100 + i);
    SetState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds));
    EXPECT_EQ(bounds.bottom - bounds.top, 18);
    // Rows that fit fully under the header. For example, if rows start at y=20, (174-20)/18 gives
    // 8.
    int perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    EXPECT_EQ(perPage, (174 - bounds.top) / 18); // client height under the header
    host.drawItems.clear();
    // Rows drawn as the restore review draws them: a check box cell and coloured texts.
    host.drawItem = [list](const DRAWITEMSTRUCT& draw) {
        HDC dc = draw.hDC;
        bool selected = (draw.itemState & ODS_SELECTED) != 0;
        HBRUSH back = CreateSolidBrush(selected ? GetSysColor(COLOR_ACTIVECAPTION) : RGB(255, 255, 255));
        FillRect(dc, &draw.rcItem, back);
        DeleteObject(back);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, selected ? RGB(200, 200, 200) : (draw.itemID % 3 ? RGB(0, 200, 0) : RGB(220, 0, 0)));
        // Column 0's strip is taken as the space from the row's left edge to where column 1
        // starts.
        RECT check = SubItemRect(list, static_cast<int>(draw.itemID), 1);
        check.right = check.left;
        check.left = draw.rcItem.left;
        DrawFrameControl(dc, &check, DFC_BUTTON, DFCS_BUTTONCHECK | (draw.itemID % 2 ? 0 : DFCS_CHECKED));
        for (int sub = 1; sub < 3; ++sub) {
            RECT cell = SubItemRect(list, static_cast<int>(draw.itemID), sub);
            cell.right -= 3;
            std::u16string text = TextAt(list, static_cast<int>(draw.itemID), sub);
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &cell, DT_LEFT | DT_TOP | DT_SINGLELINE);
        }
    };
    InvalidateRect(list, nullptr, TRUE);
    Snapshot(host.hwnd, "listview-ownerdrawn");
    // The checks below read the paint that Snapshot leaves recorded in host.drawItems, and at
    // least a full page of rows must have been drawn.
    ASSERT_GE(static_cast<int>(host.drawItems.size()), perPage);
    for (size_t i = 0; i < host.drawItems.size(); ++i) {
        const DRAWITEMSTRUCT& draw = host.drawItems[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(draw.CtlType, ODT_LISTVIEW);
        EXPECT_EQ(draw.itemID, i);
        EXPECT_EQ(draw.itemData, 100 + i);
        EXPECT_EQ(draw.itemAction, ODA_DRAWENTIRE);
        // Each row sits 18 pixels below the one before, starting at row 0's top.
        EXPECT_EQ(draw.rcItem.top, bounds.top + 18 * static_cast<int>(i));
        // The columns are 30 + 140 + 80 wide.
        EXPECT_EQ(draw.rcItem.right, 250); // the columns' width
        EXPECT_EQ((draw.itemState & ODS_SELECTED) != 0, i == 2);
    }
}

// With 30 rows and nothing selected, the first Down selects row 0. Up at row 0 stays there. Page
// Down first moves to the last fully visible row, perPage-1, and then another perPage-1 rows. Page
// Up goes back perPage-1, to perPage-1. The selected row must always lie within the visible page.
TEST_F(ListView, KeysMoveTheSelectionAndScrollIt)
{
    Host& host = MakeHost();
    HWND list = MakeList(host, LVS_SINGLESEL, {{u"Name", 100}});
    for (int i = 0; i < 30; ++i)
        AddRow(list, i, {u"row"}, i);
    int perPage = static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(perPage, 2);
    std::vector<WORD> keys;
    host.notify = [&](NMHDR& header) -> LRESULT {
        if (header.code == LVN_KEYDOWN)
            keys.push_back(reinterpret_cast<NMLVKEYDOWN&>(header).wVKey);
        return 0;
    };
    SetFocus(list);
    struct Case {
        int key;
        int selected;
    } cases[] = {
        {VK_DOWN, 0}, {VK_DOWN, 1}, {VK_UP, 0}, {VK_UP, 0}, {VK_END, 29}, {VK_HOME, 0},
        {VK_NEXT, perPage - 1}, {VK_NEXT, 2 * perPage - 2}, {VK_PRIOR, 2 * perPage - 2 - (perPage - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TestDriver::PressKey(c.key);
        TestDriver::PumpUntilIdle();
        int selected = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), c.selected);
        int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
        EXPECT_GE(selected, top);
        EXPECT_LT(selected, top + perPage);
    }
    // Each key press sends exactly one LVN_KEYDOWN.
    EXPECT_EQ(keys.size(), std::size(cases));
    SCROLLINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &bar));
    // The bar counts in rows: 0 to 29, a page of perPage, and a position equal to the top index.
    EXPECT_EQ(bar.nMax, 29);
    EXPECT_EQ(static_cast<int>(bar.nPage), perPage);
    EXPECT_EQ(bar.nPos, SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    Snapshot(host.hwnd, "listview-scrolled");
    EXPECT_TRUE(SendMessageW(list, LVM_ENSUREVISIBLE, 29, FALSE));
    // Making the last row visible scrolls just far enough to show it at the bottom, so the top
    // index becomes 30 - perPage.
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 30 - perPage);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 30 - perPage);
    // The bar's own scrolling moves the rows.
    SendMessageW(list, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 0);
    SendMessageW(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 1);
}

// Dragging the first divider 25 pixels right turns the 60-pixel column into 85. Track
// notifications bracket the drag, with tracking and item-changed notifications in between.
TEST_F(ListView, HeaderDividersResizeAndDoubleClicksFitTheColumn)
{
    Host& host = MakeHost();
    HWND list = MakeList(host, 0, {{u"Name", 60}, {u"Archive file name", 40}});
    AddRow(list, 0, {u"a rather long file name.txt", u"b"}, 0);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    std::vector<UINT> codes;
    host.notify = [&](NMHDR& record) -> LRESULT {
        if (record.hwndFrom == header)
            codes.push_back(record.code);
        return 0;
    };
    RECT first;
    SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    int y = (first.top + first.bottom) / 2;
    // The drag starts on the first item's right edge, which is the divider.
    TestDriver::Drag(TestDriver::ScreenPoint(header, {first.right, y}), TestDriver::ScreenPoint(header, {first.right + 25, y}));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 85);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), HDN_BEGINTRACKW);
    EXPECT_EQ(codes.back(), HDN_ENDTRACKW);
    EXPECT_NE(std::find(codes.begin(), codes.end(), HDN_TRACKW), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), HDN_ITEMCHANGEDW), codes.end());
    // The first column fits its text; the last one, fitted with its header, fills the list.
    codes.clear();
    // x=85 is the moved divider. Double-clicking it fits column 0 to its long cell text, which
    // must land between 100 and 200.
    TestDriver::DoubleClick(TestDriver::ScreenPoint(header, {85, y}));
    TestDriver::PumpUntilIdle();
    EXPECT_NE(std::find(codes.begin(), codes.end(), HDN_DIVIDERDBLCLICKW), codes.end());
    int fitted = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    EXPECT_GT(fitted, 100);
    EXPECT_LT(fitted, 200);
    EXPECT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0)));
    RECT client;
    GetClientRect(list, &client);
    // Fitting the last column with LVSCW_AUTOSIZE_USEHEADER stretches it to the client's right
    // edge, so the two widths sum to the client width.
    EXPECT_EQ(fitted + SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), client.right);
    // A parent that refuses the drag keeps the width.
    host.notify = [](NMHDR& record) -> LRESULT { return record.code == HDN_BEGINTRACKW ? TRUE : 0; };
    int before = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    TestDriver::Drag(TestDriver::ScreenPoint(header, {before, y}), TestDriver::ScreenPoint(header, {before - 30, y}));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), before);
}

// The header is made on its own. Inserting at 5 into an empty header lands at 0, and the later
// insert at 0 pushes "Status" to 1, so "Name" spans 0–80 and "Status" 80–130.
TEST_F(ListView, HeaderAnswersItsItemMessages)
{
    Host& host = MakeHost();
    HWND header = MakeControl(host, WC_HEADERW, HDS_BUTTONS, {10, 10, 310, 30});
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_LPARAM;
    item.pszText = const_cast<LPWSTR>(u"Status");
    item.cxy = 50;
    item.lParam = 7;
    EXPECT_EQ(SendMessageW(header, HDM_INSERTITEMW, 5, reinterpret_cast<LPARAM>(&item)), 0);
    item.pszText = const_cast<LPWSTR>(u"Name");
    item.cxy = 80;
    EXPECT_EQ(SendMessageW(header, HDM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2);
    WCHAR text[4] = {};
    HDITEMW asked{};
    asked.mask = HDI_TEXT | HDI_WIDTH | HDI_LPARAM;
    asked.pszText = text;
    asked.cchTextMax = 4;
    EXPECT_TRUE(SendMessageW(header, HDM_GETITEMW, 1, reinterpret_cast<LPARAM>(&asked)));
    // A 4-character buffer holds "Sta" plus its terminator.
    EXPECT_EQ(std::u16string(text), u"Sta");
    EXPECT_EQ(asked.cxy, 50);
    EXPECT_EQ(asked.lParam, 7);
    RECT rect{};
    EXPECT_TRUE(SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect)));
    EXPECT_EQ(rect.left, 80);
    EXPECT_EQ(rect.right, 130);
    EXPECT_FALSE(SendMessageW(header, HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect)));
    struct Case {
        int x;
        UINT flags;
        int item;
    } cases[] = {{40, HHT_ONHEADER, 0}, {78, HHT_ONDIVIDER, 0}, {83, HHT_ONDIVIDER, 0}, {100, HHT_ONHEADER, 1}, {200, HHT_NOWHERE, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        HDHITTESTINFO info{{c.x, 5}, 0, 0};
        EXPECT_EQ(SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.item);
        EXPECT_EQ(info.flags, c.flags);
    }
    RECT area{0, 0, 300, 200};
    WINDOWPOS pos{};
    HDLAYOUT layout{&area, &pos};
    // The header takes the full 300-pixel width at its own height, and the area's top moves down
    // by that height, leaving the rest for the list.
    EXPECT_TRUE(SendMessageW(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
    EXPECT_EQ(pos.cx, 300);
    EXPECT_GT(pos.cy, 12);
    EXPECT_EQ(area.top, pos.cy);
    std::vector<NMHEADERW> clicks;
    host.notify = [&](NMHDR& record) -> LRESULT {
        if (record.code == HDN_ITEMCLICKW)
            clicks.push_back(reinterpret_cast<NMHEADERW&>(record));
        return 0;
    };
    // x=100 falls inside item 1 (80–130).
    TestDriver::Click(TestDriver::ScreenPoint(header, {100, 8}));
    TestDriver::PumpUntilIdle();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].iItem, 1);
    EXPECT_TRUE(SendMessageW(header, HDM_DELETEITEM, 0, 0));
    // Index 3 does not exist, so the delete fails and the count stays at one.
    EXPECT_FALSE(SendMessageW(header, HDM_DELETEITEM, 3, 0));
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 1);
}

// The parent's answer to the overall prepaint decides which further stages are sent. Row 1's
// background at its right end shows whether the yellow set in clrTextBk was used or the row was
// skipped. A skipped row keeps the white background, yet it still gets the item postpaint it asked
// for, and a final postpaint follows.
TEST_F(ListView, CustomDrawColoursRowsAndSkipsThem)
{
    Host& host = MakeHost();
    HWND list = MakeList(host, 0, {{u"Name", 100}, {u"Status", 80}});
    for (int i = 0; i < 3; ++i)
        AddRow(list, i, {u"row", u"newer"}, 10 + i);
    struct Case {
        LRESULT prepaint;
        LRESULT item1; // answer to row 1's prepaint
        COLORREF row1Back; // what row 1 shows at its right end
        std::vector<DWORD> stages;
    } cases[] = {
        {CDRF_DODEFAULT, CDRF_DODEFAULT, RGB(255, 255, 255), {CDDS_PREPAINT}},
        {CDRF_NOTIFYITEMDRAW, CDRF_DODEFAULT, RGB(255, 255, 0),
            {CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT}},
        {CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT, CDRF_SKIPDEFAULT | CDRF_NOTIFYPOSTPAINT, RGB(255, 255, 255),
            {CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPOSTPAINT, CDDS_ITEMPREPAINT, CDDS_POSTPAINT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prepaint);
        host.customDraws.clear();
        // The lambda captures `c` by reference, and it is replaced on each iteration before the
        // repaint.
        host.customDraw = [&](NMCUSTOMDRAW& draw) -> LRESULT {
            if (draw.dwDrawStage == CDDS_PREPAINT)
                return c.prepaint;
            if (draw.dwDrawStage == CDDS_ITEMPREPAINT && draw.dwItemSpec == 1) {
                // The record carries row 1's item data, which was added as 10 + 1.
                EXPECT_EQ(draw.lItemlParam, 11);
                reinterpret_cast<NMLVCUSTOMDRAW&>(draw).clrTextBk = RGB(255, 255, 0);
                return c.item1;
            }
            return CDRF_DODEFAULT;
        };
        InvalidateRect(list, nullptr, TRUE);
        TestDriver::PumpUntilIdle();
        std::vector<DWORD> stages;
        for (const CustomDrawCall& call : host.customDraws)
            stages.push_back(call.stage);
        EXPECT_EQ(stages, c.stages);
        RECT row = SubItemRect(list, 1, 0);
        EXPECT_EQ(ClientPixel(list, row.right - 2, row.top + 1), c.row1Back);
    }
}

// With LVS_SHAREIMAGELISTS the list borrows the image list. Setting it returns the previous list,
// none here (0). The list must leave it intact when destroyed, so the caller can still read its
// two images and destroy it.
TEST_F(ListView, LentImageListsOutliveTheList)
{
    Host& host = MakeHost();
    HIMAGELIST lent = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    ImageList_SetImageCount(lent, 2);
    HWND list = MakeList(host, LVS_SHAREIMAGELISTS, {{u"Name", 100}});
    EXPECT_EQ(SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(lent)), 0);
    EXPECT_EQ(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0), reinterpret_cast<LRESULT>(lent));
    AddRow(list, 0, {u"with an icon"}, 0);
    RECT icon{LVIR_ICON, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&icon));
    EXPECT_EQ(icon.right - icon.left, 16);
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds));
    // A 16-pixel icon makes a row at least 17 pixels tall.
    EXPECT_GE(bounds.bottom - bounds.top, 17); // rows grow to hold the images
    DestroyWindow(list);
    EXPECT_EQ(ImageList_GetImageCount(lent), 2);
    EXPECT_TRUE(ImageList_Destroy(lent));
}

// The list as the review dialogs and the sources page show it, in each look.
TEST_F(ListView, LooksClassicInEachState)
{
    // One snapshot per combination of style, extended style and focus. Row 1 is selected each time
    // and its pixels are checked afterwards.
    struct Case {
        const char* name;
        DWORD style;
        DWORD exStyle;
        bool focused;
    } cases[] = {
        {"listview-report-focused", LVS_SHOWSELALWAYS, 0, true},
        {"listview-report-unfocused", LVS_SHOWSELALWAYS, 0, false},
        {"listview-fullrow", LVS_SHOWSELALWAYS, LVS_EX_FULLROWSELECT, true},
        {"listview-gridlines", 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host for each case; DestroyHosts at the end of the loop removes it before the
        // next one.
        Host& host = MakeHost(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 400, 260});
        HWND list = MakeList(host, c.style, {{u"Source file name", 130}, {u"File time", 110}, {u"Status", 70}}, {6, 6, 346, 186});
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(c.exStyle));
        const char16_t* rows[][3] = {
            {u"C:\\Data\\report.doc", u"3/4/2026, 10:15 AM", u"newer"},
            {u"C:\\Data\\budget.xls", u"3/1/2026, 9:02 AM", u"identical"},
            {u"file not found", u"", u"deleted"},
            {u"HKEY_CURRENT_USER\\Software", u"", u""},
        };
        for (int i = 0; i < 4; ++i)
            AddRow(list, i, {rows[i][0], rows[i][1], rows[i][2]}, i);
        SetState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        if (c.focused)
            SetFocus(list);
        else
            SetFocus(host.hwnd);
        Snapshot(host.hwnd, c.name);
        RECT label{LVIR_LABEL, 0, 0, 0};
        SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&label));
        COLORREF selection = ClientPixel(list, label.left + 1, label.top + 2);
        // A focused list shows the highlight colour. An unfocused list shows the button-face
        // colour when LVS_SHOWSELALWAYS is set, and the window colour otherwise.
        COLORREF expected = GetSysColor(c.focused ? COLOR_HIGHLIGHT : (c.style & LVS_SHOWSELALWAYS ? COLOR_BTNFACE : COLOR_WINDOW));
        EXPECT_EQ(selection, expected);
        RECT status = SubItemRect(list, 1, 2);
        COLORREF statusBack = ClientPixel(list, status.right - 2, status.top + 2);
        // The Status cell is highlighted only with full-row select and focus; otherwise it keeps
        // the window colour.
        EXPECT_EQ(statusBack, (c.exStyle & LVS_EX_FULLROWSELECT) && c.focused ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW));
        DestroyHosts();
    }
}

} // namespace
