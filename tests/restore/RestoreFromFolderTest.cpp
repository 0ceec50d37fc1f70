/*
 * Tests restoring folder, file and registry items from a backup on disk or on a share. SetUp makes
 * a source tree with fixed modification times and sets the value Colour() reads to blue;
 * SampleTask backs up the sub folder as Docs, single.txt under the name single-copy.txt and a
 * registry key as Tool; ChangeThings alters all three afterwards. Each test runs the backup
 * through theTasksList, changes things, calls RunRestore and checks files, times, the colour, log
 * lines, progress texts and what the scripted view was shown or answered. Tests needing several
 * backups step the fixed clock a day at a time, and a #DD pattern in the destination gives one
 * folder per day.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/BackupRun.h"
#include "engine/PathUtils.h"
#include "engine/SourceItem.h"
#include "engine/TaskInfoFile.h"
#include "logsink/LogSink.h"
#include "logsink/Progress.h"
#include "platform/base/Clock.h"
#include "platform/base/WideCrt.h"
#include "platform/files/ShareTable.h"
#include "platform/registry/Registry.h"
#include "tests/restore/RestoreTestSupport.h"

using namespace backuptest;
using namespace restoretest;

namespace {

class RestoreFromFolder : public RestoreFixture {
protected:
    void SetUp() override
    {
        source = testsupport::ScratchFolder("source");
        dest = testsupport::ScratchFolder("dest");
        // Times are Unix seconds, and the tests compare ModTime against the same numbers after a
        // restore: b.txt must come back as 1700000101 although ChangeThings gives it 1700009000.
        MakeFile(source / "a.txt", "alpha", 1700000000);
        MakeFile(source / "sub" / "b.txt", "beta", 1700000101);
        MakeFile(source / "single.txt", "one", 1700000200);
        fs::create_directories(source / "empty");
        SetColour(u"blue");
    }

    // A task over the whole sample: folder, file (stored under another name) and registry key.
    BackupTask SampleTask(const std::u16string& destPath)
    {
        BackupTask task = MakeTask(destPath);
        task.items.emplace_back(WinPath(source / "sub").c_str(), SourceFolder, u"Docs");
        task.items.emplace_back(WinPath(source / "single.txt").c_str(), SourceFile, u"single-copy.txt");
        // The registry item takes the key and the name its backup gets, which appears as Tool.reg
        // in the review.
        task.items.emplace_back(u"HKEY_CURRENT_USER\\Software\\Tool", u"Tool");
        return task;
    }

    // Changes, deletes and adds files on this computer after the backup.
    void ChangeThings()
    {
        // b.txt gets new text and a later time, single.txt is deleted, new.txt is added under sub
        // and the colour becomes red, so a restore can be checked for overwriting, recreating,
        // leaving alone and reimporting.
        MakeFile(source / "sub" / "b.txt", "BETA changed", 1700009000);
        fs::remove(source / "single.txt");
        MakeFile(source / "sub" / "new.txt", "added later", 1700009100);
        SetColour(u"red");
    }
};

// A full restore with nothing unchecked, checked on the files, their times, the registry, the
// review entries, the log and the progress texts.
TEST_F(RestoreFromFolder, CopyBackupComesBackWithTimesAndRegistry)
{
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(SampleTask(WinPath(dest))))) << LogText();
    ChangeThings();
    log.Clear();

    ASSERT_TRUE(RunRestore(0)) << LogText();
    EXPECT_EQ(testsupport::ReadFile(source / "sub" / "b.txt"), "beta");
    EXPECT_EQ(ModTime(source / "sub" / "b.txt"), 1700000101);
    // A file item comes back to exactly its path, whatever name the backup gave it.
    EXPECT_EQ(testsupport::ReadFile(source / "single.txt"), "one");
    EXPECT_EQ(ModTime(source / "single.txt"), 1700000200);
    EXPECT_FALSE(fs::exists(source / "single-copy.txt"));
    // What the backup never held stays.
    EXPECT_EQ(testsupport::ReadFile(source / "sub" / "new.txt"), "added later");
    // Blue again shows the registry backup was imported over ChangeThings's red.
    EXPECT_EQ(Colour(), u"blue");

    // The questions: no chooser without date patterns, one review on the view's thread.
    EXPECT_EQ(Script().chooserCalls, 0);
    EXPECT_EQ(Script().reviewCalls, 1);
    // The view's thread here is the test thread itself, the one that called RunRestore.
    EXPECT_EQ(Script().answeringThread, GetCurrentThreadId());
    // One entry per item: the changed b.txt (a.txt lies outside every item and new.txt was never
    // backed up), the file item and the registry file.
    ASSERT_EQ(Script().shown.size(), 3u);
    const RestoreFileEntry* changed = ShownEntry(u"\\Docs\\b.txt");
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(std::u16string(changed->targetPath), WinPath(source / "sub" / "b.txt"));
    // Both sides are carried: 12 bytes at 1700009000 for "BETA changed" here, 4 bytes at
    // 1700000101 for "beta" in the backup.
    EXPECT_EQ(changed->targetTime, 1700009000);
    EXPECT_EQ(changed->backupTime, 1700000101);
    EXPECT_EQ(changed->targetSize, 12u);
    EXPECT_EQ(changed->backupSize, 4u);
    EXPECT_EQ(changed->selected, 1);
    const RestoreFileEntry* deleted = ShownEntry(u"single-copy.txt");
    ASSERT_NE(deleted, nullptr);
    // single.txt no longer exists on this computer, so its entry has no target path.
    EXPECT_TRUE(deleted->targetPath.IsEmpty());
    const RestoreFileEntry* registry = ShownEntry(u"Tool.reg");
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(std::u16string(registry->targetPath), u"HKEY_CURRENT_USER\\Software\\Tool");
    // The restore leaves RestoreItemList empty once it returns.
    EXPECT_TRUE(RestoreItemList.empty());

    std::u16string folder = WinPath(dest) + u"\\";
    for (const std::u16string& line : {
             std::u16string(u"Building files list for restore..."),
             std::u16string(u"Restore task data..."),
             u"  Restore 1 items to " + WinPath(source / "sub") + u"...",
             u"  Restore file single-copy.txt to " + WinPath(source) + u"\\",
             std::u16string(u"  Registry data imported"),
         })
        EXPECT_TRUE(log.Contains(line)) << Utf8(line) << "\n" << LogText();
    std::vector<std::u16string> texts = progress.Texts();
    // Only the last four progress texts are kept, or all of them when there are fewer, so texts
    // from the backup run stay out of the comparison.
    texts.erase(texts.begin(), texts.end() - std::min<std::size_t>(texts.size(), 4));
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Restore data", u"Stage 1/3, restore files",
                                                             u"Stage 2/3, restore files",
                                                             u"Stage 3/3, restore registry"}));
    // The progress display is hidden again when the restore ends.
    EXPECT_FALSE(shell::CurrentProgress().visible);
}

TEST_F(RestoreFromFolder, UncheckedEntriesStayAsTheyAre)
{
    // c.txt is backed up beside b.txt so Docs has two entries, one of which the review unchecks.
    MakeFile(source / "sub" / "c.txt", "gamma", 1700000300);
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(SampleTask(WinPath(dest))))) << LogText();
    ChangeThings();
    MakeFile(source / "sub" / "c.txt", "GAMMA", 1700009300);
    // Uncheck takes backup paths as the review shows them: a folder item's files under \Docs\, the
    // file item and registry file by their stored names.
    Script().review = Uncheck({u"\\Docs\\c.txt", u"single-copy.txt", u"Tool.reg"});
    log.Clear();

    ASSERT_TRUE(RunRestore(0)) << LogText();
    EXPECT_EQ(testsupport::ReadFile(source / "sub" / "b.txt"), "beta");
    EXPECT_EQ(testsupport::ReadFile(source / "sub" / "c.txt"), "GAMMA");
    EXPECT_FALSE(fs::exists(source / "single.txt"));
    EXPECT_EQ(Colour(), u"red");
    // Docs holds b.txt and c.txt, but with c.txt unchecked the item line counts 1 item.
    EXPECT_TRUE(log.Contains(u"  Restore 1 items to " + WinPath(source / "sub") + u"...")) << LogText();
    EXPECT_TRUE(log.Contains(u"  File single-copy.txt was skipped")) << LogText();
    EXPECT_TRUE(log.Contains(u"  Skip resistry file 'Tool.reg'...")) << LogText();
}

// Deleting the file item's backup leaves it nothing to restore; that is logged as skipped, not as
// an error, and the restore still returns true.
TEST_F(RestoreFromFolder, AFileItemWhoseBackupFileIsGoneIsSkipped)
{
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(SampleTask(WinPath(dest))))) << LogText();
    ChangeThings();
    fs::remove(dest / "single-copy.txt");
    log.Clear();

    // Nothing of the file item is left to restore: it is passed over, the others come back.
    EXPECT_TRUE(RunRestore(0)) << LogText();
    EXPECT_TRUE(log.Contains(u"  File single-copy.txt was skipped")) << LogText();
    EXPECT_FALSE(log.Contains(u"Error")) << LogText();
    EXPECT_FALSE(fs::exists(source / "single.txt"));
    EXPECT_EQ(testsupport::ReadFile(source / "sub" / "b.txt"), "beta");
    EXPECT_EQ(Colour(), u"blue");
}

// Docs and Docs~1, like report.txt and report.txt.bak, share a prefix; each item must collect only
// its own backup file.
TEST_F(RestoreFromFolder, ItemsTakeOnlyTheirOwnEntries)
{
    // Names that begin like another item's name must not be taken for it.
    fs::path docs1 = testsupport::ScratchFolder("docs1");
    MakeFile(docs1 / "other.txt", "other", 1700000400);
    MakeFile(source / "report.txt", "report", 1700000500);
    MakeFile(source / "report.txt.bak", "old report", 1700000600);
    BackupTask task = MakeTask(WinPath(dest));
    task.items.emplace_back(WinPath(source / "sub").c_str(), SourceFolder, u"Docs");
    task.items.emplace_back(WinPath(docs1).c_str(), SourceFolder, u"Docs~1");
    task.items.emplace_back(WinPath(source / "report.txt").c_str(), SourceFile, u"report.txt");
    task.items.emplace_back(WinPath(source / "report.txt.bak").c_str(), SourceFile, u"report.txt.bak");
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(task))) << LogText();

    // The items are read back from the task RunTask stored and ran, slot 0.
    const BackupTask& stored = *theTasksList.GetTask(0);
    std::vector<std::vector<std::u16string>> expected = {
        {WinPath(dest / "Docs" / "b.txt")},
        {WinPath(dest / "Docs~1" / "other.txt")},
        {WinPath(dest / "report.txt")},
        {WinPath(dest / "report.txt.bak")},
    };
    // Items keep the order they were added in, matching expected: Docs, Docs~1, report.txt,
    // report.txt.bak.
    for (std::size_t i = 0; i < stored.items.size(); ++i) {
        std::vector<RestoreFileEntry> list;
        CollectRestoreItems(list, stored.items[i], stored.destination, stored.backupMode, stored.archiveName,
                            nullptr);
        std::vector<std::u16string> names;
        for (const auto& entry : list)
            names.push_back(std::u16string(entry.backupPath));
        EXPECT_EQ(names, expected[i]) << Utf8(std::u16string(stored.items[i].DstFolderName));
    }

    // One file of each look-alike pair is removed, so the restore must put each back at its own
    // item's path and write nothing of Docs~1 into sub.
    fs::remove(docs1 / "other.txt");
    fs::remove(source / "report.txt");
    ASSERT_TRUE(RunRestore(0)) << LogText();
    EXPECT_EQ(testsupport::ReadFile(docs1 / "other.txt"), "other");
    EXPECT_FALSE(fs::exists(source / "sub" / "other.txt"));
    EXPECT_EQ(testsupport::ReadFile(source / "report.txt"), "report");
    EXPECT_EQ(testsupport::ReadFile(source / "report.txt.bak"), "old report");
}

// With #DD in the destination each day's run lands in its own folder, so two runs a day apart
// leave two previous backups and the chooser decides which one is restored.
TEST_F(RestoreFromFolder, DatePatternAsksForTheBackupAndRestoresTheChosenOne)
{
    BackupTask task = SampleTask(WinPath(dest) + u"\\#DD");
    int index = StoreAndLoad(task);
    ASSERT_TRUE(theTasksList.RunTask(index)) << LogText();
    // b.txt changes between the runs so the backups differ: "beta" in the first, "second day" in
    // the second.
    MakeFile(source / "sub" / "b.txt", "second day", 1700005000);
    // The clock moves one day on, so the second run goes to another #DD folder, the one offered[1]
    // is expected to name.
    platform::ClockSetFixed(platform::UnixSecondsToTicks(testsupport::TestStartUnixSeconds + 86400));
    ASSERT_TRUE(theTasksList.RunTask(index)) << LogText();
    ASSERT_EQ(theTasksList.GetTask(index)->prevBackups.size(), 2u);
    ChangeThings();
    log.Clear();

    Script().chosenBackup = 0; // the first day's
    ASSERT_TRUE(RunRestore(index)) << LogText();
    EXPECT_EQ(Script().chooserCalls, 1);
    ASSERT_EQ(Script().offered.size(), 2u);
    EXPECT_EQ(std::u16string(Script().offered[1].DestFld), WinPath(dest) + u"\\16\\");
    // The list offered to the chooser is cleared once it has answered.
    EXPECT_EQ(PreviousBackupsToChoose.load(), nullptr);
    EXPECT_EQ(testsupport::ReadFile(source / "sub" / "b.txt"), "beta");
    EXPECT_EQ(ModTime(source / "sub" / "b.txt"), 1700000101);

    Script().chosenBackup = 1;
    ASSERT_TRUE(RunRestore(index)) << LogText();
    EXPECT_EQ(testsupport::ReadFile(source / "sub" / "b.txt"), "second day");

    // An answer past the list is taken as the first backup.
    Script().chosenBackup = 7;
    ASSERT_TRUE(RunRestore(index)) << LogText();
    EXPECT_EQ(testsupport::ReadFile(source / "sub" / "b.txt"), "beta");
}

// Each case varies the pattern, the number of backups and the chooser's answer, and checks whether
// the chooser is asked, how many backups it is offered and whether the restore runs.
TEST_F(RestoreFromFolder, TheChooserIsAskedOnlyWhenThereIsAChoice)
{
    struct Case {
        const char* name;
        std::u16string destPath;
        int backups; // runs on distinct days
        // -1 makes the chooser cancel, as in the cancelled case; 0 or more goes on with that
        // index.
        int chosen;
        bool asked;
        bool restores;
    } cases[] = {
        {"no pattern, two backups", WinPath(dest / "plain"), 2, 0, false, true},
        {"pattern, one backup", WinPath(dest) + u"\\#DD", 1, 0, false, true},
        {"pattern, no backup", WinPath(dest) + u"\\n#DD", 0, -1, true, false},
        // A chooser that goes on with an empty list has chosen nothing: no entry 0 to read.
        {"pattern, no backup, chooser goes on", WinPath(dest) + u"\\g#DD", 0, 0, true, false},
        {"pattern, choice cancelled", WinPath(dest) + u"\\c#DD", 2, -1, true, false},
    };
    for (const Case& c : cases) {
        // The clock and AbortRequested are reset per case, so no case inherits the previous case's
        // day or a stop request.
        platform::ClockSetFixed(testsupport::TestStartTicks());
        AbortRequested = 0;
        int index = StoreAndLoad(SampleTask(c.destPath));
        for (int run = 0; run < c.backups; ++run) {
            // run * 86400 puts each run on its own day: run 0 on the start day, run 1 on the next.
            platform::ClockSetFixed(platform::UnixSecondsToTicks(testsupport::TestStartUnixSeconds + run * 86400));
            ASSERT_TRUE(theTasksList.RunTask(index)) << c.name << "\n" << LogText();
        }
        // Without a pattern every run lands in one history entry; a second one is an old folder.
        if (c.destPath.find(u'#') == std::u16string::npos && c.backups > 1)
            theTasksList.GetTask(index)->prevBackups.push_back({WinPath(dest / "elsewhere").c_str(), u"", {}});
        Script() = ViewScript{};
        Script().chosenBackup = c.chosen;
        log.Clear();
        // Prefixes n, g and c before #DD give each pattern case its own destination, and "plain"
        // keeps the no-pattern case apart, so no history mixes with another case's.
        EXPECT_EQ(RunRestore(index), c.restores) << c.name << "\n" << LogText();
        EXPECT_EQ(Script().chooserCalls, c.asked ? 1 : 0) << c.name;
        if (c.asked) {
            EXPECT_EQ(Script().offered.size(), static_cast<std::size_t>(c.backups)) << c.name;
        }
        EXPECT_EQ(Script().reviewCalls, c.restores ? 1 : 0) << c.name;
        // The file list is built only in the cases that restore.
        EXPECT_EQ(log.Contains(u"Building files list for restore..."), c.restores) << c.name;
        // "nothing to restore" is logged only when there is no backup and the chooser went on
        // (chosen >= 0); a cancel ends before it.
        EXPECT_EQ(log.Contains(u"  Error: nothing to restore"), c.backups == 0 && c.chosen >= 0) << c.name;
    }
}

TEST_F(RestoreFromFolder, CancelledReviewRestoresNothingAndStops)
{
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(SampleTask(WinPath(dest))))) << LogText();
    ChangeThings();
    Script().cancelReview = true;
    log.Clear();
    EXPECT_FALSE(RunRestore(0));
    EXPECT_EQ(AbortRequested.load(), 1);
    EXPECT_EQ(testsupport::ReadFile(source / "sub" / "b.txt"), "BETA changed");
    EXPECT_EQ(Colour(), u"red");
    EXPECT_FALSE(log.Contains(u"Restore task data...")) << LogText();
    EXPECT_TRUE(log.Contains(u"  Restore canceled by user"));
    EXPECT_TRUE(RestoreItemList.empty());
}

// A review that returns normally after a stop request still ends the restore without writing
// b.txt.
TEST_F(RestoreFromFolder, StopDuringTheReviewEndsInFailure)
{
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(SampleTask(WinPath(dest))))) << LogText();
    ChangeThings();
    // The user pressed Stop while the review was open and then went on.
    Script().review = [](std::vector<RestoreFileEntry>&) { AbortRequested = 1; };
    EXPECT_FALSE(RunRestore(0));
    EXPECT_EQ(testsupport::ReadFile(source / "sub" / "b.txt"), "BETA changed");
}

// Docs holds a, b and c in that order, then Photos, the file item and the registry item; one
// failing copy in Docs must stop only Docs.
TEST_F(RestoreFromFolder, ACopyFailingPartwayStopsOnlyItsItemAndKeepsTheFilesNotReached)
{
    fs::path docs = source / "docs";
    fs::path photos = source / "photos";
    MakeFile(docs / "a.txt", "alpha", 1700000000);
    MakeFile(docs / "b.txt", "beta", 1700000100);
    MakeFile(docs / "c.txt", "gamma", 1700000200);
    MakeFile(photos / "p1.jpg", "first photo", 1700000300);
    MakeFile(photos / "p2.jpg", "second photo", 1700000400);
    BackupTask task = MakeTask(WinPath(dest));
    task.items.emplace_back(WinPath(docs).c_str(), SourceFolder, u"Docs");
    task.items.emplace_back(WinPath(photos).c_str(), SourceFolder, u"Photos");
    task.items.emplace_back(WinPath(source / "single.txt").c_str(), SourceFile, u"single-copy.txt");
    task.items.emplace_back(u"HKEY_CURRENT_USER\\Software\\Tool", u"Tool");
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(task))) << LogText();

    // Everything changes here; b.txt, the second of its folder's three, cannot be written since a
    // folder now stands in its place.
    MakeFile(docs / "a.txt", "ALPHA", 1700009000);
    fs::remove(docs / "b.txt");
    // Removing b.txt and writing keep.txt beneath that name turns it into a folder, so saving the
    // backup's b.txt there fails.
    MakeFile(docs / "b.txt" / "keep.txt", "inside", 1700009100);
    MakeFile(docs / "c.txt", "GAMMA", 1700009200);
    MakeFile(photos / "p1.jpg", "FIRST", 1700009300);
    fs::remove(photos / "p2.jpg");
    fs::remove(source / "single.txt");
    SetColour(u"red");
    log.Clear();

    // The restore goes on past the failed item, but does not report a restore it did not make.
    EXPECT_FALSE(RunRestore(0)) << LogText();
    std::u16string text = log.Text();
    std::u16string error = u"  Error: cannot save file " + WinPath(docs / "b.txt");
    EXPECT_TRUE(log.Contains(error)) << LogText();
    // The item stops at its first failed copy: the file after it is not tried.
    EXPECT_EQ(text.find(u"Error: cannot save file"), text.rfind(u"Error: cannot save file")) << LogText();
    // a.txt, before the failure, is restored to "alpha"; c.txt after it keeps its changed text and
    // time.
    EXPECT_EQ(testsupport::ReadFile(docs / "a.txt"), "alpha");
    EXPECT_EQ(testsupport::ReadFile(docs / "b.txt" / "keep.txt"), "inside");
    EXPECT_EQ(testsupport::ReadFile(docs / "c.txt"), "GAMMA");
    EXPECT_EQ(ModTime(docs / "c.txt"), 1700009200);

    // The items after it come back in full, the failure before them notwithstanding.
    EXPECT_EQ(testsupport::ReadFile(photos / "p1.jpg"), "first photo");
    EXPECT_EQ(testsupport::ReadFile(photos / "p2.jpg"), "second photo");
    EXPECT_EQ(ModTime(photos / "p2.jpg"), 1700000400);
    EXPECT_EQ(testsupport::ReadFile(source / "single.txt"), "one");
    EXPECT_EQ(Colour(), u"blue");
    for (const std::u16string& line : {
             u"  Restore 3 items to " + WinPath(docs) + u"...",
             u"  Restore 2 items to " + WinPath(photos) + u"...",
             std::u16string(u"  Registry data imported"),
         })
        EXPECT_TRUE(log.Contains(line)) << Utf8(line) << "\n" << LogText();
    // The error precedes the photos item's line, so Photos was restored after the failure, not
    // before it.
    EXPECT_LT(text.find(error), text.find(u"  Restore 2 items to ")) << LogText();

    // No half-made copy is left beside any target.
    for (const auto& entry : fs::recursive_directory_iterator(source))
        EXPECT_EQ(entry.path().string().find(".rst~"), std::string::npos) << entry.path();
    EXPECT_FALSE(shell::CurrentProgress().visible);
}

TEST_F(RestoreFromFolder, EarlyEndsGiveFailure)
{
    // A bad slot, an empty slot, a synchronisation task and a backup that holds nothing.
    EXPECT_FALSE(RestoreTask(-1));
    EXPECT_FALSE(RestoreTask(5));
    EXPECT_TRUE(log.Text().empty());

    BackupTask sync = MakeTask(WinPath(dest));
    sync.taskType = TaskSynchronize;
    // A synchronisation task is refused with its own log line.
    EXPECT_FALSE(RunRestore(StoreAndLoad(sync)));
    EXPECT_TRUE(log.Contains(u"Restore: operation failed, this task is for synchronize only"));

    // This destination never received a backup, so there is nothing to restore and the review is
    // never opened.
    BackupTask never = MakeTask(WinPath(dest / "never"));
    never.items.emplace_back(WinPath(source / "sub").c_str(), SourceFolder, u"Docs");
    log.Clear();
    EXPECT_FALSE(RunRestore(StoreAndLoad(never)));
    EXPECT_TRUE(log.Contains(u"  Error: nothing to restore")) << LogText();
    EXPECT_EQ(Script().reviewCalls, 0);
}

// AddShare maps the UNC path onto a scratch folder with account backup and password pw; the task's
// destArea and destBurn carry the same pair, and the log shows the connection opened and cancelled
// around the restore.
TEST_F(RestoreFromFolder, ShareDestinationIsReachedWithItsAccount)
{
    fs::path shareHost = testsupport::ScratchFolder("share");
    ASSERT_TRUE(platform::AddShare(u"\\\\filer\\backups", shareHost, u"backup", u"pw"));
    BackupTask task = SampleTask(u"\\\\filer\\backups\\nightly");
    task.destination.destArea = u"backup";
    task.destination.destBurn = u"pw";
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(task))) << LogText();
    ChangeThings();
    log.Clear();
    ASSERT_TRUE(RunRestore(0)) << LogText();
    EXPECT_EQ(testsupport::ReadFile(source / "sub" / "b.txt"), "beta");
    EXPECT_EQ(testsupport::ReadFile(source / "single.txt"), "one");
    EXPECT_TRUE(log.Contains(u"  Apply network connection...")) << LogText();
    EXPECT_TRUE(log.Contains(u"  Cancel network connection")) << LogText();
}

// A new entry is selected and unchanged; SetTargetFile reads time and size from the file, and with
// true the odd time 1700000001 is read as 1700000000.
TEST(RestoreFileEntry, TimesSizesAndRounding)
{
    fs::path folder = testsupport::ScratchFolder("entries");
    MakeFile(folder / "odd.txt", "12345", 1700000001);
    RestoreFileEntry entry;
    EXPECT_EQ(entry.selected, 1);
    EXPECT_TRUE(entry.IsUnchanged());
    entry.SetTargetFile(WinPath(folder / "odd.txt").c_str(), false);
    EXPECT_EQ(entry.targetTime, 1700000001);
    EXPECT_EQ(entry.targetSize, 5u);
    entry.SetTargetFile(WinPath(folder / "odd.txt").c_str(), true);
    EXPECT_EQ(entry.targetTime, 1700000000);
    // A backup file that does not exist leaves backupPath empty.
    entry.SetBackupFile(WinPath(folder / "missing.txt").c_str(), false);
    EXPECT_TRUE(entry.backupPath.IsEmpty());
    // Setting the backup side from the same file with rounding makes both sides equal; changing
    // backupSize alone then makes the entry changed.
    entry.SetBackupFile(WinPath(folder / "odd.txt").c_str(), true);
    EXPECT_TRUE(entry.IsUnchanged());
    entry.backupSize = 6;
    EXPECT_FALSE(entry.IsUnchanged());
}

// Only relative names whose parts stay below the folder pass: ".." parts, leading separators,
// drive letters, colons, parts of only dots and spaces, and the empty name are refused.
TEST(RestoreNames, OnlyNamesThatStayBelowTheFolderAreSafe)
{
    struct Case {
        const char16_t* name;
        bool safe;
    } cases[] = {
        {u"a.txt", true},         {u"sub\\b.txt", true}, {u"sub/b..txt", true}, {u"..", false},
        {u"sub\\..\\x", false},   {u"../x", false},      {u"\\x", false},       {u"/x", false},
        {u"C:\\x", false},        {u"a:stream", false},  {u"... ", false},      {u"sub\\. .\\x", false},
        {u"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeRestoreName(c.name), c.safe) << Utf8(c.name);

    // A folder item matches its name followed by the separator in any letter case and yields the
    // remainder, so "Docs\" with nothing after it fails; a file item matches only its exact name
    // and yields an empty remainder.
    struct Member {
        const char16_t* name;
        bool folderItem;
        bool belongs;
        const char16_t* rest;
    } members[] = {
        {u"Docs\\a.txt", true, true, u"a.txt"},   {u"Docs~1\\a.txt", true, false, u""},
        {u"Docs", true, false, u""},               {u"Docs\\", true, false, u""},
        {u"report.txt", false, true, u""},         {u"report.txt.bak", false, false, u""},
        {u"docs\\sub\\x", true, true, u"sub\\x"},
    };
    for (const auto& m : members) {
        CString rest;
        EXPECT_EQ(BelongsToItem(m.name, u"Docs", m.folderItem, u'\\', rest) ||
                      BelongsToItem(m.name, u"report.txt", m.folderItem, u'\\', rest),
                  m.belongs)
            << Utf8(m.name);
        // rest is compared after both calls; when the Docs call fails the report.txt call runs as
        // well, and names that match neither are expected to leave rest empty.
        EXPECT_EQ(std::u16string(rest), m.rest) << Utf8(m.name);
    }
}

} // namespace

namespace {

// The parameters file written beside the backup is read on its own as a restore-only task of three
// items; the folder and file items are pointed at a new folder before restoring.
TEST_F(RestoreFromFolder, RestoreOnlyTaskFromTheParametersFileRestoresIntoARedirectedFolder)
{
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(SampleTask(WinPath(dest))))) << LogText();
    // Another computer: the task comes from the file beside the backup, and its folder item is
    // sent somewhere else, as the restore wizard lets the user do.
    BackupTask restoreOnly;
    std::u16string parameters = WinPath(dest / Utf8(std::u16string(TaskInfoFileName(u"Docs"))));
    ASSERT_TRUE(restoreOnly.ReadTaskInfoFile(parameters.c_str(), TaskInfoLocal, nullptr));
    EXPECT_EQ(restoreOnly.taskType, TaskRestore);
    fs::path elsewhere = testsupport::ScratchFolder("elsewhere");
    ASSERT_EQ(restoreOnly.items.size(), 3u);
    lstrcpynW(restoreOnly.items[0].path, WinPath(elsewhere / "docs").c_str(), MAX_PATH);
    lstrcpynW(restoreOnly.items[1].path, WinPath(elsewhere / "one.txt").c_str(), MAX_PATH);
    // The list is cleared so the added task takes slot 0, the one RunRestore(0) restores.
    theTasksList.Clear();
    BackupTask* added = theTasksList.AddTask(restoreOnly.taskName, TaskRestore);
    // taskOID is saved and written back around CopyFrom, so the task keeps the OID AddTask gave
    // it.
    int oid = added->taskOID;
    added->CopyFrom(&restoreOnly);
    added->taskOID = oid;
    log.Clear();

    ASSERT_TRUE(RunRestore(0)) << LogText();
    EXPECT_EQ(testsupport::ReadFile(elsewhere / "docs" / "b.txt"), "beta");
    EXPECT_EQ(ModTime(elsewhere / "docs" / "b.txt"), 1700000101);
    EXPECT_EQ(testsupport::ReadFile(elsewhere / "one.txt"), "one");
    // Every entry is new here.
    for (const RestoreFileEntry& entry : Script().shown)
        if (entry.targetPath.Find(u"HKEY_") != 0) {
            EXPECT_TRUE(entry.targetPath.IsEmpty()) << Utf8(std::u16string(entry.backupPath));
        }
}

// A log line handler sets AbortRequested when the first item's restore line appears, so the stop
// lands while that item is under way and b.txt, the single file, the colour and the progress
// display stay as they were.
TEST_F(RestoreFromFolder, StopBetweenItemsEndsTheRestoreInFailure)
{
    ASSERT_TRUE(theTasksList.RunTask(StoreAndLoad(SampleTask(WinPath(dest))))) << LogText();
    ChangeThings();
    // Stop is pressed while the first item is being restored.
    shell::SetLogLineHandler([](const std::u16string& line) {
        if (line.starts_with(u"  Restore 1 items to "))
            AbortRequested = 1;
    });
    bool result = RunRestore(0);
    // The handler is removed straight after the restore, so later tests log without it.
    shell::SetLogLineHandler(nullptr);
    EXPECT_FALSE(result);
    EXPECT_EQ(testsupport::ReadFile(source / "sub" / "b.txt"), "BETA changed");
    EXPECT_FALSE(fs::exists(source / "single.txt"));
    EXPECT_EQ(Colour(), u"red");
    EXPECT_FALSE(shell::CurrentProgress().visible);
}

} // namespace
