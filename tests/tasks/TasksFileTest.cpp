/*
 * Tests the tasks file end to end: a BackupTasksList is filled and saved with SaveTasksList, then
 * read back by a fresh list through LoadTasksList, or inspected as raw XmlPropertyBag sections.
 * Hand-written files placed on the host cover how the loader handles reordered, missing, extra,
 * out-of-range or oversized keys and counts. Files that cannot be parsed must be set aside under a
 * numbered name and leave an empty list. The anonymous-namespace helpers write raw bytes, wrap
 * sections in the TasksList root and read back the attributes of one saved section.
 */
#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

#include "TasksTestSupport.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/TasksFile.h"
#include "engine/XmlPropertyBag.h"
#include "logsink/LogSink.h"
#include "tests/support/TestSupport.h"

using taskstest::TasksFileHost;

namespace {

// Writes the bytes unchanged, bypassing the saver, so a test can place malformed, reordered or
// hand-picked content where LoadTasksList looks.
void WriteTasksFile(const std::string& bytes) { testsupport::WriteFile(TasksFileHost(), bytes); }

// Gives no XML declaration; the loader takes a bare root, as the tests using this helper show.
std::string TaskFile(const std::string& mainAndTasks) { return "<TasksList>" + mainAndTasks + "</TasksList>"; }

// The attributes of one section as the saver wrote them.
XmlKeyMap SavedSection(const char16_t* name)
{
    // A fresh bag each call, so the result reflects only what is on disk now; a load failure is
    // recorded but the test goes on.
    XmlPropertyBag bag;
    WCHAR path[MAX_PATH];
    GetTasksFilePath(path);
    EXPECT_TRUE(bag.LoadFromFile(path));
    const XmlKeyMap* keys = bag.FindSection(name);
    // An absent section yields an empty map, so callers can index or count keys without a null
    // check.
    return keys ? *keys : XmlKeyMap();
}

} // namespace

TEST(TasksFile, LivesInTheProgramFolder)
{
    WCHAR path[MAX_PATH];
    GetTasksFilePath(path);
    CString text(path);
    // Right(14) takes the backslash plus the 13 characters of the file name.
    EXPECT_EQ(text.Right(14), CString(u"\\VrelTasks.bin"));
    EXPECT_EQ(text.Left(2), CString(u"C:"));
}

TEST(TasksFile, EveryTypeWithEveryFieldSetComesBackAndSavesByteForByte)
{
    BackupTasksList list;
    for (int type : {TaskBackup, TaskRestore, TaskSynchronize})
        taskstest::FillTask(*list.AddTask(u"", type), type);
    // This fourth task sits at slot 3 and is deleted at once, so the saved file has a hole to
    // skip.
    list.AddTask(u"deleted", TaskBackup);
    list.DeleteTask(3);
    ASSERT_TRUE(list.SaveTasksList());
    std::string first = testsupport::ReadFile(TasksFileHost());

    BackupTasksList loaded;
    loaded.LoadTasksList();
    // Three slots, not four: a deleted slot is not written at all.
    ASSERT_EQ(loaded.GetSlotCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        taskstest::ExpectSameTask(*list.GetTask(i), *loaded.GetTask(i));
    }
    ASSERT_TRUE(loaded.SaveTasksList());
    // The second save must match the first byte for byte, so loading loses nothing and saving is
    // deterministic, including the escaping of é, <, >, & and quotes in the names.
    EXPECT_EQ(testsupport::ReadFile(TasksFileHost()), first);

    struct stat st {};
    ASSERT_EQ(stat(TasksFileHost().c_str(), &st), 0);
    // Only the permission bits are compared; the file type bits of st_mode are masked off.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the file holds passwords";
}

// A copy-mode backup task with no recurrence and one all-contacts item: the saver must leave out
// keys for synchronisation, recurrence, the job account, folder paths and archive names of history
// entries.
TEST(TasksFile, TheSaverWritesOnlyTheKeysTheTaskNeeds)
{
    BackupTasksList list;
    BackupTask* plain = list.AddTask(u"Plain", TaskBackup);
    plain->backupMode = BackupModeCopy;
    plain->items.emplace_back(SourceAllContacts);
    PreviousBackup entry;
    entry.DestFld = u"D:\\x\\";
    entry.ArchName = u"not written";
    entry.time = taskstest::Time(2026, 1, 15, 10, 0);
    plain->prevBackups.push_back(entry);
    ASSERT_TRUE(list.SaveTasksList());

    XmlKeyMap main = SavedSection(u"Main");
    // ValueToInt is needed because every value read from a file comes back as a string.
    EXPECT_EQ(ValueToInt(main[u"TasksCount"]), 1);
    XmlKeyMap keys = SavedSection(u"Task0");
    for (const char16_t* key : {u"syncType", u"syncClearDest", u"RecurDatePattern", u"RecurDayNmb", u"RecurTimeLo",
             u"RecurTimeHi", u"destDataSeg", u"destDataOffset", u"SrcFolder1", u"PrevBackup1ArchName"})
        EXPECT_EQ(keys.count(key), 0u) << CString(key).Text().size();
    // IsString holds only for keys present in the file, since a missing key reads as an empty
    // value rather than a string.
    for (const char16_t* key : {u"taskName", u"taskType", u"itemsCount", u"backupMode", u"taskOID", u"destPath",
             u"destType", u"useXPBurn", u"FTPPort", u"destArea", u"destBurn", u"archiveName", u"archBurn",
             u"archiveCmpVal", u"InclFilter", u"ExclFilter", u"DeskShortcut", u"MailAddress", u"RecurMode",
             u"SrcDataType1", u"PrevBackupsNmb", u"PrevBackup1DestFld", u"PrevBackup1TimeLo", u"PrevBackup1TimeHi"})
        EXPECT_TRUE(IsString(keys[key]));
    EXPECT_EQ(ValueToInt(keys[u"SrcDataType1"]), SourceAllContacts);
}

TEST(TasksFile, FileTimeHalvesAreSignedAndReadBackToTheSameBits)
{
    BackupTasksList list;
    BackupTask* task = list.AddTask(u"T", TaskBackup);
    task->backupMode = BackupModeCopy;
    task->RecurMode = RecurDaily;
    // 2026-01-15 10:00:00 is 0x01DC8605_B5F59000 as a file time: the low half has its top bit set.
    task->recurStart = taskstest::Time(2026, 1, 15, 10, 0);
    ASSERT_TRUE(list.SaveTasksList());
    XmlKeyMap keys = SavedSection(u"Task0");
    // The low half 0xB5F59000 is 3052769280 unsigned; written as a signed 32-bit number it becomes
    // 3052769280 - 4294967296 = -1242198016.
    EXPECT_EQ(std::get<CString>(keys[u"RecurTimeLo"]), CString(u"-1242198016"));
    // The high half 0x01DC8605 is positive as a signed value and reads 31229445.
    EXPECT_EQ(std::get<CString>(keys[u"RecurTimeHi"]), CString(u"31229445"));

    BackupTasksList loaded;
    loaded.LoadTasksList();
    ASSERT_EQ(loaded.GetTaskCount(), 1);
    SYSTEMTIME t = loaded.GetTask(0)->recurStart;
    EXPECT_EQ(t.wYear, 2026);
    EXPECT_EQ(t.wMonth, 1);
    EXPECT_EQ(t.wDay, 15);
    EXPECT_EQ(t.wHour, 10);
    // Time leaves wDayOfWeek at 0, so a 4 (Thursday) shows the loader derives it from the file
    // time.
    EXPECT_EQ(t.wDayOfWeek, 4);
}

// Keys come in any order, unknown keys and sections are ignored, Main may follow the tasks, and
// every key not given takes its default.
TEST(TasksFile, AHandWrittenFileInAnotherOrderWithMissingAndExtraKeysLoads)
{
    WriteTasksFile("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<TasksList>\r\n"
                   "  <Task0 unknownKey=\"x\" taskName=\"Hand\" SrcFolder1=\"C:\\Docs\" SrcDataType1=\"1\"\r\n"
                   "         itemsCount=\"1\" destPath=\"D:\\Out\" taskOID=\"12\" FTPPort=\"2121\" destType=\"1\"/>\r\n"
                   "  <Extra a=\"b\"/>\r\n"
                   "  <Main TasksCount=\"1\" Other=\"5\"/>\r\n"
                   "</TasksList>\r\n");
    BackupTasksList list;
    list.LoadTasksList();
    ASSERT_EQ(list.GetTaskCount(), 1);
    BackupTask* task = list.GetTask(0);
    EXPECT_EQ(task->taskName, CString(u"Hand"));
    EXPECT_EQ(task->taskOID, 12);
    EXPECT_EQ(task->taskType, TaskBackup);
    EXPECT_EQ(task->backupMode, BackupModeCopy);
    EXPECT_EQ(task->destination.destPath, CString(u"D:\\Out"));
    // destType 1 is not an FTP destination, so the written FTPPort of 2121 is skipped and the
    // default 21 stays.
    EXPECT_EQ(task->destination.FTPPort, 21) << "read for FTP destinations only";
    EXPECT_EQ(task->destination.useXPBurn, 1);
    EXPECT_EQ(task->archiveCmpVal, 9);
    EXPECT_EQ(task->RecurMode, RecurNone);
    ASSERT_EQ(task->items.size(), 1u);
    EXPECT_EQ(CString(task->items[0].path), CString(u"C:\\Docs"));
    // No destination folder name key was given, so the item keeps an empty one.
    EXPECT_TRUE(task->items[0].DstFolderName.IsEmpty());
    EXPECT_TRUE(task->prevBackups.empty());
}

// Task0 holds values outside every range, and Task1 holds a mix of taken values and keys its type
// or mode does not read.
TEST(TasksFile, OutOfRangeChoicesFallBackToTheirDefaults)
{
    WriteTasksFile(TaskFile("<Main TasksCount=\"2\"/>"
                            "<Task0 taskType=\"7\" backupMode=\"0\" destType=\"5\" RecurMode=\"5\" useXPBurn=\"-3\""
                            " RecurDatePattern=\"3\" syncType=\"2\" taskOID=\"1\"/>"
                            "<Task1 taskType=\"3\" syncType=\"9\" syncClearDest=\"5\" backupMode=\"3\" archiveName=\"a.rar\""
                            " archBurn=\"pw\" archiveCmpVal=\"4\" destType=\"2\" FTPPort=\"990\" RecurMode=\"3\""
                            " RecurDatePattern=\"70000\" RecurDayNmb=\"31\" destDataSeg=\"u\" taskOID=\"2\"/>"));
    BackupTasksList list;
    list.LoadTasksList();
    ASSERT_EQ(list.GetTaskCount(), 2);
    BackupTask* a = list.GetTask(0);
    EXPECT_EQ(a->taskType, TaskBackup);
    EXPECT_EQ(a->backupMode, BackupModeCopy);
    EXPECT_EQ(a->destination.destType, DestFolder);
    EXPECT_EQ(a->RecurMode, RecurNone);
    // RecurMode 5 became RecurNone, so RecurDatePattern is never read even though it is present.
    EXPECT_EQ(a->RecurDatePattern, 0) << "recurrence keys are read only with a recurrence";
    EXPECT_EQ(a->syncType, 0) << "read for synchronisation tasks only";
    // Unlike most keys here, a negative useXPBurn ends up 0 rather than the default 1 seen in the
    // hand-written test.
    EXPECT_EQ(a->destination.useXPBurn, 0);

    BackupTask* b = list.GetTask(1);
    EXPECT_EQ(b->taskType, TaskSynchronize);
    EXPECT_EQ(b->syncType, 0) << "an unknown synchronisation type is not taken";
    // syncClearDest 5 is stored as 1.
    EXPECT_EQ(b->syncClearDest, 1);
    EXPECT_EQ(b->backupMode, BackupModeRar);
    EXPECT_TRUE(b->archiveName.IsEmpty()) << "archive keys are read for zip tasks only";
    EXPECT_TRUE(b->archBurn.IsEmpty());
    // archiveCmpVal 4 is one of the archive keys, so it is ignored and the default 9 stays.
    EXPECT_EQ(b->archiveCmpVal, 9);
    EXPECT_EQ(b->destination.destType, DestFtp);
    EXPECT_EQ(b->destination.FTPPort, 990);
    EXPECT_EQ(b->RecurMode, RecurMonthly);
    // Only the low 16 bits are kept: 70000 is 0x11170, which leaves 0x1170 = 4464.
    EXPECT_EQ(b->RecurDatePattern, 70000 & 0xFFFF);
    EXPECT_EQ(b->RecurDayNmb, 31);
    EXPECT_EQ(b->destDataSeg, CString(u"u"));
}

TEST(TasksFile, TheStartTimeNeedsBothHalves)
{
    // -1242198016 / 31229445 is 2026-01-15 10:00; a half alone sets nothing.
    WriteTasksFile(TaskFile("<Main TasksCount=\"3\"/>"
                            "<Task0 taskOID=\"1\" RecurMode=\"1\" RecurTimeHi=\"31229445\"/>"
                            "<Task1 taskOID=\"2\" RecurMode=\"1\" RecurTimeLo=\"-1242198016\"/>"
                            "<Task2 taskOID=\"3\" RecurMode=\"1\" RecurTimeLo=\"-1242198016\" RecurTimeHi=\"31229445\"/>"));
    BackupTasksList list;
    list.LoadTasksList();
    ASSERT_EQ(list.GetTaskCount(), 3);
    for (int i : {0, 1}) {
        // RecurMode is still read, so the task is daily; only the start time stays zeroed.
        EXPECT_EQ(list.GetTask(i)->RecurMode, RecurDaily) << i;
        EXPECT_EQ(list.GetTask(i)->recurStart.wYear, 0) << i;
    }
    const SYSTEMTIME& both = list.GetTask(2)->recurStart;
    EXPECT_EQ(both.wYear, 2026);
    EXPECT_EQ(both.wMonth, 1);
    EXPECT_EQ(both.wDay, 15);
    EXPECT_EQ(both.wHour, 10);
}

// Main announces two tasks but only Task0 exists; the second slot still becomes a task, with
// default fields and a fresh identifier.
TEST(TasksFile, MissingSectionsGiveDefaultTasksWithNewIdentifiers)
{
    WriteTasksFile(TaskFile("<Main TasksCount=\"2\"/><Task0 taskName=\"First\" taskOID=\"100\"/>"));
    BackupTasksList list;
    list.LoadTasksList();
    ASSERT_EQ(list.GetTaskCount(), 2);
    BackupTask* second = list.GetTask(1);
    EXPECT_TRUE(second->taskName.IsEmpty());
    EXPECT_EQ(second->taskType, TaskBackup);
    EXPECT_EQ(second->backupMode, BackupModeCopy);
    EXPECT_EQ(second->destination.destType, DestFolder);
    EXPECT_GE(second->taskOID, 0);
    EXPECT_LE(second->taskOID, 16384);
    // The new identifier lies in 0..16384 and must not repeat the 100 already loaded.
    EXPECT_NE(second->taskOID, 100);
}

TEST(TasksFile, EveryItemKindComesBackWithItsAccount)
{
    // A backup task: the accounts of folder, file and registry items all survive a restart.
    BackupTasksList list;
    BackupTask* task = list.AddTask(u"Accounts", TaskBackup);
    task->backupMode = BackupModeCopy;
    // A folder and a file item share the same UNC path and account, so only the kind differs
    // between them.
    for (int kind : {SourceFolder, SourceFile}) {
        task->items.emplace_back(u"\\\\srv\\share\\x", kind, u"x");
        task->items.back().SrcFolderUDat = u"user";
        task->items.back().SrcFolderUProf = u"pass";
    }
    task->items.emplace_back(u"HKEY_CURRENT_USER\\X", u"X");
    task->items.back().SrcFolderUDat = u"user";
    task->items.back().SrcFolderUProf = u"pass";
    ASSERT_TRUE(list.SaveTasksList());

    BackupTasksList loaded;
    loaded.LoadTasksList();
    ASSERT_EQ(loaded.GetTaskCount(), 1);
    ASSERT_EQ(loaded.GetTask(0)->items.size(), 3u);
    for (const SourceItem& item : loaded.GetTask(0)->items) {
        EXPECT_EQ(item.SrcFolderUDat, CString(u"user")) << item.kind;
        EXPECT_EQ(item.SrcFolderUProf, CString(u"pass")) << item.kind;
    }
}

// Of five declared items, only the contact (kind 5) and all-contacts (kind 4) entries survive. Of
// three history entries, entry 1 lacks TimeHi and entry 3 lacks DestFld; only entry 2 is kept.
TEST(TasksFile, UnknownItemKindsAndIncompleteHistoryEntriesAreDropped)
{
    WriteTasksFile(TaskFile("<Main TasksCount=\"1\"/><Task0 taskOID=\"1\" backupMode=\"2\" itemsCount=\"5\""
                            " SrcDataType1=\"2\" SrcFolder1=\"C:\\two\""
                            " SrcDataType2=\"5\" SrcFN2=\"Ann\" SrcLN2=\"Lee\""
                            " SrcDataType3=\"9\""
                            " SrcDataType5=\"4\""
                            " PrevBackupsNmb=\"3\""
                            " PrevBackup1DestFld=\"D:\\a\\\" PrevBackup1TimeLo=\"1\""
                            " PrevBackup2DestFld=\"D:\\b\\\" PrevBackup2ArchName=\"b.zip\" PrevBackup2TimeLo=\"0\" PrevBackup2TimeHi=\"31229455\""
                            " PrevBackup3TimeLo=\"0\" PrevBackup3TimeHi=\"0\"/>"));
    BackupTasksList list;
    list.LoadTasksList();
    ASSERT_EQ(list.GetTaskCount(), 1);
    BackupTask* task = list.GetTask(0);
    ASSERT_EQ(task->items.size(), 2u);
    EXPECT_EQ(task->items[0].kind, SourceContact);
    EXPECT_EQ(CString(task->items[0].FirstName()), CString(u"Ann"));
    // No SrcMN2 key was written, so the middle name reads as empty.
    EXPECT_EQ(CString(task->items[0].MiddleName()), CString());
    EXPECT_EQ(CString(task->items[0].LastName()), CString(u"Lee"));
    EXPECT_EQ(task->items[1].kind, SourceAllContacts);
    ASSERT_EQ(task->prevBackups.size(), 1u);
    EXPECT_EQ(task->prevBackups[0].DestFld, CString(u"D:\\b\\"));
    EXPECT_EQ(task->prevBackups[0].ArchName, CString(u"b.zip"));
}

// A 403-character path and 120-character name parts go beyond the fixed buffers they are loaded
// into.
TEST(TasksFile, OverlongPathsAndNamePartsAreCutOnLoad)
{
    std::string longPath = "C:\\" + std::string(400, 'p');
    std::string longName(120, 'n');
    WriteTasksFile(TaskFile("<Main TasksCount=\"1\"/><Task0 taskOID=\"1\" itemsCount=\"2\" SrcDataType1=\"1\" SrcFolder1=\"" +
                            longPath + "\" SrcDataType2=\"5\" SrcFN2=\"" + longName + "\" SrcMN2=\"" + longName +
                            "\" SrcLN2=\"" + longName + "\"/>"));
    BackupTasksList list;
    list.LoadTasksList();
    ASSERT_EQ(list.GetTaskCount(), 1);
    const auto& items = list.GetTask(0)->items;
    ASSERT_EQ(items.size(), 2u);
    // Cut to MAX_PATH - 1 characters, leaving room for the terminator.
    EXPECT_EQ(CString(items[0].path).GetLength(), MAX_PATH - 1);
    for (const WCHAR* part : {items[1].FirstName(), items[1].MiddleName(), items[1].LastName()})
        EXPECT_EQ(CString(part), CString(u'n', 81));
}

// TasksCount is INT_MAX, Task0 claims two billion items and history entries, and Task1 a negative
// item count.
TEST(TasksFile, CorruptCountsAreBounded)
{
    WriteTasksFile(TaskFile("<Main TasksCount=\"2147483647\"/>"
                            "<Task0 taskOID=\"1\" itemsCount=\"2000000000\" SrcDataType1=\"4\" PrevBackupsNmb=\"2000000000\"/>"
                            "<Task1 taskOID=\"2\" itemsCount=\"-5\" SrcDataType1=\"4\"/>"));
    BackupTasksList list;
    list.LoadTasksList();
    // The task count is capped at MaxTasksInFile instead of creating two billion slots.
    EXPECT_EQ(list.GetTaskCount(), MaxTasksInFile);
    // Only SrcDataType1 exists, so of two billion announced items exactly one is made.
    EXPECT_EQ(list.GetTask(0)->items.size(), 1u);
    // A negative itemsCount yields no items.
    EXPECT_TRUE(list.GetTask(1)->items.empty());
}

TEST(TasksFile, IdentifiersDrawnForTheLoaderAvoidThoseOfEveryLoadedTask)
{
    // 16382 tasks hold every identifier but three; one more task has none and must take a free one.
    std::string body = "<Main TasksCount=\"16383\"/>";
    const std::set<int> freeOIDs = {100, 8000, 16384};
    int section = 0;
    for (int oid = 0; oid <= 16384; ++oid)
        if (!freeOIDs.count(oid))
            body += "<Task" + std::to_string(section++) + " taskOID=\"" + std::to_string(oid) + "\"/>";
    ASSERT_EQ(section, 16382);
    // The last section gives no taskOID, so the loader has to draw one.
    body += "<Task16382 taskName=\"new\"/>";
    WriteTasksFile(TaskFile(body));
    BackupTasksList list;
    list.LoadTasksList();
    ASSERT_EQ(list.GetTaskCount(), 16383);
    EXPECT_EQ(list.GetTask(16382)->taskName, CString(u"new"));
    // With 3 free values out of 16385, a draw that ignored the loaded identifiers would almost
    // always clash.
    EXPECT_TRUE(freeOIDs.count(list.GetTask(16382)->taskOID)) << list.GetTask(16382)->taskOID;
}

TEST(TasksFile, AMissingFileLoadsNothingAndSaysNothing)
{
    // Removing the file is the missing-file case; an absent file counts as normal, so no log line
    // is expected.
    std::filesystem::remove(TasksFileHost());
    shell::LogCapture log;
    BackupTasksList list;
    list.LoadTasksList();
    EXPECT_EQ(list.GetSlotCount(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(TasksFile, AnUnreadableFileIsKeptAsideBeforeTheNextSave)
{
    // The start tag of Main is never closed and the attribute value never ends, so this cannot
    // parse.
    const std::string broken = "<TasksList><Main TasksCount=\"1\"><Task0 taskName=\"lost";
    WriteTasksFile(broken);
    shell::LogCapture log;
    BackupTasksList list;
    list.LoadTasksList();
    EXPECT_EQ(list.GetSlotCount(), 0);
    auto kept = TasksFileHost().string() + ".bad";
    // The unreadable bytes are moved aside unchanged to the name with .bad appended.
    EXPECT_EQ(testsupport::ReadFile(kept), broken);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind(u"Warning: cannot read tasks list ", 0), 0u);

    list.AddTask(u"New", TaskBackup);
    ASSERT_TRUE(list.SaveTasksList());
    // Saving the new list writes a fresh file and leaves the kept copy as it was.
    EXPECT_EQ(testsupport::ReadFile(kept), broken);
    BackupTasksList reloaded;
    reloaded.LoadTasksList();
    ASSERT_EQ(reloaded.GetTaskCount(), 1);
    EXPECT_EQ(reloaded.GetTask(0)->taskName, CString(u"New"));
}

TEST(TasksFile, EveryUnreadableFileIsKeptUnderItsOwnName)
{
    // Each start meets another unreadable file; none of the copies kept before is replaced. The
    // second holds one attribute twice, which no well-formed document does.
    const std::string files[] = {
        "<TasksList><Main TasksCount=\"1\"><Task0 taskName=\"oldest",
        "<TasksList><Main TasksCount=\"1\"/><Task0 taskName=\"a\" taskName=\"b\"/></TasksList>",
        "not xml at all",
    };
    // Each further unreadable file takes the next free numbered name, so .bad, .bad2 and .bad3 are
    // expected in order.
    const std::string kept[] = {".bad", ".bad2", ".bad3"};
    for (std::size_t i = 0; i < std::size(files); ++i) {
        WriteTasksFile(files[i]);
        shell::LogCapture log;
        BackupTasksList list;
        list.LoadTasksList();
        EXPECT_EQ(list.GetSlotCount(), 0) << i;
        ASSERT_EQ(log.Lines().size(), 1u) << i;
        EXPECT_NE(log.Lines()[0].find(u"kept as"), std::u16string::npos) << i;
        // After each failed load the original name is free, so the next iteration writes a new
        // file there.
        EXPECT_FALSE(std::filesystem::exists(TasksFileHost())) << i;
    }
    for (std::size_t i = 0; i < std::size(files); ++i)
        EXPECT_EQ(testsupport::ReadFile(TasksFileHost().string() + kept[i]), files[i]) << kept[i];
}

TEST(TasksFile, SlotsAreRenumberedDenselyOnSave)
{
    BackupTasksList list;
    list.AddTask(u"A", TaskBackup);
    list.AddTask(u"B", TaskBackup);
    list.AddTask(u"C", TaskBackup);
    list.DeleteTask(0);
    // DeleteTask does not shift the later slots: index 1 still names B after slot 0 is gone, so
    // only C remains.
    list.DeleteTask(1);
    ASSERT_TRUE(list.SaveTasksList());
    // The saved count is 1 and C is written as Task0, so the holes are closed on save.
    EXPECT_EQ(ValueToInt(SavedSection(u"Main")[u"TasksCount"]), 1);
    EXPECT_EQ(std::get<CString>(SavedSection(u"Task0")[u"taskName"]), CString(u"C"));
    BackupTasksList loaded;
    loaded.LoadTasksList();
    ASSERT_EQ(loaded.GetSlotCount(), 1);
    EXPECT_EQ(loaded.GetTask(0)->taskName, CString(u"C"));
}
