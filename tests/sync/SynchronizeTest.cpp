/*
 * Runs the synchronize task end to end against two scratch folders, as the program would. Each run
 * stores a BackupTask in the global task list and runs it on a worker thread, while this thread
 * pumps messages for a hidden view window. When the engine wants its change list reviewed, the
 * command reaches ViewProc, which calls reviewAnswer. That callback may edit SyncItemList and
 * returns the choice through SyncConfirmed. The worker posts WM_RUN_DONE to end the pump. Tests
 * then check files on disk and captured log lines; the CompareFolders tests call the comparison
 * directly, without a task or a thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/RunGlobals.h"
#include "engine/SourceItem.h"
#include "engine/Synchronize.h"
#include "logsink/LogSink.h"
#include "logsink/Progress.h"
#include "platform/base/WideCrt.h"
#include "platform/files/ShareTable.h"
#include "platform/user/User.h"
#include "tests/backup/BackupTestSupport.h"

using namespace backuptest;

namespace {

// The first number above WM_APP; posted by the worker once RunTask has returned and its result is
// stored.
constexpr UINT WM_RUN_DONE = WM_APP + 1;

// The last component of a Windows path.
std::u16string LastName(const char16_t* path)
{
    // For a path with no backslash, rfind gives npos, and adding 1 wraps to 0, so the whole text
    // is returned.
    std::u16string text(path);
    return text.substr(text.rfind(u'\\') + 1);
}

// The review as the view would run it: called on this (the test's user-interface) thread while
// the worker waits; it may change the actions and answers whether OK was pressed.
std::function<bool()> reviewAnswer;
// reviewsShown is reset in SetUp and runDone in Run; ViewProc, which changes both, runs only on
// this thread.
int reviewsShown = 0;
bool runDone = false;

LRESULT ViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // With no reviewAnswer set, a review counts as cancelled, since SyncConfirmed becomes false.
    if (message == WM_COMMAND && LOWORD(wParam) == ID_SYNC_CONFIRM_CHANGES) {
        ++reviewsShown;
        SyncConfirmed = reviewAnswer ? reviewAnswer() : false;
        return 0;
    }
    // Ends the message loop in Run.
    if (message == WM_RUN_DONE) {
        runDone = true;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A copy of a SyncItem's review fields; the defaulted == lets a whole list be compared in order in
// one check.
struct SyncStatusText {
    std::u16string first, second;
    int isFolder, status, action;
    bool operator==(const SyncStatusText&) const = default;
};

class Synchronize : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A window class can be registered once per process, so later SetUp calls reuse it.
        static bool registered = false;
        if (!registered) {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = ViewProc;
            wc.lpszClassName = u"SyncTestView";
            RegisterClassExW(&wc);
            registered = true;
        }
        // The engine reaches this hidden popup through TaskViewPtr, and ViewProc handles what
        // arrives at it.
        view = CreateWindowExW(0, u"SyncTestView", u"view", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(view);
        TaskViewPtr = view;
        reviewsShown = 0;
        reviewAnswer = nullptr;
        // ScratchFolder empties these, so each test starts with two empty sides.
        first = testsupport::ScratchFolder("first");
        second = testsupport::ScratchFolder("second");
    }
    void TearDown() override { DestroyWindow(view); }

    BackupTask SyncTask(int syncType, const fs::path& a, const fs::path& b, bool clear = false)
    {
        // b becomes the task's destination and a its single source folder item; for the compare
        // type a is the first side and b the second.
        BackupTask task = MakeTask(WinPath(b));
        task.taskType = TaskSynchronize;
        task.syncType = syncType;
        task.syncClearDest = clear ? 1 : 0;
        task.items.emplace_back(WinPath(a).c_str(), SourceFolder, u"F");
        return task;
    }

    // Runs the task on a worker thread while this thread reads messages, as the program does.
    // Placed as it is, a task keeps values the tasks file would not give back.
    bool Run(const BackupTask& task, bool throughTasksFile = true)
    {
        // StoreAndLoad passes the task through the tasks file first; Place puts it in a slot
        // directly, which the out-of-range type test needs.
        int slot = throughTasksFile ? StoreAndLoad(task) : Place(task);
        // Shared with the worker through the thread parameter; result is read only after
        // WM_RUN_DONE has arrived.
        struct Work {
            int slot;
            HWND view;
            bool result;
        } work{slot, view, false};
        // Cleared before the thread starts, so only this run's WM_RUN_DONE can end the loop.
        runDone = false;
        HANDLE thread = CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
            auto* w = static_cast<Work*>(p);
            w->result = theTasksList.RunTask(w->slot);
            PostMessageW(w->view, WM_RUN_DONE, 0, 0);
            return 0;
        }, &work, 0, nullptr);
        MSG message;
        // GetMessageW takes messages for every window of this thread, so the review command
        // reaches ViewProc here while the worker waits; a return of 0 or -1 also ends the loop.
        while (!runDone && GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
        // Waits at most ten seconds for the thread itself to finish after it posted.
        WaitForSingleObject(thread, 10000);
        CloseHandle(thread);
        return work.result;
    }

    // SyncItemList holds entries only while the review is open; after a run it is empty again, so
    // callers take this copy from inside reviewAnswer.
    static std::vector<SyncStatusText> Review()
    {
        std::vector<SyncStatusText> items;
        for (const SyncItem& item : SyncItemList)
            items.push_back({item.firstPath, item.secondPath, item.isFolder, item.status, item.action});
        return items;
    }

    std::string LogText() const { return Utf8(log.Text()); }

    RunStateGuard state;
    shell::LogCapture log;
    HWND view = nullptr;
    fs::path first, second;
};

// Equal content and equal times give no change at all, so the review is skipped and the run
// succeeds.
TEST_F(Synchronize, IdenticalFoldersAskNothing)
{
    MakeFile(first / "a.txt", "a", 1700000000);
    MakeFile(second / "a.txt", "a", 1700000000);
    ASSERT_TRUE(Run(SyncTask(SyncCompare, first, second))) << LogText();
    EXPECT_EQ(reviewsShown, 0);
    EXPECT_TRUE(log.Contains(u"  Synchronize: folders '" + WinPath(first) + u"' and '" + WinPath(second) +
                             u"' seem to be identical"))
        << LogText();
}

TEST_F(Synchronize, ReviewListsEveryStatusWithItsDefaultAction)
{
    MakeFile(first / "onlyfirst.txt", "1");
    MakeFile(second / "onlysecond.txt", "2");
    MakeFile(first / "newer1.txt", "new", 1700000100);
    MakeFile(second / "newer1.txt", "old", 1700000000);
    MakeFile(first / "newer2.txt", "old", 1700000000);
    MakeFile(second / "newer2.txt", "new", 1700000100);
    MakeFile(first / "unknown.txt", "short", 1700000000);
    MakeFile(second / "unknown.txt", "longer text", 1700000000);
    MakeFile(first / "common" / "inner.txt", "i");
    MakeFile(second / "common" / "inner.txt", "i");
    MakeFile(second / "common" / "deeper.txt", "d");
    MakeFile(second / "tree" / "x" / "y.txt", "y");
    fs::create_directories(first / "folder1");

    std::vector<SyncStatusText> seen;
    // The list is cleared after the review, so the snapshot is taken inside it; returning false
    // cancels.
    reviewAnswer = [&] {
        seen = Review();
        return false;
    };
    EXPECT_FALSE(Run(SyncTask(SyncCompare, first, second)));
    std::u16string a = WinPath(first), b = WinPath(second);
    // The order this produces: items from inside the shared common folder, then folders missing on
    // one side (listed once, not their contents), then the first side's files by name, then files
    // only on the second. unknown.txt has equal times but different sizes, so it gets SyncUnknown
    // with no action.
    std::vector<SyncStatusText> expected = {
        {a + u"\\common\\deeper.txt", b + u"\\common\\deeper.txt", 0, SyncMissingInFirst, SyncCopySecondToFirst},
        {a + u"\\folder1", b + u"\\folder1", 1, SyncMissingInSecond, SyncCopyFirstToSecond},
        {a + u"\\tree", b + u"\\tree", 1, SyncMissingInFirst, SyncCopySecondToFirst},
        {a + u"\\newer1.txt", b + u"\\newer1.txt", 0, SyncFirstNewer, SyncCopyFirstToSecond},
        {a + u"\\newer2.txt", b + u"\\newer2.txt", 0, SyncSecondNewer, SyncCopySecondToFirst},
        {a + u"\\onlyfirst.txt", b + u"\\onlyfirst.txt", 0, SyncMissingInSecond, SyncCopyFirstToSecond},
        {a + u"\\unknown.txt", b + u"\\unknown.txt", 0, SyncUnknown, SyncNone},
        {a + u"\\onlysecond.txt", b + u"\\onlysecond.txt", 0, SyncMissingInFirst, SyncCopySecondToFirst},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(std::u16string(SyncFirstPath), a);
    EXPECT_EQ(std::u16string(SyncSecondPath), b);
    // A cancelled review stops the task and touches nothing.
    EXPECT_EQ(reviewsShown, 1);
    EXPECT_TRUE(AbortRequested);
    EXPECT_FALSE(fs::exists(second / "onlyfirst.txt"));
    EXPECT_FALSE(fs::exists(first / "tree"));
    EXPECT_EQ(testsupport::ReadFile(second / "newer1.txt"), "old");
    EXPECT_TRUE(SyncItemList.empty());
}

TEST_F(Synchronize, ChosenActionsAreCarriedOut)
{
    MakeFile(first / "copy1.txt", "1");
    MakeFile(second / "copy2.txt", "2");
    MakeFile(first / "del1.txt", "x");
    MakeFile(second / "del2.txt", "y");
    MakeFile(first / "keep.txt", "k");
    MakeFile(second / "tree" / "x" / "y.txt", "y");
    MakeFile(first / "gone" / "z.txt", "z");
    MakeFile(first / "newer.txt", "new", 1700000100);
    MakeFile(second / "newer.txt", "old", 1700000000);

    // Overrides are chosen by the last name of firstPath; unmatched items keep their defaults, so
    // copy1, copy2, tree and newer.txt are copied in their default directions.
    reviewAnswer = [&] {
        for (SyncItem& item : SyncItemList) {
            std::u16string name = LastName(item.firstPath);
            if (name == u"del1.txt")
                item.action = SyncDeleteFirst;
            else if (name == u"del2.txt")
                item.action = SyncDeleteSecond;
            else if (name == u"keep.txt")
                item.action = SyncNone;
            else if (name == u"gone")
                item.action = SyncDeleteFirst;
        }
        return true;
    };
    shell::ProgressRecorder progress;
    ASSERT_TRUE(Run(SyncTask(SyncCompare, first, second))) << LogText();
    // One progress text per phase: building the list, then carrying it out.
    EXPECT_EQ(progress.Texts(),
              (std::vector<std::u16string>{u"Synchronize: build list of changes", u"Synchronize: process files"}));
    EXPECT_TRUE(log.Contains(u"  Synchronize: build list of changes"));
    EXPECT_EQ(testsupport::ReadFile(second / "copy1.txt"), "1");
    EXPECT_EQ(testsupport::ReadFile(first / "copy2.txt"), "2");
    EXPECT_FALSE(fs::exists(first / "del1.txt"));
    EXPECT_FALSE(fs::exists(second / "del2.txt"));
    // keep.txt was set to SyncNone, so it stays only on the first side.
    EXPECT_FALSE(fs::exists(second / "keep.txt"));
    EXPECT_TRUE(fs::exists(first / "keep.txt"));
    EXPECT_EQ(testsupport::ReadFile(first / "tree" / "x" / "y.txt"), "y");
    // gone was a folder missing on the second side; SyncDeleteFirst removes it together with its
    // file.
    EXPECT_FALSE(fs::exists(first / "gone"));
    EXPECT_EQ(testsupport::ReadFile(second / "newer.txt"), "new");
    std::u16string a = WinPath(first), b = WinPath(second);
    EXPECT_TRUE(log.Contains(u"  Copy '" + a + u"\\copy1.txt' to '" + b + u"\\copy1.txt'")) << LogText();
    EXPECT_TRUE(log.Contains(u"  Copy '" + b + u"\\copy2.txt' to '" + a + u"\\copy2.txt'"));
    EXPECT_TRUE(log.Contains(u"  Delete '" + a + u"\\del1.txt'"));
    EXPECT_TRUE(log.Contains(u"  Delete '" + b + u"\\del2.txt'"));
    EXPECT_TRUE(SyncItemList.empty());
}

TEST_F(Synchronize, FailedCopiesAreWarningsOnly)
{
    MakeFile(first / "a.txt", "a");
    reviewAnswer = [&] {
        // The target's place is taken by a file where a folder would have to be.
        testsupport::WriteFile(second / "blocker", "");
        // The only item's target now runs through a file, so the copy cannot create its folder;
        // the run still succeeds with a warning. MAX_PATH bounds the copy, terminator included.
        lstrcpynW(SyncItemList[0].secondPath, (WinPath(second) + u"\\blocker\\a.txt").c_str(), MAX_PATH);
        return true;
    };
    EXPECT_TRUE(Run(SyncTask(SyncCompare, first, second)));
    EXPECT_TRUE(log.Contains(u"  Warning: cannot copy file " + WinPath(first) + u"\\a.txt")) << LogText();
}

TEST_F(Synchronize, AReadOnlyFileRefusesToBeDeletedAndStays)
{
    MakeFile(first / "locked.txt", "keep me");
    MakeFile(first / "plain.txt", "go");
    // Removing every write bit makes the file one the engine reports it cannot delete, while
    // plain.txt beside it is still deleted.
    fs::permissions(first / "locked.txt", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    reviewAnswer = [&] {
        for (SyncItem& item : SyncItemList)
            item.action = SyncDeleteFirst;
        return true;
    };
    EXPECT_TRUE(Run(SyncTask(SyncCompare, first, second))) << LogText();
    std::u16string locked = WinPath(first) + u"\\locked.txt";
    EXPECT_TRUE(log.Contains(u"  Delete '" + locked + u"'")) << LogText();
    EXPECT_TRUE(log.Contains(u"  Warning: cannot delete file " + locked)) << LogText();
    EXPECT_EQ(testsupport::ReadFile(first / "locked.txt"), "keep me");
    EXPECT_FALSE(fs::exists(first / "plain.txt"));
    EXPECT_FALSE(log.Contains(u"  Warning: cannot delete file " + WinPath(first) + u"\\plain.txt"));
}

TEST_F(Synchronize, DeletingAFolderLinkRemovesTheLinkNotWhatItLeadsTo)
{
    fs::path outside = testsupport::ScratchFolder("outside");
    MakeFile(outside / "precious.txt", "keep");
    fs::create_directory_symlink(outside, first / "linked");
    reviewAnswer = [&] {
        for (SyncItem& item : SyncItemList)
            item.action = SyncDeleteFirst;
        return true;
    };
    EXPECT_TRUE(Run(SyncTask(SyncCompare, first, second))) << LogText();
    EXPECT_TRUE(log.Contains(u"  Delete '" + WinPath(first / "linked") + u"'")) << LogText();
    // symlink_status looks at the link itself, which exists with plain status would follow to its
    // target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(first / "linked")));
    EXPECT_EQ(testsupport::ReadFile(outside / "precious.txt"), "keep");
}

TEST_F(Synchronize, ATypeOutsideOneToThreeDoesNothingAndSucceeds)
{
    MakeFile(first / "a.txt", "a");
    MakeFile(second / "b.txt", "b");
    // 0, 4 and -1 are outside the three sync types; Run is told to use Place, so the task keeps
    // these values.
    for (int type : {0, 4, -1}) {
        log.Clear();
        EXPECT_TRUE(Run(SyncTask(type, first, second), false)) << type;
        EXPECT_EQ(reviewsShown, 0) << type;
        // Such a type writes no log line at all.
        EXPECT_TRUE(log.Lines().empty()) << type << LogText();
        EXPECT_FALSE(fs::exists(second / "a.txt")) << type;
        EXPECT_FALSE(fs::exists(first / "b.txt")) << type;
    }
}

TEST_F(Synchronize, MirrorTypesCopyInTheirDirection)
{
    MakeFile(first / "a.txt", "a");
    MakeFile(first / "sub" / "b.txt", "b");
    MakeFile(second / "old.txt", "o");
    // The target second/new does not exist yet; the mirror creates it.
    ASSERT_TRUE(Run(SyncTask(SyncFirstToSecond, first, second / "new"))) << LogText();
    EXPECT_EQ(testsupport::ReadFile(second / "new" / "sub" / "b.txt"), "b");

    // Type 2 with clearing empties the first item's folder before destPath is copied into it.
    ASSERT_TRUE(Run(SyncTask(SyncSecondToFirst, first, second, true))) << LogText();
    EXPECT_TRUE(log.Contains(u"  Clear folder '" + WinPath(first) + u"'..."));
    EXPECT_FALSE(fs::exists(first / "a.txt"));
    // At this point second holds old.txt and the new folder made above, and both now appear in
    // first.
    EXPECT_EQ(testsupport::ReadFile(first / "old.txt"), "o");
    EXPECT_EQ(testsupport::ReadFile(first / "new" / "sub" / "b.txt"), "b");
}

TEST_F(Synchronize, SharesAreConnectedWithTheirAccountsAroundTheRun)
{
    // Each UNC name maps to a host folder with an account; the task names only the shares, so the
    // run must connect both.
    ASSERT_TRUE(platform::AddShare(u"\\\\src\\data", first, u"reader", u"r"));
    ASSERT_TRUE(platform::AddShare(u"\\\\dst\\copy", second, u"writer", u"w"));
    MakeFile(first / "a.txt", "a");
    BackupTask task = SyncTask(SyncFirstToSecond, first, second);
    task.items[0] = SourceItem(u"\\\\src\\data", SourceFolder, u"F");
    task.items[0].SrcFolderUDat = u"reader";
    task.items[0].SrcFolderUProf = u"r";
    task.destination.destPath = u"\\\\dst\\copy\\mirror";
    task.destination.destArea = u"writer";
    task.destination.destBurn = u"w";
    shell::ProgressRecorder progress;
    ASSERT_TRUE(Run(task)) << LogText();
    EXPECT_EQ(testsupport::ReadFile(second / "mirror" / "a.txt"), "a");
    EXPECT_EQ(progress.Texts(), std::vector<std::u16string>{u"Synchronize: copy files"});
    auto lines = log.Lines();
    // One cancel line for each of the two connected shares once the run ends.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u"  Cancel network connection"), 2) << LogText();
}

TEST_F(Synchronize, MirrorReportsAFailedCopy)
{
    MakeFile(first / "a.txt", "a");
    fs::create_directories(second);
    // A file named sub stands where the mirror needs a folder, so saving sub\b.txt fails; unlike a
    // compare, the mirror logs an error and the run fails.
    testsupport::WriteFile(second / "sub", "a file where a folder should be");
    MakeFile(first / "sub" / "b.txt", "b");
    EXPECT_FALSE(Run(SyncTask(SyncFirstToSecond, first, second)));
    EXPECT_TRUE(log.Contains(u"  Error: cannot save file " + WinPath(second) + u"\\sub\\b.txt")) << LogText();
}

TEST_F(Synchronize, DangerousFoldersAreNeverTouched)
{
    MakeFile(first / "inner" / "keep.txt", "k");
    MakeFile(second / "keep.txt", "k");
    struct Case {
        const char* name;
        int syncType;
        fs::path a, b;
    } cases[] = {
        {"missing source", SyncFirstToSecond, first / "gone", second},
        {"missing source, type 2", SyncSecondToFirst, first, second / "gone"},
        {"source is a file", SyncFirstToSecond, second / "keep.txt", first},
        {"same folder", SyncFirstToSecond, first, first},
        {"same folder, other case", SyncFirstToSecond, first / "inner", first / "INNER"},
        {"target inside source", SyncFirstToSecond, first, first / "inner"},
        {"source inside target", SyncFirstToSecond, first / "inner", first},
        {"compare nested", SyncCompare, first / "inner", first},
        // A folder a path cannot hold would be worked on under a shorter name.
        {"second folder longer than a path", SyncFirstToSecond, first, second / std::string(130, 'd') / std::string(130, 'd')},
        {"compare, second folder longer than a path", SyncCompare, first, second / std::string(130, 'd') / std::string(130, 'd')},
    };
    // Every case asks for clearing, so a check made too late would show as a Clear folder line for
    // the target. Passing means an error line, no review, and both keep.txt files still present.
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_FALSE(Run(SyncTask(c.syncType, c.a, c.b, true))) << c.name;
        EXPECT_TRUE(log.Text().find(u"  Error: ") != std::u16string::npos) << c.name << "\n" << LogText();
        EXPECT_FALSE(log.Contains(u"  Clear folder '" + WinPath(c.b) + u"'...")) << c.name;
        EXPECT_TRUE(fs::exists(first / "inner" / "keep.txt")) << c.name;
        EXPECT_TRUE(fs::exists(second / "keep.txt")) << c.name;
        EXPECT_EQ(reviewsShown, 0) << c.name;
    }
    // Not even the first level of the overlong target was created.
    EXPECT_FALSE(fs::exists(second / std::string(130, 'd')));
}

TEST_F(Synchronize, StopDuringProcessingEndsAsAFailure)
{
    MakeFile(first / "a.txt", "a");
    MakeFile(first / "b.txt", "b");
    reviewAnswer = [] { return true; };
    // The handler sees each log line as it is written; stopping at the first Copy line lets a.txt
    // finish and leaves b.txt uncopied, which the checks rely on.
    shell::SetLogLineHandler([](const std::u16string& line) {
        if (line.starts_with(u"  Copy '"))
            AbortRequested = 1;
    });
    bool result = Run(SyncTask(SyncCompare, first, second));
    // Removed before the checks so the handler stays out of later tests.
    shell::SetLogLineHandler(nullptr);
    EXPECT_FALSE(result);
    EXPECT_TRUE(fs::exists(second / "a.txt"));
    EXPECT_FALSE(fs::exists(second / "b.txt"));
}

TEST(CompareFolders, AMissingSideListsEachTopLevelEntryOnce)
{
    fs::path a = testsupport::ScratchFolder("a");
    MakeFile(a / "t" / "u" / "v.txt", "v");
    MakeFile(a / "w.txt", "w");
    std::vector<SyncItem> list;
    // The second side does not exist, so only a's top-level entries are listed as missing in
    // second, t as a folder first and then w.txt, and nothing below t.
    CompareFolders(list, WinPath(a).c_str(), WinPath(a / "missing").c_str(), u"");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].isFolder, 1);
    EXPECT_EQ(list[0].status, SyncMissingInSecond);
    EXPECT_EQ(list[1].isFolder, 0);
}

// Each side's folder links are compared like folders; a link back into a folder a side is in
// is skipped with a warning instead of being compared again and again.
TEST(CompareFolders, FolderLinksAreComparedExceptOnesThatLeadBack)
{
    fs::path first = testsupport::ScratchFolder("first");
    fs::path second = testsupport::ScratchFolder("second");
    fs::path outsideA = testsupport::ScratchFolder("outsideA");
    fs::path outsideB = testsupport::ScratchFolder("outsideB");
    MakeFile(outsideA / "o.txt", "first side", 1700000100);
    MakeFile(outsideB / "o.txt", "second", 1700000000);
    // Each side gets a link to its own outside folder, plus docs/up, a link back to the side
    // itself.
    for (const auto& [side, outside] : {std::pair{first, outsideA}, std::pair{second, outsideB}}) {
        fs::create_directories(side / "docs");
        fs::create_directory_symlink(outside, side / "linked");
        fs::create_directory_symlink(side, side / "docs" / "up");
    }
    shell::LogCapture log;
    std::vector<SyncItem> list;
    CompareFolders(list, WinPath(first).c_str(), WinPath(second).c_str(), u"");
    // Only linked/o.txt differs, first newer by time; both docs/up links are skipped with a
    // warning and docs otherwise matches.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(std::u16string(list[0].firstPath), WinPath(first / "linked" / "o.txt"));
    EXPECT_EQ(list[0].status, SyncFirstNewer);
    EXPECT_TRUE(log.Contains(u"  Warning: folder link " + WinPath(first / "docs" / "up") +
                             u" leads back into a folder it is in, skipped"));
}

TEST(CompareFolders, PathsTooLongForTheReviewAreLeftOut)
{
    shell::LogCapture log;
    fs::path a = testsupport::ScratchFolder("a"), b = testsupport::ScratchFolder("b");
    // A 200-character folder and a 100-character name make a path too long for the review, so that
    // file is left out with a warning; short.txt under the same long folder on b still fits.
    MakeFile(a / std::string(200, 'n') / std::string(100, 'm'), "x");
    MakeFile(b / std::string(200, 'n') / "short.txt", "x");
    MakeFile(a / "ok.txt", "x");
    std::vector<SyncItem> list;
    CompareFolders(list, WinPath(a).c_str(), WinPath(b).c_str(), u"");
    ASSERT_EQ(list.size(), 2u) << Utf8(log.Text());
    // Entries found inside the shared long folder come before the top-level ok.txt, the same order
    // as the review list above.
    EXPECT_EQ(LastName(list[0].firstPath), u"short.txt");
    EXPECT_EQ(LastName(list[1].firstPath), u"ok.txt");
    EXPECT_NE(log.Text().find(u"  Warning: path is too long"), std::u16string::npos);
}

} // namespace
