// Page 2 of the backup wizard: the initial values by the profile and the system, the account
// group by kind, browsing for a folder, Next's normalisation of the path and the history it writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "DialogsIds.h"
#include "WizardIds.h"
#include "dialogs/BackupWizDlg1.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/registry/Profile.h"
#include "platform/user/Dialogs.h"
#include "platform/user/User.h"
#include "tests/support/FtpPeer.h"
#include "tests/support/TestSupport.h"
#include "tests/wizard/PageRunner.h"
#include "tests/wizard/WizardTestSupport.h"

namespace {

using platform::ui::TestDriver;

// Tests page 2 of the backup wizard (CBackupWizDlg1) both directly and as a running dialog.
// NormaliseDestination and FtpBrowserAddress are checked as plain functions through tables. The
// page tests open a CBackupWizDlg1 modally through RunModal, run one or more steps inside it and
// read the result: 1 after Next, 15 after Previous, 2 when the runner cancelled a page left open.
// The page takes its starting path from the profile entry Main/DefBackupsFolder and keeps its
// drop-down list in HistoryPaths/ComboN, so tests seed and read those entries. Folder browsing
// goes through the replaceable m_browseFolder callback, and FTP browsing goes to a local FtpPeer.
std::u16string Str(const CString& text) { return static_cast<const WCHAR*>(text); }

// Each case: what was typed (path, user) and what Next keeps.
struct NormaliseCase {
    // The case name that CaseName turns into the test's name.
    const char* what;
    const WCHAR* path;
    // The kind selected before normalising; kind is the one expected afterwards.
    int typedKind;
    int kind;
    const WCHAR* kept;
};

class NormaliseTable : public ::testing::TestWithParam<NormaliseCase> { };

TEST_P(NormaliseTable, PathAndKind)
{
    const NormaliseCase& c = GetParam();
    DestinationValues values;
    values.destPath = c.path;
    values.destType = c.typedKind;
    // Returns true when the path is accepted, after rewriting the kind and the path in place.
    ASSERT_TRUE(NormaliseDestination(values));
    EXPECT_EQ(values.destType, c.kind);
    EXPECT_EQ(Str(values.destPath), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, NormaliseTable,
    ::testing::Values(
        // A host, a slash and a folder: neither ':' nor '\' second, so FTP.
        NormaliseCase{"host and folder", u"  backups.example/daily  ", 1, 2, u"ftp://backups.example/daily"},
        NormaliseCase{"scheme kept in any case", u"FTP://host/x", 1, 2, u"FTP://host/x"},
        NormaliseCase{"ftp colon anywhere", u"user@ftp:host", 1, 2, u"user@ftp:host"},
        // The path decides, not the radio.
        NormaliseCase{"drive path with the FTP radio", u"D:\\Data", 2, 1, u"D:\\Data\\"},
        NormaliseCase{"backslash kept", u" C:\\Backups\\ ", 1, 1, u"C:\\Backups\\"},
        NormaliseCase{"network share", u"\\\\server\\share", 2, 1, u"\\\\server\\share\\"},
        NormaliseCase{"two letters", u"ab", 2, 1, u"ab\\"}),
    wizardtest::CaseName());

// A path of blanks only is refused and left untouched. In an accepted destination the user name is
// cut to 25 characters, so the 30 typed characters keep "a" through "y". A short password is kept
// as typed.
TEST(NormaliseDestinationTest, BlanksOnlyAreRefusedAndAccountsAreCutTo25)
{
    DestinationValues blank;
    blank.destPath = u"   ";
    blank.user = u"someone";
    EXPECT_FALSE(NormaliseDestination(blank));
    EXPECT_EQ(Str(blank.destPath), u"   ");

    DestinationValues values;
    values.destPath = u"C:\\x";
    values.user = u"abcdefghijklmnopqrstuvwxyz0123"; // 30
    values.password = u"short";
    ASSERT_TRUE(NormaliseDestination(values));
    EXPECT_EQ(Str(values.user), u"abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(Str(values.password), u"short");
}

class DestinationPageTest : public wizardtest::WizardTest {
protected:
    // Undoes the environment that CdBoxByWindowsVersion sets, before the base teardown runs.
    void TearDown() override
    {
        platform::ui::ResetEnvironment();
        WizardTest::TearDown();
    }
    // Runs the page modally with step inside it; a page still open after it is cancelled.
    INT_PTR Run(CBackupWizDlg1& page, std::function<void(HWND)> step)
    {
        // Keeps the run's message texts so that LastMessage can read them after the run.
        auto run = wizardtest::RunModal(page, {std::move(step)});
        messages = run.messages;
        return run.result;
    }
    static void Click(HWND dialog, int id) { wizardtest::ClickItem(dialog, id); }
    static void SetText(HWND dialog, int id, const WCHAR* text) { wizardtest::SetItemText(dialog, id, text); }
    static std::u16string Text(HWND dialog, int id) { return wizardtest::ItemText(dialog, id); }
    static bool Visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)); }
    // The text of the last message box of the last run, or of the one shown now inside a step.
    std::u16string LastMessage() const
    {
        auto boxes = TestDriver::MessageBoxes();
        if (!boxes.empty())
            return boxes.back().text;
        if (messages.empty())
            return u"";
        const std::u16string& last = messages.back();
        return last.substr(0, last.find(u" / "));
    }

    std::vector<std::u16string> messages;
};

// The kind follows the stored default path; the account group follows the kind.
TEST_F(DestinationPageTest, InitialKindAndAccountGroup)
{
    // An empty stored path still gives the folder kind.
    struct Case {
        const WCHAR* stored;
        int kind;
        const WCHAR* label;
    } cases[] = {{u"E:\\Backups\\", 1, u"Settings for network access:"}, {u"ftp://host/dir", 2, u"FTP access:"}, {u"", 1, u"Settings for network access:"}};
    for (const Case& c : cases) {
        // Written before the page is built, because the constructor already reads it: the kind is
        // checked before the page runs.
        platform::WriteProfileStringW(u"Main", u"DefBackupsFolder", c.stored);
        CBackupWizDlg1 page;
        EXPECT_EQ(page.Destination().destType, c.kind);
        Run(page, [&](HWND d) {
            EXPECT_EQ(Text(d, IDC_DEST_PATH), c.stored);
            EXPECT_EQ(IsDlgButtonChecked(d, IDC_DEST_FOLDER), c.kind == 1 ? BST_CHECKED : BST_UNCHECKED);
            EXPECT_EQ(IsDlgButtonChecked(d, IDC_DEST_FTP), c.kind == 2 ? BST_CHECKED : BST_UNCHECKED);
            EXPECT_EQ(Text(d, IDC_DEST_ACCOUNT_LABEL), c.label);
            EXPECT_EQ(Visible(d, IDC_DEST_PORT), c.kind == 2);
            EXPECT_EQ(Visible(d, IDC_DEST_PORT_LABEL), c.kind == 2);
            EXPECT_EQ(Visible(d, IDC_DEST_BURN), c.kind == 1);
            // The radios switch the group without touching the path.
            Click(d, c.kind == 1 ? IDC_DEST_FTP : IDC_DEST_FOLDER);
            EXPECT_EQ(Visible(d, IDC_DEST_PORT), c.kind == 1);
            EXPECT_EQ(Visible(d, IDC_DEST_BURN), c.kind == 2);
            EXPECT_EQ(Text(d, IDC_DEST_PATH), c.stored);
        });
    }
}

// The CD box is ticked and usable on Windows 5.1 only.
TEST_F(DestinationPageTest, CdBoxByWindowsVersion)
{
    struct Case {
        DWORD major, minor;
        bool on;
    } cases[] = {{5, 1, true}, {5, 0, false}, {6, 0, false}};
    for (const Case& c : cases) {
        auto profile = platform::ui::DefaultEnvironment();
        profile.majorVersion = c.major;
        profile.minorVersion = c.minor;
        // Set before constructing the page; TearDown restores the default environment.
        platform::ui::SetEnvironment(profile);
        CBackupWizDlg1 page;
        Run(page, [&](HWND d) {
            EXPECT_EQ(IsDlgButtonChecked(d, IDC_DEST_BURN) == BST_CHECKED, c.on) << c.major << "." << c.minor;
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(d, IDC_DEST_BURN)) != FALSE, c.on) << c.major << "." << c.minor;
        });
    }
}

TEST_F(DestinationPageTest, NextKeepsTheNormalisedPathInTaskAndHistory)
{
    platform::WriteProfileStringW(u"HistoryPaths", u"Combo0", u"C:\\old\\");
    CBackupWizDlg1 page;
    INT_PTR result = Run(page, [&](HWND d) {
        Click(d, IDC_DEST_FOLDER);
        // The folder radio is checked, but the path has a host and a slash, so Next turns it into
        // an FTP path.
        SetText(d, IDC_DEST_PATH, u"  nas.local/backups ");
        SetText(d, IDC_DEST_USER, u"abcdefghijklmnopqrstuvwxyz0123");
        Click(d, IDC_WIZ_NEXT);
    });
    EXPECT_EQ(result, 1);
    DestinationValues values = page.Destination();
    EXPECT_EQ(values.destType, 2);
    EXPECT_EQ(Str(values.destPath), u"ftp://nas.local/backups");
    EXPECT_EQ(Str(values.user), u"abcdefghijklmnopqrstuvwxy");
    // The new path goes to Combo0 and pushes the old one to Combo1; nothing is written to Combo2.
    EXPECT_EQ(platform::GetProfileStringW(u"HistoryPaths", u"Combo0", u""), u"ftp://nas.local/backups");
    EXPECT_EQ(platform::GetProfileStringW(u"HistoryPaths", u"Combo1", u""), u"C:\\old\\");
    EXPECT_EQ(platform::GetProfileStringW(u"HistoryPaths", u"Combo2", u"<none>"), u"<none>");

    // The same path again, as a later run would have it: one entry, at the top.
    CBackupWizDlg1 again;
    Run(again, [&](HWND d) {
        // Both history entries were loaded into the drop-down.
        EXPECT_EQ(SendMessageW(GetDlgItem(d, IDC_DEST_PATH), CB_GETCOUNT, 0, 0), 2);
        // Normalised to "C:\\old\\", which already is an entry, so it moves to the top instead of
        // appearing twice.
        SetText(d, IDC_DEST_PATH, u"C:\\old");
        Click(d, IDC_WIZ_NEXT);
    });
    EXPECT_EQ(platform::GetProfileStringW(u"HistoryPaths", u"Combo0", u""), u"C:\\old\\");
    EXPECT_EQ(platform::GetProfileStringW(u"HistoryPaths", u"Combo1", u""), u"ftp://nas.local/backups");
    EXPECT_EQ(platform::GetProfileStringW(u"HistoryPaths", u"Combo2", u"<none>"), u"<none>");
}

TEST_F(DestinationPageTest, AnEmptyPathKeepsThePageAndTheHistory)
{
    platform::WriteProfileStringW(u"HistoryPaths", u"Combo0", u"C:\\old\\");
    CBackupWizDlg1 page;
    INT_PTR result = Run(page, [&](HWND d) {
        SetText(d, IDC_DEST_PATH, u"    ");
        Click(d, IDC_WIZ_NEXT);
        EXPECT_EQ(LastMessage(), u"You must add destination path");
        HWND combo = GetDlgItem(d, IDC_DEST_PATH);
        // The focus may sit on the combo's edit child rather than on the combo itself, hence the
        // IsChild test.
        EXPECT_TRUE(GetFocus() == combo || IsChild(combo, GetFocus()));
        EXPECT_TRUE(IsWindow(d));
        // Enter neither closes the page nor skips the check.
        SendMessageW(d, WM_COMMAND, IDOK, 0);
    });
    // The page was still open after the step, so the runner cancelled it, giving 2.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(platform::GetProfileStringW(u"HistoryPaths", u"Combo0", u""), u"C:\\old\\");
    // A refused path writes no history at all.
    EXPECT_EQ(platform::GetProfileStringW(u"HistoryPaths", u"Combo1", u"<none>"), u"<none>");
}

TEST_F(DestinationPageTest, ADestinationLongerThanAPathKeepsThePage)
{
    // 259 characters once normalised fit; one more would be cut into another folder by the run.
    struct Case {
        const char* name;
        std::u16string typed;
        bool refused;
    };
    const Case cases[] = {
        {"259 with the backslash added", u"C:\\" + std::u16string(255, u'd'), false},
        {"260 with the backslash added", u"C:\\" + std::u16string(256, u'd'), true},
        {"260 typed with its backslash", u"C:\\" + std::u16string(256, u'd') + u"\\", true},
        {"an FTP path of 260", u"ftp://nas.local/" + std::u16string(244, u'd'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the driver's message boxes, so each case's LastMessage sees only its own box.
        TestDriver::Reset();
        CBackupWizDlg1 page;
        std::u16string shown;
        INT_PTR result = Run(page, [&](HWND d) {
            SetText(d, IDC_DEST_PATH, c.typed.c_str());
            Click(d, IDC_WIZ_NEXT);
            // Read inside the step, while a box raised by Next may still be on screen.
            shown = LastMessage();
            if (c.refused) {
                HWND combo = GetDlgItem(d, IDC_DEST_PATH);
                EXPECT_TRUE(GetFocus() == combo || IsChild(combo, GetFocus()));
            }
        });
        // A refused path leaves the page open, so the runner cancels it; an accepted one ends with
        // Next's 1.
        EXPECT_EQ(result, c.refused ? 2 : 1);
        EXPECT_EQ(shown, c.refused ? u"The destination path is too long" : u"");
        if (!c.refused) {
            EXPECT_EQ(page.Destination().destPath.GetLength(), 259);
        }
    }
}

// Previous returns 15 and stores the values as typed, without the trailing backslash that Next
// would add. The same page object is then shown again.
TEST_F(DestinationPageTest, PreviousEndsWith15AndKeepsWhatWasTyped)
{
    CBackupWizDlg1 page;
    INT_PTR result = Run(page, [&](HWND d) {
        SetText(d, IDC_DEST_PATH, u"D:\\Typed");
        SetText(d, IDC_DEST_PASSWORD, u"secret");
        Click(d, IDC_WIZ_PREVIOUS);
    });
    EXPECT_EQ(result, 15);
    EXPECT_EQ(Str(page.Destination().destPath), u"D:\\Typed");
    EXPECT_EQ(Str(page.Destination().password), u"secret");
    // The page comes back with what it had.
    Run(page, [&](HWND d) { EXPECT_EQ(Text(d, IDC_DEST_PATH), u"D:\\Typed"); });
}

// Browse for a folder: a choice becomes the path; cancelling changes nothing; an item that is no
// file-system folder gives the message and changes nothing.
TEST_F(DestinationPageTest, BrowsePickedCancelledOrNotAFolder)
{
    struct Case {
        int result;
        // Whether the picker reports a cancel. A result of 0 without a cancel means the item
        // chosen was no folder.
        int cancelled;
        const WCHAR* chosen;
        const WCHAR* path;
        const WCHAR* message;
    } cases[] = {
        {1, 0, u"F:\\Chosen", u"F:\\Chosen", u""},
        {0, 1, u"", u"E:\\Start\\", u""},
        {0, 0, u"", u"E:\\Start\\", u"Cannot select this item, you can select only local or network folders"},
    };
    platform::WriteProfileStringW(u"Main", u"DefBackupsFolder", u"E:\\Start\\");
    for (const Case& c : cases) {
        CBackupWizDlg1 page;
        std::u16string title;
        // Stands in for the folder picker: records the title, copies the chosen text including its
        // terminator into out, and reports the case's result and cancel flag.
        page.m_browseFolder = [&](WCHAR* out, const WCHAR* t, HWND, int* cancelled) {
            title = t;
            std::char_traits<char16_t>::copy(out, c.chosen, std::char_traits<char16_t>::length(c.chosen) + 1);
            *cancelled = c.cancelled;
            // With result 1 the chosen folder becomes the path. A 0 with the cancel flag changes
            // nothing. A 0 without it shows the message and also changes nothing.
            return c.result;
        };
        Run(page, [&](HWND d) {
            Click(d, IDC_DEST_BROWSE);
            EXPECT_EQ(Text(d, IDC_DEST_PATH), c.path);
        });
        EXPECT_EQ(title, u"Select folder where data will be placed");
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(Str(page.Destination().destPath), c.path);
    }
}

// The FTP kind never asks the folder picker; its browser, cancelled here, leaves the page as it is.
TEST_F(DestinationPageTest, BrowseForFtpNeverAsksTheFolderPicker)
{
    platform::WriteProfileStringW(u"Main", u"DefBackupsFolder", u"ftp://host/dir");
    CBackupWizDlg1 page;
    bool asked = false;
    // Records any call. The FTP kind must open the FTP browser instead, which the runner cancels
    // because no step is left for it.
    page.m_browseFolder = [&](WCHAR*, const WCHAR*, HWND, int*) { asked = true; return 0; };
    Run(page, [&](HWND d) {
        Click(d, IDC_DEST_BROWSE);
        EXPECT_EQ(Text(d, IDC_DEST_PATH), u"ftp://host/dir");
    });
    EXPECT_FALSE(asked);
    EXPECT_EQ(LastMessage(), u"");
}

TEST_F(DestinationPageTest, Look)
{
    platform::WriteProfileStringW(u"HistoryPaths", u"Combo0", u"E:\\Backups\\");
    for (int kind : {1, 2}) {
        CBackupWizDlg1 page;
        // A folder path containing date patterns, so the picture shows how they appear.
        page.m_values.destPath = kind == 1 ? u"E:\\Backups\\#YY_#MM\\" : u"ftp://backup.example.com/home";
        page.m_values.destType = kind;
        page.m_values.user = u"alice";
        page.m_values.password = u"secret";
        if (kind == 2)
            page.m_values.port = u"2121";
        std::string name = kind == 1 ? "page2-folder" : "page2-ftp";
        Run(page, [&](HWND d) {
            // Saves a picture of the page at its template size and one enlarged.
            wizardtest::SaveTemplateAndEnlarged(d, name);
        });
        // The next page opens at its template size again.
        platform::WriteProfileStringW(u"Windows\\NewTaskWizard", nullptr, nullptr);
    }
}

// The address the FTP browser is opened on: the page's port edit joins the typed address.
TEST(FtpBrowserAddressTest, ThePortEditJoinsTheAddress)
{
    const struct {
        const WCHAR* path;
        const WCHAR* port;
        const WCHAR* address;
    } cases[] = {
        {u"backups.example/daily", u"2121", u"ftp://backups.example:2121/daily"},
        {u"ftp://u:p@host/x", u" 2121 ", u"ftp://u:p@host:2121/x"},
        {u"ftp://host/x", u"", u"ftp://host/x"},
        {u"ftp://host/x", u"21", u"ftp://host/x"},
        {u"ftp://host/x", u"abc", u"ftp://host/x"},
        {u"ftp://host/x", u"99999", u"ftp://host/x"},
        // An address naming its own port keeps it.
        {u"ftp://host:3000/x", u"2121", u"ftp://host:3000/x"},
        {u"ftp://host:21/x", u"2121", u"ftp://host:21/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Str(FtpBrowserAddress(c.path, c.port)), c.address);
}

// "..." for an FTP destination browses the real server: the browser opens on the typed address
// and account, and the chosen folder comes back as the path, its account and port in their edits.
class DestinationFtpBrowseTest : public DestinationPageTest {
protected:
    void SetUp() override
    {
        // The server gets /a/b and /a/c, so the browser's tree under /a has two folders to choose
        // from.
        DestinationPageTest::SetUp();
        peer = std::make_unique<testsupport::FtpPeer>();
        ASSERT_TRUE(peer->Running());
        std::filesystem::create_directories(peer->HostPath("/a/b"));
        std::filesystem::create_directories(peer->HostPath("/a/c"));
        port = Wide(std::to_string(peer->Port()));
    }
    // Widens each byte on its own, which is enough for the port digits and the account names used
    // here.
    static std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }
    // Types an FTP destination with the server's account and port, then presses "...".
    void TypeAndBrowse(HWND page, const WCHAR* password)
    {
        Click(page, IDC_DEST_FTP);
        SetText(page, IDC_DEST_PATH, u"127.0.0.1/a");
        SetText(page, IDC_DEST_USER, Wide(peer->User()).c_str());
        SetText(page, IDC_DEST_PASSWORD, password);
        SetText(page, IDC_DEST_PORT, port.c_str());
        Click(page, IDC_DEST_BROWSE);
    }
    // Walks the direct children of parent and returns the first whose text matches, or nullptr.
    static HTREEITEM ChildNamed(HWND tree, HTREEITEM parent, const std::u16string& text)
    {
        auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
        for (; item; item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            if (TestDriver::TreeItemText(tree, item) == text)
                return item;
        }
        return nullptr;
    }

    std::unique_ptr<testsupport::FtpPeer> peer;
    std::u16string port;
};

TEST_F(DestinationFtpBrowseTest, TheChosenFolderBecomesThePath)
{
    platform::WriteProfileStringW(u"Main", u"DefBackupsFolder", u"");
    CBackupWizDlg1 page;
    std::u16string opened, openedUser, caption;
    // The three steps run on the page, then on the browser that "..." opened, then on the page
    // again after the browser has closed.
    auto run = wizardtest::RunModal(page, {
        [&](HWND d) { TypeAndBrowse(d, Wide(peer->Password()).c_str()); },
        [&](HWND browser) {
            caption = TestDriver::Text(browser);
            opened = Text(browser, IDC_FTPB_ADDRESS);
            openedUser = Text(browser, IDC_FTPB_USER);
            // The browser is opened with the account typed on the page.
            EXPECT_EQ(Text(browser, IDC_FTPB_PASSWORD), Wide(peer->Password()));
            Click(browser, IDC_FTPB_CONNECT);
            TestDriver::PumpUntilIdle();
            HWND tree = GetDlgItem(browser, IDC_FTPB_TREE);
            auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
            HTREEITEM folder = ChildNamed(tree, root, u"c");
            ASSERT_NE(folder, nullptr);
            SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(folder));
            TestDriver::PumpUntilIdle();
            SetFocus(tree);
            Click(browser, IDOK);
        },
        [&](HWND d) {
            // The chosen folder comes back as a path without the port, which stays in its own
            // edit.
            EXPECT_EQ(Text(d, IDC_DEST_PATH), u"ftp://127.0.0.1/a/c/");
            EXPECT_EQ(Text(d, IDC_DEST_USER), Wide(peer->User()));
            EXPECT_EQ(Text(d, IDC_DEST_PASSWORD), Wide(peer->Password()));
            EXPECT_EQ(Text(d, IDC_DEST_PORT), port);
            EXPECT_EQ(IsDlgButtonChecked(d, IDC_DEST_FTP), BST_CHECKED);
        },
    });
    EXPECT_EQ(caption, u"Select FTP folder, where the data will be placed");
    // The browser opened on the typed address with the port edit joined to it.
    EXPECT_EQ(opened, u"ftp://127.0.0.1:" + port + u"/a");
    EXPECT_EQ(openedUser, Wide(peer->User()));
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(Str(page.Destination().destPath), u"ftp://127.0.0.1/a/c/");
}

TEST_F(DestinationFtpBrowseTest, CancelChangesNothing)
{
    CBackupWizDlg1 page;
    wizardtest::RunModal(page, {
        [&](HWND d) { TypeAndBrowse(d, u"typed"); },
        [&](HWND browser) {
            Click(browser, IDC_FTPB_CONNECT);
            TestDriver::PumpUntilIdle();
            // Cancels after connecting, so the server was reached but no folder was chosen.
            SendMessageW(browser, WM_COMMAND, IDCANCEL, 0);
        },
        [&](HWND d) {
            EXPECT_EQ(Text(d, IDC_DEST_PATH), u"127.0.0.1/a");
            EXPECT_EQ(Text(d, IDC_DEST_USER), Wide(peer->User()));
            EXPECT_EQ(Text(d, IDC_DEST_PASSWORD), u"typed");
            EXPECT_EQ(Text(d, IDC_DEST_PORT), port);
        },
    });
}

} // namespace
