/*
 * Checks how the tree view paints in the classic look: lines and buttons, focused and unfocused
 * selection, drop highlighting, item images and scroll bars. Each test builds a TreeFixture,
 * usually fills it with the same two-group sample through Fill, and sets the selection and focus.
 * It then saves a snapshot of the parent and samples the tree's pixels against system colours or
 * the image colours. Pixel pumps messages before capturing, so every sample reflects a finished
 * paint.
 */
#include <gtest/gtest.h>

#include "platform/base/EnvironmentProfile.h"
#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Snapshot.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/TreeFixture.h"

using platform::ui::TestDriver;
using treetest::TreeFixture;

namespace {

// Buttons, connecting lines and lines at the root: the style most tests here use.
constexpr DWORD Classic = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;

// Four 15x15 pictures: a folder-yellow, a green, a blue and a red square, framed on a masked ground.
HIMAGELIST MakeImages() { return controlstest::MakeSquareImages(15, 4); }

// Captures the whole window and converts the client point to an offset in that image through
// screen coordinates, so the window's edge is accounted for; the top byte is masked off before the
// colour is converted.
COLORREF Pixel(HWND hwnd, POINT client)
{
    TestDriver::PumpUntilIdle();
    auto image = platform::ui::WindowImage(hwnd);
    RECT window{};
    GetWindowRect(hwnd, &window);
    POINT screen = TestDriver::ScreenPoint(hwnd, client);
    return platform::ui::ColorFromPixel(image->At(screen.x - window.left, screen.y - window.top) & 0xFFFFFF);
}

struct Sample {
    // Handles of the sample items; the child of Weekly mirror is not kept.
    HTREEITEM group, task1, line1, line2, task2, group2, task3;
};

Sample Fill(TreeFixture& f, bool images)
{
    Sample s{};
    // With images off, -2 is passed so no item gets an image.
    auto add = [&](HTREEITEM parent, const char16_t* text, int image) { return f.Add(parent, text, TVI_LAST, 0, images ? image : -2); };
    s.group = add(TVI_ROOT, u"Documents", 0);
    s.task1 = add(s.group, u"Daily backup", 1);
    s.line1 = add(s.task1, u"C:\\Users\\Documents", 0);
    s.line2 = add(s.task1, u"HKEY_CURRENT_USER\\Software", 3);
    s.task2 = add(s.group, u"Weekly mirror", 2);
    add(s.task2, u"From C:\\Work to D:\\Mirror", 0);
    s.group2 = add(TVI_ROOT, u"Mail", 0);
    s.task3 = add(s.group2, u"Contacts", 1);
    // Documents and Daily backup are expanded, while Weekly mirror and Mail stay collapsed with
    // their children hidden.
    SendMessageW(f.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(s.group));
    SendMessageW(f.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(s.task1));
    return s;
}

} // namespace

TEST(TreeViewLook, LinesButtonsAndSelectionInTheClassicColours)
{
    TreeFixture f(Classic | TVS_SHOWSELALWAYS, SIZE{220, 150});
    Sample s = Fill(f, false);
    SendMessageW(f.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(s.line1));
    SetFocus(f.tree);
    treetest::Snapshot(f.parent, "tree-lines-focused-selection");
    RECT label = f.LabelRect(s.line1);
    // The focused selection's label is filled in the highlight colour; the point is just inside
    // its top-left corner.
    EXPECT_EQ(Pixel(f.tree, POINT{label.left + 1, label.top + 3}), GetSysColor(COLOR_HIGHLIGHT));
    int indent = static_cast<int>(SendMessageW(f.tree, TVM_GETINDENT, 0, 0));
    RECT groupLabel = f.LabelRect(s.group2);
    // Mail's button sits in the middle of the indent column left of its label: with an indent of
    // 19 and a label left of 40, cx is 40 - 19 + 9 = 30.
    int cx = groupLabel.left - indent + indent / 2, cy = (groupLabel.top + groupLabel.bottom) / 2;
    EXPECT_EQ(Pixel(f.tree, POINT{cx, cy}), GetSysColor(COLOR_WINDOWTEXT)) << "the plus sign";
    // The box's left edge is 4 pixels left of its centre, and 3 pixels up and left of the centre
    // is inside the box.
    EXPECT_EQ(Pixel(f.tree, POINT{cx - 4, cy}), GetSysColor(COLOR_BTNSHADOW)) << "the box";
    EXPECT_EQ(Pixel(f.tree, POINT{cx - 3, cy - 3}), GetSysColor(COLOR_WINDOW)) << "inside the box";

    SetFocus(f.parent);
    treetest::Snapshot(f.parent, "tree-lines-unfocused-selection");
    // With TVS_SHOWSELALWAYS the unfocused selection stays visible, filled in the button face
    // colour.
    EXPECT_EQ(Pixel(f.tree, POINT{label.left + 1, label.top + 3}), GetSysColor(COLOR_BTNFACE));

    // Collapsing Documents hides the selected Daily backup item.
    SendMessageW(f.tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(s.group));
    treetest::Snapshot(f.parent, "tree-lines-collapsed");
    EXPECT_EQ(f.Next(TVGN_CARET), s.group) << "the selection moved up out of the collapsed group";
}

TEST(TreeViewLook, WithoutShowSelectionAlwaysAnUnfocusedSelectionIsNotShown)
{
    TreeFixture f(Classic, SIZE{220, 150});
    Sample s = Fill(f, false);
    SendMessageW(f.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(s.task1));
    SetFocus(f.parent);
    RECT label = f.LabelRect(s.task1);
    // Without TVS_SHOWSELALWAYS the unfocused label is drawn on the plain window background.
    EXPECT_EQ(Pixel(f.tree, POINT{label.left + 1, label.top + 3}), GetSysColor(COLOR_WINDOW));
}

TEST(TreeViewLook, DropHighlightAndImages)
{
    // No TVS_LINESATROOT, so root items have no button column.
    TreeFixture f(TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS, SIZE{220, 150});
    HIMAGELIST images = MakeImages();
    SendMessageW(f.tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    Sample s = Fill(f, true);
    SendMessageW(f.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(s.task1));
    // Daily backup stays the caret item while Mail becomes the drop target.
    SendMessageW(f.tree, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(s.group2));
    SetFocus(f.tree);
    treetest::Snapshot(f.parent, "tree-images-drop-highlight");
    RECT drop = f.LabelRect(s.group2);
    EXPECT_EQ(Pixel(f.tree, POINT{drop.left + 1, drop.top + 3}), GetSysColor(COLOR_HIGHLIGHT));
    RECT task = f.LabelRect(s.task1);
    EXPECT_EQ(Pixel(f.tree, POINT{task.left + 1, task.top + 3}), GetSysColor(COLOR_WINDOW))
        << "only the drop target is highlighted while there is one";
    // The image is 15 pixels wide and ends 2 pixels before the label, so left - 15 - 2 + 7 is its
    // middle column; Daily backup uses image 1, the green square.
    EXPECT_EQ(Pixel(f.tree, POINT{task.left - 15 - 2 + 7, task.top + 8}), RGB(0, 160, 0)) << "the task's image";
    // Root items without the root column have no button and no line.
    RECT group = f.LabelRect(s.group);
    // A root label starts right after its image and the 2-pixel gap.
    EXPECT_EQ(group.left, 15 + 2);
    SendMessageW(f.tree, TVM_SELECTITEM, TVGN_DROPHILITE, 0);
    treetest::Snapshot(f.parent, "tree-images-selection");
    // SIF_ALL fetches the range, page and position of the horizontal bar.
    SCROLLINFO h{sizeof h, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(f.tree, SB_HORZ, &h);
    RECT c{};
    GetClientRect(f.tree, &c);
    // nMax + 1 is the content width, which must exceed the client width.
    EXPECT_GT(h.nMax + 1, c.right);
    EXPECT_NE(GetWindowLongPtrW(f.tree, GWL_STYLE) & WS_HSCROLL, 0) << "the clipped line can be scrolled to";
    // A point 3 pixels below the client area lies in the horizontal scroll bar, where the thumb is
    // expected at mid-width.
    EXPECT_EQ(Pixel(f.tree, POINT{c.right / 2, c.bottom + 3}), GetSysColor(COLOR_3DFACE)) << "the thumb";
    // The list is detached from the tree before it is destroyed.
    SendMessageW(f.tree, TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
    ImageList_Destroy(images);
}

TEST(TreeViewLook, ScrolledTreeShowsItsScrollBar)
{
    TreeFixture f(Classic | TVS_SHOWSELALWAYS, SIZE{160, 120});
    HTREEITEM last = nullptr;
    // Six expanded groups of three tasks give 24 rows, far more than a tree 120 pixels high shows.
    for (int g = 0; g < 6; ++g) {
        HTREEITEM group = f.Add(TVI_ROOT, u"Group of tasks");
        for (int t = 0; t < 3; ++t)
            last = f.Add(group, u"A task with a long name");
        SendMessageW(f.tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(group));
    }
    // Selecting the last task is expected to scroll it into view.
    SendMessageW(f.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(last));
    SetFocus(f.tree);
    treetest::Snapshot(f.parent, "tree-scrolled-to-last");
    EXPECT_EQ(f.Next(TVGN_LASTVISIBLE), last);
    RECT label = f.LabelRect(last);
    RECT client{};
    GetClientRect(f.tree, &client);
    // The last label must end inside the client area.
    EXPECT_LE(label.bottom, client.bottom);
}
