// The size estimate of a task's data: files as a backup would take them, registry keys as their
// export files, contacts as their vCard files; Stop gives what was counted before it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/Estimate.h"
#include "engine/OutlookContacts.h"
#include "engine/PathUtils.h"
#include "engine/RegistryFiles.h"
#include "engine/RunGlobals.h"
#include "logsink/LogSink.h"
#include "logsink/Progress.h"
#include "platform/base/Utf.h"
#include "platform/com/ContactsBook.h"
#include "platform/files/PathResolver.h"
#include "platform/files/PrefixLayout.h"
#include "platform/registry/Registry.h"
#include "platform/user/User.h"
#include "tests/schedule/ScheduleTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

using testsupport::WinPath;

// Tests the size estimate of a task's items. Folders are summed over the files their include and
// exclude filters pass, single files count their size, registry keys the size of their export file
// and contacts the sizes of their vCard files. Whole tasks are estimated through the tasks list
// and through the estimate worker thread. The fixture resets the global abort flag and the tasks
// list before and after each test, and lays out a scratch tree of five files holding 10, 20, 30,
// 40 and 5000 bytes, 5100 in all. Stop is simulated by setting AbortRequested from a log line
// handler when the folder's filter check begins.
fs::path HostPath(const std::u16string& windowsPath)
{
    auto host = platform::ResolvePath(windowsPath.c_str());
    return host ? *host : fs::path();
}

class Estimate : public ::testing::Test {
protected:
    void SetUp() override
    {
        AbortRequested = 0;
        theTasksList.Clear();
        tree = testsupport::ScratchFolder("tree");
        testsupport::WriteFile(tree / "a.txt", std::string(10, 'a'));
        testsupport::WriteFile(tree / "b.doc", std::string(20, 'b'));
        testsupport::WriteFile(tree / "sub" / "c.TXT", std::string(30, 'c'));
        testsupport::WriteFile(tree / "sub" / "d.tmp", std::string(40, 'd'));
        testsupport::WriteFile(tree / "sub" / "deeper" / "e.txt", std::string(5000, 'e'));
    }
    void TearDown() override
    {
        AbortRequested = 0;
        theTasksList.Clear();
    }

    // A task in the program's list with these items; returns its slot.
    int AddTask(std::vector<SourceItem> items, const char16_t* include = u"", const char16_t* exclude = u"")
    {
        BackupTask* task = theTasksList.AddTask(u"Sized", TaskBackup);
        task->items = std::move(items);
        task->InclFilter = include;
        task->ExclFilter = exclude;
        // The slot comes from a lookup by name, which the fixture keeps unambiguous by clearing
        // the list around each test.
        return theTasksList.FindTaskIndexByName(u"Sized");
    }
    // A folder item carries the tree's Windows path; a file item carries a path inside the tree,
    // which need not exist.
    SourceItem Folder() const { return SourceItem(WinPath(tree).c_str(), SourceFolder, u"tree"); }
    SourceItem File(const char* name) const { return SourceItem(WinPath(tree / name).c_str(), SourceFile, u"f"); }

    fs::path tree;
    shell::LogCapture log;
    scheduletest::ComApartment apartment;
};

TEST_F(Estimate, AFolderCountsTheFilesItsFiltersPass)
{
    struct Case {
        const char16_t* include;
        const char16_t* exclude;
        double bytes;
    };
    // Worked sums: *.txt keeps a.txt, c.TXT and e.txt, 10+30+5000 = 5040, so the mask ignores
    // case; excluding *.tmp;*.doc takes 40+20 from 5100; adding the exclude e.* to *.txt leaves
    // 10+30 = 40; a mask that matches nothing gives 0.
    const Case cases[] = {
        {u"", u"", 5100},
        {u"*.txt", u"", 5040},
        {u"", u"*.tmp;*.doc", 5040},
        {u"*.txt", u"e.*", 40},
        {u"*.none", u"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EstimateFilesItem(Folder(), c.include, c.exclude), c.bytes)
            << platform::ToUtf8(c.include) << " / " << platform::ToUtf8(c.exclude);
}

TEST_F(Estimate, FilteredFilesAreLoggedAsABackupLogsThem)
{
    EstimateFilesItem(Folder(), u"*.txt", u"");
    // The filter check and each skipped file are logged with the same text and indent that a
    // backup uses.
    EXPECT_TRUE(log.Contains(u"  Filter check...")) << platform::ToUtf8(log.Text());
    EXPECT_TRUE(log.Contains(u"    Warning: 'b.doc' - ignored with include filter"));
    EXPECT_TRUE(log.Contains(u"    Warning: 'd.tmp' - ignored with include filter"));
}

TEST_F(Estimate, AWideTreeIsListedInTheOrderOfASingleSearch)
{
    // One folder holding many, so the search opens it up and shares its subfolders out.
    fs::path wide = testsupport::ScratchFolder("wide");
    double expectedBytes = 0;
    // Each of the 24 set folders holds one kept .txt of i+1 bytes and two one-byte .doc files, one
    // of them nested deeper. With top.doc that makes 24+24+1 = 49 filtered files and 1+2+...+24 =
    // 300 kept bytes.
    for (int i = 0; i < 24; ++i) {
        fs::path folder = wide / "only" / ("set" + std::to_string(i));
        testsupport::WriteFile(folder / ("keep" + std::to_string(i) + ".txt"), std::string(i + 1, 'k'));
        testsupport::WriteFile(folder / ("skip" + std::to_string(i) + ".doc"), "x");
        testsupport::WriteFile(folder / "inner" / ("deep" + std::to_string(i) + ".doc"), "y");
        expectedBytes += i + 1;
    }
    testsupport::WriteFile(wide / "only" / "top.doc", "z");

    const std::u16string root = WinPath(wide);
    std::vector<DirEntry> list;
    // The ListFolder listing is the reference order: every name in it that *.txt does not match
    // must appear as a warning, in that same order.
    ListFolder(root.c_str(), list, LIST_FILES, true, true);
    std::vector<std::u16string> expected;
    for (const DirEntry& entry : list) {
        std::u16string path(entry.name.GetString());
        std::u16string name = path.substr(path.rfind(u'\\') + 1);
        if (!MatchMask(name.c_str(), u"*.txt"))
            expected.push_back(u"    Warning: '" + name + u"' - ignored with include filter");
    }
    ASSERT_EQ(expected.size(), 49u);

    EXPECT_EQ(EstimateFilesItem(SourceItem(root.c_str(), SourceFolder, u"wide"), u"*.txt", u""), expectedBytes);
    std::vector<std::u16string> warnings;
    for (const std::u16string& line : log.Lines())
        if (line.find(u"Warning:") != std::u16string::npos)
            warnings.push_back(line);
    EXPECT_EQ(warnings, expected);
    // Without filters every file counts, so the 49 one-byte files add 49 to the 300 kept bytes.
    EXPECT_EQ(EstimateFilesItem(SourceItem(root.c_str(), SourceFolder, u"wide"), u"", u""), expectedBytes + 49);
}

TEST_F(Estimate, FolderLinksCountLikeFoldersExceptOnesThatLeadBack)
{
    // tree holds 5100 bytes; the linked folder 300 more, and a link back into the tree adds
    // nothing, with or without filters (which list paths) and whatever the threads share out.
    fs::path outside = testsupport::ScratchFolder("outside");
    testsupport::WriteFile(outside / "o.txt", std::string(300, 'o'));
    fs::create_directory_symlink(outside, tree / "sub" / "linked");
    // This link points at the tree from inside it, so following it would count the tree again.
    fs::create_directory_symlink(tree, tree / "sub" / "deeper" / "up");
    for (const char16_t* include : {u"", u"*.*"}) {
        log.Clear();
        EXPECT_EQ(theTasksList.EstimateTask(AddTask({Folder()}, include)), 5400.0) << (*include ? "filtered" : "plain");
        EXPECT_TRUE(log.Contains(u"  Warning: folder link " + WinPath(tree / "sub" / "deeper" / "up") +
                                 u" leads back into a folder it is in, skipped"));
        // Clearing the list lets the next pass's AddTask create a fresh task under the same name.
        theTasksList.Clear();
    }
}

TEST_F(Estimate, AFileCountsItsSizeAndAMissingFileNothing)
{
    EXPECT_EQ(EstimateFilesItem(File("b.doc"), u"", u""), 20);
    // A file item is never filtered.
    EXPECT_EQ(EstimateFilesItem(File("b.doc"), u"*.txt", u"*.doc"), 20);
    // A file that is not there adds nothing; the estimate does not fail.
    EXPECT_EQ(EstimateFilesItem(File("missing.bin"), u"", u""), 0);
}

TEST_F(Estimate, ARegistryKeyCountsItsExportFile)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\SizedKey", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const char16_t value[] = u"some text to count";
    RegSetValueExW(key, u"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
    RegCloseKey(key);

    // The reference export goes to a scratch file, and that file's size is what the estimate must
    // give.
    const std::u16string reference = WinPath(testsupport::ScratchFolder("ref") / "key.reg");
    ExportRegistryKey(u"HKEY_CURRENT_USER\\Software\\SizedKey", reference.c_str());
    const double exported = static_cast<double>(fs::file_size(HostPath(reference)));
    ASSERT_GT(exported, 0);

    shell::ProgressRecorder progress;
    EXPECT_EQ(EstimateRegistryItem(SourceItem(u"HKEY_CURRENT_USER\\Software\\SizedKey", u"key")), exported);
    // After the estimate, no ~tmp.reg file may be left in the profile's Application Data folder.
    EXPECT_FALSE(fs::exists(HostPath(std::u16string(platform::ProfileFolderPath()) + u"\\Application Data\\~tmp.reg")));
    std::vector<std::u16string> positions;
    for (const std::u16string& call : progress.Calls())
        if (call.starts_with(u"ProgressSetPos") || call.starts_with(u"ProgressSetRange"))
            positions.push_back(call);
    // Only range and position calls are compared: a range of 0 to 10, then positions 2 and 10.
    EXPECT_EQ(positions, (std::vector<std::u16string>{u"ProgressSetRange(0, 10)", u"ProgressSetPos(2)", u"ProgressSetPos(10)"}));
}

TEST_F(Estimate, ContactsCountTheirVCardFiles)
{
    platform::ContactsBook book;
    for (auto [first, last] : {std::pair{u"Ada", u"Lovelace"}, std::pair{u"Alan", u"Turing"}}) {
        platform::ContactRecord record;
        record.Text(platform::ContactProperty::FirstName) = first;
        record.Text(platform::ContactProperty::LastName) = last;
        record.Text(platform::ContactProperty::Email1Address) = std::u16string(first) + u"@example.org";
        // Each record takes the book's next entry id, which is then advanced, so the two ids
        // differ.
        record.entryId = book.nextEntryId++;
        book.contacts.push_back(record);
    }
    ASSERT_TRUE(book.Save());

    const fs::path reference = testsupport::ScratchFolder("vcards");
    std::vector<CString> paths;
    // Exporting into a scratch folder produces the vCard files whose sizes are the expected
    // estimates; two contacts must give two files.
    OutlookContactsImpl().ExportOutlookContacts(nullptr, nullptr, nullptr, (WinPath(reference) + u"\\").c_str(), &paths);
    ASSERT_EQ(paths.size(), 2u);
    double all = 0, ada = 0;
    for (const auto& entry : fs::directory_iterator(reference)) {
        all += static_cast<double>(entry.file_size());
        // The single contact's expected size is that of the exported file whose name starts with
        // Ada.
        if (entry.path().filename().string().starts_with("Ada"))
            ada = static_cast<double>(entry.file_size());
    }

    EXPECT_EQ(EstimateContactsItem(SourceItem(SourceAllContacts)), all);
    EXPECT_EQ(EstimateContactsItem(SourceItem(u"Ada", u"", u"Lovelace", SourceContact)), ada);
    // The vCard files were only counted: none is left behind.
    for (const auto& entry : fs::directory_iterator(HostPath(std::u16string(platform::ProfileFolderPath()) + u"\\Application Data")))
        EXPECT_NE(entry.path().extension(), ".vcf") << entry.path();
}

TEST_F(Estimate, ATaskSumsItsItemsWithAStageTextEach)
{
    // Worked sum: the folder under *.txt gives 5040, a.txt adds 10 because file items ignore
    // filters, and the missing file adds 0, so 5050 in all.
    int slot = AddTask({Folder(), File("a.txt"), File("missing")}, u"*.txt");
    shell::ProgressRecorder progress;
    EXPECT_EQ(theTasksList.EstimateTask(slot), 5040 + 10);
    // A plain text comes first, then one stage text per item, numbered out of the item count.
    EXPECT_EQ(progress.Texts(), (std::vector<std::u16string>{u"Task estimate", u"Task estimate, stage 1/3",
                                                             u"Task estimate, stage 2/3", u"Task estimate, stage 3/3"}));
    EXPECT_EQ(progress.Calls().front(), u"ProgressStart");
    EXPECT_EQ(progress.Calls().back(), u"ProgressHide");
}

TEST_F(Estimate, AnIndexWithoutATaskGivesNothing)
{
    int slot = AddTask({Folder()});
    // Deleting the task leaves its index without a task; -1 and the slot count, one past the last
    // slot, are the other two such indexes tried.
    theTasksList.DeleteTask(slot);
    shell::ProgressRecorder progress;
    EXPECT_EQ(theTasksList.EstimateTask(slot), 0);
    EXPECT_EQ(theTasksList.EstimateTask(-1), 0);
    EXPECT_EQ(theTasksList.EstimateTask(theTasksList.GetSlotCount()), 0);
    // No progress is started for an index without a task.
    EXPECT_TRUE(progress.Calls().empty());
}

TEST_F(Estimate, StopGivesWhatTheItemsBeforeItCounted)
{
    // Order matters: a.txt is counted before the folder during which Stop arrives, and b.doc after
    // it is never reached.
    int slot = AddTask({File("a.txt"), Folder(), File("b.doc")});
    // Stop arrives while the folder's files are being filtered.
    shell::SetLogLineHandler([](const std::u16string& line) {
        if (line == u"  Filter check...")
            AbortRequested = 1;
    });
    // The exclude filter makes the folder run its filter check, whose log line is the handler's
    // cue to set the abort flag.
    theTasksList.GetTask(slot)->ExclFilter = u"*.tmp";
    // Only a.txt's 10 bytes count.
    EXPECT_EQ(theTasksList.EstimateTask(slot), 10);
    shell::SetLogLineHandler(nullptr);

    // With the flag already set, both the folder and the file estimate give 0 from the start.
    AbortRequested = 1;
    EXPECT_EQ(EstimateFilesItem(Folder(), u"", u""), 0);
    EXPECT_EQ(EstimateFilesItem(File("a.txt"), u"", u""), 0);
}

LRESULT ViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Default handling is enough, because the window only has to exist so that the worker's
    // message can be posted to it and read back.
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(Estimate, TheWorkerSumsTheListAndPostsFinishedToTheView)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ViewProc;
    wc.lpszClassName = u"EstimateTestView";
    RegisterClassExW(&wc);
    HWND view = CreateWindowExW(0, u"EstimateTestView", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    TaskViewPtr = view;

    int slot = AddTask({File("a.txt"), File("b.doc")});
    // The -1 entry has no task and adds nothing, yet it still logs its own Estimating line. The
    // two real entries give 10+20 each, 60 in all.
    EstimateList = {slot, -1, slot};
    HANDLE thread = CreateThread(nullptr, 0, EstimateThread, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // Waiting up to 30 seconds for the thread to end means its posted message is already queued
    // when it is peeked.
    ASSERT_EQ(WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
    CloseHandle(thread);

    MSG message{};
    // The finished notice arrives as a WM_COMMAND whose wParam is ID_ESTIMATE_FINISHED.
    ASSERT_TRUE(PeekMessageW(&message, view, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_COMMAND);
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(ID_ESTIMATE_FINISHED));
    EXPECT_EQ(EstimatedTotal.load(), 60);
    EXPECT_EQ(log.Text(), u"Estimating task...\nEstimating task...\nEstimating task...");

    // The worker's global list and view are reset so other tests do not see them.
    EstimateList.clear();
    TaskViewPtr = nullptr;
    DestroyWindow(view);
}

TEST_F(Estimate, TheWorkerStopsAfterTheTaskDuringWhichStopCame)
{
    int slot = AddTask({File("a.txt"), Folder(), File("b.doc")}, u"", u"*.tmp");
    // The same task appears twice; Stop comes during the first one's folder, so the second should
    // not be started.
    EstimateList = {slot, slot};
    std::vector<std::u16string> lines;
    shell::SetLogLineHandler([&lines](const std::u16string& line) {
        lines.push_back(line);
        if (line == u"  Filter check...")
            AbortRequested = 1;
    });
    // Here the worker runs on the test's own thread, called directly.
    EstimateThread(nullptr);
    shell::SetLogLineHandler(nullptr);
    EstimateList.clear();
    // Only the first task's a.txt, 10 bytes, is summed before the worker stops.
    EXPECT_EQ(EstimatedTotal.load(), 10);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u"Estimating task..."), 1);
    // The view of this thread is not set: the post went to the thread's own queue.
    MSG message{};
    // The queue is drained so the leftover finished message does not reach later code on this
    // thread.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

} // namespace
