/*
 * Creates each common control wrapper as a child of one popup parent, drives it through the
 * wrapper's own setters and reads the state back through its getters. Each case is a lambda that
 * builds a control, runs its calls, packs the readings into one space-separated string and
 * destroys the control before returning. The loop compares each string with the case's expected
 * text, so a mismatch shows every reading of that control at once. The controls share only the
 * parent window, which outlives every case and is destroyed after the loop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/base/Utf.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/framework/TabAndTimeWrappers.h"
#include "platform/user/User.h"
#include "tests/framework/WindowTestSupport.h"

namespace {

using fwtest::WindowTest;
using platform::ui::TestDriver;

// Converts a CString to UTF-8 so readings can be joined into the std::string that each case
// compares.
std::string Narrow(const CString& text) { return platform::ToUtf8(text.GetString()); }

// Default rectangle for cases whose control needs no special size; several cases pass their own
// RECT instead.
const RECT box{10, 10, 210, 110};

// Each wrapper made on a parent, set through its calls and read back through them: what it reads
// must be what the control holds.
TEST_F(WindowTest, EachControlWrapperSetsAndReadsItsControl)
{
    CWnd parent;
    // The popup parent must exist before any case runs, because every control is created as its
    // child; ASSERT stops the test if it cannot be made.
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    // One row per control: a name for the trace, the lambda that produces the readings, and the
    // string those readings must equal.
    const struct {
        const char* name;
        std::function<std::string()> run;
        std::string expected;
    } cases[] = {
        {"button",
         [&] {
             CButton button;
             button.Create(u"&Verify", WS_VISIBLE | BS_AUTOCHECKBOX, box, &parent, 1);
             button.SetCheck(BST_CHECKED);
             // BS_TYPEMASK strips the other style bits, leaving the button type; the expected 3 is
             // the value of BS_AUTOCHECKBOX, and the check reads back as 1 after
             // SetCheck(BST_CHECKED).
             std::string out = std::to_string(button.GetCheck()) + " " + std::to_string(button.GetButtonStyle() & BS_TYPEMASK);
             button.DestroyWindow();
             return out;
         },
         "1 3"},
        {"static",
         [&] {
             CStatic label;
             // Created without an id argument, so the id read back is whatever the wrapper assigns
             // by default; the case expects 65535.
             label.Create(u"Ready", WS_VISIBLE | SS_LEFT, box, &parent);
             CString text;
             label.GetWindowText(text);
             std::string out = Narrow(text) + " " + std::to_string(label.GetDlgCtrlID());
             label.DestroyWindow();
             return out;
         },
         "Ready 65535"},
        {"edit",
         [&] {
             CEdit edit;
             edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, box, &parent, 2);
             edit.SetWindowText(u"backup.zip");
             // Selects characters 0 to 6, the word "backup", so ReplaceSel turns "backup.zip" into
             // "archive.zip"; GetSel is read before the replace so it still reports 0-6.
             edit.SetSel(0, 6);
             int start = 0, end = 0;
             edit.GetSel(start, end);
             edit.ReplaceSel(u"archive");
             // GetModify is expected to be 1 because ReplaceSel marks the edit as modified, unlike
             // the earlier SetWindowText.
             edit.SetLimitText(40);
             CString text;
             edit.GetWindowText(text);
             std::string out = Narrow(text) + " " + std::to_string(start) + "-" + std::to_string(end) + " " +
                               std::to_string(edit.GetLimitText()) + " " + std::to_string(edit.GetModify());
             edit.DestroyWindow();
             return out;
         },
         "archive.zip 0-6 40 1"},
        {"list box",
         [&] {
             CListBox list;
             list.Create(WS_VISIBLE | WS_BORDER | LBS_NOTIFY, box, &parent, 3);
             list.AddString(u"C:\\Data");
             list.AddString(u"D:\\Photos");
             list.InsertString(0, u"A:\\");
             // Index 2 is D:\Photos after the insert above, so the item data and GetText(2) both
             // refer to it.
             list.SetItemData(2, 42);
             list.SetCurSel(1);
             CString text;
             list.GetText(2, text);
             std::string out = std::to_string(list.GetCount()) + " " + std::to_string(list.GetCurSel()) + " " +
                               Narrow(text) + " " + std::to_string(list.GetItemData(2)) + " " +
                               std::to_string(list.FindStringExact(-1, u"c:\\data"));
             list.DestroyWindow();
             return out;
         },
         "3 1 D:\\Photos 42 1"},
        {"combo box",
         [&] {
             CComboBox combo;
             // A drop-down list is given a taller rectangle than the others; the height includes
             // the list part.
             combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, RECT{10, 10, 210, 200}, &parent, 4);
             combo.AddString(u"Daily");
             combo.AddString(u"Weekly");
             combo.AddString(u"Monthly");
             // SelectString matches a prefix, so "We" selects "Weekly" at index 1, and GetLBText
             // then reads that item back.
             combo.SelectString(-1, u"We");
             CString text;
             combo.GetLBText(combo.GetCurSel(), text);
             std::string out = std::to_string(combo.GetCount()) + " " + std::to_string(combo.GetCurSel()) + " " + Narrow(text);
             combo.DestroyWindow();
             return out;
         },
         "3 1 Weekly"},
        {"scroll bar",
         [&] {
             CScrollBar bar;
             bar.CreateEx(0, u"ScrollBar", nullptr, WS_CHILD | WS_VISIBLE | SBS_HORZ, RECT{10, 10, 210, 27}, &parent, 5);
             bar.SetScrollRange(0, 50);
             bar.SetScrollPos(20);
             std::string out = std::to_string(bar.GetScrollPos());
             // With the range 0..50, the request for 80 is clamped to 50, the second reading.
             bar.SetScrollPos(80); // kept inside the range
             out += " " + std::to_string(bar.GetScrollPos());
             bar.DestroyWindow();
             return out;
         },
         "20 50"},
        {"tree",
         [&] {
             CTreeCtrl tree;
             tree.Create(WS_VISIBLE | TVS_HASLINES, box, &parent, 6);
             HTREEITEM group = tree.InsertItem(u"Group");
             // Passing group as the parent makes Task a child of Group, so GetCount counts both
             // items and GetParentItem and GetChildItem link them.
             HTREEITEM task = tree.InsertItem(u"Task", group);
             tree.SetItemData(task, 9);
             tree.SetItemText(task, u"Renamed task");
             std::string out = std::to_string(tree.GetCount()) + " " + Narrow(tree.GetItemText(task)) + " " +
                               std::to_string(tree.GetItemData(task)) + " " +
                               (tree.GetParentItem(task) == group ? "child" : "lost") + " " +
                               (tree.GetChildItem(group) == task ? "first" : "not first");
             // Clearing the tree is checked by a count of 0 before the control is destroyed.
             tree.DeleteAllItems();
             out += " " + std::to_string(tree.GetCount());
             tree.DestroyWindow();
             return out;
         },
         "2 Renamed task 9 child first 0"},
        {"list view",
         [&] {
             CListCtrl list;
             list.Create(WS_VISIBLE | LVS_REPORT, box, &parent, 7);
             list.InsertColumn(0, u"File", LVCFMT_LEFT, 120);
             // The last argument makes the column show subitem 1, which SetItemText(0, 1, ...)
             // fills with "12 KB".
             list.InsertColumn(1, u"Size", LVCFMT_RIGHT, 60, 1);
             list.InsertItem(0, u"report.doc");
             list.SetItemText(0, 1, u"12 KB");
             list.SetItemData(0, 5);
             list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
             std::string out = std::to_string(list.GetItemCount()) + " " + Narrow(list.GetItemText(0, 0)) + " " +
                               Narrow(list.GetItemText(0, 1)) + " " + std::to_string(list.GetItemData(0)) + " " +
                               std::to_string(list.GetSelectedCount()) + " " + std::to_string(list.GetColumnWidth(0)) +
                               " " + std::to_string(list.GetHeaderCtrl()->GetItemCount());
             list.DestroyWindow();
             return out;
         },
         "1 report.doc 12 KB 5 1 120 2"},
        {"header",
         [&] {
             CHeaderCtrl header;
             header.Create(WS_VISIBLE, RECT{10, 10, 210, 30}, &parent, 8);
             HDITEMW item{};
             item.mask = HDI_TEXT | HDI_WIDTH;
             item.cxy = 80;
             item.pszText = const_cast<LPWSTR>(u"Name");
             // Both items share the 80-pixel width, so the second item's left edge reads as 80,
             // right after the first.
             header.InsertItem(0, &item);
             item.pszText = const_cast<LPWSTR>(u"Date");
             header.InsertItem(1, &item);
             RECT second{};
             header.GetItemRect(1, &second);
             std::string out = std::to_string(header.GetItemCount()) + " " + std::to_string(second.left);
             header.DestroyWindow();
             return out;
         },
         "2 80"},
        {"progress",
         [&] {
             CProgressCtrl progress;
             progress.Create(WS_VISIBLE, RECT{10, 10, 210, 28}, &parent, 9);
             progress.SetRange32(0, 400);
             progress.SetPos(100);
             progress.SetStep(50);
             // StepIt adds the step of 50 to the position 100, giving 150; the range read back
             // stays 0-400.
             progress.StepIt();
             int low = -1, high = -1;
             progress.GetRange(low, high);
             std::string out = std::to_string(progress.GetPos()) + " " + std::to_string(low) + "-" + std::to_string(high);
             progress.DestroyWindow();
             return out;
         },
         "150 0-400"},
        {"slider",
         [&] {
             CSliderCtrl slider;
             slider.Create(WS_VISIBLE | TBS_AUTOTICKS, RECT{10, 10, 210, 40}, &parent, 10);
             slider.SetRange(0, 9);
             slider.SetPos(4);
             slider.SetPageSize(3);
             std::string out = std::to_string(slider.GetPos()) + " " + std::to_string(slider.GetRangeMax()) + " " +
                               std::to_string(slider.GetPageSize());
             // The range is 0..9, so the request for 20 is clamped to 9, the last reading.
             slider.SetPos(20); // kept inside the range
             out += " " + std::to_string(slider.GetPos());
             slider.DestroyWindow();
             return out;
         },
         "4 9 3 9"},
        {"status bar",
         [&] {
             CStatusBarCtrl status;
             status.Create(WS_VISIBLE, RECT{}, &parent, 11);
             // Right edges of the three parts; -1 makes the last part reach the right edge of the
             // bar.
             const int edges[] = {120, 200, -1};
             status.SetParts(3, edges);
             status.SetText(u"Copying", 1, SBT_POPOUT);
             int type = 0;
             CString text = status.GetText(1, &type);
             // The type returned with the text carries the SBT_POPOUT flag, expected as 512, and
             // GetParts with no array still returns the part count, 3.
             std::string out = Narrow(text) + " " + std::to_string(type) + " " + std::to_string(status.GetParts(0, nullptr));
             status.DestroyWindow();
             return out;
         },
         "Copying 512 3"},
        {"tooltips",
         [&] {
             CToolTipCtrl tips;
             tips.Create(&parent);
             CButton button;
             button.Create(u"Run", WS_VISIBLE, box, &parent, 12);
             tips.AddTool(&button, u"Runs the task");
             // The second tool is a rectangle of the parent with its own id 77, so
             // DelTool(&parent, 77) removes only that one and the count falls from 2 to 1.
             tips.AddTool(&parent, u"Task area", &box, 77);
             std::string out = std::to_string(tips.GetToolCount());
             tips.DelTool(&parent, 77);
             out += " " + std::to_string(tips.GetToolCount());
             button.DestroyWindow();
             tips.DestroyWindow();
             return out;
         },
         "2 1"},
        {"tabs",
         [&] {
             CTabCtrl tabs;
             tabs.Create(WS_VISIBLE, RECT{10, 10, 310, 210}, &parent, 13);
             tabs.InsertItem(0, u"Source");
             tabs.InsertItem(1, u"Destination");
             // Inserting at 1 again pushes "Destination" to index 2, so item 1 reads "Method" and
             // SetCurSel(2) selects "Destination".
             tabs.InsertItem(1, u"Method");
             tabs.SetCurSel(2);
             WCHAR text[32] = {};
             TCITEMW item{};
             item.mask = TCIF_TEXT;
             item.pszText = text;
             item.cchTextMax = 32;
             tabs.GetItem(1, &item);
             RECT page{0, 0, 300, 200};
             // AdjustRect(FALSE) shrinks the window rectangle to the display area; applying TRUE
             // to the result grows it back, and the case expects the round trip to return exactly
             // 0,0,300,200.
             tabs.AdjustRect(FALSE, &page);
             RECT back = page;
             tabs.AdjustRect(TRUE, &back);
             std::string out = std::to_string(tabs.GetItemCount()) + " " + std::to_string(tabs.GetCurSel()) + " " +
                               platform::ToUtf8(text) + " " +
                               std::to_string(back.left == 0 && back.top == 0 && back.right == 300 && back.bottom == 200);
             tabs.DestroyWindow();
             return out;
         },
         "3 2 Method 1"},
        {"time picker",
         [&] {
             CDateTimeCtrl picker;
             picker.Create(WS_VISIBLE | DTS_TIMEFORMAT, RECT{10, 10, 110, 32}, &parent, 14);
             SYSTEMTIME time{2026, 12, 6, 12, 21, 45, 0, 0};
             BOOL set = picker.SetTime(&time);
             SYSTEMTIME bad = time;
             // Hour 24 is out of range, so SetTime returns 0 and the control keeps the earlier
             // time; the reading 21:45 shows the refused call changed nothing.
             bad.wHour = 24;
             BOOL refused = picker.SetTime(&bad);
             SYSTEMTIME read{};
             // GetTime returns 0 for a valid time, the third reading.
             DWORD state = picker.GetTime(&read);
             std::string out = std::to_string(set) + " " + std::to_string(refused) + " " + std::to_string(state) +
                               " " + std::to_string(read.wHour) + ":" + std::to_string(read.wMinute);
             picker.DestroyWindow();
             return out;
         },
         "1 0 0 21:45"},
        {"up-down",
         [&] {
             CEdit buddy;
             buddy.Create(WS_VISIBLE | WS_BORDER, RECT{10, 10, 60, 30}, &parent, 15);
             CSpinButtonCtrl spin;
             spin.Create(WS_VISIBLE | UDS_SETBUDDYINT, RECT{60, 10, 76, 30}, &parent, 16);
             spin.SetBuddy(&buddy);
             spin.SetRange32(1, 31);
             // The range is 1..31, so 40 is clamped to 31; UDS_SETBUDDYINT writes that position
             // into the buddy edit, which then reads "31".
             spin.SetPos32(40); // kept inside the range
             int lower = 0, upper = 0;
             spin.GetRange32(lower, upper);
             CString text;
             buddy.GetWindowText(text);
             BOOL error = TRUE;
             int position = spin.GetPos32(&error); // before error is read: operands have no set order
             std::string out = std::to_string(lower) + ".." + std::to_string(upper) + " " +
                               std::to_string(position) + " " + std::to_string(error) + " " + Narrow(text) +
                               " " + std::to_string(spin.GetBuddy()->GetSafeHwnd() == buddy.GetSafeHwnd());
             spin.DestroyWindow();
             buddy.DestroyWindow();
             return out;
         },
         "1..31 31 0 31 1"},
        {"toolbar",
         [&] {
             CToolBarCtrl bar;
             bar.Create(WS_VISIBLE | TBSTYLE_FLAT, RECT{}, &parent, 17);
             const TBBUTTON buttons[] = {
                 {0, 32774, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
                 {0, 0, 0, TBSTYLE_SEP, {}, 0, 0},
                 {1, 32775, TBSTATE_ENABLED, TBSTYLE_CHECK, {}, 0, 0},
             };
             // The separator takes index 1, so the check button with command 32775 sits at index
             // 2, the value CommandToIndex returns.
             bar.AddButtons(3, buttons);
             bar.EnableButton(32774, FALSE);
             bar.CheckButton(32775);
             RECT separator{};
             bar.GetItemRect(1, &separator);
             // The centre of the separator's rectangle; hit-testing a point on a separator gives a
             // negative result, expected as -2.
             POINT onSeparator{(separator.left + separator.right) / 2, (separator.top + separator.bottom) / 2};
             std::string out = std::to_string(bar.GetButtonCount()) + " " + std::to_string(bar.CommandToIndex(32775)) +
                               " " + std::to_string(bar.GetState(32774) & TBSTATE_ENABLED) + " " +
                               std::to_string(bar.IsButtonChecked(32775)) + " " + std::to_string(bar.HitTest(&onSeparator));
             bar.DestroyWindow();
             return out;
         },
         "3 2 0 1 -2"},
    };
    // Cases run in order on the one parent; each lambda destroys its own control, so later cases
    // do not find earlier children.
    for (const auto& c : cases) {
        // Tags any failure with the case name, since every case compares strings in the same
        // EXPECT_EQ.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(), c.expected);
    }
    // The parent goes last, after every child was destroyed by its case.
    parent.DestroyWindow();
}

} // namespace
