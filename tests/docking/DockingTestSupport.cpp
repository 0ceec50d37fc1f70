/*
 * Implements the shared docking fixtures and helpers. TestBar answers every layout query from its
 * size fields and records each query in calls. DockingTest installs the test resources and drawing
 * before each test; at the end it drops the bars it owns, destroys every top-level window and
 * drains the message queue. MakeFrame supplies the parent that MakeBar needs, and FrameWithTopBar
 * chains the two. DockingAppTest adds an application object on top and frees it only after the
 * base teardown has run.
 */
#include "tests/docking/DockingTestSupport.h"

#include <algorithm>

#include "DockingTestResources.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/base/ResourceModule.h"
#include "platform/controls/Controls.h"
#include "platform/framework/DC.h"
#include "platform/framework/DockBar.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Snapshot.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/support/SnapshotReference.h"
#include "tests/support/DockBarText.h"

namespace docktest {

BOOL TestBar::Create(CWnd* parent, UINT id, LPCWSTR title, DWORD style)
{
    return CreateBarWindow(nullptr, title, style, parent, id);
}

// The mode flags are tested in a fixed priority: vertical dock, horizontal dock, commit, MRU
// width, length-along-y, then plain length. For example, LM_HORZDOCK|LM_STRETCH with the default
// horzSize gives (32767, 24), and a floating query of length 20 with no flags gives (40, 24)
// because minFloat.cx is 40.
CSize TestBar::CalcDynamicLayout(int length, DWORD mode)
{
    // Each query is recorded before any branch, so queries that return early are recorded too.
    calls.push_back({length, mode});
    if (mode & LM_VERTDOCK)
        return vertSize;
    if (mode & LM_HORZDOCK)
        return (mode & LM_STRETCH) ? CSize(32767, horzSize.cy) : horzSize;
    // Commit is the only branch that changes state. A non-negative length becomes the floating
    // width, clamped up to minFloat.cx, so later MRU and plain queries return it. A negative
    // length leaves floatSize as it is.
    if (mode & LM_COMMIT) {
        if (length >= 0)
            floatSize.cx = std::max<LONG>(length, minFloat.cx);
        return floatSize;
    }
    if (mode & LM_MRUWIDTH)
        return floatSize;
    // When a height is asked for, the width is kept and the height is at least minFloat.cy; a
    // negative length therefore gives minFloat.cy.
    if (mode & LM_LENGTHY)
        return CSize(floatSize.cx, std::max<LONG>(length, minFloat.cy));
    if (length >= 0)
        return CSize(std::max<LONG>(length, minFloat.cx), floatSize.cy);
    return floatSize;
}

// Only counts the calls; both arguments are ignored.
void TestBar::OnUpdateCmdUI(CFrameWnd*, BOOL) { ++updates; }

void TestBar::DoPaint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    DrawBorders(dc, client);
    DrawGripper(dc, client);
    CRect inside;
    // The client rectangle is read again so CalcInsideRect starts from the whole client area.
    GetClientRect(&inside);
    // The inside is treated as horizontal for a horizontal bar style or whenever the bar floats.
    CalcInsideRect(inside, (GetBarStyle() & CBRS_ORIENT_HORZ) != 0 || IsFloating());
    // A brush is made for each paint and deleted right after the fill.
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc->m_hDC, &inside, brush);
    DeleteObject(brush);
}

void DockingTest::SetUp()
{
    platform::SetProgramResourceModule(DockingTestResources());
    platform::ui::InstallDrawing();
    platform::ui::TestDriver::Reset();
}

void DockingTest::TearDown()
{
    bars.clear();
    for (HWND hwnd : platform::ui::TestDriver::TopLevelWindows())
        DestroyWindow(hwnd);
    platform::ui::TestDriver::PumpUntilIdle();
    MSG msg;
    // Whatever pumping left in the queue is removed and discarded, so none of it reaches the next
    // test.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    CWnd::DeleteTempMap();
    platform::ui::TestDriver::Reset();
    platform::ui::ResetEnvironment();
}

CFrameWnd* DockingTest::MakeFrame(int left, int top, int width, int height)
{
    auto* frame = new CFrameWnd;
    if (!frame->CreateEx(0, nullptr, u"Docking", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, left, top, width, height,
                         nullptr, nullptr))
        return nullptr;
    // The pane-first id makes the frame's layout give this zero-sized child the space left over
    // after the bars.
    view = CreateWindowExW(0, u"BrimvaleFrameOrView", u"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame->m_hWnd,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)), nullptr, nullptr);
    frame->ShowWindow(SW_SHOW);
    return frame;
}

TestBar* DockingTest::MakeBar(CFrameWnd* frame, UINT id, DWORD dockStyle, DWORD style)
{
    auto bar = std::make_unique<TestBar>();
    // If creation fails, the unique_ptr frees the bar and null is returned. Docking is enabled
    // only on a created window.
    if (!bar->Create(frame, id, u"Bar", style))
        return nullptr;
    bar->EnableDocking(dockStyle);
    auto* result = bar.get();
    // The fixture keeps ownership; the returned pointer stays valid until TearDown.
    bars.push_back(std::move(bar));
    return result;
}

std::pair<CFrameWnd*, TestBar*> DockingTest::FrameWithTopBar()
{
    CFrameWnd* frame = MakeFrame();
    // Docking must be enabled before DockControlBar, so that the top dock bar exists.
    frame->EnableDocking(CBRS_ALIGN_ANY);
    TestBar* bar = MakeBar(frame, 128);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    return {frame, bar};
}

void DockingAppTest::SetUp()
{
    DockingTest::SetUp();
    app = std::make_unique<CWinApp>(u"DockingTest");
    app->SetRegistryKey(u"Quorvel");
}

void DockingAppTest::TearDown()
{
    // The windows are destroyed while the application object still exists.
    DockingTest::TearDown();
    app.reset();
}

std::u16string TipText(HWND tip, HWND bar, RECT* rect)
{
    WCHAR text[80] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = bar;
    // The tool is found by its owner window and id 1. The text is read into an 80-character
    // buffer.
    tool.uId = 1;
    tool.lpszText = text;
    ::SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    if (rect) {
        // The second query reuses the same tool with its text pointer cleared. A failed query
        // gives an empty rectangle.
        tool.lpszText = nullptr;
        *rect = ::SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)) ? tool.rect : RECT{};
    }
    return text;
}

std::string DockBarList(CFrameWnd* frame, UINT dockBarId) { return testsupport::DockBarText(frame, dockBarId, 0); }

RECT ScreenRect(HWND hwnd)
{
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return rect;
}

RECT ClientRectIn(HWND parent, HWND child)
{
    RECT rect = ScreenRect(child);
    // Two points map the left-top and right-bottom corners from screen coordinates into the
    // parent's client coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::filesystem::path SaveWorkingPicture(HWND hwnd, const std::string& name)
{
    std::filesystem::path folder = BRIMVALE_SNAPSHOTS;
    std::filesystem::create_directories(folder);
    auto file = folder / (name + ".png");
    bool saved = hwnd ? platform::ui::SnapshotWindow(hwnd, file) : platform::ui::SnapshotScreen(file);
    // A failed save is recorded as a non-fatal failure, and an empty path is returned.
    EXPECT_TRUE(saved) << file;
    return saved ? file : std::filesystem::path();
}

std::filesystem::path SaveSnapshot(HWND hwnd, const std::string& name)
{
    auto file = SaveWorkingPicture(hwnd, name);
    // A reference comparison runs only when a file was actually saved.
    if (!file.empty())
        testsupport::CompareWithReferenceIfKept(file, file.parent_path().filename().string(), name);
    return file;
}

} // namespace docktest
