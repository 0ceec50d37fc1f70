/*
 * Helpers shared by the task tests. They find the host file behind the program's tasks-file path,
 * name host files with Z: paths, and build SYSTEMTIME values. FillTask sets every field of a task
 * of a given type to a value that differs from its default and that the saver writes and the
 * loader reads back. ExpectSameTask then compares the saved and reloaded tasks field by field, so
 * the pair forms the round-trip check.
 */
#include "TasksTestSupport.h"

#include <gtest/gtest.h>

#include "engine/TasksFile.h"
#include "platform/base/Utf.h"
#include "platform/files/PathResolver.h"

namespace taskstest {

std::filesystem::path TasksFileHost()
{
    WCHAR path[MAX_PATH];
    GetTasksFilePath(path);
    // ResolvePath maps the program's Windows path onto the host file system.
    auto host = platform::ResolvePath(path);
    EXPECT_TRUE(host.has_value());
    // The parent folder is created so a test can write the file before any save has run.
    std::filesystem::create_directories(host->parent_path());
    return *host;
}

CString WindowsPath(const std::filesystem::path& host)
{
    // For example, the host path /tmp/a/b becomes Z:\tmp\a\b.
    CString path = CString(u"Z:") + CString(platform::ToUtf16(host.string()));
    path.Replace(u'/', u'\\');
    return path;
}

SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    // Zero-initialised, so wDayOfWeek and wMilliseconds are 0 unless the caller sets them; the
    // byte comparisons in ExpectSameTask see them.
    SYSTEMTIME t = {};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    return t;
}

void FillTask(BackupTask& task, int type)
{
    task.taskType = type;
    // 4321 plus the type gives each filled task its own identifier.
    task.taskOID = 4321 + type;
    // The name mixes a non-ASCII letter with <, >, & and quotes, so the saver's escaping is part
    // of the round trip.
    task.taskName.Format(u"Task \u00e9 <%d> & \"more\"", type);
    task.items.emplace_back(u"C:\\Data\\Docs", SourceFolder, u"Docs");
    task.items.back().SrcFolderUDat = u"folderUser";
    task.items.back().SrcFolderUProf = u"folderPass";
    task.items.emplace_back(u"\\\\server\\share\\report.doc", SourceFile, u"report.doc");
    task.items.back().SrcFolderUDat = u"fileUser";
    task.items.back().SrcFolderUProf = u"filePass";
    task.items.emplace_back(u"HKEY_CURRENT_USER\\Software\\Brimvale", u"Settings");
    task.items.back().SrcFolderUDat = u"regUser";
    task.items.emplace_back(SourceAllContacts);
    task.items.emplace_back(u"Ann", u"Marie", u"Lee", SourceContact);
    // Only the backup task gets an FTP destination, so that is the only one whose port of 2121 is
    // written and read back; the others keep 21.
    task.destination.destPath = type == TaskBackup ? u"ftp://backup.example/#YY_#MM" : u"D:\\Backups\\";
    task.destination.destType = type == TaskBackup ? DestFtp : DestFolder;
    task.destination.useXPBurn = 0;
    task.destination.destArea = u"ftpUser";
    task.destination.destBurn = u"ftp pass word";
    task.destination.FTPPort = type == TaskBackup ? 2121 : 21;
    task.syncType = type == TaskSynchronize ? SyncSecondToFirst : 0;
    task.syncClearDest = type == TaskSynchronize ? 1 : 0;
    // The synchronisation task is copy mode, with empty archive fields and compression 9, because
    // archive keys are read for zip tasks only and anything else would fail the comparison.
    task.backupMode = type == TaskSynchronize ? BackupModeCopy : BackupModeZip;
    task.archiveName = type == TaskSynchronize ? u"" : u"Backup_#YY_#MM_#DD.zip";
    task.archiveCmpVal = type == TaskSynchronize ? 9 : 6;
    task.archBurn = type == TaskSynchronize ? u"" : u"zip secret";
    task.InclFilter = u"(*.DOC, *.txt)";
    task.ExclFilter = u"*.tmp;*.bak";
    task.DeskShortcut = u"C:\\Users\\me\\Desktop\\Backup - x.lnk";
    task.MailAddress = u"me@example.com";
    // Every type gets a recurrence other than none, so the recurrence keys are written and read
    // for all three.
    task.RecurMode = type == TaskBackup ? RecurWeekly : type == TaskRestore ? RecurMonthly : RecurDaily;
    task.RecurDatePattern = 0x8022; // top bit set: read back through the low 16 bits
    task.RecurDayNmb = 31;
    task.recurStart = Time(2026, 2, 3, 4, 5, 6);
    // 2026-02-03 is a Tuesday; the loader fills in the day of the week, so it is set here for the
    // whole-struct comparison to match.
    task.recurStart.wDayOfWeek = 2;
    task.destDataSeg = u"jobUser";
    task.destDataOffset = u"jobPass";
    PreviousBackup first;
    first.DestFld = u"D:\\Backups\\2026_01\\";
    // History archive names are written only for zip tasks, so the copy-mode task keeps an empty
    // one.
    first.ArchName = task.backupMode == BackupModeZip ? u"Backup_2026_01_14.zip" : u"";
    first.time = Time(2026, 1, 14, 22, 30, 15);
    // 2026-01-14 is a Wednesday (3) and 2026-02-01 a Sunday (0).
    first.time.wDayOfWeek = 3;
    PreviousBackup second = first;
    second.DestFld = u"D:\\Backups\\2026_02\\";
    second.time = Time(2026, 2, 1, 8, 0, 59);
    second.time.wDayOfWeek = 0;
    task.prevBackups = {first, second};
}

void ExpectSameTask(const BackupTask& e, const BackupTask& a)
{
    EXPECT_EQ(a.taskType, e.taskType);
    EXPECT_EQ(a.taskOID, e.taskOID);
    EXPECT_EQ(a.taskName, e.taskName);
    // ASSERT_EQ returns from this function, so on a size mismatch the per-item loop below never
    // indexes past the shorter vector.
    ASSERT_EQ(a.items.size(), e.items.size());
    for (size_t i = 0; i < e.items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.items[i].kind, e.items[i].kind);
        // The whole fixed path buffer is compared, so the bytes after the terminator must agree as
        // well.
        EXPECT_EQ(0, memcmp(a.items[i].path, e.items[i].path, sizeof e.items[i].path));
        EXPECT_EQ(a.items[i].DstFolderName, e.items[i].DstFolderName);
        EXPECT_EQ(a.items[i].SrcFolderUDat, e.items[i].SrcFolderUDat);
        EXPECT_EQ(a.items[i].SrcFolderUProf, e.items[i].SrcFolderUProf);
    }
    EXPECT_EQ(a.destination.destPath, e.destination.destPath);
    EXPECT_EQ(a.destination.destType, e.destination.destType);
    EXPECT_EQ(a.destination.useXPBurn, e.destination.useXPBurn);
    EXPECT_EQ(a.destination.destArea, e.destination.destArea);
    EXPECT_EQ(a.destination.destBurn, e.destination.destBurn);
    EXPECT_EQ(a.destination.FTPPort, e.destination.FTPPort);
    EXPECT_EQ(a.syncType, e.syncType);
    EXPECT_EQ(a.syncClearDest, e.syncClearDest);
    EXPECT_EQ(a.backupMode, e.backupMode);
    EXPECT_EQ(a.archiveName, e.archiveName);
    EXPECT_EQ(a.archiveCmpVal, e.archiveCmpVal);
    EXPECT_EQ(a.archBurn, e.archBurn);
    EXPECT_EQ(a.InclFilter, e.InclFilter);
    EXPECT_EQ(a.ExclFilter, e.ExclFilter);
    EXPECT_EQ(a.DeskShortcut, e.DeskShortcut);
    EXPECT_EQ(a.MailAddress, e.MailAddress);
    EXPECT_EQ(a.RecurMode, e.RecurMode);
    EXPECT_EQ(a.RecurDatePattern, e.RecurDatePattern);
    EXPECT_EQ(a.RecurDayNmb, e.RecurDayNmb);
    // Compared as raw bytes, so wDayOfWeek and wMilliseconds have to match too.
    EXPECT_EQ(0, memcmp(&a.recurStart, &e.recurStart, sizeof(SYSTEMTIME)));
    EXPECT_EQ(a.destDataSeg, e.destDataSeg);
    EXPECT_EQ(a.destDataOffset, e.destDataOffset);
    ASSERT_EQ(a.prevBackups.size(), e.prevBackups.size());
    for (size_t i = 0; i < e.prevBackups.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.prevBackups[i].DestFld, e.prevBackups[i].DestFld);
        EXPECT_EQ(a.prevBackups[i].ArchName, e.prevBackups[i].ArchName);
        EXPECT_EQ(0, memcmp(&a.prevBackups[i].time, &e.prevBackups[i].time, sizeof(SYSTEMTIME)));
    }
}

} // namespace taskstest
