/*
 * Sets up and tears down the shared state of framework window tests, and saves window snapshots.
 * SetUp installs the test resources, drawing and a reset TestDriver. TearDown destroys every
 * top-level window the driver knows, drains the message queue, and clears the temporary window
 * map. SaveSnapshot writes a PNG into the snapshot folder and compares it with a reference.
 */
#include "tests/framework/WindowTestSupport.h"

#include "FrameworkTestResources.h"
#include "platform/base/ResourceModule.h"
#include "platform/user/User.h"
#include "platform/user/Snapshot.h"
#include "platform/user/WindowDC.h"
#include "tests/support/SnapshotReference.h"

namespace fwtest {

void WindowTest::SetUp()
{
    platform::SetProgramResourceModule(FrameworkTestResources());
    platform::ui::InstallDrawing();
    platform::ui::TestDriver::Reset();
}

void WindowTest::TearDown()
{
    // Windows are destroyed before the pump so that their destruction messages are processed
    // before the queue is drained and the driver reset.
    for (HWND hwnd : platform::ui::TestDriver::TopLevelWindows())
        DestroyWindow(hwnd);
    platform::ui::TestDriver::PumpUntilIdle();
    // A main window's end leaves WM_QUIT behind; the next test starts with an empty queue.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    CWnd::DeleteTempMap();
    platform::ui::TestDriver::Reset();
}

std::filesystem::path SaveSnapshot(HWND hwnd, const std::string& name)
{
    std::filesystem::path folder = BRIMVALE_SNAPSHOTS;
    std::filesystem::create_directories(folder);
    auto file = folder / (name + ".png");
    bool saved = platform::ui::SnapshotWindow(hwnd, file);
    EXPECT_TRUE(saved) << file;
    // A comparison runs only for a file that was saved. It is keyed by the snapshot folder's last
    // component and the snapshot name.
    if (saved)
        testsupport::CompareWithReferenceIfKept(file, folder.filename().string(), name);
    return file;
}

} // namespace fwtest
