/*
 * Tests the restore review dialog. Each test builds RestoreFileEntry vectors and opens CRestoreDlg
 * in one of two ways: modeless through the RestoreReview fixture, or modally through
 * RunRestoreDialog with steps queued by QueueSteps. The tests check the list's texts, check marks,
 * count line, sorting, colours, layout and the selected flags written back into the entries. The
 * fixture reads the list through list-view messages and through pixels of the list's DC, pumping
 * messages first so the drawing is current. Rows come in reverse order of the entries: the last
 * entry is the top row, and each row's item data is its entry's index.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RestoreReviewIds.h"
#include "dialogs/RestoreDlg.h"
#include "engine/RestoreItems.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/base/SystemMetrics.h"
#include "platform/base/Utf.h"
#include "platform/controls/Controls.h"
#include "platform/gdi/Shapes.h"
#include "platform/display/TestDriver.h"
#include "platform/registry/Profile.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/TestSupport.h"

namespace dialogstest {
namespace {

using platform::ui::TestDriver;
using Rows = std::vector<std::vector<std::u16string>>;

// 2026-01-15 10:00 and 09:00 UTC (the tests' zone), as the list writes them.
constexpr std::int64_t Ten = testsupport::TestStartUnixSeconds;
// An hour before Ten, so (Ten, Nine) makes the target newer than its backup and (Nine, Ten) makes
// it older.
constexpr std::int64_t Nine = Ten - 3600;
const std::u16string TenText = u"1/15/2026, 10:00 AM";
const std::u16string NineText = u"1/15/2026, 9:00 AM";

// Sizes default to 10 each. With equal times, equal sizes give "identical" in the cases below,
// while unequal sizes leave the status empty.
RestoreFileEntry Entry(const std::u16string& target, const std::u16string& backup, std::int64_t targetTime,
                       std::int64_t backupTime, DWORD targetSize = 10, DWORD backupSize = 10)
{
    RestoreFileEntry entry;
    entry.targetPath = target.c_str();
    entry.backupPath = backup.c_str();
    entry.targetTime = targetTime;
    entry.backupTime = backupTime;
    entry.targetSize = targetSize;
    entry.backupSize = backupSize;
    return entry;
}

// What the pixels of a cell hold besides its background, by the colour's dominant part.
struct Inks {
    // Each flag is set once any pixel of the cell matches it. The defaulted == compares all four
    // flags, so EXPECT_EQ fails on any extra or missing ink.
    bool red = false, green = false, blue = false, light = false;
    bool operator==(const Inks&) const = default;
};

// Prints only the flags that are set, so a failing comparison shows which inks differ. An empty
// Inks prints nothing.
std::ostream& operator<<(std::ostream& out, const Inks& inks)
{
    return out << (inks.red ? "red " : "") << (inks.green ? "green " : "") << (inks.blue ? "blue " : "")
               << (inks.light ? "light grey" : "");
}

// The dialog stores each row's entry index as its lParam, which the tests use to see which entry a
// row belongs to after sorting or tampering.
LPARAM ItemData(HWND list, int row)
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.lParam;
}

// Reads one cell into a 64-character buffer, so longer texts come back cut. This is used where one
// cell of a very large list is wanted.
std::u16string CellText(HWND list, int row, int column)
{
    WCHAR text[64] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

class RestoreReview : public DialogTest {
protected:
    void TearDown() override
    {
        // Some tests destroy the window themselves before the fixture ends, so DestroyWindow runs
        // only while the handle is still a window.
        if (dialog && IsWindow(dialog->m_hWnd))
            dialog->DestroyWindow();
        dialog.reset();
        DialogTest::TearDown();
    }

    // The dialog open without a modal loop, so a test can look at it between steps.
    void Open(std::vector<RestoreFileEntry>& entries)
    {
        dialog = std::make_unique<CRestoreDlg>();
        // The dialog is handed a pointer to the caller's vector, so the vector must outlive the
        // dialog.
        dialog->m_entries = &entries;
        ASSERT_TRUE(dialog->Create(IDD_RESTORE_DATA));
        dialog->ShowWindow(SW_SHOW);
        TestDriver::PumpUntilIdle();
        hwnd = dialog->m_hWnd;
        list = TestDriver::ChildById(hwnd, IDC_RESTORE_LIST);
    }

    Rows ListRows() const { return TestDriver::ListViewRows(list); }
    // Column 0 of every row, "x" or "-", top row first.
    std::u16string Marks() const
    {
        std::u16string marks;
        for (const auto& row : ListRows())
            marks += row.at(0) == u"x" ? u'x' : row.at(0).empty() ? u'-' : u'?';
        return marks;
    }
    std::u16string Count() const { return Text(hwnd, IDC_RESTORE_COUNT); }

    // A cell in the list's client coordinates; column 0 runs from the row's left edge to column 1.
    RECT CellRect(int row, int column) const
    {
        // LVM_GETSUBITEMRECT takes the sub-item in top and the LVIR flag in left. For sub-item 0
        // it returns the whole row, so right is clipped to column 1's left edge. For example, if
        // column 1 starts at x=24, column 0 spans from the row's left edge to 24.
        RECT rect{LVIR_BOUNDS, column, 0, 0};
        SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
        if (column == 0)
            rect.right = CellRect(row, 1).left;
        return rect;
    }
    void ClickCell(int row, int column)
    {
        RECT cell = CellRect(row, column);
        // Clicks the cell's centre, converted from list client to screen coordinates, then pumps
        // so the dialog handles the click before the test looks.
        TestDriver::Click(TestDriver::ScreenPoint(list, {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}));
        TestDriver::PumpUntilIdle();
    }
    void ClickHeader(int column)
    {
        auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        RECT item{};
        SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        TestDriver::Click(TestDriver::ScreenPoint(header, {(item.left + item.right) / 2, (item.top + item.bottom) / 2}));
        TestDriver::PumpUntilIdle();
    }
    void SetColumnWidth(int column, int width)
    {
        SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), width);
        TestDriver::PumpUntilIdle();
    }
    void Press(int id)
    {
        Click(hwnd, id);
        TestDriver::PumpUntilIdle();
    }

    COLORREF Pixel(int x, int y) const
    {
        // Pending paints are handled before the pixel is read, so the value reflects the latest
        // change.
        TestDriver::PumpUntilIdle();
        HDC dc = GetDC(list);
        COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(list, dc);
        return colour;
    }
    // The inks found in a cell, less the 3 pixels the text keeps clear on its right.
    Inks InksIn(int row, int column) const
    {
        TestDriver::PumpUntilIdle();
        RECT cell = CellRect(row, column);
        Inks inks;
        HDC dc = GetDC(list);
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x) {
                COLORREF c = GetPixel(dc, x, y);
                int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
                // A pixel counts as red when red beats both other channels by more than 90:
                // RGB(200,40,40) gives 160. Blue also needs r+g below 150. Light grey needs three
                // channels within 10 of each other between 151 and 229, so white (255) and black
                // never count as light.
                inks.red |= r - std::max(g, b) > 90;
                inks.green |= g - std::max(r, b) > 90;
                inks.blue |= b - std::max(r, g) > 90 && r + g < 150;
                inks.light |= r > 150 && r < 230 && std::abs(r - g) < 10 && std::abs(r - b) < 10;
            }
        ReleaseDC(list, dc);
        return inks;
    }
    // The rightmost column of a cell holding anything but white, -1 for none.
    int InkRight(int row, int column) const
    {
        TestDriver::PumpUntilIdle();
        RECT cell = CellRect(row, column);
        int right = -1;
        HDC dc = GetDC(list);
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                if (GetPixel(dc, x, y) != RGB(255, 255, 255))
                    right = std::max(right, x);
        ReleaseDC(list, dc);
        return right;
    }
    void Select(int row)
    {
        LVITEMW item{};
        // The mask limits the change to the selected and focused bits, and both are set, making
        // this row the focused selection.
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        TestDriver::PumpUntilIdle();
    }

    std::unique_ptr<CRestoreDlg> dialog;
    HWND hwnd = nullptr;
    HWND list = nullptr;
};

TEST_F(RestoreReview, EachRowShowsBothFilesTheirTimesAndHowTheyCompare)
{
    struct Case {
        RestoreFileEntry entry;
        std::vector<std::u16string> row;
        Inks ink;
    };
    // Aggregate initialization fills the flags in order: {true} is red only, {false, true} is
    // green only.
    const Inks red{true}, green{false, true}, blue{false, false, true};
    // Each case pairs an entry with its expected row and the ink of its path cells. From the
    // cases: equal times give identical (green), a newer target gives newer (red), an older target
    // gives older (green), and equal times with different sizes give an empty status. An empty
    // target gives "file not found" and deleted (red), and registry or contact targets get no
    // times or status (blue).
    const std::vector<Case> cases = {
        {Entry(u"C:\\d\\same.txt", u"E:\\b\\same.txt", Ten, Ten),
         {u"x", u"C:\\d\\same.txt", u"E:\\b\\same.txt", TenText, TenText, u"identical"}, green},
        {Entry(u"C:\\d\\new.txt", u"E:\\b\\new.txt", Ten, Nine),
         {u"x", u"C:\\d\\new.txt", u"E:\\b\\new.txt", TenText, NineText, u"newer"}, red},
        {Entry(u"C:\\d\\old.txt", u"E:\\b\\old.txt", Nine, Ten),
         {u"x", u"C:\\d\\old.txt", u"E:\\b\\old.txt", NineText, TenText, u"older"}, green},
        {Entry(u"C:\\d\\size.txt", u"E:\\b\\size.txt", Ten, Ten, 10, 11),
         {u"x", u"C:\\d\\size.txt", u"E:\\b\\size.txt", TenText, TenText, u""}, green},
        {Entry(u"", u"E:\\b\\gone.txt", 0, Ten),
         {u"x", u"file not found", u"E:\\b\\gone.txt", u"", TenText, u"deleted"}, red},
        {Entry(u"HKEY_CURRENT_USER\\Software\\Quorvel", u"Quorvel.reg", Ten, Nine),
         {u"x", u"HKEY_CURRENT_USER\\Software\\Quorvel", u"Quorvel.reg", u"", u"", u""}, blue},
        {Entry(u"Contact: Ann Lee", u"Ann Lee.vcf", Ten, Nine),
         {u"x", u"Contact: Ann Lee", u"Ann Lee.vcf", u"", u"", u""}, blue},
        {Entry(u"Contacts: all", u"Contacts", Ten, Nine), {u"x", u"Contacts: all", u"Contacts", u"", u"", u""}, blue},
        // A time the calendar cannot show leaves its cell empty.
        {Entry(u"C:\\d\\odd.txt", u"E:\\b\\odd.txt", -5, Ten),
         {u"x", u"C:\\d\\odd.txt", u"E:\\b\\odd.txt", u"", TenText, u"older"}, green},
        {Entry(u"C:\\d\\far.txt", u"E:\\b\\far.txt", Ten, 2147000000000), // the year 70000
         {u"x", u"C:\\d\\far.txt", u"E:\\b\\far.txt", TenText, u"", u"older"}, green},
    };
    std::vector<RestoreFileEntry> entries;
    for (const Case& c : cases)
        entries.push_back(c.entry);
    Open(entries);
    Rows rows = ListRows();
    ASSERT_EQ(rows.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        // The last entry is the top row.
        int row = static_cast<int>(cases.size() - 1 - i);
        SCOPED_TRACE(platform::ToUtf8(cases[i].row[1]));
        EXPECT_EQ(rows[static_cast<size_t>(row)], cases[i].row);
        EXPECT_EQ(ItemData(list, row), static_cast<LPARAM>(i));
        EXPECT_EQ(InksIn(row, 1), cases[i].ink);
        EXPECT_EQ(InksIn(row, 2), cases[i].ink);
    }
    // Every row starts checked, so the count equals the number of entries.
    EXPECT_EQ(Count(), u"10 items checked");
    // The window and its list, as the user sees them, with a selected row.
    Select(2);
    // Selecting row 2 puts a highlighted row into the saved image of the window.
    SaveSnapshot(hwnd, "restore-review-statuses");
}

TEST_F(RestoreReview, AnAmpersandInANameIsShownAsItIs)
{
    std::vector<RestoreFileEntry> entries = {Entry(u"C:\\d\\ab.txt", u"E:\\b\\ab.txt", Ten, Ten),
                                             Entry(u"C:\\d\\a&b.txt", u"E:\\b\\a&b.txt", Ten, Ten)};
    Open(entries);
    // Drawn as a mnemonic, the '&' would vanish and leave the name as wide as "ab.txt".
    EXPECT_GT(InkRight(0, 1), InkRight(1, 1) + 4);
    EXPECT_GT(InkRight(0, 2), InkRight(1, 2) + 4);
}

// A name or time cut by its column ends in an ellipsis, as the list's own cells do, never in half
// a letter; the mark's box sits clear of the list's edge.
TEST_F(RestoreReview, TextsCutByTheirColumnEndInAnEllipsis)
{
    std::vector<RestoreFileEntry> entries = {Entry(u"C:\\data\\Quarterly report.txt", u"E:\\b\\Quarterly report.txt", Ten, Ten)};
    Open(entries);
    for (int column : {1, 3}) {
        SCOPED_TRACE(column);
        // Sixty pixels is narrower than either text, so both must be cut. InkRight pumps before
        // reading, so the new width has been drawn.
        SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), 60);
        RECT cell = CellRect(0, column);
        int right = InkRight(0, column);
        ASSERT_GT(right, cell.left);
        // The last inked column is the last dot's: ink in a row or two at the foot of the text.
        HDC dc = GetDC(list);
        int inked = 0;
        for (int y = cell.top; y < cell.bottom; ++y)
            inked += GetPixel(dc, right, y) != RGB(255, 255, 255);
        ReleaseDC(list, dc);
        EXPECT_LE(inked, 2);
    }
    RECT mark = CellRect(0, 0);
    // The mark cell's leftmost pixel at mid-height must be background, so the box is inset from
    // the list's left edge.
    EXPECT_EQ(Pixel(mark.left, (mark.top + mark.bottom) / 2), RGB(255, 255, 255));
}

TEST_F(RestoreReview, TheButtonsMarkRowsByStatusAndTheCountFollows)
{
    std::vector<RestoreFileEntry> entries = {
        Entry(u"C:\\d\\same.txt", u"E:\\b\\same.txt", Ten, Ten),  // row 3
        Entry(u"C:\\d\\new.txt", u"E:\\b\\new.txt", Ten, Nine),   // row 2
        Entry(u"C:\\d\\old.txt", u"E:\\b\\old.txt", Nine, Ten),   // row 1
        Entry(u"C:\\d\\same2.txt", u"E:\\b\\same2.txt", Ten, Ten), // row 0
    };
    // The marks string reads top row first, so "-xx-" means rows 3 and 0, the two identical
    // entries, are unmarked.
    Open(entries);
    EXPECT_EQ(Marks(), u"xxxx");
    EXPECT_EQ(Count(), u"4 items checked");
    struct Step {
        int button;
        std::u16string marks, count;
    };
    // The steps run in order on the same marks. After "uncheck newer", "uncheck identical" leaves
    // only row 2's "older" entry, giving "1 items checked" with no singular form. Unchecking on an
    // empty set and Refresh both keep every row unmarked, and "check all" marks all four again.
    const Step steps[] = {
        {IDC_RESTORE_UNCHECK_IDENTICAL, u"-xx-", u"2 items checked"},
        {IDC_RESTORE_CHECK_ALL, u"xxxx", u"4 items checked"},
        {IDC_RESTORE_UNCHECK_NEWER, u"xx-x", u"3 items checked"},
        {IDC_RESTORE_UNCHECK_IDENTICAL, u"-x--", u"1 items checked"},
        {IDC_RESTORE_UNCHECK_ALL, u"----", u"No items checked"},
        {IDC_RESTORE_UNCHECK_NEWER, u"----", u"No items checked"},
        {IDC_RESTORE_REFRESH, u"----", u"No items checked"},
        {IDC_RESTORE_CHECK_ALL, u"xxxx", u"4 items checked"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        Press(step.button);
        EXPECT_EQ(Marks(), step.marks);
        EXPECT_EQ(Count(), step.count);
    }
}

TEST_F(RestoreReview, AClickOnTheMarkTogglesThatRowAndAClickElsewhereOnlySelects)
{
    std::vector<RestoreFileEntry> entries = {
        Entry(u"C:\\d\\a.txt", u"E:\\b\\a.txt", Ten, Nine),
        Entry(u"C:\\d\\b.txt", u"E:\\b\\b.txt", Ten, Nine),
        Entry(u"C:\\d\\c.txt", u"E:\\b\\c.txt", Ten, Nine),
    };
    Open(entries);
    // Marks start as "xxx". Clicking column 0 of row 1 toggles only that row.
    ClickCell(1, 0);
    EXPECT_EQ(Marks(), u"x-x");
    EXPECT_EQ(Count(), u"2 items checked");
    ClickCell(2, 2);
    EXPECT_EQ(Marks(), u"x-x");
    // LVM_GETNEXTITEM from -1 with LVNI_SELECTED returns the first selected row, which must be the
    // clicked row 2 while its mark stays unchanged.
    EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2) << "a click on another column selects";
    ClickCell(0, 1);
    EXPECT_EQ(Marks(), u"x-x");
    ClickCell(1, 0);
    EXPECT_EQ(Marks(), u"xxx");
    EXPECT_EQ(Count(), u"3 items checked");
    ClickCell(0, 0);
    ClickCell(2, 0);
    // Rows 0 and 2 are both toggled off, leaving only the middle row.
    EXPECT_EQ(Marks(), u"-x-");
    EXPECT_EQ(Count(), u"1 items checked");
}

TEST_F(RestoreReview, AColumnSortsByLowerCasedTextWithEmptyTextsLast)
{
    // Entry 6 is the top row and entry 0 the bottom row before any sort.
    std::vector<RestoreFileEntry> entries = {
        Entry(u"C:\\d\\b.txt", u"E:\\b\\1", Nine, Ten),         // older
        Entry(u"C:\\d\\size.txt", u"E:\\b\\2", Ten, Ten, 1, 2),  // empty status
        Entry(u"C:\\D\\A.txt", u"E:\\b\\3", Ten, Nine),          // newer
        Entry(u"HKEY_USERS\\x", u"x.reg", Ten, Nine),           // no status
        Entry(u"C:\\d\\same.txt", u"E:\\b\\5", Ten, Ten),        // identical
        Entry(u"", u"E:\\b\\6", 0, Ten),                        // deleted
        Entry(u"C:\\d\\_c.txt", u"E:\\b\\7", Nine, Ten),         // older
    };
    Open(entries);
    ClickCell(0, 0); // unmark the top row (entry 6) to see that the mark travels with its row

    auto column = [&](int c) {
        std::vector<std::u16string> texts;
        for (const auto& row : ListRows())
            texts.push_back(row.at(static_cast<size_t>(c)));
        return texts;
    };
    // Column 5 is the status. Equal texts keep their prior order: entry 6 was above entry 0, and
    // entry 3 above entry 1, so they stay so.
    ClickHeader(5);
    EXPECT_EQ(column(5), (std::vector<std::u16string>{u"deleted", u"identical", u"newer", u"older", u"older", u"", u""}));
    // The sort is stable: equal texts keep their order (entry 6 above entry 0, as listed before).
    EXPECT_EQ(column(2), (std::vector<std::u16string>{u"E:\\b\\6", u"E:\\b\\5", u"E:\\b\\3", u"E:\\b\\7", u"E:\\b\\1",
                                                      u"x.reg", u"E:\\b\\2"}));
    // Without lower-casing, 'A' (0x41) would come before '_' (0x5F). With it, "a" (0x61) comes
    // after '_'. "file not found" and "HKEY..." sort as "f" and "h", after "c".
    ClickHeader(1);
    // Lower-cased, then by character code: '_' (0x5F) before the letters.
    EXPECT_EQ(column(1), (std::vector<std::u16string>{u"C:\\d\\_c.txt", u"C:\\D\\A.txt", u"C:\\d\\b.txt",
                                                      u"C:\\d\\same.txt", u"C:\\d\\size.txt", u"file not found",
                                                      u"HKEY_USERS\\x"}));
    // Clicked again, the column sorts the same way: there is no descending order.
    Rows before = ListRows();
    ClickHeader(1);
    EXPECT_EQ(ListRows(), before);
    // The marks and the entries behind the rows moved with them.
    EXPECT_EQ(Marks(), u"-xxxxxx");
    EXPECT_EQ(ItemData(list, 5), 5);
}

// The dialog run as the worker's question runs it; each step ends it one way.
TEST_F(RestoreReview, RestoreCheckedWritesEveryMarkAndCancelWritesNone)
{
    struct Case {
        const char* how;
        std::function<void(HWND)> end;
        INT_PTR result;
        std::vector<int> selected;
    };
    // Cancel and Escape must leave the flags as they came in, while OK and Enter write each row's
    // mark, including the mark of entry 3, which came in unselected.
    const std::vector<Case> cases = {
        {"Restore checked", [](HWND modal) { Click(modal, IDOK); }, IDOK, {1, 0, 1, 1}},
        {"Enter", [](HWND) { TestDriver::PressKey(VK_RETURN); }, IDOK, {1, 0, 1, 1}},
        {"Cancel", [](HWND modal) { Click(modal, IDCANCEL); }, IDCANCEL, {1, 1, 1, 0}},
        {"Escape", [](HWND) { TestDriver::PressKey(VK_ESCAPE); }, IDCANCEL, {1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<RestoreFileEntry> entries = {
            Entry(u"C:\\d\\a.txt", u"E:\\b\\a.txt", Ten, Nine), Entry(u"C:\\d\\b.txt", u"E:\\b\\b.txt", Ten, Nine),
            Entry(u"C:\\d\\c.txt", u"E:\\b\\c.txt", Ten, Nine), Entry(u"C:\\d\\d.txt", u"E:\\b\\d.txt", Ten, Nine)};
        // Entry 3 comes unselected: "Restore checked" writes its row's mark, Cancel leaves it.
        entries[3].selected = 0;
        std::u16string caption;
        QueueSteps({[&](HWND modal) {
            caption = TestDriver::Text(modal);
            HWND rows = TestDriver::ChildById(modal, IDC_RESTORE_LIST);
            // Unmark entry 1 (row 2) and leave entry 3 (row 0) marked as every row starts.
            RECT cell{LVIR_BOUNDS, 0, 0, 0};
            SendMessageW(rows, LVM_GETSUBITEMRECT, 2, reinterpret_cast<LPARAM>(&cell));
            TestDriver::Click(TestDriver::ScreenPoint(rows, {cell.left + 5, cell.top + 3}));
            TestDriver::PumpUntilIdle();
            c.end(modal);
        }});
        // RunRestoreDialog returns the button that ended the modal loop, and it writes the marks
        // back only for IDOK.
        EXPECT_EQ(RunRestoreDialog(entries), c.result);
        EXPECT_EQ(caption, u"Restore data");
        std::vector<int> selected;
        for (const auto& entry : entries)
            selected.push_back(entry.selected);
        EXPECT_EQ(selected, c.selected);
    }
}

TEST_F(RestoreReview, RowsWhoseDataNamesNoEntryAreLeftOutWhenTheMarksAreWritten)
{
    std::vector<RestoreFileEntry> entries = {Entry(u"C:\\d\\a.txt", u"E:\\b\\a.txt", Ten, Nine),
                                             Entry(u"C:\\d\\b.txt", u"E:\\b\\b.txt", Ten, Nine)};
    // Inserting at row 0 pushes entry 1's row down to row 1, which is then given lParam 2. That is
    // past the end of a two-entry vector, so neither row 0 (-1) nor row 1 names a real entry.
    QueueSteps({[&](HWND modal) {
        HWND rows = TestDriver::ChildById(modal, IDC_RESTORE_LIST);
        // A row that names no entry, and the row of entry 1 renamed past the end.
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = 0;
        item.pszText = const_cast<LPWSTR>(u"");
        item.lParam = -1;
        SendMessageW(rows, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        LVITEMW moved{};
        moved.mask = LVIF_PARAM;
        moved.iItem = 1;
        moved.lParam = 2;
        SendMessageW(rows, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&moved));
        // Uncheck all clears every row, but only entry 0's row still names an entry, so only entry
        // 0 is written as 0.
        Click(modal, IDC_RESTORE_UNCHECK_ALL);
        Click(modal, IDOK);
    }});
    EXPECT_EQ(RunRestoreDialog(entries), IDOK);
    EXPECT_EQ(entries[0].selected, 0);
    EXPECT_EQ(entries[1].selected, 1) << "its row names no entry now";

    std::vector<RestoreFileEntry> none;
    // An empty vector gives no rows and the "No items checked" text, and OK still ends the dialog
    // with IDOK.
    QueueSteps({[&](HWND modal) {
        EXPECT_EQ(Text(modal, IDC_RESTORE_COUNT), u"No items checked");
        Click(modal, IDOK);
    }});
    EXPECT_EQ(RunRestoreDialog(none), IDOK);
}

TEST_F(RestoreReview, TheSelectedRowIsDrawnInTheCaptionColourWithLightText)
{
    std::vector<RestoreFileEntry> entries = {Entry(u"C:\\d\\new.txt", u"E:\\b\\new.txt", Ten, Nine),
                                             Entry(u"HKEY_USERS\\x", u"x.reg", Ten, Nine),
                                             Entry(u"C:\\d\\old.txt", u"E:\\b\\old.txt", Nine, Ten)};
    // Rows bottom-up: row 2 is the newer file, row 1 the registry entry, row 0 the older file.
    Open(entries);
    ClickCell(2, 0); // the "newer" row unmarked
    ClickCell(1, 1); // the registry row selected, alone
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF caption = GetSysColor(COLOR_ACTIVECAPTION);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        RECT status = CellRect(row, 5);
        // Only the selected row 1 takes the caption colour, and it reaches the cell's right and
        // bottom edges.
        COLORREF back = row == 1 ? caption : white;
        // Right of the status text, and in the 3 pixels every cell's text keeps clear.
        EXPECT_EQ(Pixel(status.right - 2, status.bottom - 2), back);
        EXPECT_EQ(Pixel(CellRect(row, 1).right - 2, status.top + 1), back);
    }
    // Selection overrides the status ink: light grey replaces blue. The unselected rows keep green
    // for older and red for newer.
    EXPECT_EQ(InksIn(1, 1), (Inks{false, false, false, true})) << "light grey text, even on a registry row";
    EXPECT_EQ(InksIn(0, 1), (Inks{false, true}));
    EXPECT_EQ(InksIn(2, 1), (Inks{true}));

    // Column 0 holds a check box: a marked row's box carries the dark check mark besides its frame.
    auto darkPixels = [&](int row) {
        TestDriver::PumpUntilIdle();
        RECT box = CellRect(row, 0);
        HDC dc = GetDC(list);
        int dark = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                COLORREF c = GetPixel(dc, x, y);
                // Counts near-black pixels in the mark cell. The check mark must add more than 6
                // of them over an empty box, and row 1's selection must not change the count.
                dark += GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60;
            }
        ReleaseDC(list, dc);
        return dark;
    };
    EXPECT_GT(darkPixels(0), darkPixels(2) + 6);
    EXPECT_EQ(darkPixels(0), darkPixels(1)) << "the same box on a selected row";

    // A cell five pixels wide or narrower gets no text.
    SetColumnWidth(2, 5);
    EXPECT_EQ(InksIn(0, 2), Inks{});
    // Nine pixels, less the 3 kept clear, leaves 6 for text, enough for row 0's green ink.
    SetColumnWidth(2, 9);
    EXPECT_EQ(InksIn(0, 2), (Inks{false, true})) << "six pixels and more do";
}

TEST_F(RestoreReview, TheListStretchesWithTheDialogWhoseSizeIsKept)
{
    std::vector<RestoreFileEntry> entries = {Entry(u"C:\\d\\a.txt", u"E:\\b\\a.txt", Ten, Nine)};
    Open(entries);
    auto rectOf = [&](int id) {
        RECT rect = TestDriver::ScreenRect(TestDriver::ChildById(hwnd, id));
        // MapWindowPoints treats the RECT as two POINTs and converts them from screen to dialog
        // client coordinates.
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    RECT window{};
    GetWindowRect(hwnd, &window);
    RECT listBefore = rectOf(IDC_RESTORE_LIST), countBefore = rectOf(IDC_RESTORE_COUNT), okBefore = rectOf(IDOK),
         checkBefore = rectOf(IDC_RESTORE_CHECK_ALL), pictureBefore = rectOf(IDC_RESTORE_PICTURE);
    // The window grows by 100 by 60. The list stretches right and down, the count line and OK
    // follow the bottom-right corner, and "check all" and the picture stay in place.
    SetWindowPos(hwnd, nullptr, window.left, window.top, window.right - window.left + 100,
                 window.bottom - window.top + 60, SWP_NOZORDER);
    TestDriver::PumpUntilIdle();
    RECT list = rectOf(IDC_RESTORE_LIST), count = rectOf(IDC_RESTORE_COUNT), ok = rectOf(IDOK),
         check = rectOf(IDC_RESTORE_CHECK_ALL), picture = rectOf(IDC_RESTORE_PICTURE);
    EXPECT_EQ(list.left, listBefore.left);
    EXPECT_EQ(list.right - listBefore.right, 100);
    EXPECT_EQ(list.bottom - listBefore.bottom, 60);
    EXPECT_EQ(count.left, countBefore.left);
    EXPECT_EQ(count.right - countBefore.right, 100);
    EXPECT_EQ(count.top - countBefore.top, 60);
    EXPECT_EQ(count.bottom - count.top, countBefore.bottom - countBefore.top);
    EXPECT_EQ(ok.left - okBefore.left, 100);
    EXPECT_EQ(ok.top - okBefore.top, 60);
    EXPECT_EQ(check.left, checkBefore.left);
    EXPECT_EQ(check.top, checkBefore.top);
    EXPECT_EQ(picture.top, pictureBefore.top);
    SaveSnapshot(hwnd, "restore-review-wider");

    // Never smaller than the template.
    RECT small{window.left, window.top, window.left + 100, window.top + 100};
    // WM_SIZING passes the proposed rectangle by pointer, and the dialog widens it in place to at
    // least the opening width.
    SendMessageW(hwnd, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&small));
    EXPECT_EQ(small.right - small.left, window.right - window.left);

    dialog->DestroyWindow();
    // Destroying the window stores its width under Windows\RestoreDlg. Reopening restores both the
    // width and the height.
    EXPECT_EQ(platform::GetProfileIntW(u"Windows\\RestoreDlg", u"Width", 0), window.right - window.left + 100);
    Open(entries);
    RECT reopened{};
    GetWindowRect(hwnd, &reopened);
    EXPECT_EQ(reopened.right - reopened.left, window.right - window.left + 100);
    EXPECT_EQ(reopened.bottom - reopened.top, window.bottom - window.top + 60);
}

// A huge review stays usable: every row is there, counted, sorted and written back.
TEST_F(RestoreReview, AHundredThousandEntriesAreListedCountedSortedAndWritten)
{
    constexpr int total = 100000;
    std::vector<RestoreFileEntry> entries;
    entries.reserve(total);
    for (int i = 0; i < total; ++i) {
        std::u16string name = u"C:\\data\\file" + platform::ToUtf16(std::to_string(i)) + u".txt";
        // i % 3 == 0 gives an empty target (deleted). An odd i gets an older backup (newer), and
        // an even i gets equal times (identical).
        entries.push_back(Entry(i % 3 == 0 ? u"" : name, name, Ten, i % 2 ? Nine : Ten));
    }
    QueueSteps({[&](HWND modal) {
        HWND rows = TestDriver::ChildById(modal, IDC_RESTORE_LIST);
        EXPECT_EQ(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0), total);
        EXPECT_EQ(Text(modal, IDC_RESTORE_COUNT), u"100000 items checked");
        Click(modal, IDC_RESTORE_UNCHECK_IDENTICAL);
        TestDriver::PumpUntilIdle();
        // 2 in 6 entries are present and identical.
        EXPECT_EQ(Text(modal, IDC_RESTORE_COUNT), u"66667 items checked");
        auto header = reinterpret_cast<HWND>(SendMessageW(rows, LVM_GETHEADER, 0, 0));
        RECT item{};
        SendMessageW(header, HDM_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&item));
        // The header's rectangle starts at y 0, so half its bottom is its middle. Sorting column 5
        // puts "deleted" first, because it is lowest after lower-casing.
        TestDriver::Click(TestDriver::ScreenPoint(header, {(item.left + item.right) / 2, item.bottom / 2}));
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(CellText(rows, 0, 5), u"deleted");
        Click(modal, IDOK);
    }});
    EXPECT_EQ(RunRestoreDialog(entries), IDOK);
    int selected = 0;
    for (int i = 0; i < total; ++i)
        if (entries[static_cast<size_t>(i)].selected) {
            ++selected;
            // No entry left selected may be a present, identical one.
            EXPECT_FALSE(i % 3 != 0 && i % 2 == 0) << i;
        }
    EXPECT_EQ(selected, 66667);
}

} // namespace
} // namespace dialogstest
