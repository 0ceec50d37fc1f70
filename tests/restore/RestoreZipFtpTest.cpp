/*
 * Runs real backups of a sample tree and a registry value, either to a local folder as a zip or to
 * a local FtpPeer as a copy or a zip. Each test then changes the sample and restores it with
 * RunRestore, checking contents, modification times, the registry value, the entries shown to the
 * review, log lines and any temporary files left behind. SetUp makes the sample, AddSampleItems
 * and FtpTask describe the task, and ChangeThings makes the later state the restore must undo.
 * Other cases feed in hand-made archives and dates files with names that climb out of their
 * folder, damaged entries, wrong passwords and downloads dropped halfway.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "engine/BackupRun.h"
#include "engine/FileDates.h"
#include "engine/PathUtils.h"
#include "engine/SourceItem.h"
#include "logsink/LogSink.h"
#include "logsink/Progress.h"
#include "platform/base/Clock.h"
#include "platform/registry/Registry.h"
#include "tests/restore/RestoreTestSupport.h"
#include "tests/support/FtpPeer.h"

using namespace backuptest;
using namespace restoretest;
using testsupport::FtpPeer;

namespace {

// Files left in the application-data folder (a restore's downloads and extracts must not stay).
std::vector<std::string> AppDataFiles()
{
    // Scans the whole test prefix and keeps regular files whose full path contains "Application
    // Data" anywhere, returning bare file names; an empty result means the restore left nothing
    // there.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(testsupport::Prefix()))
        if (entry.is_regular_file() && entry.path().string().find("Application Data") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

// Every file below a host folder, relative, sorted.
std::vector<std::string> FilesBelow(const fs::path& folder)
{
    // Names use forward slashes and are sorted, so comparisons with the expected lists below do
    // not depend on directory order or on the host separator.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            names.push_back(fs::relative(entry.path(), folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// An archive made elsewhere: the Python script writes the archive named by its first argument.
bool MakeArchive(const std::string& script, const fs::path& archive)
{
    // The script goes to a scratch folder and runs under the Debian Python with both paths in
    // single quotes; the result is true only for exit status zero.
    fs::path scriptFile = testsupport::ScratchFolder("script") / "make.py";
    testsupport::WriteFile(scriptFile, script);
    return testsupport::RunCommand(testsupport::DebianPython() + " '" + scriptFile.string() + "' '" + archive.string() +
                                   "'") == 0;
}

// Tests that store a single task restore it by index 0; the date-pattern tests keep the index
// StoreAndLoad returned and run the same task twice.
class RestoreZipFtp : public RestoreFixture {
protected:
    // Four sample files with fixed Unix-second times; b.txt's 1700000101 is odd, which the zip
    // tests use to see two-second rounding, and the registry value starts as blue.
    void SetUp() override
    {
        source = testsupport::ScratchFolder("source");
        dest = testsupport::ScratchFolder("dest");
        MakeFile(source / "docs" / "a.txt", "alpha", 1700000000);
        MakeFile(source / "docs" / "sub" / "b.txt", "beta", 1700000101);
        MakeFile(source / "docs" / "c.txt", "gamma", 1700000202);
        MakeFile(source / "single.txt", "one", 1700000300);
        SetColour(u"blue");
    }

    // The folder goes in as Docs, the file under the other name single-copy.txt, and the registry
    // key as Tool; tests that drop items rely on this order, with Docs first and the key last.
    void AddSampleItems(BackupTask& task)
    {
        task.items.emplace_back(WinPath(source / "docs").c_str(), SourceFolder, u"Docs");
        task.items.emplace_back(WinPath(source / "single.txt").c_str(), SourceFile, u"single-copy.txt");
        task.items.emplace_back(u"HKEY_CURRENT_USER\\Software\\Tool", u"Tool");
    }

    BackupTask FtpTask(const FtpPeer& peer, int mode, const std::u16string& folder = u"backups")
    {
        // The peer's user name goes into destArea and its password into destBurn; the folder may
        // carry a #DD pattern.
        BackupTask task = MakeTask(u"ftp://127.0.0.1/" + folder, DestFtp, mode);
        task.destination.destArea = platform::ToUtf16(peer.User()).c_str();
        task.destination.destBurn = platform::ToUtf16(peer.Password()).c_str();
        task.destination.FTPPort = peer.Port();
        AddSampleItems(task);
        return task;
    }

    // Leaves the sample differing from every backup: b.txt and c.txt get new text and times,
    // single.txt is removed, new.txt appears (it was never backed up, so restores leave it in
    // place), and the value turns red.
    void ChangeThings()
    {
        MakeFile(source / "docs" / "sub" / "b.txt", "BETA changed", 1700009000);
        MakeFile(source / "docs" / "c.txt", "GAMMA changed", 1700009100);
        fs::remove(source / "single.txt");
        MakeFile(source / "docs" / "new.txt", "added later", 1700009200);
        SetColour(u"red");
    }
};

TEST_F(RestoreZipFtp, PasswordZipComesBackExceptTheUncheckedEntries)
{
    BackupTask task = MakeTask(WinPath(dest), DestFolder, BackupModeZip);
    task.archBurn = u"s3cret";
    AddSampleItems(task);
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(task))) << LogText();
    ChangeThings();
    // Zip entry names use backslashes, so the tail is Docs\c.txt; the FTP test below uses a
    // forward slash.
    Script().review = Uncheck({u"Docs\\c.txt"});
    log.Clear();

    ASSERT_TRUE(RunRestore(0)) << LogText();
    EXPECT_EQ(testsupport::ReadFile(source / "docs" / "sub" / "b.txt"), "beta");
    // Zip keeps even seconds.
    EXPECT_EQ(ModTime(source / "docs" / "sub" / "b.txt"), 1700000100);
    EXPECT_EQ(testsupport::ReadFile(source / "docs" / "c.txt"), "GAMMA changed");
    EXPECT_EQ(testsupport::ReadFile(source / "docs" / "new.txt"), "added later");
    EXPECT_EQ(testsupport::ReadFile(source / "single.txt"), "one");
    EXPECT_FALSE(fs::exists(source / "single-copy.txt"));
    EXPECT_FALSE(fs::exists(source / "~restore.tmp"));
    EXPECT_EQ(Colour(), u"blue");
    EXPECT_TRUE(AppDataFiles().empty());

    // The comparison rounds this computer's odd seconds as the archive does.
    const RestoreFileEntry* same = ShownEntry(u"Docs\\a.txt");
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(same->IsUnchanged());
    const RestoreFileEntry* changed = ShownEntry(u"Docs\\sub\\b.txt");
    ASSERT_NE(changed, nullptr);
    EXPECT_FALSE(changed->IsUnchanged());
    // backupTime is 1700000101 rounded down to 1700000100, and backupSize 4 is the length of
    // "beta".
    EXPECT_EQ(changed->backupTime, 1700000100);
    EXPECT_EQ(changed->backupSize, 4u);
    std::u16string archive = WinPath(dest / "backup.zip");
    // An entry's backup path is the archive's full path, a colon, then the name inside the
    // archive.
    EXPECT_EQ(std::u16string(changed->backupPath), archive + u":Docs\\sub\\b.txt");

    // "2 items unpacked" counts a.txt and sub\b.txt from Docs; c.txt was unchecked and new.txt is
    // not in the archive. The file item is logged under its name here, single.txt, not
    // single-copy.txt.
    for (const std::u16string& line : {
             u"  Test files from " + archive + u":\\Docs...",
             u"  Unpacking files from " + archive + u":\\Docs to " + WinPath(source / "docs") + u"...",
             std::u16string(u"  ...2 items unpacked."),
             u"  " + WinPath(source / "single.txt") + u" unpacked",
             std::u16string(u"  Registry data imported"),
         })
        EXPECT_TRUE(log.Contains(line)) << Utf8(line) << "\n" << LogText();
    // An unchecked entry leaves no trace in the log at all.
    EXPECT_FALSE(log.Text().find(u"c.txt") != std::u16string::npos) << LogText();
}

// Files already in place are found as Windows finds them, whatever the case of their names; a
// folder that is not there yet holds nothing to compare.
TEST_F(RestoreZipFtp, TargetsAreFoundWhateverTheCaseOfTheirNames)
{
    BackupTask task = MakeTask(WinPath(dest), DestFolder, BackupModeZip);
    AddSampleItems(task);
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(task))) << LogText();
    // Renames the folder and the file to upper case and rewrites the file with 12 bytes at an odd
    // time; c.txt is removed so its entry has nothing to compare against.
    fs::rename(source / "docs" / "sub", source / "docs" / "SUB");
    fs::rename(source / "docs" / "SUB" / "b.txt", source / "docs" / "SUB" / "B.TXT");
    MakeFile(source / "docs" / "SUB" / "B.TXT", "BETA changed", 1700009001);
    fs::remove(source / "docs" / "c.txt");
    log.Clear();

    ASSERT_TRUE(RunRestore(0)) << LogText();
    const RestoreFileEntry* upper = ShownEntry(u"Docs\\sub\\b.txt");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(std::u16string(upper->targetPath), WinPath(source / "docs" / "sub" / "b.txt"));
    // The odd 1700009001 is read as 1700009000, rounded as the archive rounds, and 12 is the
    // length of "BETA changed"; the target path keeps the backup's lower-case spelling.
    EXPECT_EQ(upper->targetTime, 1700009000);
    EXPECT_EQ(upper->targetSize, 12u);
    const RestoreFileEntry* gone = ShownEntry(u"Docs\\c.txt");
    ASSERT_NE(gone, nullptr);
    EXPECT_TRUE(gone->targetPath.IsEmpty());
    // The file comes back over the one in place, under the name it has here.
    EXPECT_EQ(testsupport::ReadFile(source / "docs" / "SUB" / "B.TXT"), "beta");
    // Sorted ASCII puts SUB/B.TXT before the lower-case names; no second, lower-case b.txt appears
    // beside it, and c.txt is back.
    EXPECT_EQ(FilesBelow(source / "docs"), (std::vector<std::string>{"SUB/B.TXT", "a.txt", "c.txt"}));
}

TEST_F(RestoreZipFtp, ArchiveNameWithADatePatternRestoresTheChosenArchive)
{
    BackupTask task = MakeTask(WinPath(dest), DestFolder, BackupModeZip);
    // #DD in the archive name gives a separate archive for each day; the clock is then fixed one
    // day (86400 seconds) after the test start for the second run.
    task.archiveName = u"data-#DD.zip";
    AddSampleItems(task);
    int index = StoreAndLoad(task);
    ASSERT_TRUE(theTasksList.RunTask(index)) << LogText();
    MakeFile(source / "docs" / "sub" / "b.txt", "second day", 1700005000);
    platform::ClockSetFixed(platform::UnixSecondsToTicks(testsupport::TestStartUnixSeconds + 86400));
    ASSERT_TRUE(theTasksList.RunTask(index)) << LogText();
    ChangeThings();

    Script().chosenBackup = 0;
    ASSERT_TRUE(RunRestore(index)) << LogText();
    // Both days' archives are offered; entry 0 is expected to be data-15.zip, holding the first
    // day's "beta", and entry 1 holds the second day's text.
    ASSERT_EQ(Script().offered.size(), 2u);
    EXPECT_EQ(std::u16string(Script().offered[0].ArchName), u"data-15.zip");
    EXPECT_EQ(testsupport::ReadFile(source / "docs" / "sub" / "b.txt"), "beta");
    EXPECT_TRUE(log.Contains(u"  Test files from " + WinPath(dest / "data-15.zip") + u":\\Docs...")) << LogText();

    Script().chosenBackup = 1;
    ASSERT_TRUE(RunRestore(index)) << LogText();
    EXPECT_EQ(testsupport::ReadFile(source / "docs" / "sub" / "b.txt"), "second day");
}

TEST_F(RestoreZipFtp, UncheckedFileItemOfAZipIsMissed)
{
    BackupTask task = MakeTask(WinPath(dest), DestFolder, BackupModeZip);
    AddSampleItems(task);
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(task))) << LogText();
    ChangeThings();
    // Unchecking the file item logs it as missed under its name here and leaves single.txt absent.
    Script().review = Uncheck({u"single-copy.txt"});
    ASSERT_TRUE(RunRestore(0)) << LogText();
    EXPECT_TRUE(log.Contains(u"  " + WinPath(source / "single.txt") + u" missed")) << LogText();
    EXPECT_FALSE(fs::exists(source / "single.txt"));
}

TEST_F(RestoreZipFtp, WrongPasswordKeepsTheFilesHereWhole)
{
    BackupTask task = MakeTask(WinPath(dest), DestFolder, BackupModeZip);
    task.archBurn = u"right";
    AddSampleItems(task);
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(task))) << LogText();
    ChangeThings();
    // The backup was made with "right"; changing archBurn on the loaded task makes the restore
    // read the archive with another password.
    theTasksList.GetTask(0)->archBurn = u"wrong";
    log.Clear();

    // The restore reports failure, and every file here keeps its changed content; single.txt stays
    // absent.
    EXPECT_FALSE(RunRestore(0)) << LogText();
    EXPECT_TRUE(log.Contains(u"  Error: cannot extract file, maybe archive is encrypted")) << LogText();
    EXPECT_EQ(testsupport::ReadFile(source / "docs" / "sub" / "b.txt"), "BETA changed");
    EXPECT_EQ(testsupport::ReadFile(source / "docs" / "c.txt"), "GAMMA changed");
    EXPECT_FALSE(fs::exists(source / "single.txt"));
    // Every item was tried: the registry file is encrypted as well.
    EXPECT_TRUE(log.Contains(u"  Error: cannot extract file from ZIP, maybe archive is encrypted")) << LogText();
    EXPECT_EQ(Colour(), u"red");
    // No extracted or temporary file remains in the source tree: the list is exactly what
    // ChangeThings left.
    EXPECT_EQ(FilesBelow(source), (std::vector<std::string>{"docs/a.txt", "docs/c.txt", "docs/new.txt",
                                                             "docs/sub/b.txt"}));
}

TEST_F(RestoreZipFtp, ArchiveNamesThatLeaveTheFolderAreRefused)
{
    // An archive made elsewhere, with names that climb out of the item's folder.
    fs::path archive = dest / "backup.zip";
    // In the Python source each name has single backslashes: Docs\ok.txt, Docs\..\..\evil.txt,
    // Docs\sub\.. \evil2.txt with a space after the dots, and Docs\C:\evil3.txt.
    std::string script = "import zipfile,sys\n"
                         "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                         "for n in ['Docs\\\\ok.txt','Docs\\\\..\\\\..\\\\evil.txt','Docs\\\\sub\\\\.. \\\\evil2.txt',"
                         "'Docs\\\\C:\\\\evil3.txt']:\n"
                         "    z.writestr(n,'x')\n"
                         "z.close()\n";
    ASSERT_TRUE(MakeArchive(script, archive));
    // The target sits two levels below outer, so a name climbing twice would land in outer;
    // listing outer shows that only ok.txt arrived.
    fs::path target = testsupport::ScratchFolder("outer") / "inner" / "docs";
    BackupTask task = MakeTask(WinPath(dest), DestFolder, BackupModeZip);
    task.items.emplace_back(WinPath(target).c_str(), SourceFolder, u"Docs");

    // The refused names make the restore report failure even though ok.txt is extracted.
    EXPECT_FALSE(RunRestore(StoreAndLoad(task))) << LogText();
    EXPECT_EQ(FilesBelow(target.parent_path().parent_path()), std::vector<std::string>{"inner/docs/ok.txt"});
    EXPECT_FALSE(fs::exists(dest / "evil.txt"));
    EXPECT_TRUE(log.Contains(u"  Error: file name 'Docs\\..\\..\\evil.txt' points outside the restore folder, skipped"))
        << LogText();
    EXPECT_TRUE(log.Contains(u"  Error: file name 'Docs\\sub\\.. \\evil2.txt' points outside the restore folder, skipped"))
        << LogText();
    // The review never offers the refused names.
    EXPECT_EQ(Script().shown.size(), 1u);
}

TEST_F(RestoreZipFtp, KeyFileFoundInsideAFolderAndADamagedFileItem)
{
    // An archive made elsewhere: the key's file sits below a folder, and the file item's entry
    // is stored with one byte changed after its checksum was taken.
    fs::path archive = dest / "backup.zip";
    std::string script = "import zipfile,sys\n"
                         "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_STORED)\n"
                         "z.writestr('single-copy.txt','original text')\n"
                         "z.writestr('keys\\\\Tool.reg','REGEDIT4\\r\\n\\r\\n[HKEY_CURRENT_USER\\\\Software\\\\Tool]\\r\\n"
                         "\"Colour\"=\"green\"\\r\\n')\n"
                         "z.close()\n"
                         "b=bytearray(open(sys.argv[1],'rb').read())\n"
                         "i=b.index(b'original text')\n"
                         "b[i]=ord('O')\n"
                         "open(sys.argv[1],'wb').write(b)\n";
    ASSERT_TRUE(MakeArchive(script, archive));
    // The file here differs from the archive, so a failed extraction must leave "kept here" in
    // place.
    MakeFile(source / "single.txt", "kept here", 1700009000);
    BackupTask task = MakeTask(WinPath(dest), DestFolder, BackupModeZip);
    task.items.emplace_back(WinPath(source / "single.txt").c_str(), SourceFile, u"single-copy.txt");
    task.items.emplace_back(u"HKEY_CURRENT_USER\\Software\\Tool", u"Tool");
    log.Clear();

    // The damaged file item fails the restore, yet the key item after it is still imported.
    EXPECT_FALSE(RunRestore(StoreAndLoad(task))) << LogText();
    EXPECT_TRUE(log.Contains(u"  Error: cannot extract file, maybe archive is encrypted")) << LogText();
    EXPECT_FALSE(log.Contains(u"unpacked")) << LogText();
    EXPECT_EQ(testsupport::ReadFile(source / "single.txt"), "kept here");
    EXPECT_FALSE(fs::exists(source / "~restore.tmp"));
    // The key's file is the first entry whose name holds "Tool.reg", wherever it lies.
    EXPECT_TRUE(log.Contains(u"  Unpacking 'Tool.reg' from " + WinPath(archive) + u"...")) << LogText();
    EXPECT_TRUE(log.Contains(u"  Registry data imported")) << LogText();
    EXPECT_EQ(Colour(), u"green");
    EXPECT_TRUE(AppDataFiles().empty());
}

// Names in several scripts: those the OEM code page cannot hold are stored in UTF-8 (flag bit 11),
// so no two of them collapse into one "??.txt"; every reader lists them as they are, and the
// restore brings each back under its own name.
TEST_F(RestoreZipFtp, NamesInSeveralScriptsSurviveAZipBackupAndRestore)
{
    fs::path tree = testsupport::ScratchFolder("scripts");
    // Each name holds characters from a different script; the Greek folder holds a Russian file
    // name, and café is the only name made of Latin letters with an accent.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"\u65e5\u672c.txt", "japanese"},
        {"\u4e2d\u56fd.txt", "chinese"},
        {"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac/\u0444\u0430\u0439\u043b.txt", "greek and russian"},
        {"\ud55c\uad6d\uc5b4.txt", "korean"},
        {"caf\u00e9.txt", "french"},
    };
    for (const auto& [name, content] : files)
        MakeFile(tree / name, content, 1700000000);
    BackupTask task = MakeTask(WinPath(dest), DestFolder, BackupModeZip);
    task.items.emplace_back(WinPath(tree).c_str(), SourceFolder, u"Docs");
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(task))) << LogText();
    fs::path archive = dest / "backup.zip";

    // Python reads the OEM code page of unflagged names as well; the other readers take those
    // bytes for their own character sets, so they are asked only about the UTF-8 names.
    std::string listings;
    // Python's listing runs first, so listings is still empty in that iteration; that is how the
    // loop tells which reader it is asking.
    for (const std::string& command : {
             testsupport::DebianPython() + " -c 'import zipfile,sys\nfor n in zipfile.ZipFile(sys.argv[1]).namelist(): "
                                           "print(n)' " + archive.string(),
             "LC_ALL=C.UTF-8 unzip -Z1 '" + archive.string() + "'",
             "LC_ALL=C.UTF-8 7z l -ba -slt '" + archive.string() + "' | grep -a '^Path = '",
             "LC_ALL=C.UTF-8 bsdtar -tf '" + archive.string() + "'",
         }) {
        std::string out;
        EXPECT_EQ(testsupport::RunCommand(command + " 2>&1", &out), 0) << command << "\n" << out;
        std::replace(out.begin(), out.end(), '/', '\\');
        bool python = listings.empty();
        for (const auto& [name, content] : files) {
            if (!python && name == "caf\u00e9.txt")
                continue;
            std::string entry = "Docs\\" + name;
            std::replace(entry.begin(), entry.end(), '/', '\\');
            EXPECT_NE(out.find(entry), std::string::npos) << command << " lacks " << entry << "\n" << out;
        }
        EXPECT_EQ(out.find("??"), std::string::npos) << command << "\n" << out;
        listings += out;
    }

    // The files are removed first, so each one the restore brings back is checked under its own
    // name, and the review must have shown exactly one entry per file, five.
    for (const auto& [name, content] : files)
        fs::remove(tree / name);
    ASSERT_TRUE(RunRestore(0)) << LogText();
    for (const auto& [name, content] : files)
        EXPECT_EQ(testsupport::ReadFile(tree / name), content) << name;
    ASSERT_EQ(Script().shown.size(), files.size());
}

TEST_F(RestoreZipFtp, FtpCopyComesBackWithTheTimesOfItsDatesFiles)
{
    FtpPeer peer;
    ASSERT_TRUE(peer.Running());
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(FtpTask(peer, BackupModeCopy)))) << LogText();
    ChangeThings();
    // FTP entry names use forward slashes, so the tail is Docs/c.txt.
    Script().review = Uncheck({u"Docs/c.txt"});
    log.Clear();

    ASSERT_TRUE(RunRestore(0)) << LogText();
    EXPECT_EQ(testsupport::ReadFile(source / "docs" / "sub" / "b.txt"), "beta");
    // Times come back exact, odd seconds included (1700000101), from the dates files the copy left
    // on the server, unlike the zip's rounding.
    EXPECT_EQ(ModTime(source / "docs" / "sub" / "b.txt"), 1700000101);
    EXPECT_EQ(ModTime(source / "docs" / "a.txt"), 1700000000);
    EXPECT_EQ(testsupport::ReadFile(source / "docs" / "c.txt"), "GAMMA changed");
    EXPECT_EQ(testsupport::ReadFile(source / "single.txt"), "one");
    EXPECT_EQ(ModTime(source / "single.txt"), 1700000300);
    // The downloaded dates file must not be left in the restored folder.
    EXPECT_FALSE(fs::exists(source / "docs" / "file.dates"));
    EXPECT_EQ(Colour(), u"blue");
    EXPECT_TRUE(AppDataFiles().empty());

    // The FTP backup path is the URL, a colon and the forward-slash name; targetTime 1700009000 is
    // the time ChangeThings gave b.txt.
    const RestoreFileEntry* changed = ShownEntry(u":Docs/sub/b.txt");
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(std::u16string(changed->backupPath), u"ftp://127.0.0.1/backups:Docs/sub/b.txt");
    EXPECT_EQ(changed->backupTime, 1700000101);
    EXPECT_EQ(changed->backupSize, 4u);
    EXPECT_EQ(changed->targetTime, 1700009000);
    // "2 files restored" counts a.txt and sub/b.txt, since c.txt was unchecked.
    for (const std::u16string& line : {
             std::u16string(u"  Connect to ftp://127.0.0.1/backups via FTP..."),
             std::u16string(u"  Download Docs/sub/b.txt from FTP..."),
             std::u16string(u"  File Docs was skipped"),
             std::u16string(u"  2 files restored"),
             std::u16string(u"  Download single-copy.txt from FTP..."),
             std::u16string(u"  Download 'Tool.reg' from FTP..."),
             std::u16string(u"  Registry data imported"),
             std::u16string(u"  Disconnect"),
         })
        EXPECT_TRUE(log.Contains(line)) << Utf8(line) << "\n" << LogText();
}

TEST_F(RestoreZipFtp, FtpCopyWithoutDatesFilesHasNothingToRestore)
{
    FtpPeer peer;
    ASSERT_TRUE(peer.Running());
    BackupTask task = FtpTask(peer, BackupModeCopy);
    // Popping the last item drops the registry key, so only the Docs folder and the single file
    // remain, each needing its dates file.
    task.items.pop_back(); // no registry item
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(task))) << LogText();
    // Without both dates files nothing can be listed, so the restore ends before the review is
    // called.
    fs::remove(peer.HostPath("/backups/Docs/file.dates"));
    fs::remove(peer.HostPath("/backups/single-copy.txt.dates"));
    log.Clear();

    EXPECT_FALSE(RunRestore(0));
    EXPECT_TRUE(log.Contains(u"  Warning: cannot download file dates info file Docs/file.dates from FTP.")) << LogText();
    EXPECT_TRUE(log.Contains(u"  Warning: cannot download file dates info file single-copy.txt.dates from FTP."));
    EXPECT_TRUE(log.Contains(u"  Error: nothing to restore"));
    EXPECT_EQ(Script().reviewCalls, 0);
}

TEST_F(RestoreZipFtp, DatesRecordsThatLeaveTheFolderAreRefused)
{
    FtpPeer peer;
    ASSERT_TRUE(peer.Running());
    BackupTask task = FtpTask(peer, BackupModeCopy);
    // Keeps only the Docs item, so the dates file lists just a.txt, sub/b.txt and c.txt.
    task.items.erase(task.items.begin() + 1, task.items.end());
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(task))) << LogText();
    fs::path datesFile = peer.HostPath("/backups/Docs/file.dates");
    std::vector<FileDatesRecord> records;
    ASSERT_TRUE(ReadFileDatesFile(WinPath(datesFile).c_str(), records));
    // The added record copies the first one and changes only its name, written with a terminating
    // zero; it is then encoded to FileDatesRecord::Size bytes and appended to the file on the
    // server.
    FileDatesRecord evil = records[0];
    std::u16string name = u"Docs/../../evil.txt";
    std::copy(name.begin(), name.end(), evil.name);
    evil.name[name.size()] = 0;
    std::string bytes = testsupport::ReadFile(datesFile);
    BYTE raw[FileDatesRecord::Size];
    EncodeFileDatesRecord(evil, raw);
    bytes.append(reinterpret_cast<const char*>(raw), sizeof raw);
    testsupport::WriteFile(datesFile, bytes);
    log.Clear();

    EXPECT_FALSE(RunRestore(0));
    EXPECT_TRUE(log.Contains(u"  Error: file name 'Docs/../../evil.txt' points outside the restore folder, skipped"))
        << LogText();
    // The three real files are still offered; the refused record is not.
    EXPECT_EQ(Script().shown.size(), 3u);
    EXPECT_FALSE(fs::exists(source / "evil.txt"));
    // Neither the source folder nor its parent gets evil.txt.
    EXPECT_FALSE(fs::exists(source.parent_path() / "evil.txt"));
}

TEST_F(RestoreZipFtp, FtpZipWithADatePatternRestoresTheChosenDay)
{
    FtpPeer peer;
    ASSERT_TRUE(peer.Running());
    // The #DD folder pattern puts each day's backup.zip in its own folder, 15 and 16, and both are
    // checked on the server.
    BackupTask task = FtpTask(peer, BackupModeZip, u"backups/#DD");
    task.archBurn = u"pw";
    int index = StoreAndLoad(task);
    ASSERT_TRUE(theTasksList.RunTask(index)) << LogText();
    MakeFile(source / "docs" / "sub" / "b.txt", "second day", 1700005000);
    platform::ClockSetFixed(platform::UnixSecondsToTicks(testsupport::TestStartUnixSeconds + 86400));
    ASSERT_TRUE(theTasksList.RunTask(index)) << LogText();
    ASSERT_TRUE(fs::exists(peer.HostPath("/backups/15/backup.zip")));
    ASSERT_TRUE(fs::exists(peer.HostPath("/backups/16/backup.zip")));
    ChangeThings();
    log.Clear();

    Script().chosenBackup = 0;
    ASSERT_TRUE(RunRestore(index)) << LogText();
    EXPECT_EQ(Script().offered.size(), 2u);
    EXPECT_EQ(testsupport::ReadFile(source / "docs" / "sub" / "b.txt"), "beta");
    EXPECT_EQ(testsupport::ReadFile(source / "single.txt"), "one");
    EXPECT_EQ(Colour(), u"blue");
    EXPECT_TRUE(log.Contains(u"  Download backup.zip from FTP...")) << LogText();
    EXPECT_TRUE(AppDataFiles().empty());

    // Setting red again shows the second restore brings the value back too, since the second day's
    // backup also held blue.
    SetColour(u"red");
    Script().chosenBackup = 1;
    ASSERT_TRUE(RunRestore(index)) << LogText();
    EXPECT_EQ(testsupport::ReadFile(source / "docs" / "sub" / "b.txt"), "second day");
    EXPECT_EQ(Colour(), u"blue");
    EXPECT_TRUE(AppDataFiles().empty());
}

TEST_F(RestoreZipFtp, FtpCopyWithADatePatternUsesTheChosenFolder)
{
    FtpPeer peer;
    ASSERT_TRUE(peer.Running());
    int index = StoreAndLoad(FtpTask(peer, BackupModeCopy, u"backups/#DD"));
    ASSERT_TRUE(theTasksList.RunTask(index)) << LogText();
    MakeFile(source / "docs" / "sub" / "b.txt", "second day", 1700005000);
    platform::ClockSetFixed(platform::UnixSecondsToTicks(testsupport::TestStartUnixSeconds + 86400));
    ASSERT_TRUE(theTasksList.RunTask(index)) << LogText();
    ChangeThings();

    // Choice 0 restores from the first day's folder, b.txt with its exact time 1700000101.
    Script().chosenBackup = 0;
    ASSERT_TRUE(RunRestore(index)) << LogText();
    EXPECT_EQ(testsupport::ReadFile(source / "docs" / "sub" / "b.txt"), "beta");
    EXPECT_EQ(ModTime(source / "docs" / "sub" / "b.txt"), 1700000101);
}

// A download that the server drops halfway, either way it can happen.
struct DropCase {
    const char* name;
    FtpPeer::DropStyle style;
    // True when the server keeps its session after the drop, so later downloads can still succeed.
    bool serverGoesOn;
};
const DropCase dropCases[] = {
    {"transfer aborted", FtpPeer::DropStyle::AbortTransfer, true},
    {"server gone", FtpPeer::DropStyle::ExitServer, false},
};

// A file large enough to be sent in several chunks, so a drop cuts it in the middle.
std::string Bulk(char seed)
{
    // Each byte is seed plus (i*7 % 251), since % binds before +: byte 1 is seed+7 and byte 36 is
    // seed+1; another seed gives different bytes of the same 300000-byte size.
    std::string bytes(300000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(seed + i * 7 % 251);
    return bytes;
}

// Files a download left in a host folder: temporary downloads start with a dot.
std::vector<std::string> DotFilesBelow(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().starts_with("."))
            names.push_back(entry.path().string());
    return names;
}

TEST_F(RestoreZipFtp, DroppedFtpDownloadKeepsTheFileHereWholeAndIsNotCounted)
{
    for (const DropCase& c : dropCases) {
        SCOPED_TRACE(c.name);
        // SetUp runs again for each case, since the fixture ran it only once before the loop.
        SetUp(); // every case starts from the sample as it was
        FtpPeer peer;
        ASSERT_TRUE(peer.Running());
        peer.DropDownloadsOf("big.bin", c.style);
        MakeFile(source / "docs" / "big.bin", Bulk('b'), 1700000400);
        ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(FtpTask(peer, BackupModeCopy)))) << LogText();
        ChangeThings();
        // a.txt and big.bin also change here, so every Docs file differs from the backup and
        // big.bin's new bytes show whether the failed download touched it.
        MakeFile(source / "docs" / "a.txt", "ALPHA changed", 1700009300);
        std::string here = Bulk('h');
        MakeFile(source / "docs" / "big.bin", here, 1700009400);
        // Resets the script so the review keeps every entry checked.
        Script() = ViewScript{};
        log.Clear();

        EXPECT_FALSE(RunRestore(0)) << LogText();
        EXPECT_TRUE(log.Contains(u"  Download Docs/big.bin from FTP...")) << LogText();
        EXPECT_TRUE(log.Contains(u"  Error: cannot download file Docs/big.bin")) << LogText();
        EXPECT_EQ(testsupport::ReadFile(source / "docs" / "big.bin"), here);
        EXPECT_EQ(ModTime(source / "docs" / "big.bin"), 1700009400);
        // A partial download must leave no dot file in the source tree nor anything in application
        // data.
        EXPECT_TRUE(DotFilesBelow(source).empty()) << testing::PrintToString(DotFilesBelow(source));
        EXPECT_TRUE(AppDataFiles().empty()) << testing::PrintToString(AppDataFiles());
        EXPECT_TRUE(log.Contains(u"  Disconnect")) << LogText();

        // Only the files that arrived whole are counted, and they take their times back.
        int arrived = 0;
        // A file counts as arrived when its text matches the backup; times are checked only when
        // the server goes on.
        for (const auto& [name, content, time] : {std::tuple{"a.txt", "alpha", 1700000000},
                                                  std::tuple{"sub/b.txt", "beta", 1700000101},
                                                  std::tuple{"c.txt", "gamma", 1700000202}}) {
            if (testsupport::ReadFile(source / "docs" / name) != content)
                continue;
            ++arrived;
            if (c.serverGoesOn) {
                EXPECT_EQ(ModTime(source / "docs" / name), time) << name;
            }
        }
        // The count in the log must equal the files that arrived, whichever case ran.
        EXPECT_TRUE(log.Contains(u"  " + platform::ToUtf16(std::to_string(arrived)) + u" files restored"))
            << arrived << "\n" << LogText();
        if (c.serverGoesOn) {
            // The session survives the aborted transfer: the rest of the restore goes on.
            EXPECT_EQ(arrived, 3);
            EXPECT_EQ(testsupport::ReadFile(source / "single.txt"), "one");
            EXPECT_EQ(Colour(), u"blue");
        } else {
            // With the server gone, single.txt is never downloaded and the value stays red.
            EXPECT_FALSE(fs::exists(source / "single.txt"));
            // Every later download fails at once on the lost session, the registry file's too.
            EXPECT_TRUE(log.Contains(u"  Error: cannot download file single-copy.txt")) << LogText();
            EXPECT_TRUE(log.Contains(u"  Error: cannot download file")) << LogText();
            EXPECT_EQ(Colour(), u"red");
        }
    }
}

TEST_F(RestoreZipFtp, DroppedArchiveDownloadExtractsNothingAndLeavesNoArchive)
{
    for (const DropCase& c : dropCases) {
        SCOPED_TRACE(c.name);
        SetUp(); // every case starts from the sample as it was
        FtpPeer peer;
        ASSERT_TRUE(peer.Running());
        ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(FtpTask(peer, BackupModeZip)))) << LogText();
        ChangeThings();
        std::vector<std::string> before = FilesBelow(source);
        // The list is built from whole downloads; the restore's own downloads drop.
        Script() = ViewScript{};
        // The callback runs when the review is shown, after the list was built, and arms the drop
        // then; it holds peer and c by reference, and both outlive RunRestore.
        Script().review = [&peer, &c](std::vector<RestoreFileEntry>&) {
            peer.DropDownloadsOf("backup.zip", c.style);
        };
        log.Clear();

        EXPECT_FALSE(RunRestore(0)) << LogText();
        EXPECT_FALSE(Script().shown.empty());
        EXPECT_TRUE(log.Contains(u"  Download backup.zip from FTP...")) << LogText();
        EXPECT_TRUE(log.Contains(u"  Error: cannot download file")) << LogText();
        EXPECT_EQ(log.Text().find(u"Unpacking"), std::u16string::npos) << LogText();
        EXPECT_EQ(log.Text().find(u"unpacked"), std::u16string::npos) << LogText();
        // The source tree, the file contents and the registry value match the snapshot taken
        // before the restore, because nothing was extracted.
        EXPECT_EQ(FilesBelow(source), before);
        EXPECT_EQ(testsupport::ReadFile(source / "docs" / "sub" / "b.txt"), "BETA changed");
        EXPECT_EQ(testsupport::ReadFile(source / "docs" / "c.txt"), "GAMMA changed");
        EXPECT_EQ(Colour(), u"red");
        EXPECT_TRUE(AppDataFiles().empty()) << testing::PrintToString(AppDataFiles());
    }
}

TEST_F(RestoreZipFtp, FailedFtpConnectionEndsTheRestore)
{
    FtpPeer peer;
    ASSERT_TRUE(peer.Running());
    BackupTask task = FtpTask(peer, BackupModeCopy);
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(task))) << LogText();
    // Changing destBurn on the stored task after the backup makes the restore's FTP login fail.
    theTasksList.GetTask(0)->destination.destBurn = u"wrong";
    log.Clear();
    EXPECT_FALSE(RunRestore(0));
    EXPECT_TRUE(log.Contains(u"Building files list for restore...")) << LogText();
    EXPECT_EQ(Script().reviewCalls, 0);
    // The link in theTasksList is left null after the failed connection.
    EXPECT_EQ(theTasksList.ftpLink, nullptr);
}

} // namespace
