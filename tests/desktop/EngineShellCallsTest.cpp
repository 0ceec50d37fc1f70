/*
 * Checks the engine's shell wrappers against the platform. BrowseForFolder is driven by a queued
 * modal step that reads the dialog's title and then either selects C:\Target and presses OK, or
 * cancels. GetSystemIconIndex is compared with the platform's index for each icon kind. Each step
 * is queued before the call, because the dialog's modal loop is what runs it.
 */
#include <gtest/gtest.h>

#include "engine/PathUtils.h"
#include "platform/desktop/BrowseForFolder.h"
#include "platform/desktop/SystemImageList.h"
#include "platform/display/TestDriver.h"
#include "platform/user/User.h"
#include "tests/desktop/DesktopTestSupport.h"

using namespace desktoptest;
using platform::ui::TestDriver;

namespace {

class EngineShellCalls : public DesktopTest {};

TEST_F(EngineShellCalls, BrowseForFolderGivesThePickedPathOrTellsOfTheCancel)
{
    MakeFolder(u"C:\\Target");
    struct Case {
        bool pick;
        int result;
        std::u16string path;
        int cancelled;
    };
    for (const Case& c : {Case{true, 1, u"C:\\Target", 0}, Case{false, 0, u"", 1}}) {
        std::u16string title;
        TestDriver::QueueModalStep([&](HWND dialog) {
            title = WindowText(GetDlgItem(dialog, platform::BrowserTitleId));
            if (c.pick) {
                SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(u"C:\\Target"));
                SendMessageW(dialog, WM_COMMAND, IDOK, 0);
            } else {
                SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            }
        });
        // The path and the cancel flag are preset to values neither outcome produces, so both
        // outputs are seen to be written: a cancel empties the path and sets cancelled to 1.
        WCHAR path[MAX_PATH] = {u'#', 0};
        int cancelled = 7;
        EXPECT_EQ(BrowseForFolder(path, u"Select folder where data will be placed", owner, &cancelled), c.result);
        EXPECT_EQ(std::u16string(path), c.path);
        EXPECT_EQ(cancelled, c.cancelled);
        EXPECT_EQ(title, u"Select folder where data will be placed");
    }
}

TEST_F(EngineShellCalls, GetSystemIconIndexGivesTheKindsIndexOrZero)
{
    MakeFolder(u"C:\\Target");
    MakeFile(u"C:\\Target\\log.txt");
    EXPECT_EQ(GetSystemIconIndex(u"C:\\Target"), platform::SystemIconIndex(platform::ShellIconKind::Folder));
    EXPECT_EQ(GetSystemIconIndex(u"C:\\Target\\log.txt"), platform::SystemIconIndex(platform::ShellIconKind::TextFile));
    // A missing file gives 0, so a nonzero folder index shows that 0 is not a kind's index.
    EXPECT_NE(GetSystemIconIndex(u"C:\\Target"), 0);
    EXPECT_EQ(GetSystemIconIndex(u"C:\\Target\\gone.txt"), 0);
}

} // namespace
