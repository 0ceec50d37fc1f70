/*
 * Implements the shared dialog-test fixture and its helpers. SetUp installs the program's
 * resources, profile key and control classes and resets the test driver. TearDown destroys every
 * top-level window, drains the queue and resets the driver again. The free helpers reach dialog
 * controls by id through the driver.
 */
#include "tests/dialogs/DialogsTestSupport.h"

#include <cstdlib>

#include "BrimvaleResources.h"
#include "platform/base/ResourceModule.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/framework/Wnd.h"
#include "platform/registry/Profile.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Input.h"
#include "platform/user/WindowData.h"
#include "platform/user/Snapshot.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/support/SnapshotReference.h"
#include "tests/support/TestSupport.h"

namespace dialogstest {

using platform::ui::TestDriver;

void DialogTest::SetUp()
{
    platform::SetProgramResourceModule(BrimvaleResources());
    platform::SetRegistryKey(u"Quorvel");
    platform::ui::InstallDrawing();
    platform::EnsureControlClasses();
    TestDriver::Reset();
    // Every message box is answered with IDOK and recorded by the driver, which is what Boxes
    // lists afterwards.
    TestDriver::SetMessageBoxHandler([](const platform::ui::MessageBoxRecord&) { return IDOK; });
    soundLog = testsupport::ScratchFolder("sounds") / "sounds.txt";
    // Points the sound log at a fresh scratch file, replacing any earlier value, so Played reads
    // only this test's sounds.
    setenv("BRIMVALE_SOUND_LOG", soundLog.c_str(), 1);
}

void DialogTest::TearDown()
{
    for (HWND hwnd : TestDriver::TopLevelWindows())
        DestroyWindow(hwnd);
    TestDriver::PumpUntilIdle();
    MSG msg;
    // Drains messages still queued after the windows are gone, so none reaches the next test.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    // Drops the temporary CWnd wrappers made for handles during the test.
    CWnd::DeleteTempMap();
    TestDriver::Reset();
    unsetenv("BRIMVALE_SOUND_LOG");
}

std::string DialogTest::Played() const
{
    // When no sound was played there is no log file, and the result is an empty string.
    return std::filesystem::exists(soundLog) ? testsupport::ReadFile(soundLog) : std::string();
}

std::vector<std::u16string> DialogTest::Boxes()
{
    std::vector<std::u16string> boxes;
    for (const auto& box : TestDriver::MessageBoxes())
        boxes.push_back(box.caption + u": " + box.text);
    return boxes;
}

void QueueSteps(const std::vector<std::function<void(HWND)>>& steps)
{
    for (const auto& step : steps)
        TestDriver::QueueModalStep(step);
}

void SetText(HWND dialog, int id, const std::u16string& text) { SetDlgItemTextW(dialog, id, text.c_str()); }

std::u16string Text(HWND dialog, int id) { return TestDriver::Text(TestDriver::ChildById(dialog, id)); }

void Click(HWND dialog, int id) { TestDriver::ClickWindow(TestDriver::ChildById(dialog, id)); }

int FocusedId()
{
    HWND focus = GetFocus();
    return focus ? GetDlgCtrlID(focus) : 0;
}

void SaveSnapshot(HWND hwnd, const std::string& name)
{
    // Pumps first so pending painting is finished before the picture is taken.
    TestDriver::PumpUntilIdle();
    auto taken = testsupport::SnapshotPath("dialogs", name);
    ASSERT_TRUE(platform::ui::SnapshotWindow(hwnd, taken)) << taken;
    testsupport::CompareWithReferenceIfKept(taken, "dialogs", name);
}

} // namespace dialogstest
