/*
 * Gives each sizing bar test a fresh window system and builds what the tests inspect. SetUp resets
 * drawing, control classes and the test driver, then creates the app; TearDown releases the bars,
 * destroys every top-level window, drains messages and resets the same state. MakeFrame comes
 * first, then MakeBar docks bars that the fixture's bars vector owns; PutInOneRow rewrites a dock
 * bar's list, and Settle lays it out. The free helpers convert rectangles, read pixels, and save
 * or compare pictures after pumping messages.
 */
#include "tests/logwindow/SizingBarTestSupport.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/framework/DockBar.h"
#include "platform/gdi/DibSurface.h"
#include "platform/user/Snapshot.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/support/SnapshotPath.h"
#include "tests/support/SnapshotReference.h"
#include "tests/support/DockBarText.h"

namespace sizingbartest {

void SizingBarTest::SetUp()
{
    platform::ui::InstallDrawing();
    platform::EnsureControlClasses();
    platform::ui::TestDriver::Reset();
    app = std::make_unique<CWinApp>(u"SizingBarTest");
    app->SetRegistryKey(u"Quorvel");
}

void SizingBarTest::TearDown()
{
    bars.clear();
    for (HWND hwnd : platform::ui::TestDriver::TopLevelWindows())
        DestroyWindow(hwnd);
    platform::ui::TestDriver::PumpUntilIdle();
    MSG msg;
    // Leftover queued messages are dropped so none reach windows of the next test after the driver
    // resets.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    CWnd::DeleteTempMap();
    // The app goes after the temporary window map, and the driver and environment are reset last.
    app.reset();
    platform::ui::TestDriver::Reset();
    platform::ui::ResetEnvironment();
}

CFrameWnd* SizingBarTest::MakeFrame(int left, int top, int width, int height)
{
    auto* frame = new CFrameWnd;
    if (!frame->CreateEx(0, nullptr, u"Sizing bars", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, left, top, width,
                         height, nullptr, nullptr))
        return nullptr;
    // The id AFX_IDW_PANE_FIRST marks this child as the pane that frame layout sizes into the
    // space the bars leave, so its zero size here is replaced.
    view = CreateWindowExW(WS_EX_CLIENTEDGE, u"BrimvaleFrameOrView", u"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                           frame->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                           nullptr, nullptr);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->ShowWindow(SW_SHOW);
    return frame;
}

CResizableBarG* SizingBarTest::MakeBar(CFrameWnd* frame, UINT id, UINT dockBarId, CSize horz, CSize vert)
{
    auto bar = std::make_unique<CResizableBarG>();
    if (!bar->Create(u"Bar", frame, id, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM))
        return nullptr;
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_SIZE_DYNAMIC);
    bar->SetSizingStyle(sizingstyle::ShowEdges | sizingstyle::SizeChild);
    // LBS_NOINTEGRALHEIGHT lets the list box take any height, not only whole rows.
    CreateWindowExW(WS_EX_CLIENTEDGE, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, 0, 0, 10, 10, bar->m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(127)), nullptr, nullptr);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(bar.get(), dockBarId);
    // Set after docking, so the next layout works from these sizes.
    bar->m_szHorz = horz;
    bar->m_szVert = vert;
    auto* result = bar.get();
    bars.push_back(std::move(bar));
    return result;
}

void SizingBarTest::PutInOneRow(CFrameWnd* frame, UINT dockBarId, std::initializer_list<CControlBar*> row)
{
    auto* dockBar = dynamic_cast<CDockBar*>(frame->GetControlBar(dockBarId));
    // On failure the assertion returns from this function before the dock bar is touched.
    ASSERT_NE(dockBar, nullptr);
    // A null entry opens the list and ends each row, so the row {a, b} becomes [null, a, b, null].
    dockBar->m_arrBars.RemoveAll();
    dockBar->m_arrBars.Add(nullptr);
    for (CControlBar* bar : row)
        dockBar->m_arrBars.Add(bar);
    dockBar->m_arrBars.Add(nullptr);
}

void SizingBarTest::Settle(CFrameWnd* frame)
{
    // Negotiation may move bars and ask again; a few rounds settle any row.
    for (int i = 0; i < 4; ++i) {
        frame->RecalcLayout();
        platform::ui::TestDriver::PumpUntilIdle();
    }
}

RECT ScreenRectOf(HWND hwnd)
{
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return rect;
}

RECT RectIn(HWND parent, HWND child)
{
    RECT rect = ScreenRectOf(child);
    // Both corners are mapped from screen to the parent's client coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT ClientInWindow(HWND hwnd)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    RECT window = ScreenRectOf(hwnd);
    // A window at screen (100, 80) whose client starts at (104, 110) gives a client left-top of
    // (4, 30).
    OffsetRect(&client, -window.left, -window.top);
    return client;
}

std::string DockBarList(CFrameWnd* frame, UINT dockBarId) { return testsupport::DockBarText(frame, dockBarId, 1); }

void SaveSnapshot(HWND hwnd, const std::string& name)
{
    platform::ui::TestDriver::PumpUntilIdle();
    auto file = testsupport::SnapshotPath("logwindow", name);
    bool saved = hwnd ? platform::ui::SnapshotWindow(hwnd, file) : platform::ui::SnapshotScreen(file);
    // The path is printed when saving fails.
    EXPECT_TRUE(saved) << file;
}

void ExpectSameAsReference(HWND hwnd, const std::string& name)
{
    platform::ui::TestDriver::PumpUntilIdle();
    auto image = platform::ui::WindowImage(hwnd);
    // Returns before the null image would be dereferenced.
    ASSERT_TRUE(image);
    testsupport::ExpectSameAsReference(*image, "logwindow", name);
}

COLORREF WindowPixel(HWND hwnd, int x, int y)
{
    auto image = platform::ui::WindowImage(hwnd);
    // Missing images and coordinates outside the picture give CLR_INVALID instead of a read past
    // its edge.
    if (!image || x < 0 || y < 0 || x >= image->Width() || y >= image->Height())
        return CLR_INVALID;
    return platform::ui::ColorFromPixel(image->At(x, y));
}

} // namespace sizingbartest
