/*
 * Builds and tears down the simulated window system around each wizard test. WizardTest installs
 * the program's resources, profile key, drawing and control classes, and resets the test driver.
 * ChainTest layers an emptied task list and a sound log per test on top of that. Teardown undoes
 * setup in reverse order. SaveSnapshot and ClientPixel pump the driver until idle before reading a
 * window, so any pending paint has already landed.
 */
#include "tests/wizard/WizardTestSupport.h"

#include <cstdlib>

#include "BrimvaleResources.h"
#include "ResizeTestResources.h"
#include "engine/BackupTasksList.h"
#include "platform/base/ResourceModule.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/Shapes.h"
#include "platform/registry/Profile.h"
#include "platform/user/Snapshot.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/support/SnapshotReference.h"
#include "tests/support/TestSupport.h"

namespace wizardtest {

using platform::ui::TestDriver;

void WizardTest::SetUp()
{
    // Resources go in first because dialogs and later steps load from whichever module is current;
    // UseResizeTestResources replaces it afterwards.
    platform::SetProgramResourceModule(BrimvaleResources());
    platform::SetRegistryKey(u"Quorvel");
    platform::ui::InstallDrawing();
    platform::EnsureControlClasses();
    TestDriver::Reset();
    // Every message box is answered with its first button and recorded.
    TestDriver::SetMessageBoxHandler([](const platform::ui::MessageBoxRecord&) { return IDOK; });
}

void WizardTest::TearDown()
{
    for (HWND hwnd : TestDriver::TopLevelWindows())
        DestroyWindow(hwnd);
    // Destroying the windows queues messages; pumping lets them run, and the loop below throws
    // away anything still queued so nothing reaches the next test.
    TestDriver::PumpUntilIdle();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    // Temporary window wrappers are dropped only after every window they could wrap is gone.
    CWnd::DeleteTempMap();
    TestDriver::Reset();
}

void ChainTest::SetUp()
{
    // Base setup comes first so the window system is ready before the chain's own state is
    // prepared.
    WizardTest::SetUp();
    theTasksList.Clear();
    // The last argument 1 overwrites any value left in the environment by an earlier test.
    setenv("BRIMVALE_SOUND_LOG", (testsupport::ScratchFolder("sounds") / "played.txt").c_str(), 1);
}

void ChainTest::TearDown()
{
    unsetenv("BRIMVALE_SOUND_LOG");
    theTasksList.Clear();
    WizardTest::TearDown();
}

// The step runs later, when a modal page opens; the first step queued goes to the first page that
// opens.
void ChainTest::Step(std::function<void(HWND)> step) { TestDriver::QueueModalStep(std::move(step)); }

void WizardTest::UseResizeTestResources() { platform::SetProgramResourceModule(ResizeTestResources()); }

void SaveSnapshot(HWND hwnd, const std::string& name)
{
    TestDriver::PumpUntilIdle();
    auto taken = testsupport::SnapshotPath("wizard", name);
    // A failed assertion returns from SaveSnapshot, so no comparison is made against a missing
    // picture; the path is printed with it.
    ASSERT_TRUE(platform::ui::SnapshotWindow(hwnd, taken)) << taken;
    testsupport::CompareWithReferenceIfKept(taken, "wizard", name);
}

COLORREF ClientPixel(HWND hwnd, int x, int y)
{
    TestDriver::PumpUntilIdle();
    HDC dc = GetDC(hwnd);
    COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return colour;
}

} // namespace wizardtest
