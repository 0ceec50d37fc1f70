// The synchronisation review: its rows, the bulk buttons, the double-click cycles, "Start
// synchronize" and Cancel on the items, and how a row is drawn.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "SyncIds.h"
#include "dialogs/SyncFoldersDlg.h"
#include "engine/RunGlobals.h"
#include "platform/controls/Controls.h"
#include "platform/desktop/SystemImageList.h"
#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Input.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/TestSupport.h"

namespace dialogstest {
namespace {

namespace fs = std::filesystem;
using platform::ui::TestDriver;

// Sets a row's action text as the dialog's own code would, behind the user's back.
void SetAction(HWND list, int row, const WCHAR* text)
{
    LVITEMW item{};
    item.iSubItem = 1;
    item.pszText = const_cast<WCHAR*>(text);
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

SyncItem Item(const std::u16string& first, const std::u16string& second, int status, int action = SyncNone,
              int folder = 0)
{
    SyncItem item;
    std::char_traits<char16_t>::copy(item.firstPath, first.c_str(), first.size() + 1);
    std::char_traits<char16_t>::copy(item.secondPath, second.c_str(), second.size() + 1);
    item.status = status;
    item.action = action;
    item.isFolder = folder;
    return item;
}

class SyncReviewTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        first = testsupport::ScratchFolder("first");
        second = testsupport::ScratchFolder("second");
        // One item of each status, in `SyncStatus` order; only the sides that exist are written.
        testsupport::WriteFile(second / "new.txt", "n");
        fs::create_directories(first / "photos");
        testsupport::WriteFile(first / "a.txt", "a");
        testsupport::WriteFile(second / "a.txt", "a");
        testsupport::WriteFile(first / "b.doc", "b");
        testsupport::WriteFile(second / "b.doc", "b");
        testsupport::WriteFile(first / "c.txt", "c");
        testsupport::WriteFile(second / "c.txt", "cc");
        items = {
            Item(W(first / "new.txt"), W(second / "new.txt"), SyncMissingInFirst),
            Item(W(first / "photos"), W(second / "photos"), SyncMissingInSecond, SyncNone, 1),
            Item(W(first / "a.txt"), W(second / "a.txt"), SyncFirstNewer, SyncCopyFirstToSecond),
            Item(W(first / "b.doc"), W(second / "b.doc"), SyncSecondNewer, SyncCopySecondToFirst),
            Item(W(first / "c.txt"), W(second / "c.txt"), SyncUnknown),
        };
    }
    static std::u16string W(const fs::path& path) { return testsupport::WinPath(path); }

    // Opens the review over the items with the steps, then cancels it if it is still open.
    INT_PTR Run(std::vector<std::function<void(HWND)>> steps)
    {
        TestDriver::Reset();
        TestDriver::SetMessageBoxHandler([](const platform::ui::MessageBoxRecord&) { return IDOK; });
        steps.push_back([](HWND d) { PostMessageW(d, WM_COMMAND, IDCANCEL, 0); });
        QueueSteps(steps);
        firstText = W(first);
        secondText = W(second);
        return ShowSyncReview(firstText.c_str(), secondText.c_str(), items);
    }
    // Presses a button and lets its handling run.
    static void Press(HWND dialog, int id)
    {
        Click(dialog, id);
        TestDriver::PumpUntilIdle();
    }
    static HWND List(HWND d) { return TestDriver::ChildById(d, IDC_SYNC_LIST); }
    static std::vector<std::u16string> Actions(HWND d)
    {
        std::vector<std::u16string> actions;
        for (const auto& row : TestDriver::ListViewRows(List(d)))
            actions.push_back(row.at(1));
        return actions;
    }
    // Double-clicks the middle of a row's cell, as the user does.
    static void DoubleClickCell(HWND d, int row, int column)
    {
        RECT cell{};
        cell.top = column;
        cell.left = LVIR_BOUNDS;
        SendMessageW(List(d), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
        TestDriver::DoubleClick(TestDriver::ScreenPoint(List(d), {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}));
        TestDriver::PumpUntilIdle();
    }

    fs::path first, second;
    std::u16string firstText, secondText;
    std::vector<SyncItem> items;
};

TEST_F(SyncReviewTest, OneRowPerItemWithItsStatusAndAction)
{
    std::vector<std::vector<std::u16string>> rows;
    std::u16string shownFirst, shownSecond, caption;
    std::vector<DWORD_PTR> data;
    std::vector<std::pair<std::u16string, int>> columns;
    int rowHeight = 0;
    // An item whose paths fill their fields to the end, with no terminator, shows them whole and no more.
    items.push_back(Item(u"", u"", SyncUnknown));
    std::fill(std::begin(items.back().firstPath), std::end(items.back().firstPath), u'a');
    std::fill(std::begin(items.back().secondPath), std::end(items.back().secondPath), u'b');
    Run({[&](HWND d) {
        for (int c = 0; c < 4; ++c) {
            WCHAR text[64] = {};
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.pszText = text;
            column.cchTextMax = 64;
            SendMessageW(List(d), LVM_GETCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
            columns.emplace_back(text, column.cx);
        }
        rows = TestDriver::ListViewRows(List(d));
        shownFirst = Text(d, IDC_SYNC_FIRST_TEXT);
        shownSecond = Text(d, IDC_SYNC_SECOND_TEXT);
        caption = TestDriver::Text(d);
        for (int i = 0; i < 5; ++i) {
            LVITEMW item{};
            item.mask = LVIF_PARAM;
            item.iItem = i;
            SendMessageW(List(d), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            data.push_back(static_cast<DWORD_PTR>(item.lParam));
        }
        RECT bounds{};
        bounds.left = LVIR_BOUNDS;
        SendMessageW(List(d), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&bounds));
        rowHeight = bounds.bottom - bounds.top;
        SaveSnapshot(d, "sync-review");
    }});
    EXPECT_EQ(caption, u"Folders synchronization: list of changed items");
    EXPECT_EQ(shownFirst, W(first));
    EXPECT_EQ(shownSecond, W(second));
    EXPECT_EQ(rowHeight, 18);
    EXPECT_EQ(data, (std::vector<DWORD_PTR>{0, 1, 2, 3, 4}));
    EXPECT_EQ(columns, (std::vector<std::pair<std::u16string, int>>{
                           {u"first folder", 200}, {u"action", 50}, {u"second folder", 200}, {u"status", 100}}));
    const std::vector<std::vector<std::u16string>> expected = {
        {W(first / "new.txt"), u"", W(second / "new.txt"), u"missing in first"},
        {W(first / "photos"), u"", W(second / "photos"), u"missing in second"},
        {W(first / "a.txt"), u"1TO2", W(second / "a.txt"), u"first newer"},
        {W(first / "b.doc"), u"2TO1", W(second / "b.doc"), u"second newer"},
        {W(first / "c.txt"), u"", W(second / "c.txt"), u"unknown"},
        {std::u16string(MAX_PATH, u'a'), u"", std::u16string(MAX_PATH, u'b'), u"unknown"},
    };
    EXPECT_EQ(rows, expected);
}

// Each button sets every row's action by its status.
TEST_F(SyncReviewTest, TheBulkButtonsSetEveryRowByItsStatus)
{
    struct Case {
        int button;
        std::vector<std::u16string> actions; // by status: missing in first, missing in second, first newer, second newer, unknown
    };
    const Case cases[] = {
        {IDC_SYNC_COPY_LEFT_TO_RIGHT, {u"", u"1TO2", u"1TO2", u"1TO2", u"1TO2"}},
        {IDC_SYNC_COPY_RIGHT_TO_LEFT, {u"2TO1", u"", u"2TO1", u"2TO1", u"2TO1"}},
        {IDC_SYNC_COPY_NEWER, {u"2TO1", u"1TO2", u"1TO2", u"2TO1", u""}},
        {IDC_SYNC_MIRROR_LEFT_TO_RIGHT, {u"DEL2", u"1TO2", u"1TO2", u"1TO2", u"1TO2"}},
        {IDC_SYNC_MIRROR_RIGHT_TO_LEFT, {u"2TO1", u"DEL1", u"2TO1", u"2TO1", u"2TO1"}},
    };
    std::vector<std::vector<std::u16string>> seen;
    Run({[&](HWND d) {
        // Each press replaces what the one before set.
        for (const Case& c : cases) {
            Press(d, c.button);
            seen.push_back(Actions(d));
        }
    }});
    ASSERT_EQ(seen.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(seen[i], cases[i].actions) << "button " << cases[i].button;
}

// A double-click on the action cell moves along the row's cycle; other cells and the space below
// the rows do nothing; a text outside the cycle stays.
TEST_F(SyncReviewTest, DoubleClicksCycleTheActionByStatus)
{
    struct Case {
        int row;
        std::vector<std::u16string> after; // the action after each double-click
    };
    const Case cases[] = {
        {0, {u"2TO1", u"DEL2", u"", u"2TO1"}},                      // missing in first
        {1, {u"1TO2", u"DEL1", u"", u"1TO2"}},                      // missing in second
        {2, {u"2TO1", u"DEL1", u"DEL2", u"", u"1TO2", u"2TO1"}},    // both sides, from "1TO2"
    };
    std::vector<std::vector<std::u16string>> seen(3);
    std::vector<std::u16string> untouched, outside;
    Run({[&](HWND d) {
        for (const Case& c : cases)
            for (size_t i = 0; i < c.after.size(); ++i) {
                DoubleClickCell(d, c.row, 1);
                seen[static_cast<size_t>(c.row)].push_back(Actions(d).at(static_cast<size_t>(c.row)));
            }
        std::vector<std::u16string> before = Actions(d);
        DoubleClickCell(d, 3, 0);
        DoubleClickCell(d, 3, 2);
        DoubleClickCell(d, 3, 3);
        RECT client;
        GetClientRect(List(d), &client);
        TestDriver::DoubleClick(TestDriver::ScreenPoint(List(d), {60, client.bottom - 4}));
        TestDriver::PumpUntilIdle();
        untouched = Actions(d);
        EXPECT_EQ(untouched, before);
        // "DEL1" is no step of a "missing in first" row's cycle.
        SetAction(List(d), 0, u"DEL1");
        DoubleClickCell(d, 0, 1);
        outside = Actions(d);
    }});
    for (const Case& c : cases)
        EXPECT_EQ(seen[static_cast<size_t>(c.row)], c.after) << "row " << c.row;
    EXPECT_EQ(outside.at(0), u"DEL1");
}

// "Start synchronize" writes every row's action into its item and ends with OK; a row naming an
// item outside the list is skipped; Cancel writes nothing; Enter does nothing.
TEST_F(SyncReviewTest, StartWritesTheActionsAndCancelWritesNothing)
{
    bool openAfterEnter = false;
    INT_PTR result = Run({[&](HWND d) {
        Press(d, IDC_SYNC_MIRROR_LEFT_TO_RIGHT);
        SetFocus(List(d));
        TestDriver::PressKey(VK_RETURN);
        TestDriver::PumpUntilIdle();
        openAfterEnter = IsWindow(d) && IsWindowVisible(d);
        // The last row claims an item beyond the list.
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = 4;
        item.lParam = 99;
        SendMessageW(List(d), LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        Press(d, IDC_SYNC_START);
    }});
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(result, IDOK);
    std::vector<int> actions;
    for (const SyncItem& item : items)
        actions.push_back(item.action);
    EXPECT_EQ(actions, (std::vector<int>{SyncDeleteSecond, SyncCopyFirstToSecond, SyncCopyFirstToSecond,
                                         SyncCopyFirstToSecond, SyncNone}));

    result = Run({[&](HWND d) {
        Press(d, IDC_SYNC_COPY_RIGHT_TO_LEFT);
        Press(d, IDCANCEL);
    }});
    EXPECT_EQ(result, IDCANCEL);
    std::vector<int> after;
    for (const SyncItem& item : items)
        after.push_back(item.action);
    EXPECT_EQ(after, actions);

    items.clear();
    EXPECT_EQ(Run({[&](HWND d) { Press(d, IDC_SYNC_START); }}), IDOK);
}

// A review of 100,000 items: every row is there with its item's index, and one button and
// "Start synchronize" reach every item.
TEST_F(SyncReviewTest, AHundredThousandItems)
{
    items.clear();
    for (int i = 0; i < 100000; ++i) {
        std::u16string tail = u"dir" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u"\\f" +
                              std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + u".txt";
        items.push_back(Item(u"D:\\Work\\" + tail, u"E:\\Copy\\" + tail, i % 5));
    }
    int rowsShown = 0;
    std::u16string lastStatus;
    EXPECT_EQ(Run({[&](HWND d) {
                  rowsShown = static_cast<int>(SendMessageW(List(d), LVM_GETITEMCOUNT, 0, 0));
                  Press(d, IDC_SYNC_MIRROR_RIGHT_TO_LEFT);
                  Press(d, IDC_SYNC_START);
              }}),
              IDOK);
    EXPECT_EQ(rowsShown, 100000);
    int expected[5] = {SyncCopySecondToFirst, SyncDeleteFirst, SyncCopySecondToFirst, SyncCopySecondToFirst,
                       SyncCopySecondToFirst};
    int wrong = 0;
    for (int i = 0; i < 100000; ++i)
        wrong += items[static_cast<size_t>(i)].action != expected[i % 5];
    EXPECT_EQ(wrong, 0);
}

// Enlarged, the list and the folder texts widen, the hint and legend keep their distance to the
// bottom and the two buttons to the bottom-right corner; the size is kept as "SyncFoldersDlg".
TEST_F(SyncReviewTest, TheReviewFollowsItsEdgesAndKeepsItsSize)
{
    struct Move {
        int id;
        int dLeft, dTop, dWidth, dHeight;
    };
    const Move moves[] = {
        {IDC_SYNC_FIRST_TEXT, 0, 0, 200, 0},      {IDC_SYNC_SECOND_TEXT, 0, 0, 200, 0},
        {IDC_SYNC_LIST, 0, 0, 200, 100},          {IDC_SYNC_HINT, 0, 100, 0, 0},
        {IDC_SYNC_LEGEND_PICTURE_3, 0, 100, 0, 0}, {IDC_SYNC_LEGEND_TEXT_5, 0, 100, 0, 0},
        {IDC_SYNC_START, 200, 100, 0, 0},         {IDCANCEL, 200, 100, 0, 0},
        {IDC_SYNC_COPY_NEWER, 0, 0, 0, 0},
    };
    RECT enlarged{};
    Run({[&](HWND d) {
        std::vector<RECT> before;
        for (const Move& m : moves)
            before.push_back(TestDriver::ScreenRect(TestDriver::ChildById(d, m.id)));
        RECT window = TestDriver::ScreenRect(d);
        SetWindowPos(d, nullptr, 0, 0, window.right - window.left + 200, window.bottom - window.top + 100,
                     SWP_NOMOVE | SWP_NOZORDER);
        TestDriver::PumpUntilIdle();
        enlarged = TestDriver::ScreenRect(d);
        for (size_t i = 0; i < std::size(moves); ++i) {
            RECT after = TestDriver::ScreenRect(TestDriver::ChildById(d, moves[i].id));
            EXPECT_EQ(after.left - before[i].left, moves[i].dLeft) << moves[i].id;
            EXPECT_EQ(after.top - before[i].top, moves[i].dTop) << moves[i].id;
            EXPECT_EQ((after.right - after.left) - (before[i].right - before[i].left), moves[i].dWidth) << moves[i].id;
            EXPECT_EQ((after.bottom - after.top) - (before[i].bottom - before[i].top), moves[i].dHeight) << moves[i].id;
        }
        SaveSnapshot(d, "sync-review-enlarged");
    }});
    RECT reopened{};
    Run({[&](HWND d) { reopened = TestDriver::ScreenRect(d); }});
    EXPECT_EQ(reopened.right - reopened.left, enlarged.right - enlarged.left);
    EXPECT_EQ(reopened.bottom - reopened.top, enlarged.bottom - enlarged.top);
}

// ---- Drawing ----

// A row drawn into a bitmap of its own, through the list's drawing.
class RowPicture {
public:
    RowPicture(int width, int height)
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(dc, m_bitmap);
        RECT all{0, 0, width, height};
        HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
        FillRect(dc, &all, magenta);
        DeleteObject(magenta);
    }
    ~RowPicture()
    {
        SelectObject(dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(dc);
    }
    // Whether any pixel of the rectangle has the colour.
    bool Has(const RECT& area, COLORREF colour) const
    {
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (GetPixel(dc, x, y) == colour)
                    return true;
        return false;
    }
    std::vector<COLORREF> Pixels(const RECT& area) const
    {
        std::vector<COLORREF> pixels;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        return pixels;
    }
    HDC dc;

private:
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// The colours of the path texts by status, the icon of the other side where one is missing, the
// action picture by the action text, and the selected row's background.
TEST_F(SyncReviewTest, RowsAreDrawnByTheirStatusAndAction)
{
    const COLORREF grey = RGB(130, 130, 130), red = RGB(220, 0, 0), black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    struct Case {
        int row;
        COLORREF firstColour, secondColour;
        // Whose icon each path cell shows: 1 the first path's, 2 the second's.
        int firstIcon, secondIcon;
        int actionImage;
    };
    const Case cases[] = {
        {0, grey, black, 2, 2, 2},
        {1, black, grey, 1, 1, 4},
        {2, red, black, 1, 2, 1},
        {3, black, red, 1, 2, 0},
        {4, red, red, 1, 2, 3},
    };
    Run({[&](HWND d) {
        auto* list = static_cast<CSyncFilesListCtrl*>(CWnd::FromHandlePermanent(List(d)));
        ASSERT_NE(list, nullptr);
        // Every action image once: "DEL2" and "DEL1" on two rows that had none.
        SetAction(List(d), 0, u"DEL2");
        SetAction(List(d), 4, u"DEL1");
        int widths[4] = {200, 50, 200, 100};
        int edges[5] = {0, 200, 250, 450, 550};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.row);
            RowPicture picture(550, 18);
            DRAWITEMSTRUCT draw{};
            draw.CtlType = ODT_LISTVIEW;
            draw.CtlID = IDC_SYNC_LIST;
            draw.itemID = static_cast<UINT>(c.row);
            draw.hwndItem = List(d);
            draw.hDC = picture.dc;
            draw.rcItem = {0, 0, 550, 18};
            list->DrawItem(&draw);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(list->GetColumnWidth(i), widths[i]);
            // The path texts, right of the icon.
            RECT firstText{17, 0, edges[1] - 4, 18}, secondText{edges[2] + 17, 0, edges[3] - 3, 18};
            EXPECT_TRUE(picture.Has(firstText, c.firstColour));
            EXPECT_TRUE(picture.Has(secondText, c.secondColour));
            // No pixel of another text colour (black's smoothed edges may pass through grey).
            for (COLORREF other : {grey, red, black})
                if (other != c.firstColour && !(c.firstColour == black && other == grey)) {
                    EXPECT_FALSE(picture.Has(firstText, other));
                }
            // The icons: the small system icon of the path named, at the cell's top-left corner.
            auto iconOf = [&](int side) {
                SHFILEINFOW info{};
                SHGetFileInfoW(side == 1 ? items[static_cast<size_t>(c.row)].firstPath
                                         : items[static_cast<size_t>(c.row)].secondPath,
                               0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
                RowPicture reference(16, 16);
                RECT all{0, 0, 16, 16};
                FillRect(reference.dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
                ImageList_Draw(list->m_fileIcons, info.iIcon, reference.dc, 0, 0, ILD_TRANSPARENT);
                return reference.Pixels(all);
            };
            EXPECT_EQ(picture.Pixels({0, 0, 16, 16}), iconOf(c.firstIcon));
            EXPECT_EQ(picture.Pixels({edges[2], 0, edges[2] + 16, 16}), iconOf(c.secondIcon));
            // The action picture, its corner 6 left of and 3 above the cell's centre.
            RowPicture reference(12, 12);
            RECT all{0, 0, 12, 12};
            FillRect(reference.dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            ImageList_Draw(list->m_actionImages, c.actionImage, reference.dc, 0, 0, ILD_TRANSPARENT);
            int x = (edges[1] + edges[2]) / 2 - 6, y = 9 - 3;
            EXPECT_EQ(picture.Pixels({x, y, x + 12, y + 12}), reference.Pixels(all));
            // Unselected rows are white.
            EXPECT_EQ(GetPixel(picture.dc, edges[3] - 2, 1), white);
        }
        // A selected row takes the active caption's colour.
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        SendMessageW(List(d), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
        RowPicture picture(550, 18);
        DRAWITEMSTRUCT draw{};
        draw.itemID = 1;
        draw.hwndItem = List(d);
        draw.hDC = picture.dc;
        draw.rcItem = {0, 0, 550, 18};
        list->DrawItem(&draw);
        EXPECT_EQ(GetPixel(picture.dc, edges[3] - 2, 1), GetSysColor(COLOR_ACTIVECAPTION));
        EXPECT_EQ(GetPixel(picture.dc, edges[1] + 2, 1), GetSysColor(COLOR_ACTIVECAPTION));
        SaveSnapshot(d, "sync-review-selected");
    }});
}

} // namespace
} // namespace dialogstest
