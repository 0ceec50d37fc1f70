// Resizable dialogs: the rectangle kept in the profile, controls following the edges, the
// template size as the minimum, the background erased around the large controls, the grip.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ResizeTestIds.h"
#include "dialogs/ControlAnchors.h"
#include "dialogs/ResizableDialog.h"
#include "dialogs/WindowSize.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/base/SystemMetrics.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/GdiObjects.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/registry/Profile.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/wizard/WizardTestSupport.h"

namespace {

using platform::ui::TestDriver;
using wizardtest::WizardTest;

// Dialog over the shared test template, named "ResizeTest", so its rectangle is kept in
// "Windows\\ResizeTest".
class ResizeTestDlg : public CResizableDialog {
public:
    explicit ResizeTestDlg(const WCHAR* name = u"ResizeTest") : CResizableDialog(IDD_RESIZE_TEST, name) { }
    ControlAnchors& Anchors() const override
    {
        // A function-local static, so one table is built on first use and shared by every
        // instance. Each row gives the control, then its horizontal rule, then its vertical rule.
        // As the growth test shows, AnchorMargin keeps the gap to the far edge and stretches,
        // AnchorExtent keeps the size, AnchorFarEdge moves with the far edge, and a control id
        // makes the control run up to that control.
        static ControlAnchors anchors({
            {IDC_NAME, AnchorMargin, AnchorExtent},
            {IDC_TREE, AnchorExtent, AnchorMargin},
            {IDC_LIST, AnchorMargin, AnchorMargin},
            {IDC_PATH, IDC_BROWSE, AnchorFarEdge},
            {IDC_BROWSE, AnchorFarEdge, AnchorFarEdge},
            {IDC_NEXT, AnchorFarEdge, AnchorFarEdge},
            {IDCANCEL, AnchorFarEdge, AnchorFarEdge},
        });
        return anchors;
    }
    // Tree and list are kept out of the background erase, apart from a 2-pixel rim.
    std::vector<int> LargeControls() const override { return {IDC_TREE, IDC_LIST}; }
};

class ResizableDialogTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // Loads the resources that hold IDD_RESIZE_TEST before any dialog is created.
        UseResizeTestResources();
    }
    static CRect WindowRect(CWnd& wnd)
    {
        CRect rect;
        wnd.GetWindowRect(&rect);
        return rect;
    }
    // Rectangle in the dialog's client coordinates, so positions compare the same wherever the
    // window sits on the screen.
    static CRect ControlRect(CWnd& dialog, int id)
    {
        CRect rect;
        dialog.GetDlgItem(id)->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        return rect;
    }
    static void Store(const WCHAR* section, const WCHAR* entry, int value)
    {
        platform::WriteProfileIntW(section, entry, value);
    }
    static int Stored(const WCHAR* section, const WCHAR* entry)
    {
        // Missing entries read as WindowSizeNotStored, so "never written" differs from any real
        // value.
        return static_cast<int>(platform::GetProfileIntW(section, entry, WindowSizeNotStored));
    }
};

TEST_F(ResizableDialogTest, TheRectangleComesBackOnTheNextOpenAndTheFirstOpenKeepsTheTemplate)
{
    ResizeTestDlg first;
    ASSERT_TRUE(first.Create(IDD_RESIZE_TEST));
    CRect opened = WindowRect(first);
    // With nothing stored, the first open keeps the template size, which is also the minimum.
    EXPECT_EQ(opened.Size(), first.m_minSize);
    CRect firstClient;
    first.GetClientRect(&firstClient);
    // Gap from the client's right edge to Cancel's right edge, checked again at the restored size.
    const int cancelMargin = firstClient.right - ControlRect(first, IDCANCEL).right;
    first.MoveWindow(30, 40, opened.Width() + 120, opened.Height() + 60);
    // Destroying a standalone dialog is what writes its rectangle; the checks below read what was
    // written.
    first.DestroyWindow();

    EXPECT_EQ(Stored(u"Windows\\ResizeTest", u"X"), 30);
    EXPECT_EQ(Stored(u"Windows\\ResizeTest", u"Y"), 40);
    EXPECT_EQ(Stored(u"Windows\\ResizeTest", u"Width"), opened.Width() + 120);
    EXPECT_EQ(Stored(u"Windows\\ResizeTest", u"Height"), opened.Height() + 60);
    EXPECT_EQ(Stored(u"Windows\\ResizeTest", u"State"), SW_SHOWNORMAL);

    ResizeTestDlg second;
    ASSERT_TRUE(second.Create(IDD_RESIZE_TEST));
    // Left 30 and top 40; right is 30 plus the old width plus 120, and bottom is 40 plus the old
    // height plus 60.
    EXPECT_EQ(WindowRect(second), CRect(30, 40, 30 + opened.Width() + 120, 40 + opened.Height() + 60));
    // The minimum is still the template's, not the size brought back.
    EXPECT_EQ(second.m_minSize, opened.Size());
    // Its controls follow the restored size at once.
    CRect client;
    second.GetClientRect(&client);
    EXPECT_EQ(ControlRect(second, IDCANCEL).right, client.right - cancelMargin);
}

// A hosted dialog (a tab) neither reads nor writes the profile.
TEST_F(ResizableDialogTest, AHostedDialogKeepsNothing)
{
    Store(u"Windows\\ResizeTest", u"X", 300);
    Store(u"Windows\\ResizeTest", u"Y", 200);
    ResizeTestDlg page;
    // Set before Create, so the profile is already ignored when the window is placed.
    page.m_bStandalone = false;
    ASSERT_TRUE(page.Create(IDD_RESIZE_TEST));
    // Had the stored X been read, the left edge would be 300.
    EXPECT_NE(WindowRect(page).left, 300);
    page.DestroyWindow();
    // Destroying it writes nothing either.
    EXPECT_EQ(Stored(u"Windows\\ResizeTest", u"Width"), WindowSizeNotStored);
}

TEST_F(ResizableDialogTest, SectionNames)
{
    ResizeTestDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_RESIZE_TEST));
    struct Case {
        const WCHAR* name;
        std::u16string section;
    };
    // In these cases a name containing a backslash is used unchanged, a name without one gets
    // "Windows\\" in front, and an empty or null name falls back to the window's text.
    const Case cases[] = {
        {u"NewTaskWizard", u"Windows\\NewTaskWizard"},
        {u"", u"Windows\\Resizable"}, // the window's text
        {nullptr, u"Windows\\Resizable"},
        {u"Dialogs\\Restore", u"Dialogs\\Restore"}, // used as it is
        {u"Windows\\Other", u"Windows\\Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section.begin(), c.section.end()));
        EXPECT_EQ(std::u16string(WindowSizeSection(&dialog, c.name)), c.section);
        // Each save must land in the computed section, which is checked through its Width entry.
        SaveWindowSize(&dialog, c.name);
        EXPECT_NE(Stored(c.section.c_str(), u"Width"), WindowSizeNotStored);
    }
    // "Dialogs\\Restore" got no prefix, so nothing was written under the prefixed section.
    EXPECT_EQ(Stored(u"Windows\\Dialogs\\Restore", u"Width"), WindowSizeNotStored);
}

// Which stored values move or size the window: a value missing keeps the window's own, and only
// both missing leave that half alone; the flags choose the halves.
TEST_F(ResizableDialogTest, StoredValuesAndFlags)
{
    const int N = WindowSizeNotStored;
    struct Case {
        const char* what;
        int x, y, width, height;
        UINT flags;
        CRect expected; // relative: -1 keeps the current value
    };
    // Every case starts at 400 x 240, the same as the minimum passed to LoadWindowSize.
    const CRect start(50, 60, 450, 300);
    // "all stored" takes X 10, Y 20 and 500 x 350, giving (10, 20, 510, 370). "position only" uses
    // just X and Y, giving (10, 20, 410, 260). "smaller than the template" asks for 100 x 80 and
    // is held at the 400 x 240 minimum.
    const Case cases[] = {
        {"nothing stored", N, N, N, N, 63, start},
        {"all stored", 10, 20, 500, 350, 63, CRect(10, 20, 510, 370)},
        {"X without Y moves sideways only", 10, N, N, N, 63, CRect(10, 60, 410, 300)},
        {"Y without X", N, 25, N, N, 63, CRect(50, 25, 450, 265)},
        {"Width without Height", N, N, 480, N, 63, CRect(50, 60, 530, 300)},
        {"Height without Width", N, N, N, 270, 63, CRect(50, 60, 450, 330)},
        {"position only", 10, 20, 500, 350, LoadWindowPosition, CRect(10, 20, 410, 260)},
        {"size only", 10, 20, 500, 350, LoadWindowExtent, CRect(50, 60, 550, 410)},
        {"neither", 10, 20, 500, 350, LoadWindowState, start},
        {"smaller than the template", N, N, 100, 80, 63, CRect(50, 60, 450, 300)},
        {"off the screen", 5000, -400, N, N, 63, CRect(0, 0, 400, 240)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null entry deletes the whole section, so each case starts with nothing stored.
        platform::WriteProfileStringW(u"Windows\\ResizeTest", nullptr, nullptr);
        if (c.x != N)
            Store(u"Windows\\ResizeTest", u"X", c.x);
        if (c.y != N)
            Store(u"Windows\\ResizeTest", u"Y", c.y);
        if (c.width != N)
            Store(u"Windows\\ResizeTest", u"Width", c.width);
        if (c.height != N)
            Store(u"Windows\\ResizeTest", u"Height", c.height);
        CWnd window;
        // A plain popup, so only LoadWindowSize moves or sizes it.
        ASSERT_TRUE(window.CreateEx(0, nullptr, u"Window", WS_POPUP | WS_VISIBLE, start.left, start.top, start.Width(),
                                    start.Height(), nullptr, nullptr));
        LoadWindowSize(&window, u"ResizeTest", c.flags, SIZE{400, 240});
        CRect expected = c.expected;
        // This result depends on the screen: an X far to the right is pulled back until the right
        // edge meets the screen width, and a negative Y becomes 0.
        if (std::string(c.what) == "off the screen")
            expected = CRect(GetSystemMetrics(SM_CXSCREEN) - 400, 0, GetSystemMetrics(SM_CXSCREEN), 240);
        EXPECT_EQ(WindowRect(window), expected);
        window.DestroyWindow();
    }
}

TEST_F(ResizableDialogTest, TheShowStateIsAppliedOnlyWhenAsked)
{
    Store(u"Windows\\ResizeTest", u"State", SW_SHOWMAXIMIZED);
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"Window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr));
    LoadWindowSize(&window, u"ResizeTest", DialogLoadFlags);
    // Without LoadWindowState, the stored maximized state is not applied.
    EXPECT_FALSE(window.IsZoomed());
    LoadWindowSize(&window, u"ResizeTest", DialogLoadFlags | LoadWindowState);
    // With LoadWindowState, the same call maximizes the window.
    EXPECT_TRUE(window.IsZoomed());
    window.DestroyWindow();
}

// Dragging an edge below the template size puts that edge back; the opposite edge stays where the
// user has it.
TEST_F(ResizableDialogTest, SizingBelowTheTemplateMovesTheDraggedEdgeBack)
{
    ResizeTestDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_RESIZE_TEST));
    // Template size, the smallest the dialog may become.
    const int w = dialog.m_minSize.cx, h = dialog.m_minSize.cy;
    struct Case {
        UINT edge;
        CRect expected;
    };
    // The proposed rectangle is 10 x 10 at (100, 100) - (110, 110).
    const Case cases[] = {
        {WMSZ_LEFT, CRect(110 - w, 100, 110, 100 + h)},
        {WMSZ_RIGHT, CRect(100, 100, 100 + w, 100 + h)},
        {WMSZ_TOP, CRect(100, 110 - h, 100 + w, 110)},
        {WMSZ_TOPLEFT, CRect(110 - w, 110 - h, 110, 110)},
        {WMSZ_TOPRIGHT, CRect(100, 110 - h, 100 + w, 110)},
        {WMSZ_BOTTOM, CRect(100, 100, 100 + w, 100 + h)},
        {WMSZ_BOTTOMLEFT, CRect(110 - w, 100, 110, 100 + h)},
        {WMSZ_BOTTOMRIGHT, CRect(100, 100, 100 + w, 100 + h)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        // A fresh rectangle for each case, because the handler rewrites it in place.
        RECT proposed{100, 100, 110, 110};
        // If the dragged edge is on the left, the left becomes the unchanged right minus w;
        // otherwise the right becomes the left plus w. Top and bottom follow the same pattern, so
        // WMSZ_TOPLEFT yields (110 - w, 110 - h, 110, 110).
        dialog.SendMessage(WM_SIZING, c.edge, reinterpret_cast<LPARAM>(&proposed));
        EXPECT_EQ(CRect(proposed), c.expected);
    }
    // Large enough: nothing changes.
    RECT roomy{0, 0, w + 50, h + 50};
    dialog.SendMessage(WM_SIZING, WMSZ_TOPLEFT, reinterpret_cast<LPARAM>(&roomy));
    EXPECT_EQ(CRect(roomy), CRect(0, 0, w + 50, h + 50));
}

TEST_F(ResizableDialogTest, ControlsFollowTheEdgesAfterTheDialogGrows)
{
    ResizeTestDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_RESIZE_TEST));
    const int ids[] = {IDC_PICTURE, IDC_NAME, IDC_TREE, IDC_LIST, IDC_PATH, IDC_BROWSE, IDC_NEXT, IDCANCEL};
    std::vector<CRect> before;
    for (int id : ids)
        before.push_back(ControlRect(dialog, id));
    CRect window = WindowRect(dialog);
    // Grows by 100 x 50 without moving, so each anchored edge must shift by exactly those amounts.
    dialog.SetWindowPos(nullptr, 0, 0, window.Width() + 100, window.Height() + 50, SWP_NOMOVE | SWP_NOZORDER);
    auto after = [&](int index) { return ControlRect(dialog, ids[index]); };
    auto moved = [](CRect r, int dl, int dt, int dr, int db) { return CRect(r.left + dl, r.top + dt, r.right + dr, r.bottom + db); };
    EXPECT_EQ(after(0), before[0]);                           // not in the table
    EXPECT_EQ(after(1), moved(before[1], 0, 0, 100, 0));      // stretches sideways
    EXPECT_EQ(after(2), moved(before[2], 0, 0, 0, 50));       // fixed width, stretches down
    EXPECT_EQ(after(3), moved(before[3], 0, 0, 100, 50));     // both
    EXPECT_EQ(after(5), moved(before[5], 100, 50, 100, 50));  // follows the right and bottom edges
    // Its left edge stays put while its right edge keeps its gap to the browse button, which moved
    // 100 to the right.
    EXPECT_EQ(after(4), moved(before[4], 0, 50, 100, 50));    // runs up to the "..." button
    EXPECT_EQ(after(6), moved(before[6], 100, 50, 100, 50));  // the corner buttons
    EXPECT_EQ(after(7), moved(before[7], 100, 50, 100, 50));

    // Back to the template size: back to the template's places.
    dialog.SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER);
    // Exact equality means no offsets may build up across the two resizes.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(ControlRect(dialog, ids[i]), before[i]) << ids[i];
    dialog.ShowWindow(SW_SHOW);
    // Snapshots of the dialog at both sizes, for comparison by eye.
    wizardtest::SaveSnapshot(dialog.m_hWnd, "resizable-template");
    dialog.SetWindowPos(nullptr, 0, 0, window.Width() + 100, window.Height() + 50, SWP_NOMOVE | SWP_NOZORDER);
    wizardtest::SaveSnapshot(dialog.m_hWnd, "resizable-enlarged");
}

// The erase fills the client area but the large controls (inside a 2-pixel rim) with the button
// face, and draws the grip in the lower right corner when the dialog stands alone.
TEST_F(ResizableDialogTest, TheEraseLeavesTheLargeControlsAndDrawsTheGrip)
{
    // Runs both standalone and hosted, because only the grip depends on that choice.
    for (bool standalone : {true, false}) {
        SCOPED_TRACE(standalone);
        ResizeTestDlg dialog;
        dialog.m_bStandalone = standalone;
        ASSERT_TRUE(dialog.Create(IDD_RESIZE_TEST));
        CRect client;
        dialog.GetClientRect(&client);
        // Erases into an off-screen bitmap so the pixels can be read back without the window's own
        // painting.
        HDC screen = GetDC(dialog.m_hWnd);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, client.Width(), client.Height());
        HGDIOBJ old = SelectObject(memory, bitmap);
        const COLORREF untouched = RGB(255, 0, 255);
        HBRUSH magenta = CreateSolidBrush(untouched);
        // Magenta marks every pixel the erase leaves alone.
        FillRect(memory, &client, magenta);
        EXPECT_EQ(dialog.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory)), 0);

        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        CRect list = ControlRect(dialog, IDC_LIST);
        CRect picture = ControlRect(dialog, IDC_PICTURE);
        CRect name = ControlRect(dialog, IDC_NAME);
        EXPECT_EQ(GetPixel(memory, list.CenterPoint().x, list.CenterPoint().y), untouched);
        // Two pixels in from the list's corner is inside the excluded area; one pixel in lies on
        // the rim, which is erased.
        EXPECT_EQ(GetPixel(memory, list.left + 2, list.top + 2), untouched);
        EXPECT_EQ(GetPixel(memory, list.left + 1, list.top + 1), face); // the rim is erased
        // The picture's centre is also expected to stay untouched, although the picture is not
        // among LargeControls.
        EXPECT_EQ(GetPixel(memory, picture.CenterPoint().x, picture.CenterPoint().y), untouched);
        EXPECT_EQ(GetPixel(memory, name.CenterPoint().x, name.CenterPoint().y), face);
        EXPECT_EQ(GetPixel(memory, 1, client.bottom - 1), face);
        // The grip's square: some of its pixels are not the face colour exactly when it stands alone.
        int side = GetSystemMetrics(SM_CXVSCROLL);
        int other = 0;
        for (int y = client.bottom - side; y < client.bottom; ++y)
            for (int x = client.right - side; x < client.right; ++x)
                other += GetPixel(memory, x, y) != face;
        // A hosted dialog must leave that square in the plain face colour.
        EXPECT_EQ(other > 0, standalone);

        // The bitmap is deselected before it is deleted, as GDI requires.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteObject(magenta);
        DeleteDC(memory);
        ReleaseDC(dialog.m_hWnd, screen);
        dialog.DestroyWindow();
    }
}

TEST_F(ResizableDialogTest, ControlRegionsAreInsetAndAbsentControlsGiveNone)
{
    ResizeTestDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_RESIZE_TEST));
    CRgn region;
    ASSERT_TRUE(GetControlRegion(&dialog, IDC_LIST, &region));
    CRect box;
    region.GetRgnBox(&box);
    CRect list = ControlRect(dialog, IDC_LIST);
    // The same 2-pixel inset the erase uses.
    list.DeflateRect(2, 2);
    EXPECT_EQ(box, list);
    CRgn none;
    // An id with no control in the dialog gives false.
    EXPECT_FALSE(GetControlRegion(&dialog, 4321, &none));
}

} // namespace
