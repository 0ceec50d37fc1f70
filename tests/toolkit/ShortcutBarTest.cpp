// The shortcut bar: groups inserted, changed, deleted and sorted; headers and the child area laid
// out per look; expansion with its animation on the fake clock; the mouse on headers (hover,
// flat headers, header drags); the context menu, renaming, command routing and how it looks.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/MessageMap.h"
#include "platform/framework/OleDataObject.h"
#include "platform/framework/OleDataSource.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/DragImage.h"
#include "platform/user/Input.h"
#include "platform/user/Menus.h"
#include "platform/user/Threads.h"
#include "platform/user/Timers.h"
#include "platform/user/User.h"
#include "tests/toolkit/ShortcutTestSupport.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/DragRecords.h"
#include "toolkit/SHBDragData.h"
#include "toolkit/ShortcutBar.h"
#include "toolkit/SkinnedApp.h"

namespace {

using platform::ui::TestDriver;
using shortcuttest::AddIcon;

// Notes the bar's notifications (code and group) and vetoes the codes it is told to.
class BarParent : public CWnd {
public:
    // Every notification in the bar's range, in arrival order, with the group it named; Three
    // clears it so a test sees only what its own steps caused.
    std::vector<std::pair<UINT, TkShortcutGroup>> seen;
    // Codes for which WindowProc returns 1 instead of 0; the tests show the bar treating that
    // reply as a refusal, for example InsertGroup returning 0.
    std::set<UINT> vetoes;
    // Filled from the notification's param read as a wide string, once for each TKSBN_ENDRENAME;
    // the renaming test expects exactly one entry for each edit, whether it was confirmed,
    // cancelled or vetoed.
    std::vector<CString> renames; // the texts of 32979
    // NotingChild appends to this same vector, with 1000 added, so one vector shows the order in
    // which the parent and the child were offered a command.
    std::vector<UINT> commands;   // commands that reached the parent's routing
    // Copied into the bar's buffer on TKSBN_HEADERTIP and padded with 'X' up to 80 characters.
    CString tip;                  // written for 32980

    // Linear search that ignores the group, so any earlier notification with the code counts.
    bool Saw(UINT code) const
    {
        for (const auto& [c, g] : seen)
            if (c == code)
                return true;
        return false;
    }
    // Logs only CN_COMMAND with ids of 40000 and above, then defers to the normal routing, so
    // logging never changes whether the command is handled.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nCode == CN_COMMAND && nID >= 40000)
            commands.push_back(nID);
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    // Notifications outside 32932..33004, and every other message, fall through to the default
    // handling untouched.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            // Any WM_NOTIFY in the range is read as a TkShortcutNotify, because every code the bar
            // sends there carries one.
            auto* notify = reinterpret_cast<TkShortcutNotify*>(lParam);
            const UINT code = notify->hdr.code;
            if (code >= 32932 && code <= 33004) {
                seen.emplace_back(code, notify->group);
                if (code == TKSBN_ENDRENAME)
                    renames.push_back(reinterpret_cast<LPCWSTR>(notify->param));
                // Fills exactly 80 characters with no terminator: for the tip "Group tip" that is
                // its 9 characters followed by 71 'X's. The tooltip test relies on the bar cutting
                // this back to 79 characters plus a terminator.
                if (code == TKSBN_HEADERTIP) {
                    auto* buffer = reinterpret_cast<WCHAR*>(notify->param);
                    for (int i = 0; i < 80; ++i)
                        buffer[i] = i < tip.GetLength() ? tip[i] : u'X';
                }
                // A vetoed code is still recorded in `seen` before it is refused, so Saw can
                // confirm that the bar asked.
                return vetoes.count(code) ? 1 : 0;
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Creates the parent window and three image lists in SetUp; each test then calls Make, once or
// several times, to get a fresh bar on that parent, and fills it with Insert or Three.
class ShortcutBarTest : public bartest::ToolbarTest {
protected:
    // The skinned application, so Select can cast `app` and switch skins.
    std::unique_ptr<CWinApp> MakeApp() override { return std::make_unique<CTkSkinnedApp>(); }
    void SetUp() override
    {
        ToolbarTest::SetUp();
        // Created before any bar, because Make creates the bar as a child of this window with id
        // 77.
        ASSERT_TRUE(parent.CreateEx(0, nullptr, u"Bar parent", WS_OVERLAPPED | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10,
            420, 420, nullptr, nullptr));
        // `images` (32-pixel) and `small` (16-pixel) go to each group's list as its normal and
        // small image lists; `headerImages` goes to the bar itself for group images.
        images = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, 2, 1);
        small = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
        headerImages.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
        // Three colours give icon indexes 0 to 2 in every list, so group images 0..2 and item
        // images `item % 3` are valid, and an image index of 7 is out of range.
        const COLORREF colours[] = {RGB(250, 200, 40), RGB(200, 60, 40), RGB(40, 120, 200)};
        for (COLORREF colour : colours) {
            AddIcon(images, 32, colour);
            AddIcon(small, 16, colour);
            AddIcon(headerImages.m_hImageList, 16, colour);
        }
    }
    // The bar is destroyed first, while its parent window still exists. Fake sleep is switched off
    // so a test that turned it on cannot leak it into the next test.
    void TearDown() override
    {
        bar.reset();
        parent.DestroyWindow();
        ImageList_Destroy(images);
        ImageList_Destroy(small);
        headerImages.DeleteImageList();
        platform::ui::SetFakeSleep(false);
        ToolbarTest::TearDown();
    }
    // Fails the test at once when the named skin cannot be selected.
    void Select(const char16_t* skin)
    {
        ASSERT_TRUE(static_cast<CTkSkinnedApp&>(*app).SelectSkin(skin));
    }
    // Assigning the new unique_ptr destroys any earlier bar, so tests can call Make again to start
    // over inside one test.
    void Make(DWORD barStyle = TKSB_DEFAULTSTYLE, CRect rect = CRect(0, 0, 200, 300))
    {
        // The mouse starts off the bar, wherever an earlier test left it.
        TestDriver::MoveMouse({1, 1});
        TestDriver::PumpUntilIdle();
        bar = std::make_unique<CTkShortcutBar>();
        ASSERT_TRUE(bar->Create(WS_VISIBLE, rect, &parent, 77, barStyle));
        bar->SetImageList(&headerImages);
    }
    // Only text and order are set. Bits added through `extraMask` are sent with their fields left
    // at zero. The return value is 0 when the bar refuses the record.
    TkShortcutGroup Insert(const char16_t* text, int order = TKSB_ORDER_LAST, UINT extraMask = 0)
    {
        _tagSHB_GROUPINFO info{};
        info.mask = TKSBG_TEXT | TKSBG_ORDER | extraMask;
        info.text = const_cast<LPWSTR>(text);
        // The length is counted without the terminator, so "Ab" is sent with length 2.
        info.textLength = static_cast<int>(std::char_traits<char16_t>::length(text));
        info.order = order;
        return bar->InsertGroup(&info);
    }
    // Groups "A", "B", "C"... in order, with `items` items each.
    std::vector<TkShortcutGroup> Three(int items = 0, int count = 3)
    {
        std::vector<TkShortcutGroup> groups;
        for (int i = 0; i < count; ++i) {
            // A one-letter string plus its terminator; the letters run from 'A' for as many groups
            // as are asked for.
            char16_t text[2] = {static_cast<char16_t>(u'A' + i), 0};
            groups.push_back(Insert(text));
            CTkSHBListCtrl* list = bar->GetGroupList(groups.back());
            list->SetImageList(images, LVSIL_NORMAL);
            list->SetImageList(small, LVSIL_SMALL);
            for (int item = 0; item < items; ++item) {
                CString name;
                name.Format(u"Item %d", item);
                // Items take images 0, 1, 2, 0... so every index stays within the three icons.
                list->InsertItem(item, name, item % 3);
            }
        }
        // Clearing here hides the TKSBN_INSERTGROUP notifications of the setup, so Saw checks only
        // what follows.
        parent.seen.clear();
        return groups;
    }
    // A deleted group reads -1 here, as the deletion test checks.
    std::vector<int> Orders(const std::vector<TkShortcutGroup>& groups)
    {
        std::vector<int> orders;
        for (TkShortcutGroup group : groups)
            orders.push_back(bar->GetGroupOrder(group));
        return orders;
    }
    // The header rectangle is in bar client coordinates; TestDriver works in screen points, so the
    // centre is converted.
    POINT OnHeader(TkShortcutGroup group)
    {
        return TestDriver::ScreenPoint(bar->m_hWnd, bar->GetHeaderRect(group).CenterPoint());
    }
    // Moves the fake tick count, then pumps so that any timer that has become due fires before the
    // next check.
    void Wait(DWORD milliseconds)
    {
        platform::ui::AdvanceTickCount(milliseconds);
        TestDriver::PumpUntilIdle();
    }

    BarParent parent;
    std::unique_ptr<CTkShortcutBar> bar;
    HIMAGELIST images = nullptr;
    HIMAGELIST small = nullptr;
    CImageList headerImages;
};

// Each case starts a fresh bar with A, B and C, then inserts "Ab" with a different order and
// checks where it lands and how the others shift.
TEST_F(ShortcutBarTest, InsertionPlacesTheNewGroupAndRefusesBadRecords)
{
    struct Case {
        const char* what;
        int order;
        int expectedOrder;
        std::vector<int> othersAfter; // orders of the groups that were at 0, 1, 2
    } cases[] = {
        {"order 1 into 0, 1, 2", 1, 1, {0, 2, 3}},
        {"first", TKSB_ORDER_FIRST, 0, {1, 2, 3}},
        {"last", TKSB_ORDER_LAST, 3, {0, 1, 2}},
        {"last, then sorted by text", TKSB_ORDER_SORTED, 1, {0, 2, 3}}, // "Ab" sorts after "A"
    };
    for (const Case& c : cases) {
        Make();
        std::vector<TkShortcutGroup> groups = Three();
        TkShortcutGroup added = Insert(u"Ab", c.order);
        ASSERT_NE(added, 0u) << c.what;
        EXPECT_EQ(bar->GetGroupOrder(added), c.expectedOrder) << c.what;
        EXPECT_EQ(Orders(groups), c.othersAfter) << c.what;
        EXPECT_TRUE(parent.Saw(TKSBN_INSERTGROUP)) << c.what;
        // The bar creates a list for each group it makes itself. Its dialog id equals the group
        // handle, which is how a list and its group are tied together.
        EXPECT_NE(bar->GetGroupList(added), nullptr) << "the bar makes the group's list";
        EXPECT_EQ(bar->GetGroupList(added)->GetDlgCtrlID(), static_cast<int>(added)) << "its id is the group";
        EXPECT_EQ(bar->GetGroupList(added)->GetStyle() & 0xFFFF, 0x2044u);
    }

    // Refused records and a vetoed insertion leave the bar as it was.
    Make();
    std::vector<TkShortcutGroup> groups = Three();
    // A popup that is not a child of the bar, for the case that offers a foreign child window.
    HWND stranger = skintest::CreatePlainWindow(WS_POPUP, RECT{0, 0, 10, 10});
    struct Bad {
        const char* what;
        _tagSHB_GROUPINFO info;
    } bad[] = {
        {"a stray mask bit", {nullptr, 0, 0, 0, 0, 0, 0, nullptr, nullptr, TKSBG_TEXT | 0x1, FALSE}},
        {"an order past the groups", {nullptr, 0, 0, 0, 0, 5, 0, nullptr, nullptr, TKSBG_ORDER, FALSE}},
        {"an order below -3", {nullptr, 0, 0, 0, 0, -4, 0, nullptr, nullptr, TKSBG_ORDER, FALSE}},
        {"an image past the list", {nullptr, 0, 7, 0, 0, 0, 0, nullptr, nullptr, TKSBG_IMAGE, FALSE}},
        {"view 4", {nullptr, 0, 0, 0, 0, 0, 4, nullptr, nullptr, TKSBG_VIEW, FALSE}},
        {"a text length below -1", {nullptr, -5, 0, 0, 0, 0, 0, nullptr, nullptr, TKSBG_TEXT, FALSE}},
        {"a child that is not the bar's", {nullptr, 0, 0, 0, 0, 0, 0, nullptr, stranger, TKSBG_CHILD, FALSE}},
    };
    // Each bad record must be refused with 0 and must leave the count at three, so no partial
    // group survives a refusal.
    for (const Bad& b : bad) {
        EXPECT_EQ(bar->InsertGroup(&b.info), 0u) << b.what;
        EXPECT_EQ(bar->GetGroupCount(), 3) << b.what;
    }
    ::DestroyWindow(stranger);
    // A veto of TKSBN_INSERTGROUP undoes the insertion: 0 is returned and there is still no fourth
    // group.
    parent.vetoes = {TKSBN_INSERTGROUP};
    EXPECT_EQ(Insert(u"Vetoed"), 0u);
    EXPECT_EQ(bar->GetGroupCount(), 3);
    parent.vetoes.clear();

    // Handles are never reused.
    ASSERT_TRUE(bar->DeleteGroup(groups[2]));
    TkShortcutGroup again = Insert(u"Again");
    // Greater, not just different: after groups[2] is deleted, the next handle still counts
    // upward.
    EXPECT_GT(again, groups[2]);
}

TEST_F(ShortcutBarTest, DeletionMovesGroupsUpAndExpandsTheOneInThePlaceOfTheDeleted)
{
    // `expect` is used as an index into the three original handles, not into the remaining ones.
    struct Case {
        const char* what;
        int expanded, deleted;
        int expect; // index in the remaining groups that is expanded, -1 none
    } cases[] = {
        {"the expanded last one: order 0", 2, 2, 0},
        {"the expanded middle one: the one moving up", 1, 1, 2},
        {"a collapsed one: the expanded stays", 0, 1, 0},
    };
    for (const Case& c : cases) {
        Make();
        std::vector<TkShortcutGroup> groups = Three(2);
        bar->ExpandGroup(groups[static_cast<std::size_t>(c.expanded)]);
        ASSERT_TRUE(bar->DeleteGroup(groups[static_cast<std::size_t>(c.deleted)])) << c.what;
        // A deleted handle is not found and reads -1.
        EXPECT_EQ(bar->GetGroupOrder(groups[static_cast<std::size_t>(c.deleted)]), -1);
        EXPECT_EQ(bar->GetExpandedGroupHandle(), groups[static_cast<std::size_t>(c.expect)]) << c.what;
        // The newly expanded group's window is shown, not just recorded.
        EXPECT_TRUE(::IsWindowVisible(bar->GetGroupWindow(bar->GetExpandedGroupHandle()))) << c.what;
        // The surviving groups keep their relative order and are renumbered from 0 with no gap.
        int order = 0;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (static_cast<int>(i) != c.deleted) {
                EXPECT_EQ(bar->GetGroupOrder(groups[i]), order++) << c.what;
            }
        }
    }

    // A veto keeps the group; a vetoed next expansion leaves none expanded, not the deleted one.
    Make();
    std::vector<TkShortcutGroup> groups = Three();
    bar->ExpandGroup(groups[0]);
    parent.vetoes = {TKSBN_DELETEGROUP};
    EXPECT_FALSE(bar->DeleteGroup(groups[0]));
    EXPECT_EQ(bar->GetGroupCount(), 3);
    // Deletion itself is allowed, but the expansion it triggers is vetoed, so no group is expanded
    // and the child area shrinks to nothing.
    parent.vetoes = {TKSBN_EXPANDING};
    EXPECT_TRUE(bar->DeleteGroup(groups[0]));
    EXPECT_EQ(bar->GetExpandedGroupHandle(), 0u);
    EXPECT_TRUE(bar->GetChildRect().IsRectEmpty());
    parent.vetoes.clear();
    // Clears every group in one call; the count drops to zero.
    EXPECT_TRUE(bar->DeleteAllGroups());
    EXPECT_EQ(bar->GetGroupCount(), 0);
}

TEST_F(ShortcutBarTest, ADeletedGroupLeavesNoReferenceBehind)
{
    // EDITGROUPS allows renaming and HOVEREXPAND gives the hover timer, so all three references
    // can point at group 2 at once.
    Make(TKSB_DEFAULTSTYLE | TKSB_EDITGROUPS | TKSB_HOVEREXPAND);
    std::vector<TkShortcutGroup> groups = Three();
    bar->ExpandGroup(groups[0]);
    // A rename in progress, a hover timer running and the context group, all on group 2.
    ASSERT_NE(bar->EditGroupHeader(groups[2]), nullptr);
    // The first rename is finished and its report discarded, so `renames` afterwards shows only
    // what the deletion causes.
    bar->GetEditor().FinishEdit(TRUE);
    parent.renames.clear();
    TestDriver::MoveMouse(OnHeader(groups[2]));
    TestDriver::PumpUntilIdle();
    // Opened again after the mouse settles on the header, so a rename is in progress at the moment
    // of deletion.
    ASSERT_NE(bar->EditGroupHeader(groups[2]), nullptr);
    bar->BuildContextMenu(CPoint(OnHeader(groups[2])));
    ASSERT_EQ(bar->GetContextGroup(), groups[2]);
    ASSERT_TRUE(bar->DeleteGroup(groups[2]));
    EXPECT_EQ(bar->GetEditingGroup(), 0u);
    EXPECT_FALSE(bar->GetEditor().IsEditing()) << "the rename is cancelled";
    EXPECT_EQ(bar->GetContextGroup(), 0u);
    EXPECT_TRUE(parent.renames.empty()) << "nothing renamed";
    // 1000 ms is past the 800 ms hover delay, so a timer still running for the deleted group would
    // have changed the expansion.
    Wait(1000);
    EXPECT_EQ(bar->GetExpandedGroupHandle(), groups[0]) << "the hover timer went with the group";
    // The context menu's commands now act on nothing.
    bar->SendMessage(WM_COMMAND, ID_TKSB_DELETEGROUP, 0);
    bar->SendMessage(WM_COMMAND, ID_TKSB_RENAMEGROUP, 0);
    // Two groups are left: the delete command found no context group to remove.
    EXPECT_EQ(bar->GetGroupCount(), 2);
    EXPECT_FALSE(bar->GetEditor().IsEditing());
}

TEST_F(ShortcutBarTest, DeletingADraggedGroupEndsTheDragAndItsCapture)
{
    // Flat headers keep the press from expanding anything. HEADERDRAGIMAGE makes a drag image
    // follow the mouse.
    Make(TKSB_EDITLABELS | TKSB_FLATHEADERS | TKSB_HEADERDRAGIMAGE);
    std::vector<TkShortcutGroup> groups = Three();
    bar->ExpandGroup(groups[0]);
    const POINT start = OnHeader(groups[1]);
    TestDriver::Press(WM_LBUTTONDOWN, start);
    TestDriver::PumpUntilIdle();
    // A drag can only start after the first 100 ms, so the clock is advanced past that before the
    // 3-pixel move.
    Wait(120);
    TestDriver::MoveMouse({start.x, start.y + 3});
    TestDriver::PumpUntilIdle();
    ASSERT_EQ(bar->GetDraggedGroupHandle(), groups[1]);
    EXPECT_EQ(::GetCapture(), bar->m_hWnd);
    EXPECT_NE(ImageList_GetDragImage(nullptr, nullptr), nullptr) << "the header follows the mouse";
    TestDriver::MoveMouse({start.x + 20, start.y + 30});
    TestDriver::PumpUntilIdle();
    bartest::SaveSnapshot(nullptr, "shortcutbar-header-drag-image-screen");
    // Deleting the dragged group must end the whole drag: capture, pressed state and drag image.
    ASSERT_TRUE(bar->DeleteGroup(groups[1]));
    EXPECT_EQ(bar->GetDraggedGroupHandle(), 0u);
    EXPECT_EQ(bar->GetPressedGroupHandle(), 0u);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
    // The release that follows drops nothing anywhere.
    TestDriver::Release(WM_LBUTTONDOWN, OnHeader(groups[2]));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Orders({groups[0], groups[2]}), (std::vector<int>{0, 1}));
}

// Counts its calls through `context` and always returns 1, a comparison that never agrees with
// itself. The sort must still end.
int AlwaysAfter(const _tagSHB_GROUPINFO&, const _tagSHB_GROUPINFO&, LPARAM context)
{
    ++*reinterpret_cast<int*>(context);
    return 1;
}

TEST_F(ShortcutBarTest, SortingIsBoundedAndFollowsTheDirection)
{
    Make();
    TkShortcutGroup c = Insert(u"charlie"), a = Insert(u"Alpha"), b = Insert(u"bravo");
    // Zero is not a direction: the call fails and leaves the insertion orders as they were.
    EXPECT_FALSE(bar->SortGroupsByText(0)) << "direction 0 does nothing";
    EXPECT_EQ(Orders({c, a, b}), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(bar->SortGroupsByText(1));
    // Ascending, ignoring case: "Alpha", "bravo", "charlie", even though inserted as charlie,
    // Alpha, bravo.
    EXPECT_EQ(Orders({a, b, c}), (std::vector<int>{0, 1, 2})) << "case-insensitive";
    EXPECT_TRUE(bar->SortGroupsByText(-1));
    EXPECT_EQ(Orders({c, b, a}), (std::vector<int>{0, 1, 2}));
    // A compare that answers 1 whatever it is given still ends, after as many passes as groups.
    int calls = 0;
    EXPECT_TRUE(bar->SortGroups(&AlwaysAfter, 1, reinterpret_cast<LPARAM>(&calls)));
    // Three groups give at most three passes of two neighbour comparisons each, so 6 calls is the
    // bound.
    EXPECT_LE(calls, 3 * 2);
    std::vector<int> orders = Orders({a, b, c});
    // Sorting the orders checks that they are still a permutation of 0..2, whatever the
    // arrangement.
    std::sort(orders.begin(), orders.end());
    EXPECT_EQ(orders, (std::vector<int>{0, 1, 2})) << "still one group per order";

    Make();
    TkShortcutGroup only = Insert(u"Only");
    // A single group gives false, just like direction 0.
    EXPECT_FALSE(bar->SortGroupsByText(1)) << "one group: nothing to sort";
    EXPECT_EQ(bar->GetGroupOrder(only), 0);
}

TEST_F(ShortcutBarTest, SetGroupInfoSwapsOrdersAndKeepsDescriptorsApart)
{
    Make();
    std::vector<TkShortcutGroup> groups = Three();
    // Moving A to order 2 swaps it with C, which takes A's old order 0; B does not move.
    EXPECT_TRUE(bar->SetGroupOrder(groups[0], 2));
    EXPECT_EQ(Orders(groups), (std::vector<int>{2, 1, 0})) << "the group at 2 takes the old order";
    // With three groups only orders 0..2 are valid, so 3 and -1 are refused.
    EXPECT_FALSE(bar->SetGroupOrder(groups[0], 3));
    EXPECT_FALSE(bar->SetGroupOrder(groups[0], -1));

    // Defaults, then one group's colour without touching the others.
    EXPECT_EQ(bar->GetGroupHeaderHeight(groups[0]), 18);
    EXPECT_EQ(bar->GetGroupHeaderFormat(groups[0]), 0x8025u);
    EXPECT_EQ(bar->GetGroupHeaderBkColor(groups[0]), ::GetSysColor(COLOR_BTNFACE));
    const COLORREF skinBackground = bar->GetShortcutBarSkin()->GetBackgroundColor();
    EXPECT_EQ(bar->GetGroupBkColor(groups[0]), skinBackground);
    // An unknown handle gives CLR_INVALID instead of a colour.
    EXPECT_EQ(bar->GetGroupBkColor(9999), CLR_INVALID);
    // Handle 0 sets every group at once, as the reads of groups[0] and groups[2] below confirm.
    // The later per-group call then overrides B only.
    EXPECT_TRUE(bar->SetGroupBkColor(0, RGB(1, 2, 3))) << "every group";
    EXPECT_TRUE(bar->SetGroupBkColor(groups[1], RGB(9, 9, 9)));
    EXPECT_EQ(bar->GetGroupBkColor(groups[0]), RGB(1, 2, 3));
    EXPECT_EQ(bar->GetGroupBkColor(groups[1]), RGB(9, 9, 9));
    EXPECT_EQ(bar->GetGroupBkColor(groups[2]), RGB(1, 2, 3));
    EXPECT_TRUE(bar->SetGroupTextColor(groups[1], RGB(200, 0, 0)));
    EXPECT_EQ(bar->GetGroupBkColor(groups[1]), RGB(9, 9, 9)) << "fields add up";
    // The list asks its group.
    EXPECT_EQ(static_cast<COLORREF>(bar->GetGroupList(groups[1])->SendMessage(LVM_GETBKCOLOR)), RGB(9, 9, 9));
    bar->GetGroupList(groups[1])->SendMessage(LVM_SETBKCOLOR, 0, RGB(7, 7, 7));
    EXPECT_EQ(bar->GetGroupBkColor(groups[1]), RGB(7, 7, 7));

    // Replacing a record frees its text and descriptor use; the replaced group has none.
    _tagSHB_GROUPINFO info{};
    WCHAR text[] = u"Replaced";
    info.mask = TKSBG_TEXT | TKSBG_VIEW;
    info.text = text;
    info.textLength = 8;
    info.view = 2;
    // With TRUE the record replaces the group's fields instead of merging with them: the colour
    // set above is dropped and reads as the skin background again.
    EXPECT_TRUE(bar->SetGroupInfo(groups[1], &info, TRUE));
    EXPECT_EQ(bar->GetGroupText(groups[1]), CString(u"Replaced"));
    EXPECT_EQ(bar->GetGroupBkColor(groups[1]), skinBackground);
    EXPECT_EQ(bar->GetGroupView(groups[1]), 2);
    EXPECT_EQ(bar->GetGroupList(groups[1])->GetView(), 2);
    // Views 0 and 3 are accepted, but both draw as list view 1, while view 2 is kept as 2.
    for (int view : {0, 3}) {
        EXPECT_TRUE(bar->SetGroupView(groups[2], view));
        EXPECT_EQ(bar->GetGroupList(groups[2])->GetView(), 1) << "view " << view << " draws as large icons";
    }
    // Found again by its record; a first text longer than the second matches nothing.
    _tagSHB_GROUPINFO find{};
    find.mask = TKSBG_TEXT;
    find.text = text;
    // Five characters, "Repla", match "Replaced" as a prefix. The 17-character text below is
    // longer than the group's 8 characters and matches nothing.
    find.textLength = 5;
    EXPECT_EQ(bar->FindGroup(&find), groups[1]);
    WCHAR longer[] = u"Replaced and more";
    find.text = longer;
    find.textLength = 17;
    EXPECT_EQ(bar->FindGroup(&find), 0u);
}

// A skin to select, paired with the short name used for test names and snapshot files.
struct LookCase {
    const char16_t* skin;
    const char* name;
};

// Runs each look test once for each skin, with the skin selected before the test body starts.
class ShortcutBarLookTest : public ShortcutBarTest, public ::testing::WithParamInterface<LookCase> {
protected:
    void SetUp() override
    {
        ShortcutBarTest::SetUp();
        Select(GetParam().skin);
    }
    bool Is2003() const { return std::string(GetParam().name) == "office2003"; }
    // For example, "shortcutbar-classic-renaming".
    std::string Name(const std::string& state) const
    {
        return std::string("shortcutbar-") + GetParam().name + "-" + state;
    }
};

TEST_P(ShortcutBarLookTest, HeadersAndTheChildAreaAreLaidOutForTheLook)
{
    Make();
    std::vector<TkShortcutGroup> groups = Three();
    _tagSHB_DESCRIPTOR eighteen{};
    eighteen.mask = TKSBD_HEADERHEIGHT;
    eighteen.headerHeight = 18;
    // The 2003 look's default height is 32. The descriptor then sets 18 on every group, so both
    // looks are compared with equal headers.
    EXPECT_EQ(bar->GetGroupHeaderHeight(groups[0]), Is2003() ? 32 : 18);
    ASSERT_TRUE(bar->SetGroupDescriptor(0, &eighteen));
    bar->ExpandGroup(groups[0]);
    std::vector<CRect> headers;
    for (TkShortcutGroup group : groups)
        headers.push_back(bar->GetHeaderRect(group));
    // Bar 200x300 with 18-pixel headers. 2003: headers from 246 to 300, child from 25 + 5 = 30 to
    // 246 - 5 = 241. Other looks: A on top from 0 to 18, B and C from 264 to 300, child from 18 +
    // 5 = 23 to 264 - 5 = 259, inset 5 on each side.
    if (Is2003()) {
        // All headers at the bottom; a 25-pixel band at the top for the title.
        EXPECT_EQ(headers[0], CRect(0, 246, 200, 264));
        EXPECT_EQ(headers[2], CRect(0, 282, 200, 300));
        EXPECT_EQ(bar->GetChildRect(), CRect(5, 30, 195, 241));
    } else {
        EXPECT_EQ(headers[0], CRect(0, 0, 200, 18));
        EXPECT_EQ(headers[1], CRect(0, 264, 200, 282));
        EXPECT_EQ(headers[2], CRect(0, 282, 200, 300));
        EXPECT_EQ(bar->GetChildRect(), CRect(5, 23, 195, 259));
    }
    CRect placed;
    ::GetWindowRect(bar->GetGroupWindow(groups[0]), &placed);
    ::MapWindowPoints(nullptr, bar->m_hWnd, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed, bar->GetChildRect()) << "the expanded child fills the area";
    // Only the expanded group's window is shown; the others are hidden.
    EXPECT_FALSE(::IsWindowVisible(bar->GetGroupWindow(groups[1])));

    int where = 0;
    EXPECT_EQ(bar->HitTest(headers[1].CenterPoint(), &where), groups[1]);
    EXPECT_EQ(where, TKSBHT_HEADER);
    EXPECT_EQ(bar->HitTest(bar->GetChildRect().CenterPoint(), &where), groups[0]);
    EXPECT_EQ(where, TKSBHT_CHILD);
    // y 262 falls in the gap between the child's bottom at 259 and B's header at 264. In the 2003
    // look y 26 lies above the child's top at 30. Both points, at x 1, are also left of the
    // child's inset, so neither hits anything.
    EXPECT_EQ(bar->HitTest(CPoint(1, Is2003() ? 26 : 262), &where), 0u);
    EXPECT_EQ(where, TKSBHT_NOWHERE);
}

TEST_P(ShortcutBarLookTest, AnimationRunsOnlyWhereTheSkinAllowsIt)
{
    // Three 18-pixel headers and margins of 5 leave a child area of 100 pixels.
    Make(TKSB_DEFAULTSTYLE | TKSB_ANIMATE, CRect(0, 0, 200, 164 + (Is2003() ? 25 : 0)));
    std::vector<TkShortcutGroup> groups = Three(3);
    _tagSHB_DESCRIPTOR eighteen{};
    eighteen.mask = TKSBD_HEADERHEIGHT;
    eighteen.headerHeight = 18;
    bar->SetGroupDescriptor(0, &eighteen);
    bar->ExpandGroup(groups[0]);
    ASSERT_EQ(bar->GetChildRect().Height(), 100);
    // With fake sleep on, the sleeps of the animation are recorded instead of taken; FakeSleeps
    // returns them.
    platform::ui::SetFakeSleep(true);
    bar->ExpandGroup(groups[2]);
    std::vector<DWORD> sleeps = platform::ui::FakeSleeps();
    if (Is2003())
        EXPECT_TRUE(sleeps.empty()) << "the 2003 look does not animate";
    else
        EXPECT_EQ(sleeps, (std::vector<DWORD>{20, 20, 20, 20})) << "4 frames of 100 / 5 ms";
    EXPECT_EQ(bar->GetExpandedGroupHandle(), groups[2]);
    EXPECT_TRUE(parent.Saw(TKSBN_EXPANDING));
    EXPECT_TRUE(parent.Saw(TKSBN_EXPANDED));
    // Without the animation style nothing sleeps.
    platform::ui::SetFakeSleep(false);
    platform::ui::SetFakeSleep(true);
    // Dropping TKSB_ANIMATE is enough to stop the animation in every look.
    bar->SetShortcutBarStyle(TKSB_DEFAULTSTYLE);
    bar->ExpandGroup(groups[0]);
    EXPECT_TRUE(platform::ui::FakeSleeps().empty());
}

TEST_P(ShortcutBarLookTest, Looks)
{
    // The styles enable what the snapshots show: hot underlining, a visible selection, flat
    // headers and a bold expanded header.
    Make(TKSB_EDITLABELS | TKSB_UNDERLINEHOT | TKSB_SHOWSELECTION | TKSB_FLATHEADERS | TKSB_BOLDEXPANDED,
        CRect(0, 0, 180, 330));
    std::vector<TkShortcutGroup> groups = Three(6);
    for (std::size_t i = 0; i < groups.size(); ++i)
        bar->SetGroupImage(groups[i], static_cast<int>(i));
    // B shows small icons, for the second snapshot.
    bar->SetGroupView(groups[1], 2);
    bar->ExpandGroup(groups[0]);
    CTkSHBListCtrl* list = bar->GetGroupList(groups[0]);
    // Item 1 selected, item 2 hot and underlined, the down button shown.
    list->SetSelectedItem(1);
    CRect text;
    list->GetItemRect(2, &text, 2);
    TestDriver::MoveMouse(TestDriver::ScreenPoint(list->m_hWnd, text.CenterPoint()));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(list->GetHotItem(), 2);
    EXPECT_FALSE(list->GetDownButtonRect().IsRectEmpty());
    bar->UpdateWindow();
    bartest::SaveSnapshot(bar->m_hWnd, Name("large-hot-selected"));

    // The small-icon group, a hot header and a pressed one.
    bar->ExpandGroup(groups[1]);
    TestDriver::MoveMouse(OnHeader(groups[2]));
    TestDriver::PumpUntilIdle();
    TestDriver::Press(WM_LBUTTONDOWN, OnHeader(groups[2]));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(bar->GetPressedGroupHandle(), groups[2]);
    bartest::SaveSnapshot(bar->m_hWnd, Name("small-header-pressed"));
    // With flat headers the press only marks C as pressed; the release over the same header is
    // what expands it.
    TestDriver::Release(WM_LBUTTONDOWN, OnHeader(groups[2]));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(bar->GetExpandedGroupHandle(), groups[2]) << "flat headers expand on release";

    // A header dragged over another: the target gets its arrows.
    Wait(150);
    TestDriver::Press(WM_LBUTTONDOWN, OnHeader(groups[0]));
    TestDriver::PumpUntilIdle();
    // Past the 100 ms before which no header drag starts, so the 2-pixel move begins dragging A.
    Wait(150);
    TestDriver::MoveMouse({OnHeader(groups[0]).x, OnHeader(groups[0]).y + 2});
    TestDriver::PumpUntilIdle();
    ASSERT_EQ(bar->GetDraggedGroupHandle(), groups[0]);
    TestDriver::MoveMouse(OnHeader(groups[1]));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(bar->GetDropTargetGroupHandle(), groups[1]);
    bar->UpdateWindow();
    bartest::SaveSnapshot(bar->m_hWnd, Name("header-dragged"));
    TestDriver::Release(WM_LBUTTONDOWN, OnHeader(groups[1]));
    TestDriver::PumpUntilIdle();

    // Renaming a header.
    bar->SetShortcutBarStyle(bar->GetShortcutBarStyle() | TKSB_EDITGROUPS);
    ASSERT_NE(bar->EditGroupHeader(groups[1]), nullptr);
    TestDriver::TypeText(u"New name");
    TestDriver::PumpUntilIdle();
    bartest::SaveSnapshot(bar->m_hWnd, Name("renaming"));
}

// The lambda makes each instance's name its short look name, as in
// "Looks/ShortcutBarLookTest.Looks/office2003".
INSTANTIATE_TEST_SUITE_P(Looks, ShortcutBarLookTest,
    ::testing::Values(LookCase{u"Classic", "classic"}, LookCase{u"Office XP", "officexp"},
        LookCase{u"Office 2003", "office2003"}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST_F(ShortcutBarTest, HoveringExpandsAfterItsDelayAndSoonerDuringAnOleDrag)
{
    Make(TKSB_EDITGROUPS | TKSB_HOVEREXPAND);
    std::vector<TkShortcutGroup> groups = Three();
    bar->ExpandGroup(groups[0]);
    TestDriver::MoveMouse(OnHeader(groups[2]));
    TestDriver::PumpUntilIdle();
    // 790 ms is still short of the 800 ms hover delay; the next 20 ms cross it.
    Wait(790);
    EXPECT_EQ(bar->GetExpandedGroupHandle(), groups[0]);
    Wait(20);
    EXPECT_EQ(bar->GetExpandedGroupHandle(), groups[2]) << "after 800 ms";

    // An OLE drag over a header: 200 ms.
    TkDropTargetRecord record{};
    CPoint point = bar->GetHeaderRect(groups[1]).CenterPoint();
    TestDriver::MoveMouse(OnHeader(groups[1]));
    record.x = point.x;
    record.y = point.y;
    bar->SendMessage(WM_TK_DRAGOVER, 0, reinterpret_cast<LPARAM>(&record));
    EXPECT_TRUE(parent.Saw(TKSBN_DRAGOVER));
    // During an OLE drag the delay is 200 ms: nothing at 190 ms, C's hover is replaced by B at 210
    // ms.
    Wait(190);
    EXPECT_EQ(bar->GetExpandedGroupHandle(), groups[2]);
    Wait(20);
    EXPECT_EQ(bar->GetExpandedGroupHandle(), groups[1]) << "after 200 ms";
    // Leaving stops the timer.
    record.x = bar->GetHeaderRect(groups[0]).CenterPoint().x;
    record.y = bar->GetHeaderRect(groups[0]).CenterPoint().y;
    bar->SendMessage(WM_TK_DRAGOVER, 0, reinterpret_cast<LPARAM>(&record));
    bar->SendMessage(WM_TK_DRAGLEAVE, 0, reinterpret_cast<LPARAM>(&record));
    EXPECT_TRUE(parent.Saw(TKSBN_DRAGLEAVE));
    TestDriver::MoveMouse(OnHeader(groups[0]));
    // 300 ms is past the 200 ms drag delay but short of the 800 ms mouse hover delay, so neither
    // timer may expand A.
    platform::ui::AdvanceTickCount(300);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(bar->GetExpandedGroupHandle(), groups[1]);
}

TEST_F(ShortcutBarTest, FlatHeadersExpandOnReleaseOverTheSameHeaderOnly)
{
    // NOHEADERDRAG keeps the press from turning into a header drag, so only clicks are tested.
    Make(TKSB_DEFAULTSTYLE | TKSB_FLATHEADERS | TKSB_NOHEADERDRAG);
    std::vector<TkShortcutGroup> groups = Three();
    bar->ExpandGroup(groups[0]);
    TestDriver::Press(WM_LBUTTONDOWN, OnHeader(groups[1]));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(bar->GetExpandedGroupHandle(), groups[0]) << "not on the press";
    TestDriver::Release(WM_LBUTTONDOWN, OnHeader(groups[2]));
    TestDriver::PumpUntilIdle();
    // A release over a different header cancels: nothing expands and the pressed state is cleared.
    EXPECT_EQ(bar->GetExpandedGroupHandle(), groups[0]) << "released elsewhere";
    EXPECT_EQ(bar->GetPressedGroupHandle(), 0u);
    TestDriver::Click(OnHeader(groups[1]));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(bar->GetExpandedGroupHandle(), groups[1]);
    // Without flat headers a press expands at once.
    bar->SetShortcutBarStyle(TKSB_DEFAULTSTYLE | TKSB_NOHEADERDRAG);
    TestDriver::Press(WM_LBUTTONDOWN, OnHeader(groups[2]));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(bar->GetExpandedGroupHandle(), groups[2]);
    TestDriver::Release(WM_LBUTTONDOWN, OnHeader(groups[2]));
    TestDriver::PumpUntilIdle();
}

TEST_F(ShortcutBarTest, AHeaderDroppedOnAnotherTakesItsOrderUnlessVetoed)
{
    // Flat headers, so the press expands nothing and the header stays under the mouse.
    Make(TKSB_EDITLABELS | TKSB_FLATHEADERS);
    std::vector<TkShortcutGroup> groups = Three();
    bar->ExpandGroup(groups[0]);
    // Presses on `from`, proves the 100 ms threshold, starts the drag, moves over `to`, drops
    // there, and checks that the drag and the capture ended.
    auto drag = [&](TkShortcutGroup from, TkShortcutGroup to) {
        POINT start = OnHeader(from);
        TestDriver::Press(WM_LBUTTONDOWN, start);
        TestDriver::PumpUntilIdle();
        // Within the first 100 ms no drag can start.
        TestDriver::MoveMouse({start.x + 3, start.y});
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(bar->GetDraggedGroupHandle(), 0u);
        Wait(120);
        TestDriver::MoveMouse({start.x + 5, start.y});
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(bar->GetDraggedGroupHandle(), from);
        TestDriver::MoveMouse(OnHeader(to));
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(bar->GetDropTargetGroupHandle(), to);
        TestDriver::Release(WM_LBUTTONDOWN, OnHeader(to));
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(bar->GetDraggedGroupHandle(), 0u);
        EXPECT_EQ(::GetCapture(), nullptr);
    };
    drag(groups[2], groups[1]);
    // Dropping C on B swaps their orders: C takes B's order 1 and B moves to 2, while A stays at
    // 0.
    EXPECT_EQ(Orders(groups), (std::vector<int>{0, 2, 1}));
    EXPECT_TRUE(parent.Saw(TKSBN_HEADERDRAG));
    EXPECT_TRUE(parent.Saw(TKSBN_HEADERDROP));
    parent.vetoes = {TKSBN_HEADERDROP};
    // With TKSBN_HEADERDROP vetoed the drag still runs to the end, but the orders do not change.
    drag(groups[0], groups[1]);
    EXPECT_EQ(Orders(groups), (std::vector<int>{0, 2, 1})) << "vetoed";
}

// For each menu position, its command id, or 0 for a separator, and whether it is checked; the
// text is not compared here.
std::vector<std::pair<UINT, bool>> Items(HMENU menu)
{
    std::vector<std::pair<UINT, bool>> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE;
        ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        items.emplace_back((info.fType & MFT_SEPARATOR) ? 0u : info.wID, (info.fState & MFS_CHECKED) != 0);
    }
    return items;
}

TEST_F(ShortcutBarTest, TheContextMenuOffersWhatTheStyleAllowsAndItsCommandsAct)
{
    Make(TKSB_DEFAULTSTYLE | TKSB_EDITGROUPS);
    std::vector<TkShortcutGroup> groups = Three(4);
    bar->ExpandGroup(groups[0]);
    using Items_ = std::vector<std::pair<UINT, bool>>;
    struct Case {
        const char* what;
        POINT at;
        Items_ expected;
    } cases[] = {
        {"on a header", OnHeader(groups[1]),
            {{ID_TKSB_ADDGROUP, false}, {0, false}, {ID_TKSB_LARGEICONS, true}, {ID_TKSB_SMALLICONS, false},
                {0, false}, {ID_TKSB_DELETEGROUP, false}, {ID_TKSB_RENAMEGROUP, false}}},
        {"on an item of the child", TestDriver::ScreenPoint(bar->GetGroupWindow(groups[0]), [&] {
             CRect rect;
             bar->GetGroupList(groups[0])->GetItemRect(1, &rect, 2);
             return rect.CenterPoint();
         }()),
            {{ID_TKSB_ADDGROUP, false}, {0, false}, {ID_TKSB_LARGEICONS, true}, {ID_TKSB_SMALLICONS, false},
                {0, false}, {ID_TKSB_DELETEGROUP, false}, {ID_TKSB_RENAMEGROUP, false}, {0, false},
                {ID_TKSB_RENAMEITEM, false}, {ID_TKSB_DELETEITEM, false}}},
    };
    for (const Case& c : cases) {
        HMENU menu = bar->BuildContextMenu(CPoint(c.at));
        ASSERT_NE(menu, nullptr) << c.what;
        EXPECT_EQ(Items(menu), c.expected) << c.what;
        WCHAR label[32] = {};
        ::GetMenuStringW(menu, ID_TKSB_SMALLICONS, label, 32, MF_BYCOMMAND);
        EXPECT_EQ(std::u16string(label), u"&Small icons");
        ::DestroyMenu(menu);
    }
    parent.vetoes = {TKSBN_CONTEXTMENU};
    // A veto of TKSBN_CONTEXTMENU means no menu is built at all.
    EXPECT_EQ(bar->BuildContextMenu(CPoint(OnHeader(groups[1]))), nullptr);
    parent.vetoes.clear();

    // The commands: view, delete, add with a rename.
    HMENU menu = bar->BuildContextMenu(CPoint(OnHeader(groups[1])));
    ::DestroyMenu(menu);
    bar->SendMessage(WM_COMMAND, ID_TKSB_SMALLICONS, 0);
    // The view command acts on the expanded group A, not on context group B.
    EXPECT_EQ(bar->GetGroupView(groups[0]), 2) << "the view of the expanded group";
    bar->SendMessage(WM_COMMAND, ID_TKSB_DELETEGROUP, 0);
    EXPECT_EQ(bar->GetGroupOrder(groups[1]), -1) << "the context group";
    bar->SendMessage(WM_COMMAND, ID_TKSB_ADDGROUP, 0);
    // B deleted and one group added leaves three; the new group is last, so order 2 below finds
    // it.
    EXPECT_EQ(bar->GetGroupCount(), 3);
    EXPECT_NE(bar->GetEditingGroup(), 0u) << "the new group is renamed at once";
    TestDriver::TypeText(u"Fresh");
    TestDriver::PressKey(VK_RETURN);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(bar->GetGroupText(bar->GetGroupByOrder(2)), CString(u"Fresh"));
}

TEST_F(ShortcutBarTest, ItemCommandsFollowTheHotItemThroughInsertsAndDeletes)
{
    Make(TKSB_DEFAULTSTYLE);
    std::vector<TkShortcutGroup> groups = Three(4);
    bar->ExpandGroup(groups[0]);
    CTkSHBListCtrl* list = bar->GetGroupList(groups[0]);
    list->SetHotItem(2);
    // Inserting at 0 moves every later row down, and the hot index follows: 2 becomes 3.
    list->InsertItem(0, u"New first", 0); // item 2 is now 3
    EXPECT_EQ(list->GetHotItem(), 3);
    // With five items, the hot "Item 2" is deleted, four remain, and the hot index is cleared.
    bar->SendMessage(WM_COMMAND, ID_TKSB_DELETEITEM, 0);
    ASSERT_EQ(list->GetItemCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(list->GetItemText(i, 0), CString(u"Item 2")) << "the hot item went";
    EXPECT_EQ(list->GetHotItem(), -1);
    // With no hot item the previously hot one is renamed; after a delete-all none is.
    list->SetHotItem(1);
    list->SetHotItem(-1);
    bar->SendMessage(WM_COMMAND, ID_TKSB_RENAMEITEM, 0);
    EXPECT_EQ(list->GetEditedItem(), 1);
    TestDriver::PressKey(VK_ESCAPE);
    TestDriver::PumpUntilIdle();
    // After all items are gone there is no previously hot item left, so no edit starts.
    list->DeleteAllItems();
    bar->SendMessage(WM_COMMAND, ID_TKSB_RENAMEITEM, 0);
    EXPECT_EQ(list->GetEditedItem(), -1);
}

TEST_F(ShortcutBarTest, RenamingReportsTheTextAndMayBeVetoed)
{
    Make(TKSB_DEFAULTSTYLE | TKSB_EDITGROUPS);
    std::vector<TkShortcutGroup> groups = Three();
    bar->ExpandGroup(groups[0]);
    struct Case {
        const char* what;
        int key;
        std::set<UINT> vetoes;
        const char16_t* expected;
        const char16_t* reported;
    } cases[] = {
        {"confirmed", VK_RETURN, {}, u"Renamed", u"Renamed"},
        {"cancelled: the old text is reported", VK_ESCAPE, {}, u"Renamed", u"Renamed"},
        {"vetoed", VK_RETURN, {TKSBN_ENDRENAME}, u"Renamed", u"Other"},
    };
    // Each case types its own text. Case two types "Something" and escapes, case three types
    // "Other" under a veto, so the group's text stays "Renamed" after case one.
    const char16_t* typed[] = {u"Renamed", u"Something", u"Other"};
    int index = 0;
    for (const Case& c : cases) {
        parent.vetoes = c.vetoes;
        parent.renames.clear();
        ASSERT_NE(bar->EditGroupHeader(groups[1]), nullptr) << c.what;
        EXPECT_TRUE(parent.Saw(TKSBN_BEGINRENAME));
        TestDriver::TypeText(typed[index++]);
        TestDriver::PressKey(c.key);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(bar->GetGroupText(groups[1]), CString(c.expected)) << c.what;
        // Every end of a rename, whether confirmed, cancelled or vetoed, sends exactly one
        // TKSBN_ENDRENAME. A veto still reports the typed "Other", while a cancel reports the old
        // text.
        ASSERT_EQ(parent.renames.size(), 1u) << c.what;
        EXPECT_EQ(parent.renames[0], CString(c.reported)) << c.what;
    }
    // A vetoed TKSBN_BEGINRENAME returns no editor.
    parent.vetoes = {TKSBN_BEGINRENAME};
    EXPECT_EQ(bar->EditGroupHeader(groups[1]), nullptr);
    parent.vetoes.clear();
    bar->SetShortcutBarStyle(TKSB_DEFAULTSTYLE & ~TKSB_EDITGROUPS);
    EXPECT_EQ(bar->EditGroupHeader(groups[1]), nullptr) << "only with the style";
}

// A caller's child and an application that note the commands they are offered.
class NotingChild : public CWnd {
public:
    // Shared with BarParent::commands; 1000 is added to each logged id so its entries are told
    // apart from the parent's.
    std::vector<UINT>* log = nullptr;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nCode == CN_COMMAND && nID >= 40000)
            log->push_back(nID + 1000);
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

TEST_F(ShortcutBarTest, CommandsGoToTheParentThenTheBarThenTheExpandedChild)
{
    Make();
    NotingChild child;
    child.log = &parent.commands;
    // A child of the bar with id 500, handed over as the group's own window.
    ASSERT_TRUE(child.CreateEx(0, nullptr, u"", WS_CHILD, CRect(0, 0, 10, 10), bar.get(), 500));
    _tagSHB_GROUPINFO info{};
    info.mask = TKSBG_CHILD;
    info.childWindow = child.m_hWnd;
    TkShortcutGroup group = bar->InsertGroup(&info);
    ASSERT_NE(group, 0u);
    // A group given its own child gets no list from the bar.
    EXPECT_EQ(bar->GetGroupList(group), nullptr) << "no list for a caller's child";
    bar->ExpandGroup(group);
    EXPECT_TRUE(child.IsWindowVisible());
    bar->SendMessage(WM_COMMAND, 40001, 0);
    // 40001 logged by the parent, then 41001 by the child: the parent is asked first and the
    // expanded child after.
    EXPECT_EQ(parent.commands, (std::vector<UINT>{40001, 41001}));
    // Item commands do nothing for a caller's child.
    bar->SendMessage(WM_COMMAND, ID_TKSB_DELETEITEM, 0);
    EXPECT_TRUE(::IsWindow(child.m_hWnd));
    // The groups are deleted before the child window is destroyed, so the bar holds no group for a
    // destroyed window.
    bar->DeleteAllGroups();
    child.DestroyWindow();
}

TEST_F(ShortcutBarTest, HeaderTipsKeep79Characters)
{
    Make(TKSB_DEFAULTSTYLE | TKSB_TOOLTIPS);
    std::vector<TkShortcutGroup> groups = Three();
    TOOLINFOW tool{};
    CPoint point = bar->GetHeaderRect(groups[1]).CenterPoint();
    // With TKSB_TOOLTIPS the tool id is the group handle and the tool rectangle is the header.
    EXPECT_EQ(bar->OnToolHitTest(point, &tool), static_cast<INT_PTR>(groups[1]));
    EXPECT_EQ(tool.uId, groups[1]);
    EXPECT_EQ(CRect(tool.rect), bar->GetHeaderRect(groups[1]));
    NMTTDISPINFOW request{};
    // Only idFrom and the code are filled; the bar reads the group from idFrom.
    request.hdr.hwndFrom = nullptr;
    request.hdr.idFrom = groups[1];
    request.hdr.code = TTN_NEEDTEXTW;
    parent.tip = CString(u"Group tip");
    bar->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    ASSERT_NE(request.lpszText, nullptr);
    std::u16string text(request.lpszText);
    // BarParent writes 80 characters with no terminator; the bar keeps 79 and ends the string.
    EXPECT_EQ(text.size(), 79u) << "the parent filled all 80; 79 and a terminator stay";
    EXPECT_EQ(text.substr(0, 9), u"Group tip");
    bar->SetShortcutBarStyle(TKSB_DEFAULTSTYLE);
    // Without TKSB_TOOLTIPS the hit test returns -1.
    EXPECT_EQ(bar->OnToolHitTest(point, &tool), -1);
}

} // namespace

namespace {

// Items of the bar's lists, dragged by the mouse.
class ShortcutBarDragTest : public ShortcutBarTest {
protected:
    // Column-0 texts of a group's list, from the top.
    std::vector<CString> Texts(TkShortcutGroup group)
    {
        std::vector<CString> texts;
        CTkSHBListCtrl* list = bar->GetGroupList(group);
        for (int i = 0; i < list->GetItemCount(); ++i)
            texts.push_back(list->GetItemText(i, 0));
        return texts;
    }
    // A screen point at x 60 halfway between the bottom of row `below - 1` and the top of row
    // `below`; for `below` = 3 that is the gap under row 2.
    POINT Gap(TkShortcutGroup group, int below)
    {
        CTkSHBListCtrl* list = bar->GetGroupList(group);
        CRect upper, lower;
        list->GetItemRect(below - 1, &upper, -1);
        list->GetItemRect(below, &lower, -1);
        return TestDriver::ScreenPoint(list->m_hWnd, {60, (upper.bottom + lower.top) / 2});
    }
    // The centre of the item rectangle obtained with code 2, as a screen point.
    POINT OnItem(TkShortcutGroup group, int item)
    {
        CTkSHBListCtrl* list = bar->GetGroupList(group);
        CRect text;
        list->GetItemRect(item, &text, 2);
        return TestDriver::ScreenPoint(list->m_hWnd, text.CenterPoint());
    }
};

TEST_F(ShortcutBarDragTest, AnItemDraggedOverACollapsedHeaderOpensItsGroupAndDropsThere)
{
    Make(TKSB_EDITLABELS | TKSB_EDITGROUPS | TKSB_DRAGIMAGE);
    std::vector<TkShortcutGroup> groups = Three(4);
    bar->SetGroupView(0, 2);
    bar->ExpandGroup(groups[0]);
    const POINT from = OnItem(groups[0], 1);
    const POINT header = OnHeader(groups[2]);
    // The queued steps run one after another while the drag loop runs. The header is captured by
    // value, while everything else is read live by reference.
    TestDriver::QueueModalStep([&, header](HWND) {
        // The item's row follows the mouse.
        HIMAGELIST image = ImageList_GetDragImage(nullptr, nullptr);
        EXPECT_NE(image, nullptr);
        int width = 0, height = 0;
        ImageList_GetIconSize(image, &width, &height);
        CRect row;
        bar->GetGroupList(groups[0])->GetItemRect(1, &row, -1);
        // The drag image is exactly the size of the dragged row's rectangle.
        EXPECT_EQ(CSize(width, height), row.Size());
        TestDriver::MoveMouse(header);
    });
    TestDriver::QueueModalStep([=](HWND) {
        // 200 ms over the header during the drag open its group.
        platform::ui::AdvanceTickCount(210);
    });
    TestDriver::QueueModalStep([&](HWND) {
        EXPECT_EQ(bar->GetExpandedGroupHandle(), groups[2]);
        TestDriver::MoveMouse(Gap(groups[2], 3));
    });
    TestDriver::QueueModalStep([&](HWND) {
        EXPECT_EQ(bar->GetGroupList(groups[2])->GetInsertMark(), 3);
        // The mark between rows 2 and 3 under the dragged row, nothing left behind where it went.
        bartest::SaveSnapshot(nullptr, "shortcutbar-classic-item-dragged-screen");
        TestDriver::Release(WM_LBUTTONDOWN, Gap(groups[2], 3));
    });
    // The press and the 6-pixel move start the drag; the pump that follows runs the queued steps
    // until the release ends it.
    TestDriver::Press(WM_LBUTTONDOWN, from);
    TestDriver::PumpUntilIdle();
    TestDriver::MoveMouse({from.x + 6, from.y + 6});
    TestDriver::PumpUntilIdle();
    std::vector<CString> target = Texts(groups[2]);
    // Four items plus the dropped one make five, with "Item 1" at index 3; A keeps three.
    ASSERT_EQ(target.size(), 5u);
    EXPECT_EQ(target[3], CString(u"Item 1")) << "the gap between rows 2 and 3";
    EXPECT_EQ(Texts(groups[0]).size(), 3u) << "moved out of the first group";
    EXPECT_EQ(bar->GetGroupList(groups[0])->GetDraggedItem(), -1);
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr) << "the drag image ended";
    // The lists' own notifications reach the bar's parent, where BarParent records them.
    EXPECT_TRUE(parent.Saw(TKSBN_ENDOLEDRAG)) << "the lists' notifications reach the bar's parent";
}

TEST_F(ShortcutBarDragTest, AListGoingWithADragStartQueuedReleasesItsData)
{
    Make(TKSB_EDITLABELS);
    std::vector<TkShortcutGroup> groups = Three(2);
    CTkSHBListCtrl* list = bar->GetGroupList(groups[0]);
    // One reference is taken by the test and another travels with the posted message. The group is
    // deleted before that message is handled, so the final count of 0 shows the list dropped its
    // reference when it went away.
    auto* source = new COleDataSource;
    source->InternalAddRef();
    list->PostMessage(WM_TKSB_STARTDRAG, 0, reinterpret_cast<LPARAM>(source));
    ASSERT_TRUE(bar->DeleteGroup(groups[0]));
    EXPECT_EQ(source->InternalRelease(), 0u) << "the list let its reference go";
}

} // namespace

namespace {

TEST_F(ShortcutBarTest, ListsTakeTheirButtonsFromTheBarAndScrollWhileHovered)
{
    Make(TKSB_EDITLABELS | TKSB_HOVERSCROLL);
    // Set before the groups exist, so each list is created with 12 by 10 buttons.
    bar->ScrollButtonSize = CSize(12, 10);
    // Twelve items in A overflow the child area, so a down button appears.
    std::vector<TkShortcutGroup> groups = Three(12);
    bar->ExpandGroup(groups[0]);
    CTkSHBListCtrl* list = bar->GetGroupList(groups[0]);
    CRect down = list->GetDownButtonRect();
    ASSERT_FALSE(down.IsRectEmpty());
    EXPECT_EQ(down.Size(), CSize(12, 10));
    TestDriver::MoveMouse(TestDriver::ScreenPoint(list->m_hWnd, down.CenterPoint()));
    TestDriver::PumpUntilIdle();
    // Hovering the down button scrolls one step at once, then one more after each DragScrollDelay.
    const int first = list->GetOrigin().y;
    EXPECT_GT(first, 0) << "the first step at once";
    Wait(bar->DragScrollDelay + 10);
    const int second = list->GetOrigin().y;
    EXPECT_GT(second, first) << "then a row each drag-scroll delay";
    // Off the button the scrolling stops.
    TestDriver::MoveMouse(TestDriver::ScreenPoint(list->m_hWnd, {10, 40}));
    TestDriver::PumpUntilIdle();
    // Three delays pass with the mouse off the button, and the origin stays where it was.
    Wait(bar->DragScrollDelay * 3);
    EXPECT_EQ(list->GetOrigin().y, second);
    // Without the style hovering does nothing.
    bar->SetShortcutBarStyle(TKSB_EDITLABELS);
    TestDriver::MoveMouse(TestDriver::ScreenPoint(list->m_hWnd, list->GetDownButtonRect().CenterPoint()));
    TestDriver::PumpUntilIdle();
    Wait(bar->DragScrollDelay * 2);
    EXPECT_EQ(list->GetOrigin().y, second);
}

} // namespace

namespace {

TEST_F(ShortcutBarTest, AnAttachedBarStartsWithItsDefaultStyleEditorTimerAndDropTarget)
{
    HWND window = skintest::CreatePlainWindow(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 300}, parent.m_hWnd);
    CTkShortcutBar attached;
    // Subclassing an existing window, rather than Create, must still give the style, the editor
    // and the timer.
    ASSERT_TRUE(attached.SubclassWindow(window));
    EXPECT_EQ(attached.GetShortcutBarStyle(), 0x20Fu);
    // The editor is a hidden, bordered child with id 0xFFFF, created with the bar.
    HWND editor = ::GetDlgItem(window, 0xFFFF);
    ASSERT_NE(editor, nullptr) << "the editor is made at once";
    EXPECT_FALSE(::IsWindowVisible(editor));
    EXPECT_TRUE(::GetWindowLongW(editor, GWL_STYLE) & WS_BORDER);
    _tagSHB_GROUPINFO info{};
    WCHAR text[] = u"Attached";
    info.mask = TKSBG_TEXT;
    info.text = text;
    info.textLength = 8;
    TkShortcutGroup group = attached.InsertGroup(&info);
    ASSERT_NE(group, 0u);
    // The attached bar computes header rectangles only once RecalcLayout has run, so GetHeaderRect
    // is read after it.
    attached.RecalcLayout();
    // Timer 4 makes the header under the cursor hot every 500 ms, without any mouse message.
    POINT over = TestDriver::ScreenPoint(window, attached.GetHeaderRect(group).CenterPoint());
    ::SetCursorPos(over.x, over.y);
    EXPECT_EQ(attached.GetHotGroupHandle(), 0u);
    // 510 ms passes one 500 ms tick; before it the header is not hot.
    Wait(510);
    EXPECT_EQ(attached.GetHotGroupHandle(), group);
    attached.DestroyWindow();
}

// A data object offering a dragged item, for drag-over steps sent by hand.
struct OfferedItem {
    // Offers one item named "Dropped" through a COleDataSource and holds it as a COleDataObject,
    // for drag-enter records sent by hand.
    OfferedItem()
    {
        TkShortcutDragItem item;
        item.text = u"Dropped";
        source = new COleDataSource;
        TkOfferShortcutDragData(*source, item);
        // FALSE: the data object does not release on its own; the destructor releases the data
        // first, then the source.
        data.Attach(source->GetDataObject(), FALSE);
    }
    ~OfferedItem()
    {
        data.Release();
        source->InternalRelease();
    }
    COleDataSource* source;
    COleDataObject data;
};

TEST_P(ShortcutBarLookTest, MarksPressedItemsAndReddishTargets)
{
    Make(TKSB_EDITLABELS | TKSB_UNDERLINEHOT | TKSB_SHOWSELECTION | TKSB_FLATHEADERS, CRect(0, 0, 180, 330));
    // Eight items in small-icon view, enough to scroll the list for the bottom mark.
    std::vector<TkShortcutGroup> groups = Three(8);
    bar->SetGroupView(0, 2);
    bar->ExpandGroup(groups[0]);
    CTkSHBListCtrl* list = bar->GetGroupList(groups[0]);
    OfferedItem offered;
    struct Mark {
        const char* state;
        int scroll; // rows scrolled first
        int mark;   // where the point goes: -1 top, 0 a gap, 1 bottom
    } marks[] = {{"mark-between", 0, 0}, {"mark-top", 0, -1}, {"mark-bottom", 8, 1}};
    for (const Mark& m : marks) {
        // `scroll` is only tested for zero: nonzero scrolls to the very bottom, zero to the top.
        list->ScrollBy(0, m.scroll ? 10000 : -10000);
        CRect row2, row3, last;
        list->GetItemRect(2, &row2, -1);
        list->GetItemRect(3, &row3, -1);
        list->GetItemRect(7, &last, -1);
        // y 1 is above row 0, the gap midpoint lies between rows 2 and 3, and one pixel below row
        // 7 is past the last row.
        CPoint at = m.mark < 0 ? CPoint(10, 1) : m.mark == 0 ? CPoint(10, (row2.bottom + row3.top) / 2)
                                                            : CPoint(10, last.bottom + 1);
        TkDropTargetRecord record{};
        record.window = list;
        record.dataObject = &offered.data;
        record.x = at.x;
        record.y = at.y;
        list->SendMessage(WM_TK_DRAGENTER, 0, reinterpret_cast<LPARAM>(&record));
        // The mark goes before the row it precedes: 0 at the top, 3 in the gap, and 8, the item
        // count, after the last row.
        EXPECT_EQ(list->GetInsertMark(), m.mark < 0 ? 0 : m.mark == 0 ? 3 : 8) << m.state;
        bar->UpdateWindow();
        list->UpdateWindow();
        bartest::SaveSnapshot(bar->m_hWnd, Name(m.state));
        // Leaving clears the mark, so the next case starts without one.
        list->SendMessage(WM_TK_DRAGLEAVE, 0, reinterpret_cast<LPARAM>(&record));
    }
    list->ScrollBy(0, -10000);
    // An item pressed under the mouse; a reddish header as the target of a dragged one, and a
    // hot header.
    CRect text;
    list->GetItemRect(1, &text, 2);
    TestDriver::Press(WM_LBUTTONDOWN, TestDriver::ScreenPoint(list->m_hWnd, text.CenterPoint()));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(list->GetPressedItem(), 1);
    bar->UpdateWindow();
    bartest::SaveSnapshot(bar->m_hWnd, Name("item-pressed"));
    _tagSHB_DESCRIPTOR reddish{};
    reddish.mask = TKSBD_HEADERBKCOLOR;
    reddish.headerBackgroundColor = RGB(220, 40, 30);
    // Only group C's header colour changes, so the drop-target look shows over a reddish header.
    bar->SetGroupDescriptor(groups[2], &reddish);
    Wait(150);
    TestDriver::Release(WM_LBUTTONDOWN, TestDriver::ScreenPoint(list->m_hWnd, text.CenterPoint()));
    TestDriver::PumpUntilIdle();
    TestDriver::Press(WM_LBUTTONDOWN, OnHeader(groups[1]));
    TestDriver::PumpUntilIdle();
    Wait(150);
    // 150 ms past the press, a 2-pixel move starts dragging B's header; it then goes over C, which
    // becomes the drop target.
    TestDriver::MoveMouse({OnHeader(groups[1]).x, OnHeader(groups[1]).y + 2});
    TestDriver::PumpUntilIdle();
    TestDriver::MoveMouse(OnHeader(groups[2]));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(bar->GetDropTargetGroupHandle(), groups[2]);
    // The list's tracking tick notices the mouse has left it, whatever the real clock did.
    Wait(250);
    EXPECT_EQ(list->GetHotItem(), -1);
    bar->UpdateWindow();
    bartest::SaveSnapshot(bar->m_hWnd, Name("header-dragged-reddish-target"));
    TestDriver::Release(WM_LBUTTONDOWN, OnHeader(groups[2]));
    TestDriver::PumpUntilIdle();
    TestDriver::MoveMouse(OnHeader(groups[0]));
    TestDriver::PumpUntilIdle();
    // After the drop, moving onto A's header makes it the hot header.
    EXPECT_EQ(bar->GetHotGroupHandle(), groups[0]);
    bar->UpdateWindow();
    bartest::SaveSnapshot(bar->m_hWnd, Name("header-hot"));
}

} // namespace

namespace {

TEST_F(ShortcutBarTest, ARightClickOnAHeaderTracksTheMenuAndItsChoiceActs)
{
    Make(TKSB_DEFAULTSTYLE);
    std::vector<TkShortcutGroup> groups = Three(2);
    bar->ExpandGroup(groups[0]);
    std::vector<std::u16string> labels;
    // Runs while the menu is being tracked: it reads the labels of the topmost open menu and
    // chooses "Small icons", which ends the tracking.
    TestDriver::QueueModalStep([&](HWND) {
        ASSERT_FALSE(TestDriver::OpenMenus().empty());
        auto items = TestDriver::MenuItems(TestDriver::OpenMenus().back());
        for (const auto& item : items)
            labels.push_back(item.text);
        TestDriver::PickMenuItemById(ID_TKSB_SMALLICONS);
    });
    // WM_CONTEXTMENU carries screen coordinates in lParam, which OnHeader already returns.
    bar->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar->m_hWnd),
        MAKELPARAM(OnHeader(groups[1]).x, OnHeader(groups[1]).y));
    TestDriver::PumpUntilIdle();
    // Separators read as empty labels; this is the header menu, without the item commands.
    EXPECT_EQ(labels, (std::vector<std::u16string>{u"&Add group", u"", u"&Large icons", u"&Small icons", u"",
                          u"&Delete group", u"&Rename group"}));
    // The chosen command changes the view of expanded group A, as it does when sent directly.
    EXPECT_EQ(bar->GetGroupView(groups[0]), 2);
    EXPECT_TRUE(parent.Saw(TKSBN_CONTEXTMENU));
}

} // namespace
