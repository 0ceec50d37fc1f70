/*
 * Unit tests for BackupTask and SourceItem, mostly table-driven, that check behaviour rather than
 * construction. They cover how a task's short and long descriptions follow its type, destination
 * kind, archive mode and item count. They also cover how #YY, #MM, #DD, #HH and #MIN tokens expand
 * in the destination folder and archive name, and how the backup history merges entries. The rest
 * covers the last-backup text, shortcut deletion, copying, SourceItem buffers and display names,
 * and network connection. History tests move the platform test clock with ClockAdvance, so
 * recorded times come from that clock.
 */
#include <gtest/gtest.h>

#include "TasksTestSupport.h"
#include "engine/BackupTask.h"
#include "engine/SourceItem.h"
#include "logsink/LogSink.h"
#include "platform/base/Clock.h"
#include "platform/base/Utf.h"
#include "tests/support/TestSupport.h"

using taskstest::Time;

namespace {

// Fixes the name, destination path and archive name so the expected sentences can be written out
// in full. Each item is the same folder entry, since only their count matters to the descriptions.
BackupTask MakeTask(int type, int destType, int mode, int items)
{
    BackupTask task;
    task.taskName = u"Docs";
    task.taskType = type;
    task.destination.destType = destType;
    task.destination.destPath = u"D:\\Out";
    task.backupMode = mode;
    task.archiveName = u"docs.zip";
    for (int i = 0; i < items; ++i)
        task.items.emplace_back(u"C:\\x", SourceFolder, u"x");
    return task;
}

} // namespace

// An empty item list gives "Item is empty" whatever the type. A destType of 0 reads like a folder,
// and the count is printed with no singular form ("1 items"). Synchronization ignores the count,
// and the unknown type 9 gives an empty string.
TEST(BackupTask, ShortDescriptionsFollowTypeDestinationAndItemCount)
{
    struct Case {
        int type, destType, items;
        const char16_t* text;
    } cases[] = {
        {TaskBackup, DestFolder, 0, u"Item is empty"},
        {TaskSynchronize, DestFolder, 0, u"Item is empty"},
        {TaskBackup, DestFtp, 3, u"Backup 3 items to FTP"},
        {TaskBackup, DestFolder, 2, u"Backup 2 items to local/network folder"},
        {TaskBackup, 0, 1, u"Backup 1 items to local/network folder"},
        {TaskRestore, DestFtp, 4, u"Restore 4 items"},
        {TaskSynchronize, DestFolder, 2, u"Synchronize items"},
        {TaskSynchronize, DestFolder, 7, u"Synchronize items"},
        {9, DestFolder, 1, u""},
    };
    for (const auto& c : cases) {
        BackupTask task = MakeTask(c.type, c.destType, BackupModeCopy, c.items);
        EXPECT_EQ(CString(task.GetShortDescription()), CString(c.text)) << platform::ToUtf8(c.text);
    }
}

// Zip and rar both read "Backup and compress". The clear-destination suffix appears for
// SyncSecondToFirst but not for SyncCompare, even with syncClearDest set. A backup to destType 0
// or 3, or a task of type 0, leaves the output untouched, while a restore to destType 0 is still
// described.
TEST(BackupTask, DescriptionLinesFollowTypeAndMethod)
{
    struct Case {
        int type, destType, mode, syncType, clear;
        const char16_t* text;
    } cases[] = {
        {TaskBackup, DestFolder, BackupModeCopy, 0, 0, u"Docs. Backup items to D:\\Out"},
        {TaskBackup, DestFtp, BackupModeZip, 0, 0, u"Docs. Backup and compress items to D:\\Out in docs.zip"},
        {TaskBackup, DestFolder, BackupModeRar, 0, 0, u"Docs. Backup and compress items to D:\\Out in docs.zip"},
        {TaskBackup, 0, BackupModeCopy, 0, 0, u"unchanged"},
        {TaskBackup, 3, BackupModeZip, 0, 0, u"unchanged"},
        {TaskRestore, 0, BackupModeCopy, 0, 0, u"Docs. Restore items from D:\\Out"},
        {TaskRestore, DestFolder, BackupModeZip, 0, 0, u"Docs. Restore items from D:\\Out in docs.zip"},
        {TaskSynchronize, DestFolder, BackupModeCopy, SyncFirstToSecond, 0, u"Docs. Synchronize two items"},
        {TaskSynchronize, DestFolder, BackupModeCopy, SyncSecondToFirst, 1,
            u"Docs. Synchronize two items, clear destination before sync"},
        {TaskSynchronize, DestFolder, BackupModeCopy, SyncCompare, 1, u"Docs. Synchronize two items"},
        {0, DestFolder, BackupModeCopy, 0, 0, u"unchanged"},
    };
    for (const auto& c : cases) {
        BackupTask task = MakeTask(c.type, c.destType, c.mode, 1);
        task.syncType = c.syncType;
        task.syncClearDest = c.clear;
        // Pre-filled so the rows expecting "unchanged" show that GetDescription wrote nothing.
        CString out = u"unchanged";
        task.GetDescription(out);
        EXPECT_EQ(out, CString(c.text)) << platform::ToUtf8(c.text);
    }
}

// Tokens become zero-padded parts of the given time and a backslash is appended, so 2007-03-04
// 05:06 turns "Backup_#YY_#MM_#DD-#HH_#MIN" into "Backup_2007_03_04-05_06\\". Lowercase "#dd"
// stays literal, a repeated token expands every time, and an empty path stays empty with no
// separator.
TEST(BackupTask, DestFolderAndArchiveNameExpandTheDatePattern)
{
    SYSTEMTIME when = Time(2007, 3, 4, 5, 6);
    struct Case {
        const char16_t* destPath;
        const char16_t* folder;
    } cases[] = {
        {u"D:\\Backup_#YY_#MM_#DD-#HH_#MIN", u"D:\\Backup_2007_03_04-05_06\\"},
        {u"D:\\Plain\\", u"D:\\Plain\\"},
        {u"D:\\#dd #DD#DD", u"D:\\#dd 0404\\"},
        {u"", u""},
    };
    for (const auto& c : cases) {
        BackupTask task;
        task.destination.destPath = c.destPath;
        EXPECT_EQ(CString(task.GetDestFolder(&when)), CString(c.folder)) << platform::ToUtf8(c.destPath);
    }
    // With a null time the token is left as written, but the trailing backslash is still added.
    BackupTask task;
    task.destination.destPath = u"D:\\#YY";
    EXPECT_EQ(CString(task.GetDestFolder(nullptr)), CString(u"D:\\#YY\\"));
    task.archiveName = u"arc_#YY#MM#DD.zip";
    // The archive name expands the same way but gets no separator.
    EXPECT_EQ(CString(task.GetArchiveName(&when)), CString(u"arc_20070304.zip"));
}

// A cut name would be another folder: the text stays whole, and the run refuses what a path
// cannot hold.
TEST(BackupTask, ADestinationOrArchiveLongerThanAPathIsKeptWhole)
{
    BackupTask task;
    // 400 characters is far beyond MAX_PATH, yet the folder comes back whole with its separator.
    task.destination.destPath = CString(u'a', 400);
    EXPECT_EQ(CString(task.GetDestFolder(nullptr)), CString(u'a', 400) + u"\\");
    // MAX_PATH - 2 characters plus the separator is MAX_PATH - 1, exactly what a MAX_PATH buffer
    // holds with its terminator.
    task.destination.destPath = CString(u'b', MAX_PATH - 2);
    EXPECT_EQ(CString(task.GetDestFolder(nullptr)), CString(u'b', MAX_PATH - 2) + u"\\");
    // Only the year is set, since #YY is the only token used here.
    SYSTEMTIME time{};
    time.wYear = 2026;
    // Replacing three characters with four digits makes the name MAX_PATH + 1 characters long, and
    // the year must still appear in full at the end.
    task.archiveName = CString(u'c', MAX_PATH - 3) + u"#YY";
    EXPECT_EQ(CString(task.GetArchiveName(&time)), CString(u'c', MAX_PATH - 3) + u"2026");
}

// A token in the destination counts in every mode. A token in the archive name counts only in an
// archive mode such as zip, so "a#DD.zip" matters only in the third row.
TEST(BackupTask, UsesDatePatternLooksAtTheArchiveNameOnlyWhenArchiving)
{
    struct Case {
        const char16_t* destPath;
        const char16_t* archive;
        int mode;
        bool uses;
    } cases[] = {
        {u"D:\\#YY", u"", BackupModeCopy, true},
        {u"D:\\x", u"a#DD.zip", BackupModeCopy, false},
        {u"D:\\x", u"a#DD.zip", BackupModeZip, true},
        {u"D:\\x", u"a.zip", BackupModeZip, false},
    };
    for (const auto& c : cases) {
        BackupTask task;
        task.destination.destPath = c.destPath;
        task.archiveName = c.archive;
        task.backupMode = c.mode;
        EXPECT_EQ(task.UsesDatePattern(), c.uses) << platform::ToUtf8(c.destPath) << " " << platform::ToUtf8(c.archive);
    }
}

// Two copy-mode backups to the same unexpanded folder merge into one entry. ArchName is stored
// empty because copy mode writes no archive. The entry's time is the clock's local time at the
// later call, not the run time passed in.
TEST(BackupTask, BackupsToAPlainFolderKeepOneHistoryEntryWithTheLaterTime)
{
    BackupTask task;
    task.destination.destPath = u"D:\\Plain";
    task.backupMode = BackupModeCopy;
    task.archiveName = u"ignored.zip";
    SYSTEMTIME run = Time(2026, 1, 15, 10, 0);
    task.AddPreviousBackup(&run);
    // One hour of clock ticks, so the merged entry must show the hour after the first call.
    platform::ClockAdvance(3600 * platform::TicksPerSecond);
    task.AddPreviousBackup(&run);
    ASSERT_EQ(task.prevBackups.size(), 1u);
    EXPECT_EQ(task.prevBackups[0].DestFld, CString(u"D:\\Plain\\"));
    EXPECT_EQ(task.prevBackups[0].ArchName, CString());
    EXPECT_EQ(task.prevBackups[0].time.wHour, 11); // the local time at the second backup
}

// Each run day expands to a different folder, giving its own entry. Repeating day1 finds the first
// entry again and adds nothing, so two entries remain.
TEST(BackupTask, ADatePatternGivesOneHistoryEntryPerExpandedName)
{
    BackupTask task;
    task.destination.destPath = u"D:\\Backups\\#YY_#MM_#DD";
    task.backupMode = BackupModeZip;
    task.archiveName = u"docs.zip";
    SYSTEMTIME day1 = Time(2026, 1, 15, 10, 0);
    SYSTEMTIME day2 = Time(2026, 1, 16, 10, 0);
    task.AddPreviousBackup(&day1);
    task.AddPreviousBackup(&day2);
    task.AddPreviousBackup(&day1);
    ASSERT_EQ(task.prevBackups.size(), 2u);
    EXPECT_EQ(task.prevBackups[0].DestFld, CString(u"D:\\Backups\\2026_01_15\\"));
    EXPECT_EQ(task.prevBackups[1].DestFld, CString(u"D:\\Backups\\2026_01_16\\"));
    EXPECT_EQ(task.prevBackups[1].ArchName, CString(u"docs.zip"));

    // Names compare exactly: another letter case is another entry.
    task.archiveName = u"DOCS.zip";
    task.AddPreviousBackup(&day1);
    EXPECT_EQ(task.prevBackups.size(), 3u);
}

// With no entries the text is empty. Otherwise the entry with the greatest time is chosen, not the
// last one listed: b (March 5, 2026) beats the later-listed c from 2025.
TEST(BackupTask, LastBackupTimeTextShowsTheLatestEntrysLongDate)
{
    BackupTask task;
    EXPECT_EQ(CString(task.GetLastBackupTimeText()), CString());
    PreviousBackup a, b, c;
    a.time = Time(2026, 1, 15, 10, 0);
    b.time = Time(2026, 3, 5, 9, 0);
    c.time = Time(2025, 12, 31, 23, 59);
    task.prevBackups = {a, b, c};
    EXPECT_EQ(CString(task.GetLastBackupTimeText()), CString(u"Thursday, March 5, 2026"));
}

// The shortcut file is removed, the path is cleared and one log line names it. A second call with
// the cleared path logs nothing at all.
TEST(BackupTask, DeleteShortcutRemovesTheFileLogsAndForgetsIt)
{
    auto folder = testsupport::ScratchFolder("shortcut");
    testsupport::WriteFile(folder / "Backup - Docs.lnk", "link");
    BackupTask task;
    task.DeskShortcut = taskstest::WindowsPath(folder / "Backup - Docs.lnk");
    // Built before the call, because DeleteShortcut empties DeskShortcut.
    CString logged = CString(u"  Shortcut ") + task.DeskShortcut + u" deleted";
    shell::LogCapture log;
    task.DeleteShortcut();
    EXPECT_FALSE(std::filesystem::exists(folder / "Backup - Docs.lnk"));
    EXPECT_TRUE(task.DeskShortcut.IsEmpty());
    EXPECT_TRUE(log.Contains(logged.Text()));

    log.Clear();
    task.DeleteShortcut();
    EXPECT_TRUE(log.Lines().empty());
}

// FillTask sets every field, so ExpectSameTask catches any field CopyFrom misses. Passing null
// must leave the copy as it was, and plain assignment must give the same result.
TEST(BackupTask, CopyFromCopiesEveryFieldAndIgnoresNull)
{
    BackupTask source;
    taskstest::FillTask(source, TaskBackup);
    BackupTask copy;
    copy.CopyFrom(&source);
    taskstest::ExpectSameTask(source, copy);
    copy.CopyFrom(nullptr);
    taskstest::ExpectSameTask(source, copy);
    BackupTask assigned;
    assigned = source;
    taskstest::ExpectSameTask(source, assigned);
}

// The three constructors take a path, kind and folder name, a registry path and name that sets
// SourceRegistryKey, or a kind alone that leaves the path empty.
TEST(SourceItem, ConstructorsSetKindPathAndFolderName)
{
    SourceItem folder(u"C:\\Docs", SourceFolder, u"Docs");
    EXPECT_EQ(CString(folder.path), CString(u"C:\\Docs"));
    EXPECT_EQ(folder.kind, SourceFolder);
    EXPECT_EQ(folder.DstFolderName, CString(u"Docs"));
    EXPECT_TRUE(folder.SrcFolderUDat.IsEmpty());
    SourceItem key(u"HKEY_CURRENT_USER\\Software", u"Soft");
    EXPECT_EQ(key.kind, SourceRegistryKey);
    EXPECT_EQ(CString(key.path), CString(u"HKEY_CURRENT_USER\\Software"));
    SourceItem all(SourceAllContacts);
    EXPECT_EQ(all.kind, SourceAllContacts);
    EXPECT_EQ(all.path[0], 0);
}

// A contact keeps first, middle and last names in the one path buffer at offsets 0, 82 and 164,
// each cut to 81 characters plus a terminator. So 100 f's keep 81, 81 m's fit whole, and 500 l's
// keep 81, while the buffer's last character stays zero.
TEST(SourceItem, AContactsNamesSitAtTheirOffsetsAndLongPartsAreCut)
{
    SourceItem contact(u"Ann", u"", u"Lee", SourceContact);
    EXPECT_EQ(CString(contact.path), CString(u"Ann"));
    EXPECT_EQ(CString(contact.path + 82), CString());
    EXPECT_EQ(CString(contact.path + 164), CString(u"Lee"));
    // Everything after "Ann" up to the middle-name offset must be zero, not left over from earlier
    // contents.
    for (int i = 4; i < 82; ++i)
        EXPECT_EQ(contact.path[i], 0) << i;

    CString long1(u'f', 100), long2(u'm', 81), long3(u'l', 500);
    SourceItem cut(long1, long2, long3, SourceContact);
    EXPECT_EQ(CString(cut.FirstName()), CString(u'f', 81));
    EXPECT_EQ(CString(cut.MiddleName()), long2);
    EXPECT_EQ(CString(cut.LastName()), CString(u'l', 81));
    EXPECT_EQ(cut.path[MAX_PATH - 1], 0);
}

// Unlike the destination folder, a source path is cut to MAX_PATH - 1 characters, by both the file
// and the registry-key constructors.
TEST(SourceItem, PathsLongerThanTheBufferAreCut)
{
    CString longPath = CString(u"C:\\") + CString(u'x', 400);
    SourceItem item(longPath, SourceFile, u"x");
    EXPECT_EQ(CString(item.path), longPath.Left(MAX_PATH - 1));
    SourceItem key(longPath, u"k");
    EXPECT_EQ(CString(key.path).GetLength(), MAX_PATH - 1);
}

// Folder, file, registry and the raw kinds 2 and 7 show the path, while 0 and 8 give "Unknown
// item". A contact joins its non-empty names with single spaces, and a colon in a name becomes a
// space.
TEST(SourceItem, DisplayNamesByKind)
{
    struct Case {
        SourceItem item;
        const char16_t* name;
    } cases[] = {
        {SourceItem(u"C:\\Docs", SourceFolder, u"Docs"), u"C:\\Docs"},
        {SourceItem(u"C:\\a.txt", SourceFile, u"a.txt"), u"C:\\a.txt"},
        {SourceItem(u"HKEY_LOCAL_MACHINE\\X", u"X"), u"HKEY_LOCAL_MACHINE\\X"},
        {SourceItem(u"C:\\two", 2, u""), u"C:\\two"},
        {SourceItem(u"C:\\seven", 7, u""), u"C:\\seven"},
        {SourceItem(SourceAllContacts), u"All Outlook contacts"},
        {SourceItem(u"Ann", u"", u"Lee", SourceContact), u"Ann Lee"},
        {SourceItem(u"", u"Mid:dle", u"", SourceContact), u"Mid dle"},
        {SourceItem(u"C:\\x", 0, u""), u"Unknown item"},
        {SourceItem(u"C:\\x", 8, u""), u"Unknown item"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.item.GetDisplayName()), CString(c.name)) << platform::ToUtf8(c.name);
}

// A UNC path with no account set counts as connected at once, and neither call writes a log line.
TEST(BackupTask, ADestinationWithoutAnAccountNeedsNoConnection)
{
    BackupTask task;
    task.destination.destPath = u"\\\\server\\share\\folder";
    shell::LogCapture log;
    EXPECT_TRUE(task.ConnectNetworkDest());
    task.DisconnectNetworkDest();
    EXPECT_TRUE(log.Lines().empty());
}
