#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogsIds.h"
#include "RestoreWizardIds.h"
#include "WizardIds.h"
#include "dialogs/NewTaskWizard.h"
#include "dialogs/ProgramWizardPages.h"
#include "dialogs/RestoreWizDlg1.h"
#include "dialogs/RestoreWizDlg2.h"
#include "dialogs/SelRestoredBackupDlg.h"
#include "engine/BackupTask.h"
#include "engine/BackupTasksList.h"
#include "engine/TaskInfoFile.h"
#include "platform/base/WideCrt.h"
#include "platform/controls/Controls.h"
#include "platform/desktop/BrowseForFolder.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/Wnd.h"
#include "platform/registry/Profile.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "platform/user/WindowGeometry.h"
#include "tests/dialogs/DialogsTestSupport.h"
#include "tests/support/FtpPeer.h"
#include "tests/support/TestSupport.h"

namespace dialogstest {
namespace {

namespace fs = std::filesystem;
using platform::ui::TestDriver;
using Lines = std::vector<std::u16string>;

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A task-parameters file: the name (absent when empty) and the items' attributes as written.
std::string TaskFile(const std::string& name, const std::string& items = R"( itemsCount="0")",
                     const std::string& more = "")
{
    std::string text = R"(<programSettings><TaskParameters archiveName="" backupMode="1")" + items + more;
    if (!name.empty())
        text += R"( taskName=")" + name + R"(")";
    return text + "/></programSettings>";
}

std::string Repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

fs::path DriveC() { return testsupport::Prefix() / "drive_c"; }

class RestoreWizard : public DialogTest {
protected:
    void TearDown() override
    {
        theTasksList.Clear();
        DialogTest::TearDown();
    }
    static HWND Tasks(HWND page) { return TestDriver::ChildById(page, IDC_RWIZ_TASKS); }
    static Lines TaskLines(HWND page) { return TestDriver::ListBoxItems(Tasks(page)); }
    static int Selected(HWND page) { return static_cast<int>(SendMessageW(Tasks(page), LB_GETCURSEL, 0, 0)); }

    // Presses "Browse local folder..." and picks the folder in the browser, noting its status line.
    void BrowseLocal(HWND page, const std::u16string& folder, const std::string& snapshot = "")
    {
        TestDriver::QueueModalStep(BrowserStep(folder, snapshot));
        Click(page, IDC_RWIZ_BROWSE_LOCAL);
        TestDriver::PumpUntilIdle();
    }
    // The browser's part: picks the folder, notes the status line and the title, OK.
    std::function<void(HWND)> BrowserStep(const std::u16string& folder, const std::string& snapshot = "")
    {
        return [this, folder, snapshot](HWND browser) {
            SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
            TestDriver::PumpUntilIdle();
            status = BrowseStatusWindow ? TestDriver::Text(BrowseStatusWindow) : u"<none>";
            browserTitle = TestDriver::Text(TestDriver::ChildById(browser, platform::BrowserTitleId));
            if (!snapshot.empty())
                SaveSnapshot(browser, snapshot);
            SendMessageW(browser, WM_COMMAND, IDOK, 0);
        };
    }

    std::u16string status;
    std::u16string browserTitle;
};

// ---- Step 1 ----

TEST_F(RestoreWizard, LocalBrowseListsTheNamedTasksAndTheBrowserCountsEveryTaskFile)
{
    struct Case {
        std::string folder;
        std::vector<std::pair<std::string, std::string>> files; // file name, content
        std::u16string status;
        Lines lines;
    };
    const Case cases[] = {
        {"Backups",
         {{"A.tsk", TaskFile("Docs")}, {"B.tsk", TaskFile("")}, {"notes.txt", "not a task"}},
         u"2 task(s) found in C:\\Backups",
         {u"Task \"Docs\" in C:\\Backups"}},
        {"Two", {{"c.tsk", TaskFile("Mail")}, {"d.TSK", TaskFile("Photos")}}, u"2 task(s) found in C:\\Two",
         {u"Task \"Mail\" in C:\\Two", u"Task \"Photos\" in C:\\Two"}},
        {"Unnamed", {{"x.tsk", TaskFile("")}, {"y.tsk", "<broken"}}, u"2 task(s) found in C:\\Unnamed", {}},
        {"Empty", {{"readme.txt", "text"}}, u"No tasks found in C:\\Empty", {}},
        // Hostile files are counted, read safely and left out.
        {"Hostile",
         {{"huge.tsk", std::string(4 << 20, 'A')},
          {"deep.tsk", "<programSettings>" + std::string(200000, '<') },
          {"nested.tsk", Repeated("<a>", 100000)},
          {"ok.tsk", TaskFile("Kept")}},
         u"4 task(s) found in C:\\Hostile",
         {u"Task \"Kept\" in C:\\Hostile"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        for (const auto& [name, content] : c.files)
            testsupport::WriteFile(DriveC() / c.folder / name, content);
        Lines lines;
        int selected = -2;
        TestDriver::QueueModalStep([&](HWND page) {
            BrowseLocal(page, u"C:\\" + Wide(c.folder), c.folder == "Backups" ? "restore-browser-status" : "");
            lines = TaskLines(page);
            selected = Selected(page);
            if (c.folder == "Backups")
                SaveSnapshot(page, "restore-step1-found");
            PostMessageW(page, WM_COMMAND, IDCANCEL, 0);
        });
        CRestoreWizDlg1 page;
        EXPECT_EQ(page.DoModal(), IDCANCEL);
        EXPECT_EQ(browserTitle, u"Select folder, where the task was stored...");
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(selected, c.lines.empty() ? LB_ERR : 0);
        EXPECT_EQ(page.m_locationKind, 1);
        EXPECT_EQ(page.m_foundFiles.size(), c.lines.size());
        EXPECT_EQ(page.m_foundFolders.size(), c.lines.size());
        EXPECT_EQ(BrowseStatusWindow, nullptr) << "the status line goes with its browser";
    }
    EXPECT_TRUE(Boxes().empty());
}

// A second browse replaces the list and both vectors, and selects the first line again; Next
// takes the selected line's file and folder.
TEST_F(RestoreWizard, ASecondBrowseReplacesTheListAndNextTakesTheSelectedLine)
{
    testsupport::WriteFile(DriveC() / "First" / "a.tsk", TaskFile("Alpha"));
    testsupport::WriteFile(DriveC() / "First" / "b.tsk", TaskFile("Beta"));
    testsupport::WriteFile(DriveC() / "Second" / "c.tsk", TaskFile("Gamma"));
    testsupport::WriteFile(DriveC() / "Second" / "d.tsk", TaskFile("Delta"));
    Lines first, second;
    int selectedAfterSecond = -1;
    TestDriver::QueueModalStep([&](HWND page) {
        BrowseLocal(page, u"C:\\First");
        first = TaskLines(page);
        SendMessageW(Tasks(page), LB_SETCURSEL, 1, 0);
        BrowseLocal(page, u"C:\\Second");
        second = TaskLines(page);
        selectedAfterSecond = Selected(page);
        SendMessageW(Tasks(page), LB_SETCURSEL, 1, 0);
        Click(page, IDC_RWIZ_NEXT);
    });
    CRestoreWizDlg1 page;
    EXPECT_EQ(page.DoModal(), 1);
    EXPECT_EQ(first, (Lines{u"Task \"Alpha\" in C:\\First", u"Task \"Beta\" in C:\\First"}));
    EXPECT_EQ(second, (Lines{u"Task \"Gamma\" in C:\\Second", u"Task \"Delta\" in C:\\Second"}));
    EXPECT_EQ(selectedAfterSecond, 0);
    ASSERT_EQ(page.m_foundFiles.size(), 2u);
    EXPECT_EQ(std::u16string(page.Location().GetString()), u"C:\\Second\\d.tsk");
    EXPECT_EQ(std::u16string(page.m_folder.GetString()), u"C:\\Second\\");
    EXPECT_EQ(page.LocationKind(), 1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(RestoreWizard, NextRefusesUntilATaskIsSelectedAndEnterDoesNothing)
{
    testsupport::WriteFile(DriveC() / "Backups" / "a.tsk", TaskFile("Docs"));
    struct Case {
        const char* name;
        bool browse;
        bool unselect;
        std::u16string box;
    };
    const Case cases[] = {
        {"nothing found", false, false, u"Nothing selected: You must find and select the task first"},
        {"found, none selected", true, true, u"No tasks selected: You must select task from the list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDriver::Reset();
        TestDriver::SetMessageBoxHandler([](const platform::ui::MessageBoxRecord&) { return IDOK; });
        UINT style = 1;
        TestDriver::QueueModalStep([&](HWND page) {
            if (c.browse)
                BrowseLocal(page, u"C:\\Backups");
            if (c.unselect)
                SendMessageW(Tasks(page), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            Click(page, IDC_RWIZ_NEXT);
            TestDriver::PumpUntilIdle();
            if (!TestDriver::MessageBoxes().empty())
                style = TestDriver::MessageBoxes()[0].type;
            SetFocus(Tasks(page));
            TestDriver::PressKey(VK_RETURN);
            TestDriver::PumpUntilIdle();
            // Still open after both: only this cancel ends it.
            PostMessageW(page, WM_COMMAND, IDCANCEL, 0);
        });
        CRestoreWizDlg1 page;
        EXPECT_EQ(page.DoModal(), IDCANCEL);
        EXPECT_EQ(Boxes(), Lines{c.box}) << "Enter shows nothing more";
        EXPECT_EQ(style, 0u);
        EXPECT_TRUE(page.Location().IsEmpty());
    }
}

// ---- Step 2 ----

// The items of every kind, in the file's order: folder, file, all contacts, one contact,
// registry key, and a kind the list does not show.
const char* const AllKindsItems =
    R"( itemsCount="6")"
    R"( SrcDataType1="1" SrcFolder1="C:\Data" DstFolderName1="Data")"
    R"( SrcDataType2="3" SrcFolder2="C:\Data\report.txt" DstFolderName2="report.txt")"
    R"( SrcDataType3="4")"
    R"( SrcDataType4="5" SrcFN4="Ann" SrcMN4="B" SrcLN4="Lee")"
    R"( SrcDataType5="6" SrcFolder5="HKEY_CURRENT_USER\Software\Quorvel" DstFolderName5="Quorvel")"
    R"( SrcDataType6="7" SrcFolder6="C:\Other" DstFolderName6="Other")";

class RestoreStep2 : public RestoreWizard {
protected:
    void SetUp() override
    {
        RestoreWizard::SetUp();
        testsupport::WriteFile(DriveC() / "Backups" / "Docs.TSK", TaskFile("Docs", AllKindsItems));
    }
    static HWND Items(HWND page) { return TestDriver::ChildById(page, IDC_RWIZ_ITEMS); }
    static int Image(HWND page, int row)
    {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        SendMessageW(Items(page), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return item.iImage;
    }
    static int ColumnWidth(HWND page, int column)
    {
        return static_cast<int>(SendMessageW(Items(page), LVM_GETCOLUMNWIDTH, column, 0));
    }
    static std::u16string Heading(HWND page, int column)
    {
        WCHAR text[64] = {};
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT | LVCF_FMT;
        info.pszText = text;
        info.cchTextMax = 64;
        SendMessageW(Items(page), LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&info));
        return std::u16string(text) + (info.fmt & LVCFMT_CENTER ? u" (centred)" : u"");
    }
    // Double-clicks the row as the user does.
    static void DoubleClickRow(HWND page, int row)
    {
        RECT place{};
        place.left = LVIR_BOUNDS;
        SendMessageW(Items(page), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&place));
        TestDriver::DoubleClick(TestDriver::ScreenPoint(Items(page), {place.left + 30, (place.top + place.bottom) / 2}));
        TestDriver::PumpUntilIdle();
    }
};

TEST_F(RestoreStep2, RowsByKindInReverseOrder)
{
    std::vector<std::vector<std::u16string>> rows;
    std::vector<int> images;
    std::u16string headings;
    int width1 = 0, listWidth = 0;
    TestDriver::QueueModalStep([&](HWND page) {
        rows = TestDriver::ListViewRows(Items(page));
        for (size_t row = 0; row < rows.size(); ++row)
            images.push_back(Image(page, static_cast<int>(row)));
        headings = Heading(page, 0) + u" | " + Heading(page, 1);
        width1 = ColumnWidth(page, 1);
        RECT place = TestDriver::ScreenRect(Items(page));
        listWidth = place.right - place.left;
        SaveSnapshot(page, "restore-step2");
        PostMessageW(page, WM_COMMAND, IDCANCEL, 0);
    });
    CRestoreWizDlg2 page;
    page.SetLocation(u"C:\\Backups\\Docs.TSK", 1);
    EXPECT_EQ(page.DoModal(), IDCANCEL);
    EXPECT_EQ(headings, u"Path in archive (centred) | Source path");
    EXPECT_EQ(width1, listWidth - 115);
    struct Row {
        std::u16string archived;
        std::u16string source;
        int image;
    };
    // Each row went in at the top, so the last item comes first; kind 7 has no row.
    const Row expected[] = {
        {u"Quorvel.reg", u"HKEY_CURRENT_USER\\Software\\Quorvel", 5},
        {u"Ann B Lee.vcf", std::u16string(SourceItem(u"Ann", u"B", u"Lee", SourceContact).GetDisplayName()), 3},
        {u"*.vcf files", std::u16string(SourceItem(SourceAllContacts).GetDisplayName()), 4},
        {u"report.txt", u"C:\\Data\\report.txt", 6},
        {u"Data", u"C:\\Data", 7},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].at(0), expected[i].archived);
        EXPECT_EQ(rows[i].at(1), expected[i].source);
        EXPECT_EQ(images[i], expected[i].image);
    }
    EXPECT_EQ(page.TaskRecord().taskType, TaskRestore);
    EXPECT_EQ(std::u16string(page.TaskName().GetString()), u"Docs");
}

TEST_F(RestoreStep2, AFileThatCannotBeReadClosesTheStepWithCancel)
{
    testsupport::WriteFile(DriveC() / "Backups" / "broken.tsk", "<programSettings><TaskPar");
    testsupport::WriteFile(DriveC() / "Backups" / "other.tsk", "<programSettings><Other a=\"1\"/></programSettings>");
    struct Case {
        std::u16string location;
        int kind;
        Lines boxes;
    };
    const Case cases[] = {
        {u"C:\\Backups\\missing.tsk", 1, {}},
        {u"C:\\Backups\\broken.tsk", 1, {}},
        {u"C:\\Backups\\other.tsk", 1, {}},
        // No server listens on port 1 of the loopback: only a failed download says so.
        {u"ftp://u:p@127.0.0.1:1/a/x.tsk", 2, {u"Warning: Cannot access task data"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.location.begin(), c.location.end()));
        TestDriver::Reset();
        TestDriver::SetMessageBoxHandler([](const platform::ui::MessageBoxRecord&) { return IDOK; });
        CRestoreWizDlg2 page;
        page.SetLocation(c.location.c_str(), c.kind);
        EXPECT_EQ(page.DoModal(), 2);
        EXPECT_EQ(Boxes(), c.boxes);
    }
}

// A double-click on a folder or file row picks a new folder for it; the new path shows and is the
// item's path. Other rows, a cancel, a virtual folder and a path too long to hold change nothing.
TEST_F(RestoreStep2, DoubleClickRedirectsFoldersAndFiles)
{
    const std::u16string longFolder = u"D:\\" + std::u16string(250, u'x');
    const std::u16string fitsFolder = u"D:\\" + std::u16string(255, u'y'); // 258 units, 259 with the '\'
    struct Case {
        const char* name;
        int row;                // 0 registry, 1 contact, 2 all contacts, 3 file, 4 folder
        std::u16string picked;  // empty: the browser is cancelled
        bool fileSystem = true; // false: a virtual folder was picked
        std::u16string shown;   // column 1 afterwards
        Lines boxes;
    };
    const Case cases[] = {
        {"folder", 4, u"D:\\New", true, u"D:\\New\\", {}},
        {"folder with backslash", 4, u"D:\\New\\", true, u"D:\\New\\", {}},
        {"file keeps its name", 3, u"E:\\Out", true, u"E:\\Out\\report.txt", {}},
        {"registry row", 0, u"", true, u"HKEY_CURRENT_USER\\Software\\Quorvel",
         {u"Information: You cannot change settings of this item."}},
        {"all contacts row", 2, u"", true, std::u16string(SourceItem(SourceAllContacts).GetDisplayName()),
         {u"Information: You cannot change settings of this item."}},
        {"cancelled", 4, u"", true, u"C:\\Data", {}},
        {"virtual folder", 3, u"", false, u"C:\\Data\\report.txt",
         {u"Warning: Cannot select this item, you can select only local or network folders"}},
        {"too long", 3, longFolder, true, u"C:\\Data\\report.txt", {u"Warning: The selected path is too long"}},
        {"just fits", 4, fitsFolder, true, fitsFolder + u"\\", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDriver::Reset();
        TestDriver::SetMessageBoxHandler([](const platform::ui::MessageBoxRecord&) { return IDOK; });
        std::u16string shown, title;
        TestDriver::QueueModalStep([&](HWND page) {
            DoubleClickRow(page, c.row);
            shown = TestDriver::ListViewRows(Items(page)).at(c.row).at(1);
            Click(page, IDC_RWIZ_FINISH);
        });
        CRestoreWizDlg2 page;
        page.SetLocation(u"C:\\Backups\\Docs.TSK", 1);
        page.m_browseFolder = [&](WCHAR* out, const WCHAR* caption, HWND, int* cancelled) {
            title = caption;
            *cancelled = c.picked.empty() && c.fileSystem;
            lstrcpynW(out, c.picked.c_str(), MAX_PATH);
            return c.picked.empty() ? 0 : 1;
        };
        EXPECT_EQ(page.DoModal(), 1);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Boxes(), c.boxes);
        const SourceItem& folder = page.TaskRecord().items.at(0);
        const SourceItem& file = page.TaskRecord().items.at(1);
        if (c.row == 4)
            EXPECT_EQ(std::u16string(folder.path), c.shown);
        else
            EXPECT_EQ(std::u16string(folder.path), u"C:\\Data");
        if (c.row == 3)
            EXPECT_EQ(std::u16string(file.path), c.shown);
        else
            EXPECT_EQ(std::u16string(file.path), u"C:\\Data\\report.txt");
        if (c.row == 3 || c.row == 4) {
            EXPECT_EQ(title, u"Select folder where this items will be restored");
        }
    }
}

// The same through the shell's folder browser: a file row redirected to a picked folder.
TEST_F(RestoreStep2, TheFolderBrowserPicksTheNewFolder)
{
    fs::create_directories(DriveC() / "Target");
    std::u16string shown, title;
    TestDriver::QueueModalStep([&](HWND page) {
        DoubleClickRow(page, 3);
        shown = TestDriver::ListViewRows(Items(page)).at(3).at(1);
        Click(page, IDC_RWIZ_FINISH);
    });
    TestDriver::QueueModalStep([&](HWND browser) {
        title = TestDriver::Text(TestDriver::ChildById(browser, platform::BrowserTitleId));
        SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(u"C:\\Target"));
        SendMessageW(browser, WM_COMMAND, IDOK, 0);
    });
    CRestoreWizDlg2 page;
    page.SetLocation(u"C:\\Backups\\Docs.TSK", 1);
    EXPECT_EQ(page.DoModal(), 1);
    EXPECT_EQ(title, u"Select folder where this items will be restored");
    EXPECT_EQ(shown, u"C:\\Target\\report.txt");
    EXPECT_EQ(std::u16string(page.TaskRecord().items.at(1).path), u"C:\\Target\\report.txt");
    EXPECT_TRUE(Boxes().empty());
}

// ---- Resizing ----

// Each dialog's list follows a larger window and its buttons keep their distance to the corner;
// the size is kept under the dialog's name, one name for both wizard steps.
TEST_F(RestoreWizard, TheListsStretchAndTheButtonsKeepToTheCorner)
{
    testsupport::WriteFile(DriveC() / "Backups" / "Docs.TSK", TaskFile("Docs"));
    std::vector<PreviousBackup> backups(1);
    struct Case {
        const char* name;
        std::function<void()> run;
        int list, button;
        const char16_t* section;
    };
    const Case cases[] = {
        {"step 1", [] { CRestoreWizDlg1().DoModal(); }, IDC_RWIZ_TASKS, IDC_RWIZ_NEXT, u"Windows\\NewRestoreWizard"},
        {"step 2",
         [] {
             CRestoreWizDlg2 page;
             page.SetLocation(u"C:\\Backups\\Docs.TSK", 1);
             page.DoModal();
         },
         IDC_RWIZ_ITEMS, IDC_RWIZ_FINISH, u"Windows\\NewRestoreWizard"},
        {"chooser",
         [&backups] {
             CSelRestoredBackupDlg chooser;
             chooser.m_backups = &backups;
             chooser.DoModal();
         },
         IDC_SELBACKUP_LIST, IDOK, u"Windows\\SelRestoredBackup"},
    };
    std::vector<SIZE> opened;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT listBefore{}, listAfter{}, buttonBefore{}, buttonAfter{}, cancelBefore{}, cancelAfter{}, window{};
        TestDriver::QueueModalStep([&](HWND dialog) {
            listBefore = TestDriver::ScreenRect(TestDriver::ChildById(dialog, c.list));
            buttonBefore = TestDriver::ScreenRect(TestDriver::ChildById(dialog, c.button));
            cancelBefore = TestDriver::ScreenRect(TestDriver::ChildById(dialog, IDCANCEL));
            window = TestDriver::ScreenRect(dialog);
            SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left + 100, window.bottom - window.top + 60,
                         SWP_NOMOVE | SWP_NOZORDER);
            TestDriver::PumpUntilIdle();
            listAfter = TestDriver::ScreenRect(TestDriver::ChildById(dialog, c.list));
            buttonAfter = TestDriver::ScreenRect(TestDriver::ChildById(dialog, c.button));
            cancelAfter = TestDriver::ScreenRect(TestDriver::ChildById(dialog, IDCANCEL));
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        c.run();
        opened.push_back({window.right - window.left, window.bottom - window.top});
        EXPECT_EQ(listAfter.right - listBefore.right, 100);
        EXPECT_EQ(listAfter.bottom - listBefore.bottom, 60);
        EXPECT_EQ(listAfter.left, listBefore.left);
        EXPECT_EQ(listAfter.top, listBefore.top);
        for (auto [before, after] : {std::pair{buttonBefore, buttonAfter}, std::pair{cancelBefore, cancelAfter}}) {
            EXPECT_EQ(after.left - before.left, 100);
            EXPECT_EQ(after.top - before.top, 60);
            EXPECT_EQ(after.right - after.left, before.right - before.left);
        }
        EXPECT_EQ(static_cast<int>(platform::GetProfileIntW(c.section, u"Width", 0)), window.right - window.left + 100);
        EXPECT_EQ(static_cast<int>(platform::GetProfileIntW(c.section, u"Height", 0)), window.bottom - window.top + 60);
    }
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[1].cx, opened[0].cx + 100) << "step 2 opens at the size step 1 left";
    EXPECT_EQ(opened[1].cy, opened[0].cy + 60);
}

// ---- The wizard in the program ----

// The task view as the driver needs it: a tree control that takes the new task's item.
class TreeHost : public NewTaskWizardHost {
public:
    TreeHost()
    {
        window.CreateEx(0, nullptr, u"Tasks", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr);
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES, CRect(0, 0, 300, 300), &window, 100);
    }
    ~TreeHost() override
    {
        if (window.m_hWnd)
            window.DestroyWindow();
    }
    std::vector<CString> TakeDroppedPaths() override { return {}; }
    CTreeCtrl& TaskTree() override { return tree; }
    HTREEITEM InsertTaskItem(HTREEITEM parent, BackupTask* task) override
    {
        inserted.push_back(task);
        return tree.InsertItem(task->taskName, parent);
    }
    CWnd window;
    CTreeCtrl tree;
    std::vector<BackupTask*> inserted;
};

// The server holds /a/b with x.tsk (task "Docs", its backup on this server), y.tsk (no name)
// and z.tsk (refused on download); /a/c is empty.
class RestoreFromFtp : public RestoreWizard {
protected:
    void SetUp() override
    {
        RestoreWizard::SetUp();
        peer = std::make_unique<testsupport::FtpPeer>();
        ASSERT_TRUE(peer->Running());
        ASSERT_NE(peer->Port(), 21);
        host = u"127.0.0.1:" + Wide(std::to_string(peer->Port()));
        const std::string items = R"( itemsCount="1" SrcDataType1="1" SrcFolder1="C:\Data" DstFolderName1="Data")";
        const std::string where = R"( backupDestType="2" backupDestPath="ftp://127.0.0.1/a/b")";
        testsupport::WriteFile(peer->HostPath("/a/b/x.tsk"), TaskFile("Docs", items, where));
        testsupport::WriteFile(peer->HostPath("/a/b/y.tsk"), TaskFile(""));
        testsupport::WriteFile(peer->HostPath("/a/b/z.tsk"), TaskFile("Z"));
        fs::create_directories(peer->HostPath("/a/c"));
        peer->DropDownloadsOf("z.tsk");
    }
    // Runs the FTP browser from step 1: connects with the peer's account, selects /a/b, Select.
    std::function<void(HWND)> FtpBrowserStep()
    {
        return [this](HWND browser) {
            SetText(browser, IDC_FTPB_ADDRESS, u"ftp://" + host + u"/a");
            SetText(browser, IDC_FTPB_USER, Wide(peer->User()));
            SetText(browser, IDC_FTPB_PASSWORD, Wide(peer->Password()));
            Click(browser, IDC_FTPB_CONNECT);
            TestDriver::PumpUntilIdle();
            HWND tree = TestDriver::ChildById(browser, IDC_FTPB_TREE);
            auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
            auto b = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
            SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b));
            TestDriver::PumpUntilIdle();
            SetFocus(tree);
            Click(browser, IDOK);
        };
    }
    std::unique_ptr<testsupport::FtpPeer> peer;
    std::u16string host;
};

// The browser's finds become lines that show the server without the password, while the file
// addresses keep it; the unnamed y.tsk is listed with its empty name, the refused z.tsk is not.
TEST_F(RestoreFromFtp, FindListsTheServersTasksWithoutThePassword)
{
    Lines lines;
    TestDriver::QueueModalStep([&](HWND page) {
        TestDriver::QueueModalStep(FtpBrowserStep());
        Click(page, IDC_RWIZ_BROWSE_FTP);
        TestDriver::PumpUntilIdle();
        lines = TaskLines(page);
        Click(page, IDC_RWIZ_NEXT);
    });
    CRestoreWizDlg1 page;
    EXPECT_EQ(page.DoModal(), 1);
    EXPECT_TRUE(Boxes().empty());
    const std::u16string shown = u"ftp://u@" + host + u"/a/b/";
    const std::u16string folder = u"ftp://u:secret@" + host + u"/a/b/";
    EXPECT_EQ(lines, (Lines{u"Task \"Docs\" in " + shown, u"Task \"\" in " + shown}));
    EXPECT_EQ(page.LocationKind(), 2);
    EXPECT_EQ(std::u16string(page.Location().GetString()), folder + u"x.tsk");
    EXPECT_EQ(std::u16string(page.m_folder.GetString()), folder);
}

// A browse the user cancels leaves the list and its kind of place as they were: Next still reads
// the listed file from where it was found.
TEST_F(RestoreFromFtp, ACancelledBrowseKeepsTheListAndItsKindOfPlace)
{
    testsupport::WriteFile(DriveC() / "Backups" / "a.tsk", TaskFile("Local"));
    struct Case {
        const char* name;
        int first;  // the browse that fills the list
        int second; // the browse that is cancelled
        Lines lines;
        int kind;
    };
    const std::u16string shown = u"ftp://u@" + host + u"/a/b/";
    const Case cases[] = {
        {"ftp, then local cancelled", IDC_RWIZ_BROWSE_FTP, IDC_RWIZ_BROWSE_LOCAL,
         {u"Task \"Docs\" in " + shown, u"Task \"\" in " + shown}, 2},
        {"local, then ftp cancelled", IDC_RWIZ_BROWSE_LOCAL, IDC_RWIZ_BROWSE_FTP, {u"Task \"Local\" in C:\\Backups"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines lines;
        TestDriver::QueueModalStep([&](HWND page) {
            Click(page, c.first);
            TestDriver::PumpUntilIdle();
            Click(page, c.second);
            TestDriver::PumpUntilIdle();
            lines = TaskLines(page);
            Click(page, IDC_RWIZ_NEXT);
        });
        if (c.first == IDC_RWIZ_BROWSE_FTP)
            TestDriver::QueueModalStep(FtpBrowserStep());
        else
            TestDriver::QueueModalStep(BrowserStep(u"C:\\Backups"));
        TestDriver::QueueModalStep([](HWND cancelled) { SendMessageW(cancelled, WM_COMMAND, IDCANCEL, 0); });
        CRestoreWizDlg1 page;
        EXPECT_EQ(page.DoModal(), 1);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(page.LocationKind(), c.kind);
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST(RestoreAddress, ThePasswordIsLeftOutOfTheShownAddress)
{
    struct Case {
        const char16_t *address, *user, *password, *shown;
    };
    const Case cases[] = {
        {u"ftp://u:p@h/a/", u"u", u"p", u"ftp://u@h/a/"},
        {u"ftp://:p@h:2121/a/", u"", u"p", u"ftp://h:2121/a/"},
        {u"ftp://u@h/a/", u"u", u"", u"ftp://u@h/a/"},
        {u"ftp://h/a/", u"", u"", u"ftp://h/a/"},
        {u"ftp://u:p@ss@h/x@y/", u"u", u"p@ss", u"ftp://u@h/x@y/"},
        {u"ftp://me%40home:p%2Fa%23ss%401@h/a%23b/", u"me@home", u"p/a#ss@1", u"ftp://me%40home@h/a%23b/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::u16string(AddressWithoutPassword(c.address, c.user, c.password).GetString()), c.shown);
}

// The new-task command's restore chain: the task read from the file found on the server reaches
// that server: its port (not 21) and the account it was browsed with.
TEST_F(RestoreFromFtp, TheWizardMakesARestoreTaskForTheServerItWasFoundOn)
{
    std::vector<std::vector<std::u16string>> rows;
    TestDriver::QueueModalStep([](HWND chooser) {
        Click(chooser, IDC_TYPE_RESTORE);
        Click(chooser, IDOK);
    });
    // Steps run in the order the dialogs wait: step 1, the FTP browser it opens, step 2.
    TestDriver::QueueModalStep([&](HWND page) {
        Click(page, IDC_RWIZ_BROWSE_FTP);
        TestDriver::PumpUntilIdle();
        Click(page, IDC_RWIZ_NEXT);
    });
    TestDriver::QueueModalStep(FtpBrowserStep());
    TestDriver::QueueModalStep([&](HWND page) {
        rows = TestDriver::ListViewRows(TestDriver::ChildById(page, IDC_RWIZ_ITEMS));
        Click(page, IDC_RWIZ_FINISH);
    });
    TreeHost host;
    ProgramWizardPages pages;
    RunNewTaskWizard(host, pages);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(rows, (std::vector<std::vector<std::u16string>>{{u"Data", u"C:\\Data"}}));
    ASSERT_EQ(host.inserted.size(), 1u);
    const BackupTask& task = *host.inserted[0];
    EXPECT_EQ(std::u16string(task.taskName.GetString()), u"Docs");
    EXPECT_EQ(task.taskType, TaskRestore);
    EXPECT_EQ(task.destination.destType, DestFtp);
    EXPECT_EQ(std::u16string(task.destination.destPath.GetString()), u"ftp://127.0.0.1/a/b");
    EXPECT_EQ(task.destination.FTPPort, peer->Port());
    EXPECT_EQ(std::u16string(task.destination.destArea.GetString()), u"u");
    EXPECT_EQ(std::u16string(task.destination.destBurn.GetString()), u"secret");
    EXPECT_EQ(theTasksList.GetTaskCount(), 1);
}

// A folder and a password holding the characters that end or split an address part: the file
// found in the folder is the one step 2 reads, over the account it was browsed with.
TEST_F(RestoreWizard, AFolderAndAnAccountWithAddressCharactersReachStepTwo)
{
    testsupport::FtpPeer::Options options;
    options.password = "p/a#ss@1";
    testsupport::FtpPeer peer(options);
    ASSERT_TRUE(peer.Running());
    const std::string items = R"( itemsCount="1" SrcDataType1="1" SrcFolder1="C:\Data" DstFolderName1="Data")";
    const std::string where = R"( backupDestType="2" backupDestPath="ftp://127.0.0.1/a%23b")";
    testsupport::WriteFile(peer.HostPath("/a#b/x.tsk"), TaskFile("Docs", items, where));
    testsupport::WriteFile(peer.HostPath("/a/x.tsk"), TaskFile("Elsewhere", items, where));
    const std::u16string host = u"127.0.0.1:" + Wide(std::to_string(peer.Port()));
    Lines lines;
    std::vector<std::vector<std::u16string>> rows;
    TestDriver::QueueModalStep([](HWND chooser) {
        Click(chooser, IDC_TYPE_RESTORE);
        Click(chooser, IDOK);
    });
    TestDriver::QueueModalStep([&](HWND page) {
        Click(page, IDC_RWIZ_BROWSE_FTP);
        TestDriver::PumpUntilIdle();
        lines = TaskLines(page);
        Click(page, IDC_RWIZ_NEXT);
    });
    TestDriver::QueueModalStep([&](HWND browser) {
        SetText(browser, IDC_FTPB_ADDRESS, u"ftp://" + host);
        SetText(browser, IDC_FTPB_USER, u"u");
        SetText(browser, IDC_FTPB_PASSWORD, u"p/a#ss@1");
        Click(browser, IDC_FTPB_CONNECT);
        TestDriver::PumpUntilIdle();
        HWND tree = TestDriver::ChildById(browser, IDC_FTPB_TREE);
        auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        while (item && TestDriver::TreeItemText(tree, item) != u"a#b")
            item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
        ASSERT_NE(item, nullptr);
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        TestDriver::PumpUntilIdle();
        SetFocus(tree);
        Click(browser, IDOK);
    });
    TestDriver::QueueModalStep([&](HWND page) {
        rows = TestDriver::ListViewRows(TestDriver::ChildById(page, IDC_RWIZ_ITEMS));
        Click(page, IDC_RWIZ_FINISH);
    });
    TreeHost treeHost;
    ProgramWizardPages pages;
    RunNewTaskWizard(treeHost, pages);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(lines, Lines{u"Task \"Docs\" in ftp://u@" + host + u"/a%23b/"});
    EXPECT_EQ(rows, (std::vector<std::vector<std::u16string>>{{u"Data", u"C:\\Data"}}));
    ASSERT_EQ(treeHost.inserted.size(), 1u);
    const BackupTask& task = *treeHost.inserted[0];
    EXPECT_EQ(std::u16string(task.taskName.GetString()), u"Docs");
    EXPECT_EQ(task.destination.FTPPort, peer.Port());
    EXPECT_EQ(std::u16string(task.destination.destArea.GetString()), u"u");
    EXPECT_EQ(std::u16string(task.destination.destBurn.GetString()), u"p/a#ss@1");
}

// The browsed account and port go only to a task whose backup is on the host it was browsed on; a
// file that names another host could otherwise collect the account's password there.
TEST(RestoreAccount, TheBrowsedAccountStaysWithItsHost)
{
    struct Case {
        const char* name;
        const char16_t* destPath;
        bool taken;
    };
    const Case cases[] = {
        {"same host", u"ftp://127.0.0.1/a/b", true},
        {"same host, no scheme", u"127.0.0.1/a/b", true},
        {"same host, other case", u"FTP://Files.Example/a", true},
        {"other host", u"ftp://elsewhere.example/a/b", false},
        {"no host", u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackupTask task;
        task.destination.destType = DestFtp;
        task.destination.destPath = c.destPath;
        task.destination.FTPPort = 21;
        const char16_t* file = std::u16string(c.destPath).find(u"Files") != std::u16string::npos
            ? u"ftp://u:secret@files.example:2121/a/x.tsk"
            : u"ftp://u:secret@127.0.0.1:2121/a/b/x.tsk";
        TakeBrowsedFtpAccount(task, file);
        EXPECT_EQ(task.destination.destArea == u"u", c.taken);
        EXPECT_EQ(task.destination.destBurn == u"secret", c.taken);
        EXPECT_EQ(task.destination.FTPPort, c.taken ? 2121 : 21);
    }
}

// A local task file makes a restore task on its own destination: no account is taken.
TEST_F(RestoreWizard, TheWizardMakesARestoreTaskFromALocalTaskFile)
{
    const std::string where = R"( backupDestType="1" backupDestPath="D:\Store\")";
    testsupport::WriteFile(DriveC() / "Store" / "Docs.TSK", TaskFile("Docs", AllKindsItems, where));
    TestDriver::QueueModalStep([](HWND chooser) {
        Click(chooser, IDC_TYPE_RESTORE);
        Click(chooser, IDOK);
    });
    TestDriver::QueueModalStep([&](HWND page) {
        Click(page, IDC_RWIZ_BROWSE_LOCAL);
        TestDriver::PumpUntilIdle();
        Click(page, IDC_RWIZ_NEXT);
    });
    TestDriver::QueueModalStep(BrowserStep(u"C:\\Store"));
    TestDriver::QueueModalStep([](HWND page) { Click(page, IDC_RWIZ_FINISH); });
    TreeHost host;
    ProgramWizardPages pages;
    RunNewTaskWizard(host, pages);
    ASSERT_EQ(host.inserted.size(), 1u);
    const BackupTask& task = *host.inserted[0];
    EXPECT_EQ(task.taskType, TaskRestore);
    EXPECT_EQ(task.destination.destType, DestFolder);
    EXPECT_EQ(std::u16string(task.destination.destPath.GetString()), u"D:\\Store\\");
    EXPECT_EQ(task.items.size(), 5u);
    EXPECT_TRUE(task.destination.destArea.IsEmpty());
    EXPECT_EQ(task.destination.FTPPort, 21);
}

} // namespace
} // namespace dialogstest
