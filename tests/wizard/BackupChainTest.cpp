// The backup chain with the program's own pages: a dropped file, a name, a folder, a ZIP archive
// and a manual schedule make a task; Back keeps what the later pages were given.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "DialogsIds.h"
#include "WizardIds.h"
#include "dialogs/NewTaskWizard.h"
#include "dialogs/ProgramWizardPages.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "logsink/LogSink.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/base/Utf.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/registry/Profile.h"
#include "platform/user/Dialogs.h"
#include "platform/user/User.h"
#include "tests/support/FtpPeer.h"
#include "tests/support/TestSupport.h"
#include "tests/wizard/WizardDoubles.h"
#include "tests/wizard/PageRunner.h"
#include "tests/wizard/WizardTestSupport.h"

namespace {

using platform::ui::TestDriver;

// Drives the whole new-task wizard with the program's real pages and checks the task it produces.
// Each test queues steps with Step; every step runs against whichever dialog is open when its turn
// comes, so the order of the Step calls must follow the order in which the pages appear.
// RunNewTaskWizard then runs the chain with a HostDouble that supplies the dropped file and
// records the inserted task. Six trailing cancel steps close any page left open by a failed
// expectation, so the run always ends. Afterwards the tests read the task the host received, the
// task list and the profile history.
class BackupChainTest : public wizardtest::ChainTest {
protected:
    static void Click(HWND dialog, int id) { wizardtest::ClickItem(dialog, id); }
    static void SetText(HWND dialog, int id, const WCHAR* text) { wizardtest::SetItemText(dialog, id, text); }
    static std::u16string Text(HWND dialog, int id) { return wizardtest::ItemText(dialog, id); }
};

TEST_F(BackupChainTest, FourPagesMakeATaskAndBackKeepsTheirValues)
{
    auto file = testsupport::ScratchFolder("drop") / "a.txt";
    testsupport::WriteFile(file, "a");
    wizardtest::HostDouble host;
    host.dropped = {testsupport::WinPath(file).c_str()};
    std::u16string captions;
    // Keeps the last three characters of the caption, for example "2/4", plus a space. The string
    // it builds records the order in which pages were shown. This assumes every caption ends in
    // the "n/4" counter.
    auto caption = [&](HWND d) { captions += TestDriver::Text(d).substr(TestDriver::Text(d).size() - 3) + u" "; };

    Step([&](HWND d) { // page 1
        caption(d);
        // The '#' and the spaces in this name make the ZIP proposal on page 3 worth checking: it
        // becomes "My1files.zip".
        SetText(d, IDC_TASK_NAME, u"My #1 files");
        Click(d, IDC_WIZ_NEXT);
    });
    Step([&](HWND d) { // page 2
        caption(d);
        // Typed with blanks around it and no trailing backslash. Page 2's Next trims it and adds
        // the backslash, which is why the later checks expect "D:\\Backups\\".
        SetText(d, IDC_DEST_PATH, u" D:\\Backups ");
        Click(d, IDC_WIZ_NEXT);
    });
    Step([&](HWND d) { // page 3: ZIP, then back
        caption(d);
        Click(d, IDC_METHOD_ZIP);
        // The archive name proposed from the page-1 name: the blanks and the '#' are gone.
        EXPECT_EQ(Text(d, IDC_METHOD_ARCHIVE), u"My1files.zip");
        Click(d, IDC_WIZ_PREVIOUS);
    });
    Step([&](HWND d) { // page 2 again, as it was left
        caption(d);
        // The page shows the normalised path, not the typed text, so what Next stored is what Back
        // brings back.
        EXPECT_EQ(Text(d, IDC_DEST_PATH), u"D:\\Backups\\");
        Click(d, IDC_WIZ_NEXT);
    });
    Step([&](HWND d) { // page 3 again
        caption(d);
        // Page 3 remembers the ZIP choice after the round trip through page 2.
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_METHOD_ZIP), BST_CHECKED);
        Click(d, IDC_WIZ_NEXT);
    });
    Step([&](HWND d) { // page 4
        caption(d);
        SetText(d, IDC_SCHED_MAIL, u"admin@example.com");
        Click(d, IDC_SCHED_FINISH);
    });
    // A page left open by a failure above closes, ending the chain.
    for (int i = 0; i < 6; ++i)
        Step([](HWND d) { SendMessageW(d, WM_COMMAND, IDCANCEL, 0); });
    ProgramWizardPages pages;
    // Runs every queued step in order and returns once the last wizard dialog has closed.
    RunNewTaskWizard(host, pages);

    // The visit order 1, 2, 3, back to 2, 3, 4 proves that Previous and Next each moved by exactly
    // one page.
    EXPECT_EQ(captions, u"1/4 2/4 3/4 2/4 3/4 4/4 ");
    // Every modal dialog has closed, so the modal counter is back to zero.
    EXPECT_EQ(ModalDialogFlag.load(), 0);
    ASSERT_EQ(theTasksList.GetTaskCount(), 1);
    BackupTask* task = host.inserted.at(0).task;
    EXPECT_EQ(std::u16string(task->destination.destPath), u"D:\\Backups\\");
    // Kind 1 is the folder kind that page 2 gives to a drive path.
    EXPECT_EQ(task->destination.destType, 1);
    // The mode value that the ZIP radio stores.
    EXPECT_EQ(task->backupMode, 2);
    EXPECT_EQ(std::u16string(task->archiveName), u"My1files.zip");
    // The slider's starting position of 9, never moved here.
    EXPECT_EQ(task->archiveCmpVal, 9);
    // A filter left at its preset is stored as an empty string.
    EXPECT_EQ(std::u16string(task->InclFilter), u"");
    EXPECT_EQ(std::u16string(task->ExclFilter), u"");
    // Page 4 was finished without choosing a recurrence, so the mode stays 0.
    EXPECT_EQ(task->RecurMode, 0);
    EXPECT_EQ(std::u16string(task->MailAddress), u"admin@example.com");
    // Page 2 put the normalised path at the top of the path history.
    EXPECT_EQ(platform::GetProfileStringW(u"HistoryPaths", u"Combo0", u""), u"D:\\Backups\\");
}

// Enter in a page's text field is no shortcut to its Next or Finish button: the page stays, and
// only the button, with its checks, moves on.
TEST_F(BackupChainTest, EnterKeepsEachPageOpen)
{
    auto file = testsupport::ScratchFolder("drop") / "a.txt";
    testsupport::WriteFile(file, "a");
    wizardtest::HostDouble host;
    host.dropped = {testsupport::WinPath(file).c_str()};
    // Each page has two steps. The first fills the page, focuses the field and presses Enter. The
    // second clicks the button. If Enter moved on, the second step would run on the next page and
    // the captions would drift.
    struct Page {
        std::function<void(HWND)> fill; // values a click on the page's button would accept
        int field;                      // where the user presses Enter
        int button;
    } pages[] = {
        {[](HWND d) { SetText(d, IDC_TASK_NAME, u"Docs"); }, IDC_TASK_NAME, IDC_WIZ_NEXT},
        {[](HWND d) { SetText(d, IDC_DEST_PATH, u"D:\\Backups"); }, IDC_DEST_PATH, IDC_WIZ_NEXT},
        {[](HWND d) { Click(d, IDC_METHOD_ZIP); }, IDC_METHOD_ARCHIVE, IDC_WIZ_NEXT},
        {[](HWND d) { SetText(d, IDC_SCHED_MAIL, u"admin@example.com"); }, IDC_SCHED_MAIL, IDC_SCHED_FINISH},
    };
    std::u16string captions;
    auto caption = [&](HWND d) { captions += TestDriver::Text(d).substr(TestDriver::Text(d).size() - 3) + u" "; };
    // Each step captures `page` by reference. That is valid because the pages array lives until
    // RunNewTaskWizard has returned.
    for (const Page& page : pages) {
        Step([&](HWND d) {
            caption(d);
            page.fill(d);
            ::SetFocus(GetDlgItem(d, page.field));
            // The key goes to the focused field, as a user's Enter would.
            TestDriver::PressKey(VK_RETURN);
        });
        Step([&](HWND d) {
            caption(d);
            Click(d, page.button);
        });
    }
    for (int i = 0; i < 6; ++i)
        Step([](HWND d) { SendMessageW(d, WM_COMMAND, IDCANCEL, 0); });
    ProgramWizardPages wizard;
    RunNewTaskWizard(host, wizard);

    // Each counter appears twice, so Enter left every page open and only the button advanced the
    // wizard.
    EXPECT_EQ(captions, u"1/4 1/4 2/4 2/4 3/4 3/4 4/4 4/4 ");
    // No message box either, so Enter did not run a page's checks.
    EXPECT_TRUE(TestDriver::MessageBoxes().empty());
    ASSERT_EQ(host.inserted.size(), 1u);
    // The fourth page's value reached the task, so the button on each page still worked after
    // Enter.
    EXPECT_EQ(std::u16string(host.inserted[0].task->MailAddress), u"admin@example.com");
}

// Back from page 4 and forward again keeps the run time typed there, as it keeps the other values.
TEST_F(BackupChainTest, BackFromTheSchedulePageKeepsTheRunTime)
{
    auto file = testsupport::ScratchFolder("drop") / "a.txt";
    testsupport::WriteFile(file, "a");
    wizardtest::HostDouble host;
    host.dropped = {testsupport::WinPath(file).c_str()};
    // Only the hour and minute matter to the checks; the date fields simply fill a valid
    // SYSTEMTIME for DTM_SETSYSTEMTIME.
    auto setTime = [](HWND d, WORD hour, WORD minute) {
        SYSTEMTIME time{2026, 1, 3, 14, hour, minute, 0, 0};
        SendMessageW(GetDlgItem(d, IDC_SCHED_TIME), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
    };
    // Filled inside the second page-4 step and checked after the run, once the dialogs are gone.
    SYSTEMTIME shownAgain{};
    Step([&](HWND d) {
        SetText(d, IDC_TASK_NAME, u"Evening");
        Click(d, IDC_WIZ_NEXT);
    });
    Step([&](HWND d) {
        SetText(d, IDC_DEST_PATH, u"D:\\Backups");
        Click(d, IDC_WIZ_NEXT);
    });
    // Page 3 is accepted with its defaults.
    Step([&](HWND d) { Click(d, IDC_WIZ_NEXT); });
    Step([&](HWND d) { // page 4: a daily run at 21:45, then back
        Click(d, IDC_SCHED_DAILY);
        setTime(d, 21, 45);
        SetText(d, IDC_SCHED_DAY, u"9");
        // Back is pressed after all three schedule controls were changed, so each of them has to
        // survive.
        Click(d, IDC_WIZ_PREVIOUS);
    });
    Step([&](HWND d) { Click(d, IDC_WIZ_NEXT); });
    Step([&](HWND d) { // page 4 again
        SendMessageW(GetDlgItem(d, IDC_SCHED_TIME), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shownAgain));
        EXPECT_EQ(IsDlgButtonChecked(d, IDC_SCHED_DAILY), BST_CHECKED);
        EXPECT_EQ(Text(d, IDC_SCHED_DAY), u"9");
        Click(d, IDC_SCHED_FINISH);
    });
    // With the daily schedule chosen, Finish opens one more dialog; this step confirms it with
    // IDOK.
    Step([](HWND account) { SendMessageW(account, WM_COMMAND, IDOK, 0); });
    for (int i = 0; i < 6; ++i)
        Step([](HWND d) { SendMessageW(d, WM_COMMAND, IDCANCEL, 0); });
    ProgramWizardPages pages;
    RunNewTaskWizard(host, pages);

    // The time control shown again holds 21:45, not a default time.
    EXPECT_EQ(shownAgain.wHour, 21);
    EXPECT_EQ(shownAgain.wMinute, 45);
    ASSERT_EQ(theTasksList.GetTaskCount(), 1);
    BackupTask* task = host.inserted.at(0).task;
    // RecurMode 1 is what the daily radio stores, and recurStart carries the time that was typed.
    EXPECT_EQ(task->RecurMode, 1);
    EXPECT_EQ(task->recurStart.wHour, 21);
    EXPECT_EQ(task->recurStart.wMinute, 45);
}

// A folder and a password holding the characters that end or split an address part, browsed on
// the destination page: the backup run logs in with that password and writes into that folder.
TEST_F(BackupChainTest, ABrowsedFolderAndPasswordWithAddressCharactersTakeTheBackup)
{
    testsupport::FtpPeer::Options options;
    // The password holds '/', '#' and '@', each of which ends or splits a part of an ftp address.
    options.password = "p/a#ss@1";
    testsupport::FtpPeer peer(options);
    ASSERT_TRUE(peer.Running());
    // Both "a#b" and "a" exist. A run that cut the folder name at '#' would still find a folder
    // and write into "a", which the prefix check below would catch.
    std::filesystem::create_directories(peer.HostPath("/a#b"));
    std::filesystem::create_directories(peer.HostPath("/a"));
    auto file = testsupport::ScratchFolder("drop") / "a.txt";
    testsupport::WriteFile(file, "alpha");
    wizardtest::HostDouble host;
    host.dropped = {testsupport::WinPath(file).c_str()};
    // The server's port as text for the page's port edit.
    const std::u16string port = platform::ToUtf16(std::to_string(peer.Port()));

    Step([&](HWND d) {
        SetText(d, IDC_TASK_NAME, u"Docs");
        Click(d, IDC_WIZ_NEXT);
    });
    Step([&](HWND d) {
        Click(d, IDC_DEST_FTP);
        SetText(d, IDC_DEST_PATH, u"127.0.0.1");
        SetText(d, IDC_DEST_USER, u"u");
        SetText(d, IDC_DEST_PASSWORD, u"p/a#ss@1");
        SetText(d, IDC_DEST_PORT, port.c_str());
        // Browse opens the FTP browser, which the next step drives.
        Click(d, IDC_DEST_BROWSE);
    });
    Step([&](HWND browser) {
        Click(browser, IDC_FTPB_CONNECT);
        TestDriver::PumpUntilIdle();
        HWND tree = GetDlgItem(browser, IDC_FTPB_TREE);
        // Starts at the root item, moves to its first child, then walks the siblings until it
        // finds the "a#b" folder.
        auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        while (item && TestDriver::TreeItemText(tree, item) != u"a#b")
            item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
        // ASSERT_NE only leaves this lambda. The browser then stays open and is closed by the
        // trailing cancel steps, and the run reports the failure.
        ASSERT_NE(item, nullptr);
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        // Lets the browser handle the new selection before OK is pressed.
        TestDriver::PumpUntilIdle();
        SetFocus(tree);
        Click(browser, IDOK);
    });
    Step([&](HWND d) { // page 2 again, after the browser
        // Coming back from the browser leaves the account and the port as typed, password
        // characters included.
        EXPECT_EQ(Text(d, IDC_DEST_USER), u"u");
        EXPECT_EQ(Text(d, IDC_DEST_PASSWORD), u"p/a#ss@1");
        EXPECT_EQ(Text(d, IDC_DEST_PORT), port);
        Click(d, IDC_WIZ_NEXT);
    });
    Step([&](HWND d) { Click(d, IDC_WIZ_NEXT); });
    // Page 3 keeps its defaults; page 4 is finished at once.
    Step([&](HWND d) { Click(d, IDC_SCHED_FINISH); });
    for (int i = 0; i < 6; ++i)
        Step([](HWND d) { SendMessageW(d, WM_COMMAND, IDCANCEL, 0); });
    ProgramWizardPages pages;
    RunNewTaskWizard(host, pages);
    ASSERT_EQ(theTasksList.GetTaskCount(), 1);
    BackupTask* task = host.inserted.at(0).task;
    // Kind 2 is the FTP kind.
    EXPECT_EQ(task->destination.destType, 2);
    EXPECT_EQ(task->destination.FTPPort, peer.Port());
    // destBurn is the member that holds the typed password here.
    EXPECT_EQ(std::u16string(task->destination.destBurn), u"p/a#ss@1");

    // Collects the log while the task runs, so a failed run prints what happened.
    shell::LogCapture log;
    EXPECT_TRUE(theTasksList.RunTask(0)) << platform::ToUtf8(log.Text());
    std::vector<std::string> written;
    // Gathers every file the run wrote under the server's root, as paths relative to that root.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(peer.Root()))
        if (entry.is_regular_file())
            written.push_back(std::filesystem::relative(entry.path(), peer.Root()).string());
    std::sort(written.begin(), written.end());
    ASSERT_FALSE(written.empty());
    for (const std::string& path : written)
        EXPECT_EQ(path.rfind("a#b/", 0), 0u) << path;
    // The dropped file arrived there under its own name.
    EXPECT_NE(std::find(written.begin(), written.end(), "a#b/a.txt"), written.end());
}

} // namespace
