/*
 * Tests the FTP browse dialog against a local FTP server started for each test. The fixture fills
 * the server with a small folder tree and task files. Each test queues steps that run inside the
 * dialog's modal loop: they fill the address and account fields, press Connect, expand and select
 * tree items, read the status, then press OK or cancel. After DoModal returns, the test checks the
 * result code, the chosen address with its account, the task files and names found, and the
 * message boxes shown. Failure cases make the server refuse a login, disappear or drop a download.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DialogsIds.h"
#include "dialogs/FTPBrowseDlg.h"
#include "engine/PathUtils.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/files/FileAttributes.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/FtpPeer.h"
#include "tests/support/TestSupport.h"

namespace dialogstest {
namespace {

using platform::ui::TestDriver;
using testsupport::FtpPeer;

// Copies each byte to one UTF-16 unit, which suits the ASCII ports, account names and passwords
// used here.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

TEST(FtpAddress, NormalisationPutsALowerCaseSchemeInFront)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"host/dir", u"ftp://host/dir"},   {u"FTP://Host/x", u"ftp://Host/x"},
        {u"ftp:\\\\host", u"ftp://host"},   {u"", u"ftp://127.0.0.1"},
        {u"Ftp://u:p@h:2121/a", u"ftp://u:p@h:2121/a"}, {u"ftp:/", u"ftp://ftp:/"},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(std::u16string(NormalizeFtpAddress(given).GetString()), expected);
}

// The server's tree: /a/b holds x.tsk (task "Docs"), y.tsk (no name) and z.tsk (refused on
// download); /a/c is empty.
class FtpBrowser : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        peer = std::make_unique<FtpPeer>();
        ASSERT_TRUE(peer->Running());
        // A port other than 21 makes every expected address show whether the port is kept.
        ASSERT_NE(peer->Port(), 21);
        // Each task file starts with the same settings element and differs only in taskName; y.tsk
        // has none.
        const char* header = R"(<programSettings><TaskParameters archiveName="" backupMode="1" itemsCount="0")";
        testsupport::WriteFile(peer->HostPath("/a/b/x.tsk"), std::string(header) + R"( taskName="Docs"/></programSettings>)");
        testsupport::WriteFile(peer->HostPath("/a/b/y.tsk"), std::string(header) + "/></programSettings>");
        testsupport::WriteFile(peer->HostPath("/a/b/z.tsk"), std::string(header) + R"( taskName="Z"/></programSettings>)");
        testsupport::WriteFile(peer->HostPath("/a/b/notes.txt"), "not a task");
        std::filesystem::create_directories(peer->HostPath("/a/c"));
        // The server refuses downloads of z.tsk, so it is counted as a task but never read for a
        // name.
        peer->DropDownloadsOf("z.tsk");
        port = std::to_string(peer->Port());
        host = u"127.0.0.1:" + Wide(port);
    }

    // Fills the fields and presses Connect.
    void Connect(HWND modal, const std::u16string& address, bool withAccount = true)
    {
        SetText(modal, IDC_FTPB_ADDRESS, address);
        // Without an account the fields are emptied, so only an account written in the address can
        // fill them.
        SetText(modal, IDC_FTPB_USER, withAccount ? Wide(peer->User()) : u"");
        SetText(modal, IDC_FTPB_PASSWORD, withAccount ? Wide(peer->Password()) : u"");
        Click(modal, IDC_FTPB_CONNECT);
        TestDriver::PumpUntilIdle();
    }
    static HWND Tree(HWND modal) { return TestDriver::ChildById(modal, IDC_FTPB_TREE); }
    static std::vector<std::u16string> Items(HWND modal)
    {
        std::vector<std::u16string> lines;
        for (const auto& item : TestDriver::TreeItems(Tree(modal)))
            lines.push_back(std::u16string(item.depth * 2, u' ') + item.text);
        return lines;
    }
    // The item with that text (depth-first), null when none.
    static HTREEITEM Find(HWND modal, const std::u16string& text, HTREEITEM from = nullptr)
    {
        HWND tree = Tree(modal);
        // Starts at the first root item unless a subtree is given. Each item is checked before its
        // children, and its children before its next sibling; the first match is returned.
        HTREEITEM item = from ? from : reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        for (; item; item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            if (TestDriver::TreeItemText(tree, item) == text)
                return item;
            auto child = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
            if (child)
                if (HTREEITEM found = Find(modal, text, child))
                    return found;
        }
        return nullptr;
    }
    static void Expand(HWND modal, const std::u16string& text)
    {
        SendMessageW(Tree(modal), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Find(modal, text)));
        TestDriver::PumpUntilIdle();
    }
    static void Select(HWND modal, const std::u16string& text)
    {
        SendMessageW(Tree(modal), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Find(modal, text)));
        TestDriver::PumpUntilIdle();
    }
    // The dialog downloads task files to this app-data path to read their names; tests check that
    // the copy is gone afterwards.
    static bool TemporaryExists() { return GetFileAttributesW(GetAppDataPath(u"tmp_task.tsk")) != INVALID_FILE_ATTRIBUTES; }

    std::unique_ptr<FtpPeer> peer;
    std::string port;
    std::u16string host;
};

TEST_F(FtpBrowser, StartsUnconnectedAndNamesItsModeInTheCaption)
{
    // Runs the same dialog once per mode. The caption names the mode, and the status reports no
    // connection.
    for (int mode : {CFTPBrowseDlg::FindTasksMode, CFTPBrowseDlg::DestinationMode}) {
        std::u16string caption, status;
        QueueSteps({[&](HWND modal) {
            caption = TestDriver::Text(modal);
            status = Text(modal, IDC_FTPB_STATUS);
            if (mode == CFTPBrowseDlg::FindTasksMode)
                SaveSnapshot(modal, "ftp-browser-unconnected");
            // With nothing selected, OK shows a warning box and the dialog stays open, so Cancel
            // is posted to end it; the two modes give the two boxes checked below.
            Click(modal, IDOK); // nothing selected
            TestDriver::PumpUntilIdle();
            PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
        }});
        CFTPBrowseDlg dialog;
        dialog.m_mode = mode;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(caption, mode == CFTPBrowseDlg::FindTasksMode ? u"Select FTP folder, where the data was stored"
                                                                 : u"Select FTP folder, where the data will be placed");
        EXPECT_EQ(status, u"FTP not connected");
    }
    EXPECT_EQ(Boxes(), (std::vector<std::u16string>{u"Warning: You must select item from the list",
                                                    u"Warning: You must select item from the list"}));
}

// An account in the address fills the fields and logs in; the start folder is the root item.
TEST_F(FtpBrowser, ConnectWithAnAccountInTheAddressFillsTheFields)
{
    std::u16string user, password;
    std::vector<std::u16string> items;
    QueueSteps({[&](HWND modal) {
        // The account is written only in the address, and connecting must copy it into the emptied
        // fields; the start folder a becomes the root item.
        Connect(modal, u"FTP://" + Wide(peer->User()) + u":" + Wide(peer->Password()) + u"@" + host + u"//a/", false);
        user = Text(modal, IDC_FTPB_USER);
        password = Text(modal, IDC_FTPB_PASSWORD);
        items = Items(modal);
        SaveSnapshot(modal, "ftp-browser-connected");
        PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
    }});
    CFTPBrowseDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(user, Wide(peer->User()));
    EXPECT_EQ(password, Wide(peer->Password()));
    // Folders only; b and c have no subfolders, so no expand placeholder.
    EXPECT_EQ(items, (std::vector<std::u16string>{u"a", u"  b", u"  c"}));
}

// Folders with subfolders get a placeholder that expanding replaces; each selection tells how
// many task files the folder holds and puts the folder's address, port kept, in the field.
TEST_F(FtpBrowser, ExpandingFillsTheTreeAndSelectionsCountTaskFiles)
{
    std::vector<std::u16string> before, after;
    std::u16string statusB, addressB, statusC, statusRoot;
    QueueSteps({[&](HWND modal) {
        Connect(modal, host);
        before = Items(modal);
        Expand(modal, u"a");
        after = Items(modal);
        Select(modal, u"b");
        statusB = Text(modal, IDC_FTPB_STATUS);
        addressB = Text(modal, IDC_FTPB_ADDRESS);
        SaveSnapshot(modal, "ftp-browser-expanded");
        Select(modal, u"c");
        statusC = Text(modal, IDC_FTPB_STATUS);
        Select(modal, u"/");
        statusRoot = Text(modal, IDC_FTPB_STATUS);
        PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
    }});
    CFTPBrowseDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(Boxes().empty());
    // Right after Connect the subfolder a has a placeholder child; expanding a lists its real
    // subfolders b and c in its place.
    EXPECT_EQ(before, (std::vector<std::u16string>{u"/", u"  a", u"    #SUB_FLD"}));
    EXPECT_EQ(after, (std::vector<std::u16string>{u"/", u"  a", u"    b", u"    c"}));
    // b holds x.tsk, y.tsk and z.tsk, so 3 tasks. notes.txt is not counted, and z.tsk's refused
    // download does not lower the count.
    EXPECT_EQ(statusB, u"3 tasks found at ftp://" + host + u"/a/b/");
    // Selecting a folder writes its address, with the port kept and a trailing slash, into the
    // address field.
    EXPECT_EQ(addressB, u"ftp://" + host + u"/a/b/");
    EXPECT_EQ(statusC, u"No tasks found at ftp://" + host + u"/a/c/");
    EXPECT_EQ(statusRoot, u"No tasks found at ftp://" + host + u"/");
}

TEST_F(FtpBrowser, DestinationModeSaysReadyAndSelectsTheFolderOnly)
{
    std::u16string status;
    QueueSteps({[&](HWND modal) {
        Connect(modal, u"ftp://" + host + u"/a");
        Select(modal, u"c");
        status = Text(modal, IDC_FTPB_STATUS);
        // Focus goes to the tree before OK, as in each test that expects OK to select; Enter while
        // an edit has focus connects instead.
        SetFocus(Tree(modal));
        Click(modal, IDOK);
    }});
    CFTPBrowseDlg dialog;
    dialog.m_mode = CFTPBrowseDlg::DestinationMode;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(status, u"Ready");
    // The result carries the account from the fields, here u and secret, before the host.
    EXPECT_EQ(std::u16string(dialog.m_result.GetString()), u"ftp://u:secret@" + host + u"/a/c/");
    // Destination mode returns the folder only and looks up no task files.
    EXPECT_TRUE(dialog.m_foundFiles.empty());
}

// Select downloads each task file to read its name; the refused z.tsk is left out, and the
// temporary copy is gone afterwards.
TEST_F(FtpBrowser, SelectFindsTheTasksOfTheFolder)
{
    QueueSteps({[&](HWND modal) {
        Connect(modal, u"ftp://" + host + u"/a");
        Select(modal, u"b");
        SetFocus(Tree(modal));
        Click(modal, IDOK);
    }});
    CFTPBrowseDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(Boxes().empty());
    std::u16string folder = u"ftp://u:secret@" + host + u"/a/b/";
    EXPECT_EQ(std::u16string(dialog.m_result.GetString()), folder);
    std::vector<std::pair<std::u16string, std::u16string>> found;
    // Files and names are parallel lists. They are paired and then sorted so the check does not
    // depend on listing order.
    ASSERT_EQ(dialog.m_foundFiles.size(), dialog.m_foundNames.size());
    for (size_t i = 0; i < dialog.m_foundFiles.size(); ++i)
        found.emplace_back(dialog.m_foundFiles[i].GetString(), dialog.m_foundNames[i].GetString());
    std::sort(found.begin(), found.end());
    // z.tsk is left out because its download is refused, and y.tsk has an empty name because its
    // file has no taskName.
    EXPECT_EQ(found, (std::vector<std::pair<std::u16string, std::u16string>>{{folder + u"x.tsk", u"Docs"},
                                                                              {folder + u"y.tsk", u""}}));
    EXPECT_FALSE(TemporaryExists());
}

TEST_F(FtpBrowser, TheAccountTextFollowsTheFieldsAtSelect)
{
    struct Case {
        std::u16string user, password, account;
    };
    // User u and password p give u:p@, user alone gives u@, password alone gives :p@, and both
    // empty give no account text.
    const Case cases[] = {
        {u"u", u"p", u"u:p@"}, {u"u", u"", u"u@"}, {u"", u"p", u":p@"}, {u"", u"", u""},
    };
    for (const Case& c : cases) {
        // The step captures c by reference, which holds because DoModal runs the step within the
        // same iteration.
        QueueSteps({[&](HWND modal) {
            Connect(modal, u"ftp://" + host + u"/a");
            // The fields change after Connect, so the result shows the account is read from the
            // fields at Select time.
            SetText(modal, IDC_FTPB_USER, c.user);
            SetText(modal, IDC_FTPB_PASSWORD, c.password);
            Select(modal, u"c");
            SetFocus(Tree(modal));
            Click(modal, IDOK);
        }});
        CFTPBrowseDlg dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(std::u16string(dialog.m_result.GetString()), u"ftp://" + c.account + host + u"/a/c/");
    }
}

// Enter in the address, user or password edit connects instead of selecting.
TEST_F(FtpBrowser, EnterInAnEditConnects)
{
    std::vector<std::u16string> items;
    // Two steps: the first presses Enter from the password edit, and the second runs at the modal
    // loop's next wait and reads the tree that connecting filled.
    QueueSteps({[&](HWND modal) {
                    SetText(modal, IDC_FTPB_ADDRESS, u"ftp://" + host + u"/a");
                    SetText(modal, IDC_FTPB_USER, Wide(peer->User()));
                    SetText(modal, IDC_FTPB_PASSWORD, Wide(peer->Password()));
                    SetFocus(TestDriver::ChildById(modal, IDC_FTPB_PASSWORD));
                    TestDriver::PressKey(VK_RETURN); // the modal loop's dialog keyboard takes it
                },
                [&](HWND modal) {
                    items = Items(modal);
                    PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
                }});
    CFTPBrowseDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(items, (std::vector<std::u16string>{u"a", u"  b", u"  c"}));
}

TEST_F(FtpBrowser, ARefusedConnectionIsOneBoxAndTheDialogStays)
{
    std::u16string status;
    QueueSteps({[&](HWND modal) {
        SetText(modal, IDC_FTPB_PASSWORD, u"wrong");
        SetText(modal, IDC_FTPB_USER, u"u");
        SetText(modal, IDC_FTPB_ADDRESS, u"ftp://" + host);
        Click(modal, IDC_FTPB_CONNECT);
        TestDriver::PumpUntilIdle();
        status = Text(modal, IDC_FTPB_STATUS);
        PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
    }});
    CFTPBrowseDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Only the refused login shows a box; the posted Cancel then ends the dialog.
    EXPECT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(status, u"FTP not connected");
}

// A Connect that fails forgets the tree of the connection before it: nothing is left to select, so
// Select refuses until a Connect succeeds, and a second Connect shows the new server alone.
TEST_F(FtpBrowser, AFailedConnectClearsTheTreeAndSelectRefusesUntilAConnectSucceeds)
{
    std::vector<std::u16string> before, afterFailure, afterSuccess;
    std::u16string status;
    size_t boxesAfterSelect = 0;
    QueueSteps({[&](HWND modal) {
        Connect(modal, u"ftp://" + host + u"/a");
        Select(modal, u"b");
        before = Items(modal);
        SetText(modal, IDC_FTPB_PASSWORD, u"wrong");
        // The same address with a wrong password fails and empties the tree.
        Click(modal, IDC_FTPB_CONNECT);
        TestDriver::PumpUntilIdle();
        afterFailure = Items(modal);
        status = Text(modal, IDC_FTPB_STATUS);
        SetFocus(Tree(modal));
        // OK now finds nothing selected and shows a second box instead of closing.
        Click(modal, IDOK);
        TestDriver::PumpUntilIdle();
        boxesAfterSelect = TestDriver::MessageBoxes().size();
        Connect(modal, u"ftp://" + host + u"/a");
        afterSuccess = Items(modal);
        Select(modal, u"b");
        SetFocus(Tree(modal));
        Click(modal, IDOK);
    }});
    CFTPBrowseDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(before, (std::vector<std::u16string>{u"a", u"  b", u"  c"}));
    EXPECT_TRUE(afterFailure.empty());
    EXPECT_EQ(status, u"FTP not connected");
    ASSERT_EQ(boxesAfterSelect, 2u); // the refused login, then Select's refusal
    EXPECT_EQ(TestDriver::MessageBoxes()[1].text, u"You must select item from the list");
    EXPECT_EQ(afterSuccess, before);
    // The final Select finds x.tsk and y.tsk; z.tsk stays refused.
    EXPECT_EQ(dialog.m_foundFiles.size(), 2u);
}

// A server that goes away: the expansion that needs it is one box and the tree keeps what it
// showed; a Select that needs it is one box, the dialog stays and no temporary file is left.
TEST_F(FtpBrowser, AnExpansionThatLosesTheServerIsOneBoxAndKeepsTheTree)
{
    std::vector<std::u16string> items;
    size_t boxesAfterExpand = 0;
    QueueSteps({[&](HWND modal) {
        Connect(modal, host);
        // Stops the server after the tree is filled, so the expansion of a finds no server.
        peer.reset();
        Expand(modal, u"a");
        boxesAfterExpand = TestDriver::MessageBoxes().size();
        items = Items(modal);
        PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
    }});
    CFTPBrowseDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(boxesAfterExpand, 1u);
    // The placeholder under a is gone and no children replace it, while the rest of the tree is
    // kept.
    EXPECT_EQ(items, (std::vector<std::u16string>{u"/", u"  a"}));
}

TEST_F(FtpBrowser, ADownloadThatLosesTheServerIsOneBoxAndLeavesNoTemporaryFile)
{
    // Downloading x.tsk makes the server exit, so Select loses the server partway through the
    // folder.
    peer->DropDownloadsOf("x.tsk", FtpPeer::DropStyle::ExitServer);
    size_t boxes = 0;
    QueueSteps({[&](HWND modal) {
        Connect(modal, u"ftp://" + host + u"/a");
        Select(modal, u"b");
        SetFocus(Tree(modal));
        Click(modal, IDOK);
        TestDriver::PumpUntilIdle();
        boxes = TestDriver::MessageBoxes().size();
        PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
    }});
    CFTPBrowseDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // One box reports the lost server; the dialog stays open until the step cancels it.
    EXPECT_EQ(boxes, 1u);
    EXPECT_FALSE(TemporaryExists());
}

// Names no path can carry and the dot entries never become folders of the tree.
TEST_F(FtpBrowser, ListingsSkipDotsAndNamesWithControlCharacters)
{
    std::filesystem::create_directories(peer->HostPath("/w/ok"));
    // One folder name holds the control byte \x01 and another a tab; both are skipped, as are the
    // . and .. entries.
    std::filesystem::create_directories(peer->HostPath("/w/bad\x01name"));
    std::filesystem::create_directories(peer->HostPath("/w/tab\tname"));
    std::vector<std::u16string> items;
    QueueSteps({[&](HWND modal) {
        Connect(modal, u"ftp://" + host + u"/w");
        items = Items(modal);
        PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
    }});
    CFTPBrowseDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(Boxes().empty());
    // Only ok remains under the root w.
    EXPECT_EQ(items, (std::vector<std::u16string>{u"w", u"  ok"}));
}

} // namespace
} // namespace dialogstest
