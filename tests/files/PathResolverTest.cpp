/*
 * Tests how platform::ResolvePath turns Windows paths with drive letters or server shares into
 * host paths, and which Windows error it leaves when it cannot. The fixture makes one host scratch
 * folder reachable as drive D, as an open share, and (its Folder subfolder) as a share guarded by
 * an account. It seeds files whose names differ only in letter case. The tests cover
 * case-insensitive matching, dot folding, errors, the connection calls that open the guarded
 * share, and whether remembered folder listings keep up with later changes on disk.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/DriveCalls.h"
#include "platform/files/DriveTable.h"
#include "platform/files/PathResolver.h"
#include "platform/files/ShareTable.h"
#include "platform/net/NetConnections.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the resolver tests; gtest calls SetUp before every test body.
class PathResolution : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = testsupport::ScratchFolder("data");
        testsupport::WriteFile(data / "Folder" / "Report.TXT", "r");
        // Gives a non-ASCII name, so matching "üBER" against "Über" checks case folding beyond
        // ASCII.
        testsupport::WriteFile(data / "Folder" / "Über.txt", "u");
        // The case-sensitive host holds both "exact" and "EXACT"; the cases expect an exact-case
        // request to get its own file and any other spelling to get "EXACT".
        testsupport::WriteFile(data / "Folder" / "exact", "e");
        testsupport::WriteFile(data / "Folder" / "EXACT", "E");
        // A fatal failure in SetUp makes gtest skip the test body, so every test can rely on this
        // drive and both shares being present.
        ASSERT_TRUE(platform::AddDrive(u'D', data, DRIVE_FIXED, u"Data"));
        ASSERT_TRUE(platform::AddShare(u"\\\\nas\\public", data));
        // Maps to data/Folder, so \\nas\private\Report.TXT names the same host file as
        // D:\Folder\Report.TXT; these credentials are the ones the connection tests must supply.
        ASSERT_TRUE(platform::AddShare(u"\\\\nas\\private", data / "Folder", u"alice", u"secret"));
    }
    fs::path data;
};

TEST_F(PathResolution, WindowsPathsNameHostFiles)
{
    // C: maps to drive_c under the test prefix; Z: maps to the host root, as the "/tmp" case
    // shows.
    fs::path driveC = testsupport::Prefix() / "drive_c";
    // In the table, ".." stops at the drive or share root, so "D:\..\..\Folder" still gives
    // data/Folder. Trailing dots and spaces are dropped ("Report.txt. . "). Names not on disk keep
    // the host spelling of the parts that exist and the given spelling for the rest
    // ("folder\New\Sub" gives Folder/New/Sub).
    struct Case {
        const char16_t* windowsPath;
        fs::path expected;
    } cases[] = {
        {u"D:\\Folder\\Report.TXT", data / "Folder" / "Report.TXT"},
        {u"d:\\folder\\report.txt", data / "Folder" / "Report.TXT"},
        {u"D:/Folder/report.txt", data / "Folder" / "Report.TXT"},
        {u"D:\\FOLDER\\üBER.TXT", data / "Folder" / "Über.txt"},
        {u"D:\\Folder\\exact", data / "Folder" / "exact"},
        {u"D:\\Folder\\EXACT", data / "Folder" / "EXACT"},
        {u"D:\\Folder\\Exact", data / "Folder" / "EXACT"},
        {u"D:\\Folder\\..\\Folder\\.\\Report.txt", data / "Folder" / "Report.TXT"},
        {u"D:\\..\\..\\Folder", data / "Folder"},
        {u"D:\\Folder\\Report.txt. . ", data / "Folder" / "Report.TXT"},
        {u"D:\\folder\\New\\Sub", data / "Folder" / "New" / "Sub"},
        {u"D:\\Folder\\new-file.txt", data / "Folder" / "new-file.txt"},
        {u"D:\\Folder\\REPORT.txt", data / "Folder" / "Report.TXT"},
        {u"D:\\", data},
        {u"C:\\Program Files\\Brimvale Backup Pro", driveC / "Program Files" / "Brimvale Backup Pro"},
        {u"c:\\documents and settings\\user\\my documents", driveC / "Documents and Settings" / "User" / "My Documents"},
        {u"Z:\\tmp", fs::path("/tmp")},
        {u"\\\\NAS\\Public\\folder\\report.txt", data / "Folder" / "Report.TXT"},
        {u"\\\\nas\\public\\..\\..\\Folder", data / "Folder"},
    };
    // Both sides go through lexically_normal, so a trailing separator or "." segment alone does
    // not count as a mismatch.
    for (const auto& c : cases) {
        auto resolved = platform::ResolvePath(c.windowsPath);
        // The Windows path is streamed with each failure so the failing case is named.
        ASSERT_TRUE(resolved.has_value()) << platform::ToUtf8(c.windowsPath);
        EXPECT_EQ(resolved->lexically_normal(), c.expected.lexically_normal()) << platform::ToUtf8(c.windowsPath);
    }
}

// What resolving learns of a path's last name stands in for asking the host again: the same
// path, and the status the host gives, a link followed or not.
TEST_F(PathResolution, WhatResolvingLearnsIsWhatTheHostSays)
{
    // One link to a real folder and one to nothing, so the follow and no-follow answers really
    // differ. For Dangling, lstat succeeds and stat fails.
    fs::create_symlink(data / "Folder", data / "ToFolder");
    fs::create_symlink(data / "gone", data / "Dangling");
    const char16_t* paths[] = {u"D:\\Folder\\Report.TXT", u"D:\\folder\\report.txt", u"D:\\Folder\\Exact",
                               u"D:\\Folder\\new-file.txt", u"D:\\Folder\\New\\Sub", u"D:\\Nowhere\\x.txt",
                               u"D:\\ToFolder", u"D:\\tofolder", u"D:\\Dangling", u"D:\\dangling\\x",
                               u"D:\\Folder", u"D:\\"};
    for (const char16_t* path : paths) {
        std::string what = platform::ToUtf8(path);
        // Filled by the two-argument ResolvePath and passed to StatusOf in place of a fresh host
        // query.
        platform::ResolvedStatus known;
        auto resolved = platform::ResolvePath(path, known);
        auto plain = platform::ResolvePath(path);
        ASSERT_TRUE(resolved && plain) << what;
        // Asking for the status must not change which host path is chosen.
        EXPECT_EQ(*resolved, *plain) << what;
        for (bool follow : {false, true}) {
            struct stat host {}, learnt {};
            // The host's own answer: stat follows a link, lstat does not.
            bool there = (follow ? stat(resolved->c_str(), &host) : lstat(resolved->c_str(), &host)) == 0;
            // Cleared so that a nonzero errno after a failed StatusOf can only have come from that
            // call.
            errno = 0;
            bool found = platform::StatusOf(*resolved, known, learnt, follow);
            EXPECT_EQ(found, there) << what << " follow " << follow;
            // Inode and mode are compared only when both sides found the entry; a mismatch in
            // found has already been reported.
            if (found && there) {
                EXPECT_EQ(learnt.st_ino, host.st_ino) << what << " follow " << follow;
                EXPECT_EQ(learnt.st_mode, host.st_mode) << what << " follow " << follow;
            } else if (!found) {
                EXPECT_NE(errno, 0) << what << " follow " << follow;
            }
        }
    }
}

TEST_F(PathResolution, UnreachablePathsFailWithTheWindowsError)
{
    // Q: is not mounted and a relative path has no root; an unknown server gives
    // ERROR_BAD_NETPATH, a known server without that share gives ERROR_BAD_NET_NAME, and the
    // guarded share without a connection gives ERROR_ACCESS_DENIED.
    struct Case {
        const char16_t* windowsPath;
        DWORD error;
    } cases[] = {
        {u"Q:\\anything", ERROR_PATH_NOT_FOUND},
        {u"relative\\path", ERROR_PATH_NOT_FOUND},
        {u"\\\\unknown\\share\\x", ERROR_BAD_NETPATH},
        {u"\\\\nas\\missing\\x", ERROR_BAD_NET_NAME},
        {u"\\\\nas\\private\\Report.TXT", ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        // Reset first, so a code left by an earlier case cannot satisfy the check.
        SetLastError(0);
        EXPECT_FALSE(platform::ResolvePath(c.windowsPath).has_value()) << platform::ToUtf8(c.windowsPath);
        EXPECT_EQ(GetLastError(), c.error) << platform::ToUtf8(c.windowsPath);
    }
}

TEST_F(PathResolution, ShareWithAccountResolvesOnlyWhileTheServerIsConnected)
{
    // The resource names only the server, so the connection covers every share on it.
    NETRESOURCEW resource{};
    resource.dwType = RESOURCETYPE_ANY;
    std::u16string server = u"\\\\nas";
    resource.lpRemoteName = server.data();

    // A wrong password is refused, and the guarded share stays closed.
    EXPECT_EQ(WNetAddConnection2W(&resource, u"wrong", u"alice", 0), ERROR_LOGON_FAILURE);
    EXPECT_FALSE(platform::ResolvePath(u"\\\\nas\\private\\Report.TXT").has_value());

    // The account name is accepted in other letter case; the case table shows the password is
    // compared exactly.
    ASSERT_EQ(WNetAddConnection2W(&resource, u"secret", u"ALICE", 0), NO_ERROR);
    auto resolved = platform::ResolvePath(u"\\\\nas\\private\\report.txt");
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(*resolved, data / "Folder" / "Report.TXT");

    // Cancelling as "\\NAS" removes the connection made as "\\nas". The second cancel's
    // ERROR_NOT_CONNECTED shows nothing was left behind.
    EXPECT_EQ(WNetCancelConnection2W(u"\\\\NAS", 0, TRUE), NO_ERROR);
    EXPECT_FALSE(platform::ResolvePath(u"\\\\nas\\private\\report.txt").has_value());
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(WNetCancelConnection2W(u"\\\\nas", 0, TRUE), ERROR_NOT_CONNECTED);
}

TEST_F(PathResolution, ConnectionErrorsNameTheMissingPiece)
{
    // Each failure names the first piece that does not match: server, then share, then account or
    // password. The open share connects with no account at all.
    struct Case {
        const char16_t* remoteName;
        const char16_t* user;
        const char16_t* password;
        DWORD result;
    } cases[] = {
        {u"\\\\elsewhere", u"alice", u"secret", ERROR_BAD_NETPATH},
        {u"\\\\nas\\nothing", u"alice", u"secret", ERROR_BAD_NET_NAME},
        {u"\\\\nas\\private", u"bob", u"secret", ERROR_LOGON_FAILURE},
        {u"\\\\nas\\private", u"alice", u"Secret", ERROR_LOGON_FAILURE},
        {u"\\\\nas\\private", u"alice", u"secret", NO_ERROR},
        {u"\\\\nas\\public", nullptr, nullptr, NO_ERROR},
    };
    // Each successful connection is cancelled at once, so later cases and tests start unconnected.
    for (const auto& c : cases) {
        std::u16string name = c.remoteName;
        NETRESOURCEW resource{};
        resource.lpRemoteName = name.data();
        EXPECT_EQ(WNetAddConnection2W(&resource, c.password, c.user, 0), c.result) << platform::ToUtf8(name);
        if (c.result == NO_ERROR) {
            EXPECT_EQ(WNetCancelConnection2W(name.c_str(), 0, TRUE), NO_ERROR);
        }
    }
}

// Names looked up once in a folder are remembered; whatever changes the folder afterwards, this
// process or another one, the next look-up still sees the folder as it is.
TEST_F(PathResolution, NewNamesFollowChangesToTheFolder)
{
    fs::path folder = data / "Folder";
    // Steps run in order, each changing the folder first and then resolving. In step 0 late.txt is
    // absent and keeps the given spelling. In step 1 Late.TXT exists, so the same request must
    // find it even though the earlier miss was seen. Steps 2 and 4 check that renamed and removed
    // names are no longer matched.
    struct Step {
        std::function<void()> change;
        const char16_t* windowsPath;
        fs::path expected;
    } steps[] = {
        {[] {}, u"D:\\Folder\\late.txt", folder / "late.txt"},
        {[&] { testsupport::WriteFile(folder / "Late.TXT", "l"); }, u"D:\\Folder\\late.txt", folder / "Late.TXT"},
        {[&] { fs::rename(folder / "Report.TXT", folder / "Moved.txt"); }, u"D:\\Folder\\report.txt",
         folder / "report.txt"},
        {[] {}, u"D:\\Folder\\MOVED.TXT", folder / "Moved.txt"},
        {[&] { fs::remove(folder / "Late.TXT"); }, u"D:\\Folder\\late.txt", folder / "late.txt"},
        {[&] { testsupport::WriteFile(folder / "late.TXT", "l"); }, u"D:\\Folder\\LATE.txt", folder / "late.TXT"},
        // Another folder put where the first one was, which the first one's watch never hears of.
        {[&] {
             // The whole tree moves away, so data/Folder next names a new folder holding only
             // Other.txt. Step 7 then expects moved.txt not to be found.
             fs::rename(data, data.parent_path() / "data-old");
             testsupport::WriteFile(folder / "Other.txt", "o");
         },
         u"D:\\Folder\\other.TXT", folder / "Other.txt"},
        {[] {}, u"D:\\Folder\\moved.txt", folder / "moved.txt"},
        // More changes at once than one read of the notices takes.
        {[&] {
             // Three thousand long names produce many change events at once; the last one must
             // still be found.
             for (int i = 0; i < 3000; ++i)
                 testsupport::WriteFile(folder / ("a-rather-long-name-for-many-notices-" + std::to_string(i) + ".txt"), "");
         },
         u"D:\\Folder\\A-RATHER-LONG-NAME-FOR-MANY-NOTICES-2999.TXT",
         folder / "a-rather-long-name-for-many-notices-2999.txt"},
    };
    // The step index is streamed so a failure names its step.
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i].change();
        auto resolved = platform::ResolvePath(steps[i].windowsPath);
        ASSERT_TRUE(resolved.has_value()) << i;
        EXPECT_EQ(*resolved, steps[i].expected) << "step " << i;
    }
}

} // namespace
