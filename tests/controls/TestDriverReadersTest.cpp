// The test driver reads lists as a person would: lines, selections, rows and tree items.
#include <gtest/gtest.h>

#include "tests/controls/ControlsTestSupport.h"

using platform::ui::TestDriver;

namespace {

// Adds the list box and combo box classes, plus the common controls, to the base fixture's setup.
// ICC_WIN95_CLASSES covers the list view and tree view used below.
class DriverReaders : public controlstest::ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        platform::ui::RegisterListBoxClass();
        platform::ui::RegisterComboBoxClass();
        INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&init);
    }
};

TEST_F(DriverReaders, ListAndComboBoxesGiveTheirLinesAndSelection)
{
    // `select` holds the indices set through messages; `read` holds what the driver must report
    // back.
    const struct {
        DWORD style;
        std::vector<int> select;
        std::vector<int> read;
    } cases[] = {
        {0, {}, {}},
        {0, {2}, {2}},
        {LBS_EXTENDEDSEL, {0, 2}, {0, 2}},
        {LBS_MULTIPLESEL, {}, {}},
    };
    for (const auto& c : cases) {
        HWND list = MakeControl(u"ListBox", WS_CHILD | WS_VISIBLE | WS_VSCROLL | c.style, u"", {10, 10, 150, 100}, 100);
        for (const char16_t* line : {u"Daily backup", u"", u"Mail contacts"})
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        // Single-selection lists take the index in wParam with LB_SETCURSEL. Multiple-selection
        // styles take TRUE in wParam and the index in lParam with LB_SETSEL.
        for (int index : c.select)
            SendMessageW(list, (c.style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) ? LB_SETSEL : LB_SETCURSEL,
                         (c.style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) ? TRUE : static_cast<WPARAM>(index),
                         (c.style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) ? index : 0);
        // The empty second line must be kept as an empty entry, not skipped.
        EXPECT_EQ(TestDriver::ListBoxItems(list), (std::vector<std::u16string>{u"Daily backup", u"", u"Mail contacts"}));
        EXPECT_EQ(TestDriver::ListBoxSelection(list), c.read);
        // Destroys each list so the next case creates its own with the same id.
        DestroyWindow(list);
    }
    HWND combo = MakeControl(u"ComboBox", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, u"", {10, 10, 150, 100}, 101);
    // An empty combo box gives no lines and -1 for its selection.
    EXPECT_TRUE(TestDriver::ComboBoxItems(combo).empty());
    EXPECT_EQ(TestDriver::ComboBoxSelection(combo), -1);
    for (const char16_t* line : {u"Copy", u"Zip"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(TestDriver::ComboBoxItems(combo), (std::vector<std::u16string>{u"Copy", u"Zip"}));
    EXPECT_EQ(TestDriver::ComboBoxSelection(combo), 1);
}

TEST_F(DriverReaders, ReportRowsAndTreeItemsReadInDisplayOrder)
{
    HWND list = MakeControl(WC_LISTVIEWW, WS_CHILD | WS_VISIBLE | LVS_REPORT, u"", {10, 10, 300, 120}, 102);
    for (int column = 0; column < 2; ++column) {
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT | LVCF_WIDTH;
        info.cx = 100;
        info.pszText = const_cast<LPWSTR>(column ? u"Status" : u"File");
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info));
    }
    const char16_t* cells[2][2] = {{u"a.txt", u"first newer"}, {u"b.txt", u""}};
    for (int row = 0; row < 2; ++row) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<LPWSTR>(cells[row][0]);
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        // The same LVITEMW is reused for column 1, with the row passed in wParam for
        // LVM_SETITEMTEXTW.
        item.iSubItem = 1;
        item.pszText = const_cast<LPWSTR>(cells[row][1]);
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    // Each row lists its cells by column. The empty status of b.txt must read as an empty string.
    EXPECT_EQ(TestDriver::ListViewRows(list),
              (std::vector<std::vector<std::u16string>>{{u"a.txt", u"first newer"}, {u"b.txt", u""}}));

    HWND tree = MakeControl(WC_TREEVIEWW, WS_CHILD | WS_VISIBLE, u"", {10, 140, 300, 260}, 103);
    EXPECT_TRUE(TestDriver::TreeItems(tree).empty());
    auto insert = [&](HTREEITEM parent, const char16_t* text) {
        TVINSERTSTRUCTW insertion{};
        insertion.hParent = parent;
        insertion.hInsertAfter = TVI_LAST;
        insertion.item.mask = TVIF_TEXT;
        insertion.item.pszText = const_cast<LPWSTR>(text);
        return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insertion)));
    };
    // Items hang under the root or their parent and are appended last, so reading them depth-first
    // gives Group, Task, C:\Data, then Other task, with depths 0, 1, 2, 0.
    HTREEITEM group = insert(TVI_ROOT, u"Group");
    HTREEITEM task = insert(group, u"Task");
    insert(task, u"C:\\Data");
    insert(TVI_ROOT, u"Other task");
    std::vector<std::pair<int, std::u16string>> read;
    for (const auto& item : TestDriver::TreeItems(tree))
        read.emplace_back(item.depth, item.text);
    EXPECT_EQ(read, (std::vector<std::pair<int, std::u16string>>{
                        {0, u"Group"}, {1, u"Task"}, {2, u"C:\\Data"}, {0, u"Other task"}}));
}

} // namespace
