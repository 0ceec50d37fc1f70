/*
 * Gives each main-frame test a fresh application object, the program's resources and an emptied
 * window system, then takes them down again in TearDown: splash, leftover top-level windows,
 * queued messages, temporary window wrappers, the application and the driver and environment
 * state. MakeFrame opens an untitled document through one single-document template registered on
 * first use, so the frame and its task view are built the way the program builds them, and Settle
 * pumps messages around a layout pass. The snapshot helpers pump first so pending paints reach the
 * picture, then compare the file with a kept reference. UseLook rewrites the reported system
 * version and theme flag and drops the icon menus' cached system facts.
 */
#include "tests/mainframe/MainFrameFixture.h"

#include <algorithm>

#include "BrimvaleResources.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/base/ResourceModule.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/CreateContext.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/PngFiles.h"
#include "platform/user/Snapshot.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "shell/mainframe/SplashWnd.h"
#include "shell/taskview/QuorvelView.h"
#include "tests/support/SnapshotPath.h"
#include "tests/support/SnapshotReference.h"

namespace mainframetest {

namespace {
// The document holds nothing; its title is not the frame's caption.
class FrameTestDoc : public CDocument {
    DECLARE_DYNCREATE(FrameTestDoc)
};
IMPLEMENT_DYNCREATE(FrameTestDoc, CDocument)
} // namespace

void MainFrameTest::SetUp()
{
    // The resource module is set first because the steps after it, and every frame a test makes,
    // load from it; a test may swap in an empty set after SetUp.
    platform::SetProgramResourceModule(BrimvaleResources());
    platform::ui::InstallDrawing();
    platform::EnsureControlClasses();
    platform::ui::TestDriver::Reset();
    // A new application per test, so profile values written by one test cannot leak into the next
    // through a shared object.
    app = std::make_unique<CWinApp>(u"Quorvel");
    app->SetRegistryKey(u"Quorvel");
    CSplashWnd::Reset();
}

void MainFrameTest::TearDown()
{
    CSplashWnd::Reset();
    // Windows a test left open are destroyed here, and the pump lets their destroy messages run.
    for (HWND hwnd : platform::ui::TestDriver::TopLevelWindows())
        DestroyWindow(hwnd);
    platform::ui::TestDriver::PumpUntilIdle();
    MSG msg;
    // Whatever is still queued after the pump is discarded, so no message from this test reaches a
    // window of the next one.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    CWnd::DeleteTempMap();
    app.reset();
    // The application owned the template, so the pointer is dropped once the application is gone.
    docTemplate = nullptr;
    platform::ui::TestDriver::Reset();
    platform::ui::ResetEnvironment();
    // Both icon-menu caches are cleared, so a look set by UseLook or images loaded in this test
    // are not reused by the next.
    CIconMenu::ForgetSystemFacts();
    CIconMenu::ForgetSharedImages();
}

CMainFrame* MainFrameTest::MakeFrame(bool show)
{
    // As the application makes it: a single-document template of the frame and the task view.
    if (!docTemplate) {
        docTemplate = new CSingleDocTemplate(128, RUNTIME_CLASS(FrameTestDoc), RUNTIME_CLASS(CMainFrame),
                                             RUNTIME_CLASS(CQuorvelView));
        app->AddDocTemplate(docTemplate);
    }
    // Opening with no file makes a new untitled document, its frame and its view; the FALSE leaves
    // the frame hidden, so it shows only when show is true.
    if (!docTemplate->OpenDocumentFile(nullptr, FALSE))
        return nullptr; // a frame whose creation fails deletes itself
    // The template's new frame becomes the application's main window; a window of another class
    // also yields null here.
    frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
    if (!frame)
        return nullptr;
    if (show) {
        frame->ShowWindow(SW_SHOWNORMAL);
        frame->UpdateWindow();
    }
    Settle();
    return frame;
}

void MainFrameTest::Settle()
{
    platform::ui::TestDriver::PumpUntilIdle();
    // A test may have destroyed the frame, leaving m_hWnd null; layout is then skipped but
    // messages are still pumped.
    if (frame && frame->m_hWnd) {
        // The layout runs now rather than on an idle pass, and the second pump handles the moves
        // and paints it causes.
        frame->RecalcLayout();
        platform::ui::TestDriver::PumpUntilIdle();
    }
}

void MainFrameTest::SaveSnapshot(HWND hwnd, const std::string& name)
{
    platform::ui::TestDriver::PumpUntilIdle();
    auto file = testsupport::SnapshotPath("mainframe", name);
    // A null window takes the whole screen, for dialogs and menus that live in windows of their
    // own.
    bool saved = hwnd ? platform::ui::SnapshotWindow(hwnd, file) : platform::ui::SnapshotScreen(file);
    ASSERT_TRUE(saved) << file;
    testsupport::CompareWithReferenceIfKept(file, "mainframe", name);
}

void MainFrameTest::SaveScreenPart(const RECT& part, const std::string& name)
{
    platform::ui::TestDriver::PumpUntilIdle();
    auto file = testsupport::SnapshotPath("mainframe", name);
    // The whole screen is saved to the file first, read back, cropped and written over the same
    // file.
    ASSERT_TRUE(platform::ui::SnapshotScreen(file));
    auto screen = platform::ui::LoadPng(file);
    ASSERT_TRUE(screen);
    // The rectangle is clamped to the screen: part {-10, 5, 100, 60} on an 800 by 600 screen crops
    // 100 by 55 pixels from (0, 5); a part wholly off the screen fails the asserts below.
    int left = std::max<int>(part.left, 0), top = std::max<int>(part.top, 0);
    int right = std::min<int>(part.right, screen->Width()), bottom = std::min<int>(part.bottom, screen->Height());
    ASSERT_LT(left, right);
    ASSERT_LT(top, bottom);
    platform::ui::DibSurface cropped(right - left, bottom - top);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            cropped.Row(y - top)[x - left] = screen->At(x, y);
    ASSERT_TRUE(platform::ui::SavePng(cropped, file));
    testsupport::CompareWithReferenceIfKept(file, "mainframe", name);
}

HINSTANCE MainFrameTest::EmptyResources()
{
    // The count passed is zero, so the set offers no entries.
    static const platform::ResourceEntry unused{};
    return platform::RegisterResourceSet(&unused, 0);
}

void MainFrameTest::UseLook(Look look)
{
    auto profile = platform::ui::DefaultEnvironment();
    // Classic reports version 5.0 without themes; XP reports 5.1 with themes active.
    profile.majorVersion = 5;
    profile.minorVersion = look == Look::XP ? 1 : 0;
    profile.themesActive = look == Look::XP;
    platform::ui::SetEnvironment(profile);
    // The icon menu's cached facts are dropped, so its next draw reads the profile just set.
    CIconMenu::ForgetSystemFacts();
}

} // namespace mainframetest
