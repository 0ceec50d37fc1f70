/*
 * Drives whole backup runs through the task list and checks what they leave behind: archive
 * contents, uploaded files, log lines, progress texts, stored history and sent mail. The targets
 * are a scratch folder, an in-process FTP peer, an SMTP peer and a registered share. Each test
 * builds a BackupTask with MakeTask or FtpTask and adds folder, file or registry items. Run stores
 * and reloads the task, then runs the slot it landed in, and Stored() reads task 0 back. SetUp
 * creates a small tree with a nested file and an empty folder, and writes one registry value for
 * the registry items to export.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/BackupRun.h"
#include "engine/FileDates.h"
#include "engine/PathUtils.h"
#include "engine/SourceItem.h"
#include "engine/TaskInfoFile.h"
#include "logsink/LogSink.h"
#include "logsink/Progress.h"
#include "platform/files/ShareTable.h"
#include "platform/registry/Registry.h"
#include "tests/backup/BackupTestSupport.h"
#include "tests/support/FtpPeer.h"
#include "tests/support/SmtpPeer.h"

using namespace backuptest;
using testsupport::FtpPeer;

namespace {

// The entry names of an archive, read by Python's zipfile (which also checks every CRC).
std::vector<std::string> ArchiveNames(const fs::path& archive)
{
    std::string output;
    // Runs an inline script that opens the archive, asserts testzip reports no bad entry and
    // prints the sorted names one per line; an unreadable archive or bad CRC gives a non-zero
    // status, which fails the expectation with the captured output.
    int status = testsupport::RunCommand(testsupport::DebianPython() +
                                             " -c \"import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); "
                                             "assert z.testzip() is None; print('\\n'.join(sorted(z.namelist())))\" '" +
                                             archive.string() + "'",
                                         &output);
    EXPECT_EQ(status, 0) << output;
    std::vector<std::string> names;
    // Splits the output on newlines and skips empty pieces, so the trailing newline adds no blank
    // name: "a\nb\n" gives {"a", "b"}.
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        if (end > start)
            names.push_back(output.substr(start, end - start));
        // Moving past the newline, or past the end when none is left, makes the loop stop once the
        // last name is taken.
        start = end + 1;
    }
    return names;
}

// Files left in the application-data folder (temporary files of a run must not stay).
std::vector<std::string> AppDataFiles()
{
    std::vector<std::string> names;
    std::u16string folder = GetAppDataPath(u"");
    fs::path host = testsupport::Prefix();
    // Walks the whole test prefix and keeps regular files whose full path contains the
    // application-data folder name, returning only file names; an empty result means a run left
    // nothing there.
    for (const auto& entry : fs::recursive_directory_iterator(host))
        if (entry.is_regular_file() && entry.path().string().find("Application Data") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

// Fixture giving each test fresh source and destination folders, a captured log and progress
// record, and helpers to build, run and read back tasks.
class BackupRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = testsupport::ScratchFolder("source");
        dest = testsupport::ScratchFolder("dest");
        MakeFile(source / "a.txt", "alpha");
        MakeFile(source / "sub" / "b.txt", "beta");
        fs::create_directories(source / "empty");
        HKEY key = nullptr;
        // Creates the key that the registry items point at, so there is something to export as a
        // .reg file.
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Tool", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        const char16_t value[] = u"blue";
        // sizeof value counts the terminating null, so the stored REG_SZ data includes it.
        RegSetValueExW(key, u"Colour", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
        RegCloseKey(key);
    }

    // Aims a task at the peer's FTP URL: the user name goes into destArea, the password into
    // destBurn and the peer's port into FTPPort.
    BackupTask FtpTask(const FtpPeer& peer, int mode)
    {
        BackupTask task = MakeTask(u"ftp://127.0.0.1/backups", DestFtp, mode);
        task.destination.destArea = platform::ToUtf16(peer.User()).c_str();
        task.destination.destBurn = platform::ToUtf16(peer.Password()).c_str();
        task.destination.FTPPort = peer.Port();
        return task;
    }

    // Goes through StoreAndLoad so the task runs as loaded from the list, not as built in memory;
    // Stored() then reads the stored copy at index 0, where run history is recorded.
    bool Run(const BackupTask& task) { return theTasksList.RunTask(StoreAndLoad(task)); }
    const BackupTask& Stored() const { return *theTasksList.GetTask(0); }
    std::string LogText() const { return Utf8(log.Text()); }

    RunStateGuard state;
    shell::LogCapture log;
    shell::ProgressRecorder progress;
    fs::path source, dest;
};

TEST_F(BackupRunTest, ZipToFolderHoldsTreeEmptyFoldersAndRegistry)
{
    BackupTask task = MakeTask(WinPath(dest), DestFolder, BackupModeZip);
    // The year placeholder expands from the fixed test clock, which keeps the archive name checked
    // below the same on every run.
    task.archiveName = u"data-#YY.zip";
    // One item of each kind: a folder stored as Docs, a single file renamed to single.txt, and a
    // registry key exported as Tool.reg.
    task.items.emplace_back(WinPath(source).c_str(), SourceFolder, u"Docs");
    task.items.emplace_back(WinPath(source / "a.txt").c_str(), SourceFile, u"single.txt");
    task.items.emplace_back(u"HKEY_CURRENT_USER\\Software\\Tool", u"Tool");
    ASSERT_TRUE(Run(task)) << LogText();
    fs::path archive = dest / "data-2026.zip";
    // Names inside the archive keep the program's "\\" separators.
    EXPECT_EQ(ArchiveNames(archive), (std::vector<std::string>{"Docs\\a.txt", "Docs\\empty\\", "Docs\\sub\\",
                                                               "Docs\\sub\\b.txt", "Tool.reg", "single.txt"}));
    EXPECT_TRUE(log.Contains(u"  Compressing data..."));
    EXPECT_TRUE(log.Contains(u"  File " + WinPath(archive) + u" was created")) << LogText();
    auto texts = progress.Texts();
    // In a zip run to a folder the last progress text is the compression stage.
    EXPECT_EQ(texts.back(), u"Final stage, compressing data");
    // The exported registry file was the run's own: it is gone.
    EXPECT_TRUE(AppDataFiles().empty());
    // A successful run records exactly one previous backup, under the expanded archive name.
    ASSERT_EQ(Stored().prevBackups.size(), 1u);
    EXPECT_EQ(Stored().prevBackups[0].ArchName, CString(u"data-2026.zip"));
    // The task info file for the Docs item is written to the destination beside the archive.
    EXPECT_TRUE(fs::exists(dest / Utf8(std::u16string(TaskInfoFileName(u"Docs")))));
}

TEST_F(BackupRunTest, ZipOfAnEmptyFolderStoresTheFolderItself)
{
    fs::path empty = testsupport::ScratchFolder("nothing");
    BackupTask task = MakeTask(WinPath(dest), DestFolder, BackupModeZip);
    task.items.emplace_back(WinPath(empty).c_str(), SourceFolder, u"Nothing");
    ASSERT_TRUE(Run(task)) << LogText();
    // An empty source folder still yields its own directory entry; with no archiveName set, the
    // archive is backup.zip.
    EXPECT_EQ(ArchiveNames(dest / "backup.zip"), std::vector<std::string>{"Nothing\\"});
}

TEST_F(BackupRunTest, ZipRunWithAMissingSourceWritesNoArchive)
{
    BackupTask task = MakeTask(WinPath(dest), DestFolder, BackupModeZip);
    // The registry item comes first, so one item succeeds before the missing folder; the run must
    // still stop before compressing.
    task.items.emplace_back(u"HKEY_CURRENT_USER\\Software\\Tool", u"Tool");
    task.items.emplace_back(WinPath(source / "gone").c_str(), SourceFolder, u"Gone");
    EXPECT_FALSE(Run(task));
    EXPECT_FALSE(fs::exists(dest / "backup.zip"));
    EXPECT_FALSE(log.Contains(u"  Compressing data..."));
    // A failed run adds no history entry.
    EXPECT_TRUE(Stored().prevBackups.empty());
}

TEST_F(BackupRunTest, CopyToFtpUploadsFilesWithTheirDatesFiles)
{
    FtpPeer peer;
    ASSERT_TRUE(peer.Running());
    BackupTask task = FtpTask(peer, BackupModeCopy);
    task.items.emplace_back(WinPath(source).c_str(), SourceFolder, u"Docs");
    task.items.emplace_back(WinPath(source / "a.txt").c_str(), SourceFile, u"note.txt");
    task.items.emplace_back(u"HKEY_CURRENT_USER\\Software\\Tool", u"Tool");
    ASSERT_TRUE(Run(task)) << LogText();
    // The remote layout mirrors the items: the folder under its stored name, the renamed file and
    // the .reg file at the remote root, plus the task info file.
    EXPECT_EQ(testsupport::ReadFile(peer.HostPath("/backups/Docs/a.txt")), "alpha");
    EXPECT_EQ(testsupport::ReadFile(peer.HostPath("/backups/Docs/sub/b.txt")), "beta");
    EXPECT_TRUE(fs::is_directory(peer.HostPath("/backups/Docs/empty")));
    EXPECT_EQ(testsupport::ReadFile(peer.HostPath("/backups/note.txt")), "alpha");
    EXPECT_TRUE(fs::exists(peer.HostPath("/backups/Tool.reg")));
    EXPECT_TRUE(fs::exists(peer.HostPath("/backups/" + Utf8(std::u16string(TaskInfoFileName(u"Docs"))))));

    // The folder's dates file sits in its remote folder, the file's beside it.
    std::vector<FileDatesRecord> records;
    ASSERT_TRUE(ReadFileDatesFile(WinPath(peer.HostPath("/backups/Docs/file.dates")).c_str(), records));
    ASSERT_EQ(records.size(), 2u);
    // Record names use '/' and are relative to the remote root, in tree order; b.txt holds "beta",
    // so its size is 4.
    EXPECT_EQ(std::u16string(records[0].name), u"Docs/a.txt");
    EXPECT_EQ(std::u16string(records[1].name), u"Docs/sub/b.txt");
    EXPECT_EQ(records[1].FileSize(), 4u);
    // A single-file item gets a dates file of its own, named after the remote file with .dates
    // appended.
    ASSERT_TRUE(ReadFileDatesFile(WinPath(peer.HostPath("/backups/note.txt.dates")).c_str(), records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(std::u16string(records[0].name), u"note.txt");

    EXPECT_TRUE(log.Contains(u"  Connect to ftp://127.0.0.1/backups via FTP...")) << LogText();
    EXPECT_TRUE(log.Contains(u"  Create folders on FTP..."));
    EXPECT_TRUE(log.Contains(u"  Upload file " + WinPath(source / "a.txt") + u"..."));
    EXPECT_TRUE(log.Contains(u"  Upload file dates info file..."));
    // Disconnect is the last log line, so the session closes only after every upload.
    EXPECT_EQ(log.Lines().back(), u"  Disconnect");
    EXPECT_EQ(Stored().prevBackups.size(), 1u);
    // The exported registry file was temporary and is removed after the upload.
    EXPECT_TRUE(AppDataFiles().empty());
}

TEST_F(BackupRunTest, ZipToFtpUploadsTheArchiveAndKeepsNoTemporaryFile)
{
    FtpPeer peer;
    ASSERT_TRUE(peer.Running());
    BackupTask task = FtpTask(peer, BackupModeZip);
    task.items.emplace_back(WinPath(source).c_str(), SourceFolder, u"Docs");
    task.items.emplace_back(u"HKEY_CURRENT_USER\\Software\\Tool", u"Tool");
    ASSERT_TRUE(Run(task)) << LogText();
    // The archive is built locally and uploaded as backup.zip into the remote folder; its entries
    // still use '\\' separators.
    EXPECT_EQ(ArchiveNames(peer.HostPath("/backups/backup.zip")),
              (std::vector<std::string>{"Docs\\a.txt", "Docs\\empty\\", "Docs\\sub\\", "Docs\\sub\\b.txt", "Tool.reg"}));
    EXPECT_TRUE(log.Contains(u"  backup.zip uploading..."));
    EXPECT_TRUE(log.Contains(u"  backup.zip upload complete"));
    // Here the last progress text is "Compressing data", unlike the folder-destination case.
    EXPECT_EQ(progress.Texts().back(), u"Compressing data");
    // The local archive built for the upload does not remain.
    EXPECT_TRUE(AppDataFiles().empty());
    EXPECT_EQ(Stored().prevBackups.size(), 1u);
}

TEST_F(BackupRunTest, FailedUploadsFailTheRun)
{
    // Each mode gets a fresh peer, so the blocking folder created for one mode does not affect the
    // other.
    for (int mode : {BackupModeCopy, BackupModeZip}) {
        FtpPeer peer;
        ASSERT_TRUE(peer.Running());
        // A folder where the file should go: the server refuses the upload.
        fs::create_directories(peer.HostPath(mode == BackupModeCopy ? "/backups/Docs/a.txt/x" : "/backups/backup.zip/x"));
        // Clearing the log keeps the Contains check to the current mode's run.
        log.Clear();
        BackupTask task = FtpTask(peer, mode);
        task.items.emplace_back(WinPath(source).c_str(), SourceFolder, u"Docs");
        EXPECT_FALSE(Run(task)) << LogText();
        // The copy mode's error line is only checked up to "cannot upload file"; the zip mode's
        // error names the archive.
        EXPECT_TRUE(log.Contains(mode == BackupModeCopy ? u"  Error: cannot upload file"
                                                         : u"  Error: cannot upload file backup.zip"))
            << LogText();
        // A failed upload leaves no history entry and no temporary file in either mode.
        EXPECT_TRUE(Stored().prevBackups.empty());
        EXPECT_TRUE(AppDataFiles().empty());
    }
}

TEST_F(BackupRunTest, StopDuringUploadsLeavesNoDatesFileAndNoHistory)
{
    FtpPeer peer;
    ASSERT_TRUE(peer.Running());
    BackupTask task = FtpTask(peer, BackupModeCopy);
    task.items.emplace_back(WinPath(source).c_str(), SourceFolder, u"Docs");
    // The task is stored before the handler is installed, so only log lines from the run itself
    // reach it.
    int slot = StoreAndLoad(task);
    // Sets the abort flag as soon as the first upload line is logged. a.txt, whose upload had
    // already begun, arrives; b.txt and the folder's dates file are never sent, and no history is
    // recorded.
    shell::SetLogLineHandler([](const std::u16string& line) {
        if (line.starts_with(u"  Upload file "))
            AbortRequested = 1;
    });
    bool result = theTasksList.RunTask(slot);
    // Removing the handler keeps later log lines from setting the abort flag.
    shell::SetLogLineHandler(nullptr);
    EXPECT_FALSE(result);
    EXPECT_TRUE(fs::exists(peer.HostPath("/backups/Docs/a.txt")));
    EXPECT_FALSE(fs::exists(peer.HostPath("/backups/Docs/sub/b.txt")));
    EXPECT_FALSE(fs::exists(peer.HostPath("/backups/Docs/file.dates")));
    EXPECT_TRUE(Stored().prevBackups.empty());
}

TEST_F(BackupRunTest, EveryFailureIsMailedAndSuccessIsNot)
{
    testsupport::SmtpPeer smtp;
    ASSERT_TRUE(smtp.Started());
    StoreMailAccount(smtp.Port());
    FtpPeer ftp;
    ASSERT_TRUE(ftp.Running());
    fs::path shareHost = testsupport::ScratchFolder("share");
    // Registers the share with the password "pw"; the share case below connects with a different
    // one.
    ASSERT_TRUE(platform::AddShare(u"\\\\filer\\backups", shareHost, u"backup", u"pw"));

    struct Case {
        const char* name;
        std::function<void(BackupTask&)> setUp;
        // Null means the run must succeed and send nothing.
        const char* mail; // null: none
    } cases[] = {
        {"success", [](BackupTask&) {}, nullptr},
        {"ftp refused",
         [&](BackupTask& task) {
             // Replaces the whole task with an FTP copy task to the running peer, then gives it a
             // wrong password.
             task = FtpTask(ftp, BackupModeCopy);
             task.destination.destBurn = u"wrong";
         },
         "Cannot connect to FTP server, backup was not complete"},
        {"share refused",
         [](BackupTask& task) {
             task.destination.destPath = u"\\\\filer\\backups\\x";
             task.destination.destArea = u"backup";
             task.destination.destBurn = u"wrong";
         },
         "Cannot access network folder, backup was not complete"},
        {"missing source",
         [&](BackupTask& task) { task.items.emplace_back(WinPath(source / "gone").c_str(), SourceFolder, u"G"); },
         "Backup process was not finished, attention please."},
        {"task info not written",
         [&](BackupTask&) {
             // Turns the Docs task info file into a folder that holds a file, so the run cannot
             // write the info file there.
             fs::path info = dest / Utf8(std::u16string(TaskInfoFileName(u"Docs")));
             fs::remove(info);
             fs::create_directories(info / "x");
         },
         "Cannot save task info data, maybe backup was not complete"},
    };
    // Running count of mails that should have arrived so far, since the SMTP peer keeps every
    // message across the cases.
    std::size_t expected = 0;
    for (const auto& c : cases) {
        BackupTask task = MakeTask(WinPath(dest));
        task.MailAddress = u"admin@example.test";
        task.items.emplace_back(WinPath(source).c_str(), SourceFolder, u"Docs");
        c.setUp(task);
        // Set again after setUp, because the FTP case replaces the whole task and drops the
        // address.
        task.MailAddress = u"admin@example.test";
        // Run returns true only for the case that expects no mail.
        EXPECT_EQ(Run(task), c.mail == nullptr) << c.name << "\n" << LogText();
        if (c.mail)
            ++expected;
        // Waits long when a mail is due, and only briefly otherwise to confirm that none arrives.
        auto mails = smtp.WaitForMessages(expected, c.mail ? 10'000 : 300);
        ASSERT_EQ(mails.size(), expected) << c.name;
        if (c.mail) {
            EXPECT_NE(mails.back().data.find("Subject: Brimvale Backup message\r\n"), std::string::npos);
            // The message text must be the first body line, directly after the blank line that
            // ends the headers.
            EXPECT_NE(mails.back().data.find(std::string("\r\n\r\n") + c.mail + "\r\n"), std::string::npos)
                << c.name << "\n" << mails.back().data;
            EXPECT_EQ(mails.back().recipients, std::vector<std::string>{"admin@example.test"});
        }
    }
}

TEST_F(BackupRunTest, NoMailWithoutAnAddress)
{
    testsupport::SmtpPeer smtp;
    ASSERT_TRUE(smtp.Started());
    StoreMailAccount(smtp.Port());
    BackupTask task = MakeTask(WinPath(dest));
    task.items.emplace_back(WinPath(source / "gone").c_str(), SourceFolder, u"G");
    EXPECT_FALSE(Run(task));
    // With no MailAddress the failed run logs no send attempt and the peer receives nothing.
    EXPECT_FALSE(log.Contains(u"  Send mail message to ''"));
    EXPECT_TRUE(smtp.WaitForMessages(1, 300).empty());
}

} // namespace
