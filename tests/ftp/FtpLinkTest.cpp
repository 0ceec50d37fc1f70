/*
 * Tests CFtpLink against an FtpPeer. The fixture holds a LogCapture so each test can check the
 * lines the link writes to the log. Connect splits the address into a host and a base path, and
 * later folder, upload, download and listing calls work below that base. FtpLinkFolders repeats
 * the folder tests for a peer that logs in at the root and for one that logs in at /home/u. Its
 * CreateTreeOnServer connects with base dest, makes dest/Item and copies a local folder tree into
 * it.
 */
#include <gtest/gtest.h>

#include "engine/FtpLink.h"
#include "logsink/LogSink.h"
#include "tests/ftp/FtpTestPaths.h"
#include "tests/support/FtpPeer.h"
#include "tests/support/TestSupport.h"

using namespace ftptest;
using testsupport::FtpPeer;

namespace {

class FtpLinkTest : public ::testing::Test {
protected:
    // Connects with the peer's own credentials and port, so only the address varies between calls.
    bool Connect(CFtpLink& link, const FtpPeer& peer, const std::u16string& address)
    {
        return link.Connect(address.c_str(), Wide(peer.User()).c_str(), Wide(peer.Password()).c_str(), peer.Port());
    }
    // Captures the log for the fixture's lifetime. Tests read it through Contains, Lines and Text,
    // and reset it with Clear.
    shell::LogCapture log;
};

TEST_F(FtpLinkTest, AddressGivesHostAndBasePathWithOrWithoutScheme)
{
    FtpPeer peer;
    struct Case {
        std::u16string address;
        std::u16string basePath;
    } cases[] = {
        {u"ftp://127.0.0.1", u""},
        {u"ftp://127.0.0.1/", u""},
        {u"ftp://127.0.0.1/a/b", u"a/b\\"},
        {u"ftp://127.0.0.1/a/b/", u"a/b/\\"},
        {u"127.0.0.1/dir", u"dir\\"},
        // the scheme is dropped whatever its letter case
        {u"FTP://127.0.0.1/Up", u"Up\\"},
        {u"Ftp://127.0.0.1", u""},
    };
    for (const auto& c : cases) {
        CFtpLink link;
        ASSERT_TRUE(Connect(link, peer, c.address)) << platform::ToUtf8(c.address);
        EXPECT_EQ(std::u16string(link.GetBasePath()), c.basePath) << platform::ToUtf8(c.address);
        // The current folder is / after every connection, whatever the base path.
        EXPECT_EQ(link.GetCurrentFolder(), u"/");
    }
}

TEST_F(FtpLinkTest, FailedConnectionLogsTheErrorAndLeavesTheLinkUnconnected)
{
    FtpPeer peer;
    CFtpLink link;
    // With a wrong password, Connect returns false and logs the error text after the FTP
    // connection error prefix.
    EXPECT_FALSE(link.Connect(u"ftp://127.0.0.1/x", u"u", u"wrong", peer.Port()));
    EXPECT_FALSE(link.IsConnected());
    EXPECT_TRUE(log.Contains(u"  FTP connection error: The login request was denied")) << platform::ToUtf8(log.Text());

    auto local = testsupport::ScratchFolder("local");
    testsupport::WriteFile(local / "a.txt", "a");
    // On an unconnected link, uploads and downloads return false and listing leaves the vector
    // empty. Close may be called twice.
    EXPECT_FALSE(link.UploadFile(WinPath(local / "a.txt").c_str(), u"a.txt"));
    EXPECT_FALSE(link.DownloadFile(u"a.txt", WinPath(local / "b.txt").c_str()));
    std::vector<CString> listed;
    link.ListFiles(listed, u"", true);
    EXPECT_TRUE(listed.empty());
    link.Close();
    link.Close();
}

TEST_F(FtpLinkTest, ReconnectAfterCloseWorks)
{
    FtpPeer peer;
    CFtpLink link;
    ASSERT_TRUE(Connect(link, peer, u"127.0.0.1/a"));
    link.Close();
    EXPECT_FALSE(link.IsConnected());
    ASSERT_TRUE(Connect(link, peer, u"127.0.0.1/b"));
    // Connect on a link that is already connected succeeds and takes the new address's base path,
    // c\, in place of b\.
    EXPECT_TRUE(link.Connect((u"127.0.0.1/c"), Wide(peer.User()).c_str(), Wide(peer.Password()).c_str(), peer.Port()));
    EXPECT_EQ(std::u16string(link.GetBasePath()), u"c\\");
}

struct LoginCase {
    const char* name;
    std::string loginFolder;
};

// Lets gtest print a failing case by its name.
void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }

class FtpLinkFolders : public FtpLinkTest, public ::testing::WithParamInterface<LoginCase> {
protected:
    FtpPeer::Options Options() const
    {
        FtpPeer::Options options;
        options.loginFolder = GetParam().loginFolder;
        return options;
    }
    std::string Home() const { return GetParam().loginFolder.empty() ? "" : GetParam().loginFolder; }
    // Re-creates the local folder's tree below the remote folder dest/Item; that folder's path.
    std::string CreateTreeOnServer(FtpPeer& peer, const std::filesystem::path& local)
    {
        CFtpLink link;
        EXPECT_TRUE(Connect(link, peer, u"ftp://127.0.0.1/dest"));
        // CreateFolder makes the base folder dest and Item below it. CreateFolderTree then needs
        // the full remote path, the base path plus Item, which is dest\Item.
        link.CreateFolder(u"Item");
        std::u16string remote = std::u16string(link.GetBasePath()) + u"Item";
        EXPECT_TRUE(link.CreateFolderTree(WinPath(local).c_str(), remote.c_str()));
        // This is the host-side path of the same folder: /home/u/dest/Item for the Home case and
        // /dest/Item for Root.
        return Home() + "/dest/Item";
    }
};

TEST_P(FtpLinkFolders, CreateFolderMakesEachLevelBelowTheLoginFolder)
{
    FtpPeer peer(Options());
    CFtpLink link;
    ASSERT_TRUE(Connect(link, peer, u"ftp://127.0.0.1/a/b"));
    // Creates a, a/b and a/b/c below the login folder. No warning for a is logged, because a did
    // not exist yet.
    EXPECT_TRUE(link.CreateFolder(u"c"));
    EXPECT_TRUE(std::filesystem::is_directory(peer.HostPath(Home() + "/a/b/c")));
    EXPECT_FALSE(log.Contains(u"  Warning: cannot create folder a"));
    // Existing levels: only the first one is reported.
    log.Clear();
    // Now a, a/b and a/b/c already exist. The log holds exactly one warning, for a, and d is still
    // made.
    EXPECT_TRUE(link.CreateFolder(u"c\\d"));
    EXPECT_TRUE(std::filesystem::is_directory(peer.HostPath(Home() + "/a/b/c/d")));
    EXPECT_EQ(log.Lines(), std::vector<std::u16string>{u"  Warning: cannot create folder a"});
}

TEST_P(FtpLinkFolders, EmptyBaseAndArgumentTriesOnlyTheLoginFolderItself)
{
    FtpPeer peer(Options());
    CFtpLink link;
    ASSERT_TRUE(Connect(link, peer, u"ftp://127.0.0.1"));
    // With no base and an empty argument, the only level tried is the empty name. The call still
    // returns true, and the warning ends with that empty name.
    EXPECT_TRUE(link.CreateFolder(u""));
    EXPECT_EQ(log.Lines(), std::vector<std::u16string>{u"  Warning: cannot create folder "});
}

TEST_P(FtpLinkFolders, UploadsDownloadsAndListingsMeetTheSameFiles)
{
    FtpPeer peer(Options());
    auto local = testsupport::ScratchFolder("local");
    testsupport::WriteFile(local / "x", "payload x");
    // Runs once with an empty base and once with a/b. CreateFolder with an empty argument makes
    // just the base levels.
    for (const std::u16string base : {u"", u"/a/b"}) {
        CFtpLink link;
        ASSERT_TRUE(Connect(link, peer, u"ftp://127.0.0.1" + base));
        link.CreateFolder(u"");
        ASSERT_TRUE(link.UploadFile(WinPath(local / "x").c_str(), u"x"));
        std::string stored = Home() + (base.empty() ? "" : "/a/b") + "/x";
        EXPECT_EQ(testsupport::ReadFile(peer.HostPath(stored)), "payload x") << stored;
        // A download of the same name finds it, even with an empty base below a home folder.
        std::filesystem::remove(local / "back");
        ASSERT_TRUE(link.DownloadFile(u"x", WinPath(local / "back").c_str()));
        EXPECT_EQ(testsupport::ReadFile(local / "back"), "payload x");
        std::vector<CString> listed;
        link.ListFiles(listed, u"", false);
        // The flat listing of the base folder reports the file as /x in both rounds.
        EXPECT_NE(std::find(listed.begin(), listed.end(), CString(u"/x")), listed.end());
    }
}

TEST_P(FtpLinkFolders, RecursiveListingListsSubfoldersAfterTheirParentsWholeListing)
{
    FtpPeer peer(Options());
    std::string base = Home() + "/base/Docs";
    testsupport::WriteFile(peer.HostPath(base + "/a.txt"), "a");
    testsupport::WriteFile(peer.HostPath(base + "/sub1/b.txt"), "b");
    testsupport::WriteFile(peer.HostPath(base + "/sub1/deep/c.txt"), "c");
    testsupport::WriteFile(peer.HostPath(base + "/sub2/d.txt"), "d");
    std::filesystem::create_directories(peer.HostPath(base + "/sub2/empty"));
    CFtpLink link;
    ASSERT_TRUE(Connect(link, peer, u"ftp://127.0.0.1/base"));
    std::vector<CString> listed;
    // Names come back as Docs/... with a trailing slash on folders: eight entries, four files and
    // four folders.
    link.ListFiles(listed, u"Docs", true);

    auto position = [&](const char16_t* name) {
        return std::find(listed.begin(), listed.end(), CString(name)) - listed.begin();
    };
    ASSERT_EQ(listed.size(), 8u);
    for (auto name : {u"Docs/a.txt", u"Docs/sub1/", u"Docs/sub2/", u"Docs/sub1/b.txt", u"Docs/sub1/deep/",
                      u"Docs/sub2/d.txt", u"Docs/sub2/empty/", u"Docs/sub1/deep/c.txt"})
        EXPECT_LT(position(name), 8) << platform::ToUtf8(name);
    // A folder's whole listing comes before any of its subfolders'; subfolders follow in order,
    // each with everything below it.
    EXPECT_LT(position(u"Docs/sub2/"), position(u"Docs/sub1/b.txt"));
    EXPECT_LT(position(u"Docs/sub1/deep/"), position(u"Docs/sub1/deep/c.txt"));
    EXPECT_LT(position(u"Docs/sub1/deep/c.txt"), position(u"Docs/sub2/d.txt"));
    EXPECT_LT(position(u"Docs/sub2/d.txt"), 8);

    std::vector<CString> flat;
    link.ListFiles(flat, u"Docs", false);
    // Without recursion, only Docs's own three entries are listed: a.txt, sub1/ and sub2/.
    EXPECT_EQ(flat.size(), 3u);
}

TEST_P(FtpLinkFolders, FolderTreeIsRecreatedWithoutFiles)
{
    FtpPeer peer(Options());
    auto local = testsupport::ScratchFolder("tree");
    testsupport::WriteFile(local / "top.txt", "t");
    testsupport::WriteFile(local / "one" / "two" / "f.txt", "f");
    std::filesystem::create_directories(local / "three");
    std::string item = CreateTreeOnServer(peer, local);
    // Folders reach the server at every depth, including the empty three, while top.txt and f.txt
    // do not.
    EXPECT_TRUE(std::filesystem::is_directory(peer.HostPath(item + "/one/two")));
    EXPECT_TRUE(std::filesystem::is_directory(peer.HostPath(item + "/three")));
    EXPECT_FALSE(std::filesystem::exists(peer.HostPath(item + "/top.txt")));
    EXPECT_FALSE(std::filesystem::exists(peer.HostPath(item + "/one/two/f.txt")));
}

// A linked folder's tree is made like any other; a link back to a folder above it is made once,
// empty, instead of nesting folders until the server gives up.
TEST_P(FtpLinkFolders, FolderLinksAreFollowedButNotIntoALoop)
{
    FtpPeer peer(Options());
    auto local = testsupport::ScratchFolder("tree");
    auto outside = testsupport::ScratchFolder("outside");
    std::filesystem::create_directories(outside / "inner");
    std::filesystem::create_directories(local / "one");
    // linked points to a folder outside the tree, and one/up points back to the tree's own root.
    std::filesystem::create_directory_symlink(outside, local / "linked");
    std::filesystem::create_directory_symlink(local, local / "one" / "up");
    std::string item = CreateTreeOnServer(peer, local);
    EXPECT_TRUE(std::filesystem::is_directory(peer.HostPath(item + "/linked/inner")));
    EXPECT_TRUE(std::filesystem::is_directory(peer.HostPath(item + "/one/up")));
    // up exists on the server but holds nothing, so the loop was cut after one level. The warning
    // names the local link path.
    EXPECT_FALSE(std::filesystem::exists(peer.HostPath(item + "/one/up/one")));
    EXPECT_TRUE(log.Contains(u"  Warning: folder link " + WinPath(local / "one" / "up") +
                             u" leads back into a folder it is in, skipped"));
}

// Root logs in at the peer's root and Home at /home/u. Each instance is named after its case's
// name field.
INSTANTIATE_TEST_SUITE_P(LoginFolders, FtpLinkFolders,
                         ::testing::Values(LoginCase{"Root", ""}, LoginCase{"Home", "/home/u"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
