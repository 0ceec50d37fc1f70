/*
 * Tests that send tree-view messages straight to a control built by TreeFixture and check the
 * answers: navigation, insertion order, reading and writing items, sorting, row geometry and hit
 * tests, image lists and colours, deletion and drag images. Each test builds a fresh fixture, adds
 * items with f.Add, drives the control through Send and reads it back with the fixture's Next,
 * State, Text, Children and LabelRect helpers. Send folds a handle, a struct pointer or nullptr
 * into the LPARAM, so most calls need no cast.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <type_traits>

#include "platform/display/TestDriver.h"
#include "platform/gdi/ImageList.h"
#include "platform/user/DragImage.h"
#include "tests/controls/TreeFixture.h"

using treetest::TreeFixture;

namespace {

// Lines at root give root items their own indent column, which the geometry tests count on: a
// child one level down starts its label at two indents.
constexpr DWORD Classic = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;

// A nullptr argument becomes an LPARAM of 0; any other pointer or handle is cast bit for bit.
template <typename Pointer> LRESULT Send(const TreeFixture& f, UINT message, WPARAM wParam, Pointer lParam)
{
    if constexpr (std::is_null_pointer_v<Pointer>)
        return SendMessageW(f.tree, message, wParam, 0);
    else
        return SendMessageW(f.tree, message, wParam, reinterpret_cast<LPARAM>(lParam));
}

} // namespace

TEST(TreeViewMessages, GetNextItemWalksTheTreeBothWaysAndSkipsCollapsedChildren)
{
    TreeFixture f(Classic);
    HTREEITEM a = f.Add(TVI_ROOT, u"A");
    HTREEITEM a1 = f.Add(a, u"a1");
    HTREEITEM a2 = f.Add(a, u"a2");
    HTREEITEM b = f.Add(TVI_ROOT, u"B");
    HTREEITEM b1 = f.Add(b, u"b1");
    // Only A is expanded, so a1 and a2 are visible while b1 stays hidden under the collapsed B;
    // the caret goes to a2 and the drop highlight to B.
    Send(f, TVM_EXPAND, TVE_EXPAND, a);
    Send(f, TVM_SELECTITEM, TVGN_CARET, a2);
    Send(f, TVM_SELECTITEM, TVGN_DROPHILITE, b);
    struct Case {
        UINT how;
        HTREEITEM from;
        HTREEITEM expected;
    } cases[] = {
        {TVGN_ROOT, nullptr, a},
        {TVGN_CHILD, nullptr, a},
        {TVGN_CHILD, TVI_ROOT, a},
        {TVGN_CHILD, a, a1},
        {TVGN_CHILD, a1, nullptr},
        {TVGN_NEXT, a1, a2},
        {TVGN_NEXT, a2, nullptr},
        {TVGN_PREVIOUS, a2, a1},
        {TVGN_PREVIOUS, a, nullptr},
        {TVGN_PARENT, a2, a},
        {TVGN_PARENT, a, nullptr},
        {TVGN_FIRSTVISIBLE, nullptr, a},
        {TVGN_NEXTVISIBLE, a, a1},
        {TVGN_NEXTVISIBLE, a2, b},
        {TVGN_NEXTVISIBLE, b, nullptr}, // b is collapsed: b1 is not shown
        {TVGN_NEXTVISIBLE, b1, nullptr},
        {TVGN_PREVIOUSVISIBLE, b, a2},
        {TVGN_LASTVISIBLE, nullptr, b},
        {TVGN_CARET, nullptr, a2},
        {TVGN_DROPHILITE, nullptr, b},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.Next(c.how, c.from), c.expected) << "how " << c.how;
    // Collapsed children still count: A, a1, a2, B and b1 make five.
    EXPECT_EQ(Send(f, TVM_GETCOUNT, 0, nullptr), 5);
    EXPECT_EQ(f.State(a2) & TVIS_SELECTED, TVIS_SELECTED);
    EXPECT_EQ(f.State(b) & TVIS_DROPHILITED, TVIS_DROPHILITED);
}

TEST(TreeViewMessages, InsertPlacesItemsFirstLastSortedOrAfterASibling)
{
    TreeFixture f(Classic);
    HTREEITEM p = f.Add(TVI_ROOT, u"parent");
    f.Add(p, u"m");
    HTREEITEM after = f.Add(p, u"x", TVI_LAST);
    f.Add(p, u"a", TVI_FIRST);
    f.Add(p, u"n", after);
    f.Add(p, u"z");
    // Traced: m; x last gives m,x; a first gives a,m,x; n after x gives a,m,x,n; z gives
    // a,m,x,n,z. The list is not itself sorted, so B goes before the first item that compares
    // greater without case, m, giving a,B,m,x,n,z.
    f.Add(p, u"B", TVI_SORT); // sorted among what is there, ignoring case
    EXPECT_EQ(f.Children(p), (std::vector<std::u16string>{u"a", u"B", u"m", u"x", u"n", u"z"}));
    // A sibling of another parent puts the item last.
    HTREEITEM other = f.Add(TVI_ROOT, u"other");
    // other is a root item and not a child of p.
    f.Add(p, u"last", other);
    EXPECT_EQ(f.Children(p).back(), u"last");
    // Under a parent that does not exist nothing is inserted.
    Send(f, TVM_DELETEITEM, 0, other);
    // After the delete, other's handle no longer names an item, so Add returns nullptr.
    EXPECT_EQ(f.Add(other, u"orphan"), nullptr);
}

TEST(TreeViewMessages, GetItemCutsTextToTheBufferAndAlwaysTerminates)
{
    TreeFixture f(Classic);
    HTREEITEM item = f.Add(TVI_ROOT, u"Backup task");
    struct Case {
        int cchTextMax;
        std::u16string expected;
    } cases[] = {{1, u""}, {5, u"Back"}, {11, u"Backup tas"}, {12, u"Backup task"}, {100, u"Backup task"}};
    for (const Case& c : cases) {
        std::u16string buffer(120, u'#');
        TVITEMW tv{};
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = buffer.data();
        tv.cchTextMax = c.cchTextMax;
        ASSERT_TRUE(Send(f, TVM_GETITEMW, 0, &tv));
        EXPECT_EQ(std::u16string(buffer.c_str()), c.expected) << c.cchTextMax;
        // Nothing past the buffer the caller gave.
        for (size_t i = static_cast<size_t>(c.cchTextMax); i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], u'#') << c.cchTextMax;
    }
    std::u16string untouched(4, u'#');
    TVITEMW none{};
    none.mask = TVIF_TEXT;
    none.hItem = item;
    none.pszText = untouched.data();
    // With a zero-length buffer the call still succeeds but writes nothing, not even a terminator.
    none.cchTextMax = 0;
    EXPECT_TRUE(Send(f, TVM_GETITEMW, 0, &none));
    EXPECT_EQ(untouched, u"####");
}

TEST(TreeViewMessages, SetItemChangesWhatItsMaskNamesAndNothingElse)
{
    TreeFixture f(Classic);
    // The item starts with param 7 and image 1, as the checks below read them back.
    HTREEITEM item = f.Add(TVI_ROOT, u"old", TVI_LAST, 7, 1);
    TVITEMW set{};
    set.mask = TVIF_TEXT | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN;
    set.hItem = item;
    set.pszText = const_cast<LPWSTR>(u"new");
    set.iImage = 99; // not in the mask
    set.iSelectedImage = 4;
    set.state = TVIS_BOLD | TVIS_SELECTED;
    set.stateMask = TVIS_BOLD | TVIS_SELECTED;
    set.cChildren = 1;
    ASSERT_TRUE(Send(f, TVM_SETITEMW, 0, &set));
    TVITEMW got{};
    got.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN | TVIF_PARAM;
    got.hItem = item;
    // Asks for every state bit so that a stray bit would show up in got.state.
    got.stateMask = 0xFFFF;
    ASSERT_TRUE(Send(f, TVM_GETITEMW, 0, &got));
    EXPECT_EQ(f.Text(item), u"new");
    EXPECT_EQ(got.iImage, 1);
    EXPECT_EQ(got.iSelectedImage, 4);
    EXPECT_EQ(got.state, TVIS_BOLD); // the selection is TVM_SELECTITEM's
    EXPECT_EQ(got.cChildren, 1);
    EXPECT_EQ(got.lParam, 7);
    // TVIS_SELECTED through TVM_SETITEMW neither set the state bit nor moved the caret.
    EXPECT_EQ(f.Next(TVGN_CARET), nullptr);
}

TEST(TreeViewMessages, SortChildrenFollowsCaseBlindTextOrderAndKeepsEqualTextsInPlace)
{
    TreeFixture f(Classic);
    HTREEITEM p = f.Add(TVI_ROOT, u"p");
    for (const char16_t* text : {u"beta", u"Alpha", u"alpha2", u"_x", u"Zed", u"10", u"9", u"ALPHA"})
        f.Add(p, text);
    HTREEITEM nested = f.Add(p, u"nested");
    f.Add(nested, u"y");
    f.Add(nested, u"X");
    EXPECT_TRUE(Send(f, TVM_SORTCHILDREN, FALSE, p));
    // Text order puts "10" before "9" and "_x" before the letters; Alpha and ALPHA compare equal
    // and keep their insertion order.
    EXPECT_EQ(f.Children(p),
        (std::vector<std::u16string>{u"10", u"9", u"_x", u"Alpha", u"ALPHA", u"alpha2", u"beta", u"nested", u"Zed"}));
    EXPECT_EQ(f.Children(nested), (std::vector<std::u16string>{u"y", u"X"})); // not asked to recurse
    // With wParam TRUE the sort also reaches nested's children, turning y,X into X,y.
    EXPECT_TRUE(Send(f, TVM_SORTCHILDREN, TRUE, p));
    EXPECT_EQ(f.Children(nested), (std::vector<std::u16string>{u"X", u"y"}));
}

TEST(TreeViewMessages, SortByCallbackKeepsEveryItemWhateverTheCallbackAnswers)
{
    TreeFixture f(Classic);
    HTREEITEM p = f.Add(TVI_ROOT, u"p");
    for (int i = 0; i < 50; ++i)
        f.Add(p, u"item", TVI_LAST, (i * 37) % 50);
    struct Case {
        const char* name;
        PFNTVCOMPARE compare;
    } cases[] = {
        {"descending", [](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(b - a); }},
        {"random", [](LPARAM, LPARAM, LPARAM) { return std::rand() % 3 - 1; }},
        {"always less", [](LPARAM, LPARAM, LPARAM) { return -1; }},
    };
    for (const Case& c : cases) {
        TVSORTCB sort{p, c.compare, 0};
        EXPECT_TRUE(Send(f, TVM_SORTCHILDRENCB, FALSE, &sort)) << c.name;
        std::set<LPARAM> params;
        for (HTREEITEM i = f.Next(TVGN_CHILD, p); i; i = f.Next(TVGN_NEXT, i)) {
            TVITEMW tv{};
            tv.mask = TVIF_PARAM;
            tv.hItem = i;
            Send(f, TVM_GETITEMW, 0, &tv);
            params.insert(tv.lParam);
        }
        EXPECT_EQ(params.size(), 50u) << c.name;
        // 51 is the parent plus its 50 children.
        EXPECT_EQ(Send(f, TVM_GETCOUNT, 0, nullptr), 51) << c.name;
    }
    TVSORTCB descending{p, cases[0].compare, 0};
    Send(f, TVM_SORTCHILDRENCB, FALSE, &descending);
    TVITEMW first{};
    first.mask = TVIF_PARAM;
    first.hItem = f.Next(TVGN_CHILD, p);
    Send(f, TVM_GETITEMW, 0, &first);
    // With a consistent descending comparer, the largest param, 49, comes first.
    EXPECT_EQ(first.lParam, 49);
}

TEST(TreeViewMessages, ItemRectsAndHitTestsNameThePartsOfARow)
{
    TreeFixture f(Classic);
    HTREEITEM a = f.Add(TVI_ROOT, u"Group");
    HTREEITEM child = f.Add(a, u"Task");
    HTREEITEM hidden = f.Add(child, u"line");
    Send(f, TVM_EXPAND, TVE_EXPAND, a);
    RECT label = f.LabelRect(child);
    int indent = static_cast<int>(Send(f, TVM_GETINDENT, 0, nullptr));
    int height = static_cast<int>(Send(f, TVM_GETITEMHEIGHT, 0, nullptr));
    // The label's top equals one item height because the child is the second visible row.
    EXPECT_EQ(label.left, 2 * indent); // the root column and one level
    EXPECT_EQ(label.top, height);
    RECT whole{};
    // TVM_GETITEMRECT reads the item handle from the start of the RECT it is given, so the handle
    // is copied into it before the call.
    std::memcpy(&whole, &child, sizeof child);
    ASSERT_TRUE(Send(f, TVM_GETITEMRECT, FALSE, &whole));
    EXPECT_EQ(whole.left, 0);
    RECT none{};
    std::memcpy(&none, &hidden, sizeof hidden);
    // hidden lies under child, which is collapsed, so it has no rectangle.
    EXPECT_FALSE(Send(f, TVM_GETITEMRECT, TRUE, &none)) << "under a collapsed item";
    // The vertical middle of the second row, the child's.
    int y = height + height / 2;
    struct Case {
        POINT pt;
        UINT flags;
        HTREEITEM item;
    } cases[] = {
        {{2, y}, TVHT_ONITEMINDENT, child},
        {{indent + indent / 2, y}, TVHT_ONITEMBUTTON, child},
        {{label.left + 3, y}, TVHT_ONITEMLABEL, child},
        {{label.right + 5, y}, TVHT_ONITEMRIGHT, child},
        {{indent / 2, height / 2}, TVHT_ONITEMBUTTON, a},
        {{10, 5 * height}, TVHT_NOWHERE, nullptr},
        {{-1, y}, TVHT_TOLEFT, nullptr},
        {{10, -1}, TVHT_ABOVE, nullptr},
        {{500, 500}, TVHT_TORIGHT | TVHT_BELOW, nullptr},
    };
    for (const Case& c : cases) {
        TVHITTESTINFO info{c.pt, 0, nullptr};
        EXPECT_EQ(reinterpret_cast<HTREEITEM>(Send(f, TVM_HITTEST, 0, &info)), c.item) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(info.flags, c.flags) << c.pt.x << "," << c.pt.y;
    }
}

TEST(TreeViewMessages, ImageListsIndentColoursAndCountsAnswerWhatWasSet)
{
    // The tree is 200 by 100, which the visible-count check below divides by the item height.
    TreeFixture f(Classic, SIZE{200, 100});
    HIMAGELIST normal = ImageList_Create(20, 20, ILC_COLOR32 | ILC_MASK, 1, 1);
    HIMAGELIST state = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    // TVM_SETIMAGELIST answers the list it replaces: none at first, then normal when the normal
    // list is cleared.
    EXPECT_EQ(Send(f, TVM_SETIMAGELIST, TVSIL_NORMAL, normal), 0);
    EXPECT_EQ(Send(f, TVM_SETIMAGELIST, TVSIL_STATE, state), 0);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(Send(f, TVM_GETIMAGELIST, TVSIL_NORMAL, nullptr)), normal);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(Send(f, TVM_GETIMAGELIST, TVSIL_STATE, nullptr)), state);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(Send(f, TVM_SETIMAGELIST, TVSIL_NORMAL, nullptr)), normal);
    EXPECT_EQ(Send(f, TVM_GETITEMHEIGHT, 0, nullptr) % 2, 0);
    Send(f, TVM_SETINDENT, 25, nullptr);
    EXPECT_EQ(Send(f, TVM_GETINDENT, 0, nullptr), 25);
    EXPECT_EQ(static_cast<COLORREF>(Send(f, TVM_GETBKCOLOR, 0, nullptr)), static_cast<COLORREF>(-1)); // the system colour
    SendMessageW(f.tree, TVM_SETBKCOLOR, 0, RGB(1, 2, 3));
    EXPECT_EQ(static_cast<COLORREF>(Send(f, TVM_GETBKCOLOR, 0, nullptr)), RGB(1, 2, 3));
    RECT client{};
    GetClientRect(f.tree, &client);
    // Only whole rows count: the client height divided by the item height, rounded down.
    EXPECT_EQ(Send(f, TVM_GETVISIBLECOUNT, 0, nullptr), client.bottom / Send(f, TVM_GETITEMHEIGHT, 0, nullptr));
    ImageList_Destroy(normal);
    ImageList_Destroy(state);
}

TEST(TreeViewMessages, DeletingTheRootEmptiesTheTreeAndAnnouncesEveryItem)
{
    TreeFixture f(Classic);
    HTREEITEM a = f.Add(TVI_ROOT, u"a", TVI_LAST, 1);
    f.Add(a, u"a1", TVI_LAST, 2);
    f.Add(TVI_ROOT, u"b", TVI_LAST, 3);
    Send(f, TVM_SELECTITEM, TVGN_CARET, a);
    // Clears the record so that only the deletion's notifications are counted.
    f.heard.clear();
    EXPECT_TRUE(Send(f, TVM_DELETEITEM, 0, TVI_ROOT));
    EXPECT_EQ(Send(f, TVM_GETCOUNT, 0, nullptr), 0);
    // One TVN_DELETEITEMW for each of a, a1 and b, and the selection change caused by emptying the
    // tree is not reported.
    EXPECT_EQ(f.HeardOf(TVN_DELETEITEMW).size(), 3u);
    EXPECT_TRUE(f.HeardOf(TVN_SELCHANGEDW).empty());
    EXPECT_EQ(f.Next(TVGN_CARET), nullptr);
    EXPECT_EQ(f.Text(a), u"<none>");
    EXPECT_FALSE(Send(f, TVM_DELETEITEM, 0, a)) << "a stale handle finds nothing";
}

TEST(TreeViewMessages, DeletingTheSelectedItemSelectsANeighbour)
{
    TreeFixture f(Classic);
    HTREEITEM a = f.Add(TVI_ROOT, u"a");
    HTREEITEM b = f.Add(TVI_ROOT, u"b");
    HTREEITEM c = f.Add(TVI_ROOT, u"c");
    Send(f, TVM_SELECTITEM, TVGN_CARET, b);
    Send(f, TVM_DELETEITEM, 0, b);
    // The next sibling takes the selection; when the last item goes, its previous sibling does.
    EXPECT_EQ(f.Next(TVGN_CARET), c);
    Send(f, TVM_DELETEITEM, 0, c);
    EXPECT_EQ(f.Next(TVGN_CARET), a);
}

TEST(TreeViewMessages, DragImageHoldsTheImageAndTheLabel)
{
    TreeFixture f(Classic);
    HIMAGELIST normal = ImageList_Create(15, 15, ILC_COLOR32 | ILC_MASK, 1, 1);
    // Two images so that the item below can use image 1.
    ImageList_SetImageCount(normal, 2);
    Send(f, TVM_SETIMAGELIST, TVSIL_NORMAL, normal);
    HTREEITEM item = f.Add(TVI_ROOT, u"Dragged task", TVI_LAST, 0, 1);
    auto drag = reinterpret_cast<HIMAGELIST>(Send(f, TVM_CREATEDRAGIMAGE, 0, item));
    ASSERT_NE(drag, nullptr);
    int width = 0, height = 0;
    ImageList_GetIconSize(drag, &width, &height);
    RECT label = f.LabelRect(item);
    // Width is the 15-pixel image, a 2-pixel gap and the label's width; height is one row.
    EXPECT_EQ(width, 15 + 2 + (label.right - label.left));
    EXPECT_EQ(height, Send(f, TVM_GETITEMHEIGHT, 0, nullptr));
    EXPECT_EQ(ImageList_GetImageCount(drag), 1);
    EXPECT_TRUE(ImageList_BeginDrag(drag, 0, 8, 8));
    ImageList_EndDrag();
    ImageList_Destroy(drag);
    ImageList_Destroy(normal);
    // A handle the tree never returned yields no drag image.
    EXPECT_EQ(Send(f, TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<HTREEITEM>(0x12345)), 0);
}
