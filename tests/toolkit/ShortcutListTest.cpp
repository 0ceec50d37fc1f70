// A shortcut-bar item list standing alone: rows laid out one per item, hit codes, the nearest-row
// search, the scroll buttons, every kept index following inserts and deletes, drop marks and
// dropped blocks, in-place renaming, and how the list looks.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/base/GlobalMemory.h"
#include "platform/framework/GdiObjects.h"
#include "platform/framework/OleDataObject.h"
#include "platform/framework/OleDataSource.h"
#include "platform/user/Clipboard.h"
#include "toolkit/DragRecords.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Menus.h"
#include "platform/user/Timers.h"
#include "platform/user/User.h"
#include "tests/toolkit/ShortcutTestSupport.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/SHBDragData.h"
#include "toolkit/SHBListCtrl.h"

namespace {

using platform::ui::TestDriver;
using shortcuttest::AddIcon;
using skintest::SkinTest;

// Notes every notification of the list and vetoes the codes it is told to.
class ListParent : public CWnd {
public:
    // Every notification code from TKSBN_DRAGENTER to TKSBN_ENDOLEDRAG inclusive, in arrival
    // order.
    std::vector<UINT> codes;
    // Codes answered with 1; every other code in the range gets 0.
    std::set<UINT> vetoes;
    CString lastText;
    // Handed to the list by pointer, so the vector must stay unchanged until the drop has read it.
    std::vector<BYTE> extraOut;      // given with 33001
    std::vector<BYTE> extraIn;       // arrived with 33002

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            auto* notify = reinterpret_cast<TkShortcutNotify*>(lParam);
            // Codes outside this range fall through to the base window procedure untouched.
            if (notify->hdr.code >= TKSBN_DRAGENTER && notify->hdr.code <= TKSBN_ENDOLEDRAG) {
                codes.push_back(notify->hdr.code);
                if (notify->hdr.code == TKSBN_ENDITEMEDIT)
                    lastText = reinterpret_cast<LPCWSTR>(notify->param);
                // The cast is made for every code, but the record is only read or written for
                // TKSBN_GETDRAGDATA and TKSBN_DROPDATA.
                auto* extra = reinterpret_cast<TkShortcutExtraData*>(notify->param);
                // With extraOut empty the record is left as the list passed it, so no extra data
                // travels.
                if (notify->hdr.code == TKSBN_GETDRAGDATA && !extraOut.empty()) {
                    extra->length = static_cast<DWORD>(extraOut.size());
                    extra->data = extraOut.data();
                }
                if (notify->hdr.code == TKSBN_DROPDATA)
                    extraIn.assign(extra->data, extra->data + extra->length);
                // A nonzero answer is the veto.
                return vetoes.count(notify->hdr.code) ? 1 : 0;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ShortcutListTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, u"Parent", WS_OVERLAPPED | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 400,
            400, nullptr, nullptr));
        LOGFONTW face{};
        // A negative height asks GDI for a character height of 12 pixels, so text sizes do not
        // depend on the display's default font.
        face.lfHeight = -12;
        std::u16string name = u"Courier New";
        // Copies the UTF-16 name; the zero-initialised LOGFONTW supplies the terminator.
        std::copy(name.begin(), name.end(), face.lfFaceName);
        font.CreateFontIndirect(&face);
        // Each list starts with room for 2 images and grows by 1; image 1 differs in colour from
        // image 0.
        big = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 2, 1);
        small = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
        for (int i = 0; i < 2; ++i) {
            AddIcon(big, 32, i ? RGB(200, 60, 40) : RGB(250, 200, 40));
            AddIcon(small, 16, i ? RGB(200, 60, 40) : RGB(250, 200, 40));
        }
    }
    void TearDown() override
    {
        list.DestroyWindow();
        parent.DestroyWindow();
        ImageList_Destroy(big);
        ImageList_Destroy(small);
        SkinTest::TearDown();
    }
    // A list of `count` items "Item 0".. with image 0, `height` pixels tall.
    void Make(DWORD style, int count, int height = 300)
    {
        // LVS_SHAREIMAGELISTS leaves the image lists in the fixture's hands, and TearDown destroys
        // them.
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_SHAREIMAGELISTS | style, CRect(0, 0, 120, height), &parent, 5));
        // FALSE: the font is set without a redraw; layout is measured afterwards.
        list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.m_hObject), FALSE);
        list.SetImageList(big, LVSIL_NORMAL);
        list.SetImageList(small, LVSIL_SMALL);
        for (int i = 0; i < count; ++i) {
            CString text;
            text.Format(u"Item %d", i);
            list.InsertItem(i, text, 0);
        }
        // Notifications sent while filling the list are dropped, so each test sees only what its
        // own steps cause.
        parent.codes.clear();
    }
    // Part -1 gives the whole row, 1 the icon and 2 the caption; the rectangle is returned even
    // when the call fails, but the test is then marked failed.
    CRect Rect(int item, int part)
    {
        CRect rect;
        EXPECT_TRUE(list.GetItemRect(item, &rect, part));
        return rect;
    }

    ListParent parent;
    CTkSHBListCtrl list;
    CFont font;
    HIMAGELIST big = nullptr;
    HIMAGELIST small = nullptr;
};

TEST_F(ShortcutListTest, RowsStackSixApartWithTheIconAboveOrBesideTheText)
{
    // The first row starts 2 pixels below the top and every later row starts 6 pixels below the
    // previous row's bottom.
    Make(LVS_ICON, 3);
    for (int i = 0; i < 3; ++i) {
        CRect row = Rect(i, -1), image = Rect(i, 1), text = Rect(i, 2);
        EXPECT_EQ(row.top, i == 0 ? 2 : Rect(i - 1, -1).bottom + 6) << i;
        // 32-pixel icon plus 3 on each side gives 38.
        EXPECT_EQ(image.Width(), 38) << "the icon grown by 3 on each side";
        EXPECT_EQ(image.Height(), 38);
        // (120 - 38) / 2 = 41.
        EXPECT_EQ(image.left, (120 - 38) / 2) << "centred";
        EXPECT_EQ(text.top, image.bottom) << "the caption under the icon";
        // Centring rounds the left edge down: a 51-pixel caption leaves 69 pixels, so left is 34,
        // right is 85 and left + right is 119 = 120 - 69 % 2.
        EXPECT_EQ(text.left + text.right, 120 - (120 - text.Width()) % 2) << "centred";
        EXPECT_EQ(row.bottom, text.bottom);
    }
    list.DestroyWindow();
    Make(LVS_SMALLICON, 3);
    for (int i = 0; i < 3; ++i) {
        CRect row = Rect(i, -1), image = Rect(i, 1), text = Rect(i, 2);
        // 16-pixel icon plus 3 on each side gives 22.
        EXPECT_EQ(image.Width(), 22);
        EXPECT_EQ(image.left, 0);
        EXPECT_EQ(text.left, image.right) << "the caption beside the icon";
        EXPECT_EQ(row.Height(), std::max(image.Height(), text.Height()));
        // The shorter of the two sits in the middle of the taller.
        EXPECT_LE(std::abs((image.top + image.bottom) - (text.top + text.bottom)), 1) << i;
    }
}

TEST_F(ShortcutListTest, HitCodesAndTheNearestRow)
{
    Make(LVS_SMALLICON, 4);
    // Rectangles are taken before hit-testing; all cases assume the list is not scrolled.
    CRect image0 = Rect(0, 1), text0 = Rect(0, 2), row1 = Rect(1, -1), row0 = Rect(0, -1);
    struct Case {
        const char* what;
        CPoint point;
        int item, where;
    } cases[] = {
        {"on the icon", image0.CenterPoint(), 0, LVHT_ONITEMICON},
        {"on the caption", text0.CenterPoint(), 0, LVHT_ONITEMLABEL},
        {"right of the caption in the row", CPoint(110, text0.CenterPoint().y), 0, TKHT_ROW},
        {"in the gap", CPoint(5, row0.bottom + 2), -1, static_cast<int>(LVHT_NOWHERE)},
        {"above the area", CPoint(5, 0), -1, static_cast<int>(LVHT_ABOVE)},
        {"below the area", CPoint(5, 299), -1, static_cast<int>(LVHT_BELOW)},
        {"on the second row", row1.CenterPoint(), 1, LVHT_ONITEMLABEL},
    };
    for (const Case& c : cases) {
        int where = 0;
        EXPECT_EQ(list.HitTest(c.point, &where, FALSE), c.item) << c.what;
        EXPECT_EQ(where, c.where) << c.what;
    }
    // Each case searches with LVFI_NEARESTXY at x 5 from a start index passed in wParam, where -1
    // means no start item; VK_LEFT is not a direction this search accepts.
    struct Find {
        const char* what;
        int y;
        UINT direction, flags;
        int start, found;
    } finds[] = {
        {"a point in a row", row1.top + 1, VK_DOWN, 0, -1, 1},
        {"the gap, going down", row0.bottom + 2, VK_DOWN, 0, -1, 1},
        {"the gap, going up", row0.bottom + 2, VK_UP, 0, -1, 0},
        {"after the last row going down", 290, VK_DOWN, 0, -1, -1},
        {"rows after the start only", row0.top + 1, VK_UP, 0, 0, -1},
        {"wrapping to the first row", row0.top + 1, VK_DOWN, LVFI_WRAP, 2, 0},
        {"no direction", row0.bottom + 2, VK_LEFT, 0, -1, -1},
    };
    for (const Find& f : finds) {
        LVFINDINFOW find{};
        find.flags = LVFI_NEARESTXY | f.flags;
        find.pt = {5, f.y};
        find.vkDirection = f.direction;
        // The table fixes the answers: a point in a gap resolves to the row in the search
        // direction, and LVFI_WRAP lets a search from row 2 come back to row 0.
        EXPECT_EQ(list.SendMessage(LVM_FINDITEMW, static_cast<WPARAM>(f.start), reinterpret_cast<LPARAM>(&find)),
            f.found)
            << f.what;
    }
    // Neither hit-testing nor searching scrolls the list.
    EXPECT_EQ(list.GetTopIndex(), 0);
}

TEST_F(ShortcutListTest, ScrollButtonsShowOnlyWhereThereIsMoreToSee)
{
    // Three rows fit in 400 pixels, so neither button is shown.
    Make(LVS_ICON, 3, 400);
    EXPECT_TRUE(list.GetUpButtonRect().IsRectEmpty());
    EXPECT_TRUE(list.GetDownButtonRect().IsRectEmpty()) << "every row fits";
    list.DestroyWindow();
    Make(LVS_ICON, 12, 200);
    EXPECT_TRUE(list.GetUpButtonRect().IsRectEmpty()) << "at the top";
    CRect down = list.GetDownButtonRect();
    // 104..120 by 182..198; the button ends 2 pixels above the bottom, matching the 2-pixel margin
    // above the first row.
    EXPECT_EQ(down, CRect(104, 182, 120, 198)) << "16 x 16 at the bottom right of the area";
    // Each press brings the next row in at the bottom edge.
    TestDriver::Click(TestDriver::ScreenPoint(list.m_hWnd, down.CenterPoint()));
    TestDriver::PumpUntilIdle();
    EXPECT_GT(list.GetOrigin().y, 0);
    EXPECT_FALSE(list.GetUpButtonRect().IsRectEmpty());
    int top = list.GetTopIndex();
    // An oversized scroll is clamped so that the last row ends at 198, 2 pixels above the bottom.
    list.ScrollBy(0, 100000);
    EXPECT_TRUE(list.GetDownButtonRect().IsRectEmpty()) << "at the end";
    CRect last = Rect(11, -1);
    EXPECT_EQ(last.bottom, 198) << "never past the last row";
    EXPECT_GT(list.GetTopIndex(), top);
    // Scrolling back by as much is clamped at origin 0.
    list.ScrollBy(0, -100000);
    EXPECT_EQ(list.GetOrigin().y, 0);
    EXPECT_TRUE(list.GetUpButtonRect().IsRectEmpty());
}

TEST_F(ShortcutListTest, KeptIndicesFollowInsertsAndDeletes)
{
    Make(LVS_SMALLICON | LVS_SHOWSELALWAYS, 6);
    struct Case {
        const char* what;
        bool insert;
        int at;
        // Inserting at index i moves every kept index at or after i down by one: inserting at 3
        // leaves pressed at 2 and moves selected 3→4 and hot 4→5. Deleting an index clears a kept
        // index equal to it and moves later ones up: deleting 2 gives -1, 2, 3.
        int expected[3]; // pressed 2, selected 3, hot 4 before the change
    } cases[] = {
        {"insert above all", true, 0, {3, 4, 5}},
        {"insert at the selected", true, 3, {2, 4, 5}},
        {"insert at the end", true, 6, {2, 3, 4}},
        {"delete above all", false, 0, {1, 2, 3}},
        {"delete the pressed", false, 2, {-1, 2, 3}},
        {"delete the selected", false, 3, {2, -1, 3}},
        {"delete below all", false, 5, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        // The list is refilled every round because the previous case changed its items.
        list.DeleteAllItems();
        for (int i = 0; i < 6; ++i)
            list.InsertItem(i, u"x", 0);
        list.SetPressedItem(2);
        list.SetSelectedItem(3);
        list.SetHotItem(4);
        if (c.insert)
            list.InsertItem(c.at, u"new", 0);
        else
            list.DeleteItem(c.at);
        EXPECT_EQ(list.GetPressedItem(), c.expected[0]) << c.what;
        EXPECT_EQ(list.GetSelectedItem(), c.expected[1]) << c.what;
        EXPECT_EQ(list.GetHotItem(), c.expected[2]) << c.what;
    }
    list.SetPressedItem(2);
    list.SetSelectedItem(3);
    // A sort with no comparison routine clears the pressed and selected items; the hot item is not
    // checked here.
    list.SendMessage(LVM_SORTITEMS, 0, 0);
    EXPECT_EQ(list.GetPressedItem(), -1) << "after a sort";
    EXPECT_EQ(list.GetSelectedItem(), -1) << "after a sort";
    list.SetPressedItem(2);
    list.SetSelectedItem(3);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetPressedItem(), -1);
    EXPECT_EQ(list.GetSelectedItem(), -1);
    EXPECT_EQ(list.GetHotItem(), -1);
    // Emptying the list also resets the scroll origin.
    EXPECT_EQ(list.GetOrigin(), CPoint(0, 0));
    // Messages with indices out of range change nothing.
    EXPECT_FALSE(list.DeleteItem(7));
    EXPECT_FALSE(list.DeleteItem(-5));
    RECT rect{};
    EXPECT_FALSE(list.SendMessage(LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&rect)));
    // The hot item stays -1 after an out-of-range request.
    EXPECT_EQ(list.SendMessage(LVM_SETHOTITEM, 99), -1);
    EXPECT_EQ(list.GetHotItem(), -1);
}

TEST_F(ShortcutListTest, DropMarksGoBetweenRowsAndADroppedBlockLandsThere)
{
    Make(LVS_SMALLICON, 5);
    CRect row2 = Rect(2, -1), row3 = Rect(3, -1);
    // A mark is the index of the row below the gap it lies in: 3 for the gap between rows 2 and 3,
    // 0 above the first row, the item count 5 below the last, and -1 on a row.
    EXPECT_EQ(list.MarkAt(CPoint(5, (row2.bottom + row3.top) / 2)), 3) << "the gap between rows 2 and 3";
    EXPECT_EQ(list.MarkAt(row2.CenterPoint()), -1) << "on a row: no drop";
    EXPECT_EQ(list.MarkAt(CPoint(5, 0)), 0);
    EXPECT_EQ(list.MarkAt(CPoint(5, 290)), 5);

    TkShortcutDragItem item;
    item.text = u"Dropped";
    item.data = 77;
    TkShortcutDragImage image;
    // Stores image 1 of the small list in the drag record.
    ASSERT_TRUE(TkWriteShortcutDragImage(small, 1, 1, image));
    item.images.push_back(image);
    item.extra = {1, 2};
    std::vector<BYTE> block = TkWriteShortcutDragData(item);
    list.SetSelectedItem(3);
    // The last argument says whether the block comes from this list's own drag; FALSE here, so the
    // data value 77 is dropped.
    ASSERT_TRUE(list.InsertDropped(block.data(), block.size(), 3, FALSE));
    EXPECT_EQ(list.GetItemText(3, 0), CString(u"Dropped"));
    EXPECT_EQ(list.GetItemData(3), 0u) << "a foreign drag's data value is not taken";
    // The selected item was at the mark, so the insertion moves it down from 3 to 4.
    EXPECT_EQ(list.GetSelectedItem(), 4);
    // The dropped icon is appended, taking the small list from 2 images to 3.
    EXPECT_EQ(ImageList_GetImageCount(small), 3) << "the icon joined the small list";
    EXPECT_EQ(parent.codes.back(), TKSBN_DROPDATA);
    // An own drag at mark 0 keeps 77 and adds a fourth image to the small list.
    ASSERT_TRUE(list.InsertDropped(block.data(), block.size(), 0, TRUE));
    EXPECT_EQ(list.GetItemData(0), 77u) << "the list's own drag keeps it";
    // A cut block, a foreign image or a mark out of range add nothing.
    int count = list.GetItemCount();
    // Cutting three bytes off the block leaves a record the list refuses.
    EXPECT_FALSE(list.InsertDropped(block.data(), block.size() - 3, 0, FALSE));
    // count + 1 is past the largest valid mark, which equals the item count.
    EXPECT_FALSE(list.InsertDropped(block.data(), block.size(), count + 1, FALSE));
    EXPECT_FALSE(list.InsertDropped(block.data(), block.size(), -1, FALSE));
    // The image archive is cut to 10 bytes, so the image in the new block cannot be read.
    item.images[0].archive.resize(10);
    block = TkWriteShortcutDragData(item);
    EXPECT_FALSE(list.InsertDropped(block.data(), block.size(), 0, FALSE));
    EXPECT_EQ(list.GetItemCount(), count);
    // Still 4 images from the two successful drops: refused drops leave nothing in the image list.
    EXPECT_EQ(ImageList_GetImageCount(small), 4);
}

TEST_F(ShortcutListTest, RenamingStartsOnlyOnAWhollyVisibleCaption)
{
    Make(LVS_ICON | LVS_EDITLABELS, 8, 200);
    // Scroll so that a row is cut by the top edge.
    list.ScrollBy(0, Rect(1, 2).top + 3 - 2);
    int cut = -1;
    for (int i = 0; i < 8 && cut < 0; ++i)
        if (Rect(i, 2).top < 2 && Rect(i, 2).bottom > 2)
            cut = i;
    ASSERT_GE(cut, 0);
    EXPECT_FALSE(list.EditItem(cut));
    EXPECT_EQ(list.GetEditedItem(), -1);
    // The row after the top index is taken to be wholly visible.
    int whole = list.GetTopIndex() + 1;
    // The veto on TKSBN_BEGINITEMEDIT makes EditItem fail without starting an edit.
    parent.vetoes = {TKSBN_BEGINITEMEDIT};
    EXPECT_FALSE(list.EditItem(whole)) << "the parent may refuse";
    parent.vetoes.clear();
    ASSERT_TRUE(list.EditItem(whole));
    EXPECT_EQ(list.GetEditedItem(), whole);
    // The typed text replaces the caption; Enter confirms, so the parent receives it with
    // TKSBN_ENDITEMEDIT and the item takes it.
    TestDriver::TypeText(u"Renamed");
    TestDriver::PressKey(VK_RETURN);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(list.GetEditedItem(), -1);
    EXPECT_EQ(parent.lastText, CString(u"Renamed"));
    EXPECT_EQ(list.GetItemText(whole, 0), CString(u"Renamed"));
    // Deleting the item being renamed ends the edit unconfirmed.
    ASSERT_TRUE(list.EditItem(whole));
    // The edited item goes while its editor is still open.
    list.DeleteItem(whole);
    EXPECT_EQ(list.GetEditedItem(), -1);
    EXPECT_FALSE(list.GetEditor().IsEditing());
}

TEST_F(ShortcutListTest, AStandAloneListLooks)
{
    Make(LVS_ICON | LVS_SHOWSELALWAYS, 6, 220);
    // Background and text colours are set before the snapshot; item 2 is then given image 1 so
    // that one icon stands out.
    list.SendMessage(LVM_SETBKCOLOR, 0, RGB(90, 110, 160));
    list.SendMessage(LVM_SETTEXTCOLOR, 0, RGB(255, 255, 255));
    LVITEMW red{};
    red.mask = LVIF_IMAGE;
    red.iItem = 2;
    red.iImage = 1;
    list.SetItem(&red);
    list.SetSelectedItem(0);
    list.SetHotItem(1);
    TestDriver::PumpUntilIdle();
    // The snapshot shows item 0 selected and item 1 hot together.
    bartest::SaveSnapshot(list.m_hWnd, "shortcutlist-standalone-large-hot-selected");
    list.DestroyWindow();
    Make(LVS_ICON | LVS_EDITLABELS, 3, 220);
    ASSERT_TRUE(list.EditItem(1));
    TestDriver::TypeText(u"A longer new name");
    TestDriver::PumpUntilIdle();
    bartest::SaveSnapshot(list.m_hWnd, "shortcutlist-standalone-large-renaming");
    // Cancelled so the editor is closed before the list is destroyed.
    list.GetEditor().FinishEdit(FALSE);
    list.DestroyWindow();
    Make(LVS_SMALLICON, 12, 160);
    // A 30-pixel scroll of 12 small rows in a 160-pixel list, so rows are cut at the top edge.
    list.ScrollBy(0, 30);
    TestDriver::PumpUntilIdle();
    bartest::SaveSnapshot(list.m_hWnd, "shortcutlist-standalone-small-scrolled");
}

} // namespace

namespace {

// Two stand-alone lists side by side, and an item dragged from the left one by the mouse.
class ShortcutListDragTest : public ShortcutListTest {
protected:
    void SetUp() override
    {
        ShortcutListTest::SetUp();
        Make(LVS_SMALLICON, 5);
        // The right list has only the small image list, as both lists use LVS_SMALLICON.
        ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | LVS_SHAREIMAGELISTS | LVS_SMALLICON, CRect(200, 0, 320, 300),
            &parent, 6));
        other.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.m_hObject), FALSE);
        other.SetImageList(small, LVSIL_SMALL);
        for (int i = 0; i < 5; ++i) {
            CString text;
            text.Format(u"Other %d", i);
            other.InsertItem(i, text, 0);
        }
    }
    void TearDown() override
    {
        other.DestroyWindow();
        ShortcutListTest::TearDown();
    }
    // Presses on `item` of the left list, moves past the drag threshold and lets go at `to` (a
    // point of `target`).
    void DragItem(int item, CTkSHBListCtrl& target, CPoint to)
    {
        POINT from = TestDriver::ScreenPoint(list.m_hWnd, Rect(item, 2).CenterPoint());
        POINT over = TestDriver::ScreenPoint(target.m_hWnd, to);
        // The move over the target and the release are queued before the press, so they are in
        // place when the 6-pixel move below starts the drag.
        TestDriver::QueueModalStep([=](HWND) { TestDriver::MoveMouse(over); });
        TestDriver::QueueModalStep([=](HWND) { TestDriver::Release(WM_LBUTTONDOWN, over); });
        // The press lands on the centre of the item's caption.
        TestDriver::Press(WM_LBUTTONDOWN, from);
        TestDriver::PumpUntilIdle();
        // 6 pixels in each direction is taken as past the drag threshold, which starts the drag.
        TestDriver::MoveMouse({from.x + 6, from.y + 6});
        TestDriver::PumpUntilIdle();
    }
    std::vector<CString> Texts(CTkSHBListCtrl& of)
    {
        std::vector<CString> texts;
        for (int i = 0; i < of.GetItemCount(); ++i)
            texts.push_back(of.GetItemText(i, 0));
        return texts;
    }
    // The midpoint between row below-1 and row below, at x 10; below must be at least 1.
    CPoint Gap(CTkSHBListCtrl& of, int below)
    {
        CRect upper, lower;
        of.GetItemRect(below - 1, &upper, -1);
        of.GetItemRect(below, &lower, -1);
        return CPoint(10, (upper.bottom + lower.top) / 2);
    }
    CTkSHBListCtrl other;
};

TEST_F(ShortcutListDragTest, AnItemMovesIntoTheGapOfAnotherListAndCtrlCopiesIt)
{
    // The gap above row 3 of the right list is mark 3, so the moved item becomes index 3 of 6.
    DragItem(1, other, Gap(other, 3));
    std::vector<CString> moved = Texts(other);
    ASSERT_EQ(moved.size(), 6u);
    EXPECT_EQ(moved[3], CString(u"Item 1")) << "the gap between rows 2 and 3 is index 3";
    EXPECT_EQ(Texts(list).size(), 4u) << "a move takes the item away";
    // Once the drop is over, no item of the left list is marked as dragged.
    EXPECT_EQ(list.GetDraggedItem(), -1);

    TestDriver::KeyDown(VK_CONTROL);
    // With Ctrl held the item is copied: the right list grows to 7 while the left list keeps 4.
    DragItem(0, other, Gap(other, 1));
    TestDriver::KeyUp(VK_CONTROL);
    EXPECT_EQ(Texts(other)[1], CString(u"Item 0"));
    EXPECT_EQ(Texts(list).size(), 4u) << "Ctrl copies";

    // The parent's extra data travels with the item.
    parent.extraOut = {9, 8, 7};
    DragItem(0, other, Gap(other, 1));
    EXPECT_EQ(parent.extraIn, (std::vector<BYTE>{9, 8, 7}));
    // This drag is a move, so the left list falls from 4 to 3 and the right list rises to 8.
    EXPECT_EQ(Texts(list).size(), 3u);
    parent.extraOut.clear();

    // A drop on a row is refused.
    CRect row;
    other.GetItemRect(2, &row, -1);
    // Center of a row is not a gap, so no mark is set and both counts stay at 8 and 3.
    DragItem(0, other, row.CenterPoint());
    EXPECT_EQ(Texts(other).size(), 8u);
    EXPECT_EQ(Texts(list).size(), 3u);
    // So is one the parent vetoes.
    parent.vetoes = {TKSBN_DROP};
    DragItem(0, other, Gap(other, 1));
    EXPECT_EQ(Texts(other).size(), 8u);
    EXPECT_EQ(Texts(list).size(), 3u);
}

TEST_F(ShortcutListDragTest, AMoveWithinOneListDeletesTheDraggedItemWhereverItWent)
{
    struct Case {
        const char* what;
        int item, gap;
        std::vector<std::u16string> expected;
    } cases[] = {
        {"above it", 3, 1, {u"Item 0", u"Item 3", u"Item 1", u"Item 2", u"Item 4"}},
        {"below it", 1, 4, {u"Item 0", u"Item 2", u"Item 3", u"Item 1", u"Item 4"}},
    };
    for (const Case& c : cases) {
        // Refilled for each case because the previous drag reordered the items.
        list.DeleteAllItems();
        for (int i = 0; i < 5; ++i) {
            CString text;
            text.Format(u"Item %d", i);
            list.InsertItem(i, text, 0);
        }
        DragItem(c.item, list, Gap(list, c.gap));
        std::vector<CString> texts = Texts(list);
        ASSERT_EQ(texts.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i], CString(c.expected[i].c_str())) << c.what << " " << i;
    }
}

} // namespace

namespace {

// Drag-over answers from a data object held by the test, as the drop target would pass them.
class ShortcutListDragOverTest : public ShortcutListTest {
protected:
    // The text format is always offered; the shortcut item is only added when withItem is true, so
    // text alone shows what the list makes of data without an item.
    DROPEFFECT Over(CPoint point, bool withItem, DWORD keys = 0)
    {
        auto* source = new COleDataSource;
        if (withItem) {
            TkShortcutDragItem item;
            item.text = u"Dragged";
            TkOfferShortcutDragData(*source, item);
        }
        HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE, 4);
        // u"x" is two 16-bit units, the letter and its terminator, which is 4 bytes.
        std::memcpy(::GlobalLock(text), u"x", 4);
        ::GlobalUnlock(text);
        source->CacheGlobalData(CF_UNICODETEXT, text);
        COleDataObject data;
        // FALSE: the data object does not release the interface on its own, so it is released
        // explicitly below.
        data.Attach(source->GetDataObject(), FALSE);
        TkDropTargetRecord record{};
        record.window = &list;
        record.dataObject = &data;
        record.keyState = keys;
        record.x = point.x;
        record.y = point.y;
        // The list writes its drop effect into record.result during the send.
        list.SendMessage(WM_TK_DRAGOVER, 0, reinterpret_cast<LPARAM>(&record));
        data.Release();
        source->InternalRelease();
        return record.result;
    }
};

TEST_F(ShortcutListDragOverTest, MarksAndEffectsFollowThePointAndTheData)
{
    // 4 small rows in a 150-pixel list leave room below the last row.
    Make(LVS_SMALLICON, 4, 150);
    CRect row1 = Rect(1, -1), row2 = Rect(2, -1);
    struct Case {
        const char* what;
        CPoint point;
        bool withItem;
        DWORD keys;
        DROPEFFECT effect;
        int mark;
    } cases[] = {
        {"in a gap", CPoint(10, (row1.bottom + row2.top) / 2), true, 0, DROPEFFECT_MOVE, 2},
        {"in a gap with Ctrl", CPoint(10, (row1.bottom + row2.top) / 2), true, MK_CONTROL, DROPEFFECT_COPY, 2},
        {"on a row", row1.CenterPoint(), true, 0, DROPEFFECT_NONE, -1},
        {"text only", CPoint(10, (row1.bottom + row2.top) / 2), false, 0, DROPEFFECT_NONE, -1},
        {"below every row", CPoint(10, 140), true, 0, DROPEFFECT_MOVE, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Over(c.point, c.withItem, c.keys), c.effect) << c.what;
        // Each call replaces the mark from the one before, including clearing it to -1.
        EXPECT_EQ(list.GetInsertMark(), c.mark) << c.what;
    }
}

TEST_F(ShortcutListDragOverTest, InsertionMarksLook)
{
    Make(LVS_SMALLICON, 4, 150);
    CRect row1 = Rect(1, -1), row2 = Rect(2, -1);
    struct Case {
        const char* name;
        COLORREF background;
        CPoint point;
    } cases[] = {
        {"shortcutlist-standalone-mark-between", RGB(250, 250, 250), CPoint(10, (row1.bottom + row2.top) / 2)},
        {"shortcutlist-standalone-mark-top-dark", RGB(30, 30, 50), CPoint(10, 0)},
        {"shortcutlist-standalone-mark-bottom", RGB(250, 250, 250), CPoint(10, 140)},
    };
    for (const Case& c : cases) {
        list.SendMessage(LVM_SETBKCOLOR, 0, c.background);
        // Text is white on the dark background and black on the light ones.
        list.SendMessage(LVM_SETTEXTCOLOR, 0, c.background == RGB(30, 30, 50) ? RGB(255, 255, 255) : RGB(0, 0, 0));
        // The drag-over call draws the mark; no drop follows.
        Over(c.point, true);
        list.UpdateWindow();
        TestDriver::PumpUntilIdle();
        bartest::SaveSnapshot(list.m_hWnd, c.name);
    }
}

} // namespace

namespace {

TEST_F(ShortcutListDragOverTest, ADragNearTheBottomEdgeScrollsARowEachQuarterDelay)
{
    Make(LVS_SMALLICON, 12, 150);
    ASSERT_FALSE(list.GetDownButtonRect().IsRectEmpty());
    // The bottom edge sits 2 pixels above the bottom, at 148, so y 144 is 4 pixels above it.
    Over(CPoint(10, 150 - 2 - 4), true); // inside the 8-pixel band above the bottom edge
    EXPECT_EQ(list.GetOrigin().y, 0) << "no step at once during a drag";
    // The fake clock is advanced and the pump lets the pending step run.
    platform::ui::AdvanceTickCount(100);
    TestDriver::PumpUntilIdle();
    int first = list.GetOrigin().y;
    EXPECT_GT(first, 0);
    // A step brings exactly the next row to the bottom edge.
    bool edgeRow = false;
    for (int i = 0; i < 12; ++i)
        edgeRow = edgeRow || Rect(i, -1).bottom == 148;
    EXPECT_TRUE(edgeRow);
    // Back in the middle, it stops.
    Over(CPoint(10, 75), true);
    platform::ui::AdvanceTickCount(500);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(list.GetOrigin().y, first);
}

} // namespace

namespace {

// A parent that fills the whole tip buffer, leaving no terminator.
class TipParent : public ListParent {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        auto* notify = reinterpret_cast<TkShortcutNotify*>(lParam);
        if (message == WM_NOTIFY && notify->hdr.code == TKSBN_ITEMTIP) {
            auto* buffer = reinterpret_cast<WCHAR*>(notify->param);
            // 80 characters with no terminator; the letter is 'A' plus the item index, so item 1
            // gives 'B'.
            for (int i = 0; i < 80; ++i)
                buffer[i] = static_cast<WCHAR>(u'A' + notify->item);
            return 0;
        }
        return ListParent::WindowProc(message, wParam, lParam);
    }
};

TEST_F(ShortcutListTest, ItemsAreToolsWhoseTipsKeep79Characters)
{
    TipParent tips;
    ASSERT_TRUE(tips.CreateEx(0, nullptr, u"Tips", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 300, 300, nullptr, nullptr));
    CTkSHBListCtrl tipped;
    ASSERT_TRUE(tipped.Create(WS_CHILD | WS_VISIBLE | LVS_SMALLICON, CRect(0, 0, 120, 200), &tips, 8));
    ::SetWindowLongPtrW(tipped.m_hWnd, GWL_EXSTYLE, ::GetWindowLongPtrW(tipped.m_hWnd, GWL_EXSTYLE) | 0x400); // tool tips
    tipped.SetImageList(small, LVSIL_SMALL);
    tipped.InsertItem(0, u"First", 0);
    tipped.InsertItem(1, u"Second", 0);
    CRect second;
    tipped.GetItemRect(1, &second, 2);
    TOOLINFOW info{};
    // The tool id is the item index plus 1, so item 1 gives 2; 0 is kept free.
    EXPECT_EQ(tipped.OnToolHitTest(second.CenterPoint(), &info), 2) << "the item index + 1";
    EXPECT_EQ(info.uId, 2u);
    // (5, 190) lies below both rows of the 200-pixel list.
    EXPECT_EQ(tipped.OnToolHitTest(CPoint(5, 190), &info), -1) << "no item";

    NMTTDISPINFOW ask{};
    ask.hdr.hwndFrom = nullptr;
    // id 2 names item 1.
    ask.hdr.idFrom = 2;
    ask.hdr.code = TTN_NEEDTEXTW;
    tipped.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&ask));
    // szText holds 80 characters; the list keeps 79 of the parent's 80 and ends the text with a
    // terminator.
    ASSERT_EQ(ask.lpszText, ask.szText);
    EXPECT_EQ(std::u16string(ask.szText), std::u16string(79, u'B'));
    // An id past the items asks the parent nothing.
    ask = {};
    // id 9 names item 8, past the 2 items, so lpszText stays null.
    ask.hdr.idFrom = 9;
    ask.hdr.code = TTN_NEEDTEXTW;
    tipped.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&ask));
    EXPECT_EQ(ask.lpszText, nullptr);
    // Without the tool-tips style nothing is a tool.
    Make(LVS_SMALLICON, 2);
    EXPECT_EQ(list.OnToolHitTest(Rect(1, 2).CenterPoint(), &info), -1);
    tipped.DestroyWindow();
    tips.DestroyWindow();
}

} // namespace

namespace {

TEST_F(ShortcutListTest, TheMouseMakesItemsHotPressedAndSelected)
{
    Make(LVS_SMALLICON, 4);
    auto at = [&](int item, int part) { return TestDriver::ScreenPoint(list.m_hWnd, Rect(item, part).CenterPoint()); };
    TestDriver::MoveMouse(at(1, 1));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(list.GetHotItem(), 1) << "over the icon";
    TestDriver::MoveMouse(at(2, 2));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(list.GetHotItem(), 2) << "over the caption";
    // x 110 is in row 2 but past its caption, the TKHT_ROW area, which makes no item hot.
    TestDriver::MoveMouse(TestDriver::ScreenPoint(list.m_hWnd, {110, Rect(2, 2).CenterPoint().y}));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(list.GetHotItem(), -1) << "elsewhere in the row";
    // With TKSBN_HOTCHANGED vetoed, hovering over item 3 leaves the hot item at -1.
    parent.vetoes = {TKSBN_HOTCHANGED};
    TestDriver::MoveMouse(at(3, 2));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(list.GetHotItem(), -1) << "the parent may refuse";
    parent.vetoes.clear();

    parent.codes.clear();
    // A press only sets the pressed item; selection waits for the release over the same item.
    TestDriver::Press(WM_LBUTTONDOWN, at(1, 2));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(list.GetPressedItem(), 1);
    EXPECT_EQ(list.GetSelectedItem(), -1) << "selected only on release";
    TestDriver::Release(WM_LBUTTONDOWN, at(1, 2));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(list.GetSelectedItem(), 1);
    std::vector<UINT> order;
    // Other codes sent on the way are skipped; only the relative order of the two changes is
    // checked.
    for (UINT code : parent.codes)
        if (code == TKSBN_PRESSEDCHANGED || code == TKSBN_SELECTEDCHANGED)
            order.push_back(code);
    EXPECT_EQ(order, (std::vector<UINT>{TKSBN_PRESSEDCHANGED, TKSBN_SELECTEDCHANGED}));
    // Released over another item: nothing is selected anew.
    TestDriver::Press(WM_LBUTTONDOWN, at(2, 2));
    TestDriver::Release(WM_LBUTTONDOWN, at(3, 2));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(list.GetSelectedItem(), 1);
}

TEST_F(ShortcutListTest, TheContextMenuGetsRenameAndDeleteOverAnItemOfAnEditableList)
{
    struct Case {
        const char* what;
        DWORD style;
        bool onItem, menuHadItems;
        std::vector<UINT> ids;
    } cases[] = {
        {"over an item", LVS_EDITLABELS, true, true, {0, ID_TKSB_RENAMEITEM, ID_TKSB_DELETEITEM}},
        {"an empty menu gets no separator", LVS_EDITLABELS, true, false, {ID_TKSB_RENAMEITEM, ID_TKSB_DELETEITEM}},
        {"over no item", LVS_EDITLABELS, false, true, {}},
        {"a list without renaming", 0, true, true, {}},
    };
    for (const Case& c : cases) {
        list.DestroyWindow();
        Make(LVS_SMALLICON | c.style, 3);
        HMENU menu = ::CreatePopupMenu();
        if (c.menuHadItems)
            ::AppendMenuW(menu, MF_STRING, 100, u"Bar's own");
        // The point is filled in below from the case.
        TkShortcutMenuRequest request{menu, &parent, 0, {}};
        request.point = c.onItem ? TestDriver::ScreenPoint(list.m_hWnd, Rect(1, 2).CenterPoint())
                                 : TestDriver::ScreenPoint(list.m_hWnd, {10, 290});
        list.SendMessage(WM_TKSB_CONTEXTMENU, 0, reinterpret_cast<LPARAM>(&request));
        std::vector<UINT> ids;
        // The menu's own item at index 0, when there is one, is skipped; a separator reads as id
        // 0, and an empty menu gets none.
        for (int i = c.menuHadItems ? 1 : 0; i < ::GetMenuItemCount(menu); ++i)
            ids.push_back(::GetMenuItemID(menu, i));
        EXPECT_EQ(ids, c.ids) << c.what;
        ::DestroyMenu(menu);
    }
}

} // namespace
