/*
 * Tests of the notifications the tree sends its parent and of user input driven through
 * TestDriver: clicks, double clicks, keys, drags, mouse moves and scroll-bar presses. After each
 * input PumpUntilIdle runs so that queued messages are handled before anything is checked. The
 * fixture keeps what the parent heard in f.heard, which HeardOf and Codes filter, and lets a test
 * set f.answer to reply to chosen notification codes while returning nullopt for the rest. Several
 * tests delete items or destroy the tree from inside a handler, then check that the tree stays
 * consistent and reports only what still holds. The helpers below wrap the TVM_EXPAND,
 * TVM_SELECTITEM and TVM_GETCOUNT messages.
 */
#include <gtest/gtest.h>

#include "platform/display/TestDriver.h"
#include "platform/user/Timers.h"
#include "tests/controls/TreeFixture.h"

using platform::ui::TestDriver;
using treetest::TreeFixture;

namespace {

constexpr DWORD Classic = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;

void Expand(const TreeFixture& f, HTREEITEM item, UINT how = TVE_EXPAND)
{
    SendMessageW(f.tree, TVM_EXPAND, how, reinterpret_cast<LPARAM>(item));
}

void Select(const TreeFixture& f, HTREEITEM item)
{
    SendMessageW(f.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

int Count(const TreeFixture& f) { return static_cast<int>(SendMessageW(f.tree, TVM_GETCOUNT, 0, 0)); }

// The button is centred in the indent column just left of the label, half an indent back and
// halfway down the row, and the point is turned into screen coordinates for TestDriver.
POINT ButtonOf(const TreeFixture& f, HTREEITEM item)
{
    RECT label = f.LabelRect(item);
    int indent = static_cast<int>(SendMessageW(f.tree, TVM_GETINDENT, 0, 0));
    return TestDriver::ScreenPoint(f.tree, POINT{label.left - indent / 2, (label.top + label.bottom) / 2});
}

} // namespace

// A folder listed when it is first opened: its placeholder child goes, its sub-folders (if any)
// come, and the button stays only where something came.
TEST(TreeViewNotify, LazyExpansionReplacesThePlaceholderAndTheButtonFollowsWhatRemains)
{
    struct Case {
        int subFolders;
        bool expanded;
    } cases[] = {{2, true}, {0, false}};
    for (const Case& c : cases) {
        TreeFixture f(Classic);
        HTREEITEM folder = f.Add(TVI_ROOT, u"C:");
        f.Add(folder, u"Sub dir ###");
        f.answer = [&](HWND tree, NMHDR& header) -> std::optional<LRESULT> {
            if (header.code != TVN_ITEMEXPANDINGW)
                return std::nullopt;
            auto& nm = reinterpret_cast<NMTREEVIEWW&>(header);
            HTREEITEM first = reinterpret_cast<HTREEITEM>(
                SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(nm.itemNew.hItem)));
            // The placeholder is replaced only when it is still the first child, so a later
            // expansion does not list the folder again.
            if (f.Text(first) == u"Sub dir ###") {
                SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(first));
                for (int i = 0; i < c.subFolders; ++i)
                    f.Add(nm.itemNew.hItem, i ? u"Windows" : u"Program Files");
            }
            // Returning 0 lets the expansion go ahead.
            return 0;
        };
        TestDriver::Click(ButtonOf(f, folder));
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(f.Children(folder).size(), static_cast<size_t>(c.subFolders));
        EXPECT_EQ((f.State(folder) & TVIS_EXPANDED) != 0, c.expanded) << c.subFolders;
        TVITEMW tv{};
        tv.mask = TVIF_CHILDREN;
        tv.hItem = folder;
        SendMessageW(f.tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
        EXPECT_EQ(tv.cChildren, c.subFolders ? 1 : 0) << "no button without children";
        // TVN_ITEMEXPANDEDW comes only when the folder actually ended up expanded.
        EXPECT_EQ(f.HeardOf(TVN_ITEMEXPANDEDW).size(), c.expanded ? 1u : 0u);
        // Without a button the row's indent is only indent.
        TVHITTESTINFO hit{POINT{9, 8}, 0, nullptr};
        SendMessageW(f.tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        EXPECT_EQ(hit.flags, c.subFolders ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT);
    }
}

TEST(TreeViewNotify, ExpandingCanBeVetoedAndIsAskedOnceByMessageButEveryTimeByTheUser)
{
    TreeFixture f(Classic);
    HTREEITEM folder = f.Add(TVI_ROOT, u"folder");
    f.Add(folder, u"child");
    // A nonzero answer to TVN_ITEMEXPANDINGW vetoes the expansion.
    LRESULT veto = 1;
    f.answer = [&](HWND, NMHDR& header) -> std::optional<LRESULT> {
        if (header.code == TVN_ITEMEXPANDINGW)
            return veto;
        return std::nullopt;
    };
    Expand(f, folder);
    EXPECT_EQ(f.State(folder) & TVIS_EXPANDED, 0u);
    veto = 0;
    Expand(f, folder);
    // The first expansion that succeeds also sets TVIS_EXPANDEDONCE, which is what quiets later
    // TVM_EXPAND calls.
    EXPECT_EQ(f.State(folder) & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), TVIS_EXPANDED | TVIS_EXPANDEDONCE);
    Expand(f, folder, TVE_COLLAPSE);
    f.heard.clear();
    // This expands the folder again, so the click below asks to collapse it.
    Expand(f, folder);
    EXPECT_TRUE(f.HeardOf(TVN_ITEMEXPANDINGW).empty()) << "once expanded, a message expands quietly";
    TestDriver::Click(ButtonOf(f, folder));
    TestDriver::PumpUntilIdle();
    auto asked = f.HeardOf(TVN_ITEMEXPANDINGW);
    ASSERT_EQ(asked.size(), 1u);
    // A click on the button is asked about even after the first expansion, and the action names
    // the direction: collapse, because the folder was open.
    EXPECT_EQ(asked[0].action, TVE_COLLAPSE);
    EXPECT_EQ(asked[0].newItem, folder);
}

TEST(TreeViewNotify, SelectionChangesSayHowTheyCameAndCanBeVetoed)
{
    TreeFixture f(Classic);
    HTREEITEM a = f.Add(TVI_ROOT, u"first");
    HTREEITEM b = f.Add(TVI_ROOT, u"second");
    HTREEITEM c = f.Add(TVI_ROOT, u"third");
    // The message selects a with no previous selection, the Down key moves to b and the click
    // moves to c; each change comes as a changing/changed pair whose action names its source.
    Select(f, a);
    SetFocus(f.tree);
    TestDriver::PressKey(VK_DOWN);
    TestDriver::PumpUntilIdle();
    TestDriver::Click(f.LabelCentre(c));
    TestDriver::PumpUntilIdle();
    struct Expected {
        UINT code;
        UINT action;
        HTREEITEM from;
        HTREEITEM to;
    } expected[] = {
        {TVN_SELCHANGINGW, TVC_UNKNOWN, nullptr, a},
        {TVN_SELCHANGEDW, TVC_UNKNOWN, nullptr, a},
        {TVN_SELCHANGINGW, TVC_BYKEYBOARD, a, b},
        {TVN_SELCHANGEDW, TVC_BYKEYBOARD, a, b},
        {TVN_SELCHANGINGW, TVC_BYMOUSE, b, c},
        {TVN_SELCHANGEDW, TVC_BYMOUSE, b, c},
    };
    std::vector<treetest::Heard> changes;
    // Other notifications such as NM_CLICK come in between, so only the selection codes are
    // compared.
    for (const auto& h : f.heard)
        if (h.code == TVN_SELCHANGINGW || h.code == TVN_SELCHANGEDW)
            changes.push_back(h);
    ASSERT_EQ(changes.size(), std::size(expected));
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].code, expected[i].code) << i;
        EXPECT_EQ(changes[i].action, expected[i].action) << i;
        EXPECT_EQ(changes[i].oldItem, expected[i].from) << i;
        EXPECT_EQ(changes[i].newItem, expected[i].to) << i;
    }
    EXPECT_EQ(f.HeardOf(NM_CLICK).size(), 1u);
    // From now on every TVN_SELCHANGINGW is vetoed, so the caret stays on c.
    f.answer = [](HWND, NMHDR& header) -> std::optional<LRESULT> {
        return header.code == TVN_SELCHANGINGW ? std::optional<LRESULT>(1) : std::nullopt;
    };
    Select(f, a);
    EXPECT_EQ(f.Next(TVGN_CARET), c);
}

TEST(TreeViewNotify, RightClickFollowsThePressThenSendsRightClickThenTheContextMenu)
{
    struct Case {
        LRESULT rightClickAnswer;
        std::vector<UINT> heard;
    } cases[] = {
        {0, {NM_RCLICK, 0}}, // 0 stands for WM_CONTEXTMENU
        {1, {NM_RCLICK}},
    };
    for (const Case& c : cases) {
        TreeFixture f(Classic);
        HTREEITEM task = f.Add(TVI_ROOT, u"task");
        f.answer = [&](HWND, NMHDR& header) -> std::optional<LRESULT> {
            return header.code == NM_RCLICK ? std::optional<LRESULT>(c.rightClickAnswer) : std::nullopt;
        };
        // The view calls the default first and opens its menu after it returns.
        std::vector<UINT> seenWhenDefaultReturned;
        // A captureless lambda can become a window procedure only by having no captures, so the
        // previous procedure and the callback live in statics that each loop pass rewrites.
        static WNDPROC original;
        static std::function<void()> afterDefault;
        // Takes a snapshot of every code heard by the moment the default handling of the right
        // press returns.
        afterDefault = [&] { seenWhenDefaultReturned = f.Codes(); };
        original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(f.tree, GWLP_WNDPROC,
            reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                LRESULT result = CallWindowProcW(original, hwnd, message, wParam, lParam);
                // Runs after the default has handled the press, so the snapshot shows what was
                // sent from inside that handling.
                if (message == WM_RBUTTONDOWN)
                    afterDefault();
                return result;
            })));
        f.heard.clear();
        POINT at = f.LabelCentre(task);
        TestDriver::Press(WM_RBUTTONDOWN, at);
        TestDriver::Release(WM_RBUTTONDOWN, at);
        TestDriver::PumpUntilIdle();
        std::vector<UINT> codes;
        for (UINT code : f.Codes())
            if (code == NM_RCLICK || code == 0)
                codes.push_back(code);
        EXPECT_EQ(codes, c.heard);
        std::vector<UINT> before;
        for (UINT code : seenWhenDefaultReturned)
            if (code == NM_RCLICK || code == 0)
                before.push_back(code);
        EXPECT_EQ(before, c.heard) << "all of it before the default returns";
        if (c.rightClickAnswer == 0) {
            auto menu = f.heard.back();
            // The context menu message carries the press point in screen coordinates, the same
            // point that was pressed.
            EXPECT_EQ(menu.message, static_cast<UINT>(WM_CONTEXTMENU));
            EXPECT_EQ(menu.point.x, at.x);
            EXPECT_EQ(menu.point.y, at.y);
        }
        // Restores the previous procedure before the fixture goes, since afterDefault refers to
        // this pass's locals.
        SetWindowLongPtrW(f.tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    }
}

TEST(TreeViewNotify, DraggingBeginsOnlyBeyondTheDragDistance)
{
    struct Case {
        int moveBy;
        DWORD extraStyle;
        bool begins;
    } cases[] = {{GetSystemMetrics(SM_CXDRAG), 0, false}, {GetSystemMetrics(SM_CXDRAG) + 1, 0, true},
        {20, TVS_DISABLEDRAGDROP, false}};
    for (const Case& c : cases) {
        TreeFixture f(Classic | c.extraStyle);
        f.Add(TVI_ROOT, u"first");
        HTREEITEM task = f.Add(TVI_ROOT, u"task", TVI_LAST, 42);
        POINT from = f.LabelCentre(task);
        TestDriver::Press(WM_LBUTTONDOWN, from);
        TestDriver::MoveMouse(POINT{from.x + c.moveBy, from.y});
        TestDriver::Release(WM_LBUTTONDOWN, POINT{from.x + c.moveBy, from.y});
        TestDriver::PumpUntilIdle();
        auto drags = f.HeardOf(TVN_BEGINDRAGW);
        ASSERT_EQ(drags.size(), c.begins ? 1u : 0u) << c.moveBy;
        if (c.begins) {
            EXPECT_EQ(drags[0].newItem, task);
            EXPECT_EQ(drags[0].newParam, 42);
            // TVN_BEGINDRAGW reports the press point in client coordinates, so the screen point is
            // converted before comparing.
            POINT client = from;
            ScreenToClient(f.tree, &client);
            EXPECT_EQ(drags[0].point.x, client.x);
            EXPECT_EQ(drags[0].point.y, client.y);
            EXPECT_EQ(f.Next(TVGN_CARET), nullptr) << "the drag's owner selects";
            EXPECT_TRUE(f.HeardOf(NM_CLICK).empty());
        } else if (!c.extraStyle) {
            EXPECT_EQ(f.Next(TVGN_CARET), task) << "a short move is a click";
        }
    }
}

TEST(TreeViewNotify, DoubleClickToggles)
{
    TreeFixture f(Classic);
    HTREEITEM group = f.Add(TVI_ROOT, u"group");
    f.Add(group, u"task");
    // A double click on a collapsed group's label reports NM_DBLCLK and expands it.
    TestDriver::DoubleClick(f.LabelCentre(group));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(f.HeardOf(NM_DBLCLK).size(), 1u);
    EXPECT_NE(f.State(group) & TVIS_EXPANDED, 0u);
}

// Whatever a handler deletes, the tree never touches the deleted items again (the sanitizer
// catches any touch) and what remains is consistent.
TEST(TreeViewNotify, ItemsDeletedInsideNotificationsAreNeverTouchedAgain)
{
    struct Case {
        const char* name;
        UINT code;
        bool all; // delete everything, else the item the notification is about
        std::function<void(TreeFixture&, HTREEITEM item)> act;
        // Count left after the deletion: removing the target takes its child too, leaving before
        // and after (2); deleting the root leaves 0.
        int remaining;
    };
    auto click = [](TreeFixture& f, HTREEITEM item) {
        TestDriver::Click(f.LabelCentre(item));
        TestDriver::PumpUntilIdle();
    };
    auto select = [](TreeFixture& f, HTREEITEM item) { Select(f, item); };
    auto expand = [](TreeFixture& f, HTREEITEM item) { Expand(f, item); };
    auto drag = [](TreeFixture& f, HTREEITEM item) {
        POINT at = f.LabelCentre(item);
        TestDriver::Drag(at, POINT{at.x + 30, at.y + 30});
        TestDriver::PumpUntilIdle();
    };
    auto remove = [](TreeFixture& f, HTREEITEM item) {
        SendMessageW(f.tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
    };
    std::vector<Case> cases = {
        {"selection changing, the new item", TVN_SELCHANGINGW, false, select, 2},
        {"selection changed, the new item", TVN_SELCHANGEDW, false, select, 2},
        {"selection changed, everything", TVN_SELCHANGEDW, true, click, 0},
        {"expanding, the item itself", TVN_ITEMEXPANDINGW, false, expand, 2},
        {"expanded, everything", TVN_ITEMEXPANDEDW, true, expand, 0},
        {"drag, everything", TVN_BEGINDRAGW, true, drag, 0},
        {"click, everything", NM_CLICK, true, click, 0},
        {"delete, everything", TVN_DELETEITEMW, true, remove, 0},
        {"delete, the same item again", TVN_DELETEITEMW, false, remove, 2},
    };
    for (const Case& c : cases) {
        TreeFixture f(Classic);
        f.Add(TVI_ROOT, u"before");
        HTREEITEM item = f.Add(TVI_ROOT, u"target");
        f.Add(item, u"child");
        f.Add(TVI_ROOT, u"after");
        // Keeps the handler to one deletion, since the deletion itself sends further
        // notifications, TVN_DELETEITEMW among them.
        bool done = false;
        f.answer = [&](HWND tree, NMHDR& header) -> std::optional<LRESULT> {
            if (header.code != c.code || done)
                return std::nullopt;
            done = true;
            SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(c.all ? TVI_ROOT : item));
            return 0;
        };
        c.act(f, item);
        EXPECT_TRUE(done) << c.name;
        EXPECT_EQ(Count(f), c.remaining) << c.name;
        // The target's handle must no longer find an item, whichever way it went.
        EXPECT_EQ(f.Text(item), u"<none>") << c.name;
        HTREEITEM caret = f.Next(TVGN_CARET);
        // The caret is either empty or a live item, never the deleted one.
        EXPECT_TRUE(caret == nullptr || f.Text(caret) != u"<none>") << c.name;
        // Painting the remaining rows must also leave the deleted items alone.
        UpdateWindow(f.tree);
    }
}

TEST(TreeViewNotify, ATreeDestroyedByItsParentInsideANotificationStopsThere)
{
    TreeFixture f(Classic);
    HTREEITEM item = f.Add(TVI_ROOT, u"target");
    f.answer = [&](HWND tree, NMHDR& header) -> std::optional<LRESULT> {
        // Destroying the tree while it asks about a selection change must stop the change there.
        if (header.code == TVN_SELCHANGINGW)
            DestroyWindow(tree);
        return std::nullopt;
    };
    TestDriver::Click(f.LabelCentre(item));
    TestDriver::PumpUntilIdle();
    EXPECT_FALSE(IsWindow(f.tree));
    // The only TVN_DELETEITEMW is the one for the target when the window goes, and no
    // TVN_SELCHANGEDW follows.
    EXPECT_EQ(f.HeardOf(TVN_DELETEITEMW).size(), 1u);
    EXPECT_TRUE(f.HeardOf(TVN_SELCHANGEDW).empty());
}

TEST(TreeViewNotify, KeysMoveExpandAndCollapse)
{
    TreeFixture f(Classic);
    HTREEITEM a = f.Add(TVI_ROOT, u"a");
    HTREEITEM a1 = f.Add(a, u"a1");
    HTREEITEM a1x = f.Add(a1, u"a1x");
    HTREEITEM b = f.Add(TVI_ROOT, u"b");
    Select(f, a);
    SetFocus(f.tree);
    struct Step {
        int key;
        HTREEITEM caret;
        HTREEITEM expandedItem; // must be expanded after the key
        HTREEITEM collapsedItem; // must be collapsed after the key
    } steps[] = {
        {VK_RIGHT, a, a, nullptr},
        {VK_RIGHT, a1, a, a1},
        {0x6B /* + */, a1, a1, nullptr},
        {VK_RIGHT, a1x, a1, nullptr},
        {VK_LEFT, a1, a1, nullptr}, // no children: to the parent
        {VK_LEFT, a1, nullptr, a1},
        {0x6D /* - */, a1, nullptr, a1},
        {VK_END, b, nullptr, nullptr},
        {VK_HOME, a, nullptr, nullptr},
        {VK_LEFT, a, nullptr, a},
        {0x6A /* * */, a, a1, nullptr},
        {VK_NEXT, b, a, nullptr},
        {VK_PRIOR, a, nullptr, nullptr},
    };
    for (const Step& s : steps) {
        TestDriver::PressKey(s.key);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(f.Next(TVGN_CARET), s.caret) << "key " << s.key;
        if (s.expandedItem) {
            EXPECT_NE(f.State(s.expandedItem) & TVIS_EXPANDED, 0u) << "key " << s.key;
        }
        if (s.collapsedItem) {
            EXPECT_EQ(f.State(s.collapsedItem) & TVIS_EXPANDED, 0u) << "key " << s.key;
        }
    }
}

TEST(TreeViewNotify, InfoTipsAreAskedOfTheParentAndTakenInPlaceOrFromItsBuffer)
{
    TreeFixture f(Classic | TVS_INFOTIP);
    HTREEITEM group = f.Add(TVI_ROOT, u"Group", TVI_LAST, 16385);
    HTREEITEM task = f.Add(TVI_ROOT, u"Task", TVI_LAST, 3);
    // Any window can stand in for the tooltip: the tree relays to it and answers its requests.
    HWND tip = CreateWindowExW(0, u"TreeTestParent", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // The tree now relays to tip and answers its TTN_NEEDTEXTW requests.
    SendMessageW(f.tree, TVM_SETTOOLTIPS, reinterpret_cast<WPARAM>(tip), 0);
    // Static, so the pointer handed back in pszText outlives the handler.
    static const char16_t own[] = u"You can create tasks in this group, move tasks between groups";
    f.answer = [&](HWND, NMHDR& header) -> std::optional<LRESULT> {
        if (header.code != TVN_GETINFOTIPW)
            return std::nullopt;
        auto& nm = reinterpret_cast<NMTVGETINFOTIPW&>(header);
        // One item gets a pointer to the parent's own text in place of the buffer; the other has
        // its text copied into the tree's buffer, cut to cchTextMax - 1 characters and terminated.
        if (nm.lParam == 16385) {
            nm.pszText = const_cast<LPWSTR>(own);
        } else {
            std::u16string text = u"Short description\nLast backup was at 01/15/2026";
            text.resize(std::min<size_t>(text.size(), static_cast<size_t>(nm.cchTextMax) - 1));
            std::copy(text.begin(), text.end(), nm.pszText);
            nm.pszText[text.size()] = 0;
        }
        return 0;
    };
    struct Case {
        HTREEITEM item;
        std::u16string expected;
    } cases[] = {{group, own}, {task, u"Short description\nLast backup was at 01/15/2026"}};
    for (const Case& c : cases) {
        // The mouse move tells the tree which item the request below is about.
        TestDriver::MoveMouse(f.LabelCentre(c.item));
        TestDriver::PumpUntilIdle();
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = tip;
        info.hdr.code = TTN_NEEDTEXTW;
        // Sent as if from tip: the tree fills lpszText with whatever the parent gave, whether its
        // own pointer or the buffer.
        SendMessageW(f.tree, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        ASSERT_NE(info.lpszText, nullptr);
        EXPECT_EQ(std::u16string(info.lpszText), c.expected);
    }
    DestroyWindow(tip);
}

TEST(TreeViewNotify, OverflowingItemsScrollWithTheWindowScrollBar)
{
    // 40 rows in a window 100 high cannot all be shown, so the tree adds a vertical bar.
    TreeFixture f(Classic, SIZE{150, 100});
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(f.Add(TVI_ROOT, u"row"));
    TestDriver::PumpUntilIdle();
    EXPECT_NE(GetWindowLongPtrW(f.tree, GWL_STYLE) & WS_VSCROLL, 0);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(f.tree, SB_VERT, &info));
    int page = static_cast<int>(SendMessageW(f.tree, TVM_GETVISIBLECOUNT, 0, 0));
    // The range covers one position per row, 0 to 39, and the page is the number of whole visible
    // rows.
    EXPECT_EQ(info.nMax, 39);
    EXPECT_EQ(static_cast<int>(info.nPage), page);
    SendMessageW(f.tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(items.back()));
    // Making the last row visible scrolls it to the bottom, so the first visible row is 40 - page,
    // and the scroll position follows.
    EXPECT_EQ(f.Next(TVGN_FIRSTVISIBLE), items[40 - page]);
    EXPECT_EQ(GetScrollPos(f.tree, SB_VERT), 40 - page);
    SendMessageW(f.tree, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(f.Next(TVGN_FIRSTVISIBLE), items[0]);
    // A press on the bar below the thumb pages down.
    RECT window{};
    GetWindowRect(f.tree, &window);
    // A point 4 pixels in from the right edge and 30 up from the bottom is on the bar below the
    // thumb, which is at the top, so the click pages down by one page.
    TestDriver::Click(POINT{window.right - 4, window.bottom - 30});
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(f.Next(TVGN_FIRSTVISIBLE), items[page]);
    // TVGN_FIRSTVISIBLE scrolls items[5] to the top and the bar's position follows.
    SendMessageW(f.tree, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(items[5]));
    EXPECT_EQ(GetScrollPos(f.tree, SB_VERT), 5);
    // Emptied, the tree needs no bar.
    SendMessageW(f.tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    TestDriver::PumpUntilIdle();
    // With every item gone the tree drops WS_VSCROLL.
    EXPECT_EQ(GetWindowLongPtrW(f.tree, GWL_STYLE) & WS_VSCROLL, 0);
}

TEST(TreeViewNotify, TheTooltipControlShowsTheInfoTipOfTheItemUnderTheMouse)
{
    // The tooltip class must be registered before a tree can create its own tooltip.
    ASSERT_TRUE(platform::ui::RegisterTooltipsClass());
    {
        TreeFixture quiet(Classic | TVS_NOTOOLTIPS);
        // TVS_NOTOOLTIPS leaves the tree without a tooltip control.
        EXPECT_EQ(SendMessageW(quiet.tree, TVM_GETTOOLTIPS, 0, 0), 0);
    }
    TreeFixture f(Classic | TVS_INFOTIP);
    HTREEITEM task = f.Add(TVI_ROOT, u"Daily backup", TVI_LAST, 3);
    auto tip = reinterpret_cast<HWND>(SendMessageW(f.tree, TVM_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tip, nullptr);
    const DWORD initial = 30000; // long, so a busy machine's real time cannot reach it
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(initial, 0));
    f.answer = [](HWND, NMHDR& header) -> std::optional<LRESULT> {
        if (header.code != TVN_GETINFOTIPW)
            return std::nullopt;
        auto& nm = reinterpret_cast<NMTVGETINFOTIPW&>(header);
        std::u16string text = u"Copies My documents";
        std::copy(text.begin(), text.end(), nm.pszText);
        nm.pszText[text.size()] = 0;
        return 0;
    };
    TestDriver::MoveMouse(f.LabelCentre(task));
    TestDriver::PumpUntilIdle();
    // Moves the simulated tick count past the initial delay so that the tip shows up on the next
    // pump.
    platform::ui::AdvanceTickCount(initial + 100);
    TestDriver::PumpUntilIdle();
    ASSERT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(TestDriver::Text(tip), u"Copies My documents");
    // The parent is asked once for the hovered item's text, and the tip shows what it wrote.
    EXPECT_EQ(f.HeardOf(TVN_GETINFOTIPW).size(), 1u);
}
