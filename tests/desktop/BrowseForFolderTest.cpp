/*
 * Tests the simulated SHBrowseForFolderW dialog. Browse queues a step that the test driver runs
 * while the dialog's modal loop is open, then returns the chosen ID list and keeps the display
 * name and image index the call filled in. A wizard-style callback records each message. On
 * BFFM_INITIALIZED it adds a status static below a moved tree, and on each BFFM_SELCHANGED it
 * counts the .tsk files in the selected folder. Other tests cover Cancel, OK refused on items with
 * no file-system path, and the desktop tree's order and its filling as items open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Printf.h"
#include "platform/controls/Controls.h"
#include "platform/desktop/BrowseForFolder.h"
#include "platform/desktop/ShellMemory.h"
#include "platform/display/TestDriver.h"
#include "platform/files/FindFiles.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Dialogs.h"
#include "platform/user/User.h"
#include "platform/user/WindowTree.h"
#include "tests/desktop/DesktopTestSupport.h"

using namespace desktoptest;
using platform::ui::TestDriver;

namespace {

// What the restore wizard's browse callback does: a sunken static under a moved tree, in the
// browser's font, telling how many task files the selected folder holds.
struct WizardCallback {
    // Every message the callback got, in order, so the test can check the first two and that
    // BFFM_INITIALIZED came once.
    std::vector<UINT> messages;
    HWND status = nullptr;
    // The dialog's own font, read on BFFM_INITIALIZED and used as the base for the status font.
    HFONT browserFont = nullptr;
    // Made by the callback and deleted by the test after the dialog has ended.
    HFONT statusFont = nullptr;
    // The tree's rectangle in dialog client coordinates before the callback moves it.
    RECT treeBefore{};
    std::u16string lastPath;
};

// Every path returns 0.
int CALLBACK TaskFolderCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data)
{
    auto* record = reinterpret_cast<WizardCallback*>(data);
    record->messages.push_back(message);
    if (message == BFFM_INITIALIZED) {
        record->status = CreateWindowExW(0, u"Static", u"Folder is not selected", WS_CHILD | WS_VISIBLE | SS_SUNKEN, 0, 0,
            10, 10, hwnd, nullptr, nullptr, nullptr);
        HWND tree = FindWindowExW(hwnd, nullptr, u"SysTreeView32", nullptr);
        GetWindowRect(tree, &record->treeBefore);
        // Mapping two points converts both corners of the screen rectangle into dialog client
        // coordinates.
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&record->treeBefore), 2);
        int top = record->treeBefore.top;
        // The tree goes 20 up and becomes 290 by 195, so its bottom lands at top - 20 + 195 = top
        // + 175, where the 18-high status begins.
        MoveWindow(tree, record->treeBefore.left, top - 20, 290, 195, TRUE);
        MoveWindow(record->status, record->treeBefore.left, top + 175, 290, 18, TRUE);
        record->browserFont = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
        LOGFONTW lf{};
        // Copies the browser's font description, then changes its weight, height and face to build
        // the status font.
        GetObjectW(record->browserFont, sizeof lf, &lf);
        lf.lfWeight = 400;
        lf.lfHeight = 12;
        std::u16string face = u"MS Sans Serif";
        std::copy(face.begin(), face.end(), lf.lfFaceName);
        // Terminates the copied face name, since copying the string's characters does not add the
        // terminator.
        lf.lfFaceName[face.size()] = 0;
        record->statusFont = CreateFontIndirectW(&lf);
        SendMessageW(record->status, WM_SETFONT, reinterpret_cast<WPARAM>(record->statusFont), TRUE);
    } else if (message == BFFM_SELCHANGED) {
        WCHAR path[MAX_PATH];
        // An item with no file-system path, or an empty one, leaves the status text as it was.
        if (!SHGetPathFromIDListW(reinterpret_cast<LPCITEMIDLIST>(lParam), path) || !path[0])
            return 0;
        record->lastPath = path;
        int count = 0;
        WIN32_FIND_DATAW find{};
        // Counts only files ending in .tsk directly inside the folder. Backups holds two plus a
        // .txt, giving "2 task(s)".
        std::u16string mask = std::u16string(path) + u"\\*.tsk";
        HANDLE h = FindFirstFileW(mask.c_str(), &find);
        if (h != INVALID_HANDLE_VALUE) {
            // FindFirstFileW already returns the first match, so the do-while counts it before
            // asking for the next.
            do
                ++count;
            while (FindNextFileW(h, &find));
            FindClose(h);
        }
        std::u16string text = count > 0 ? platform::FormatWide(u"%d task(s) found in %s", count, path)
                                        : platform::FormatWide(u"No tasks found in %s", path);
        SetWindowTextW(record->status, text.c_str());
    }
    return 0;
}

class FolderBrowser : public DesktopTest {
protected:
    // The step is queued before the call because SHBrowseForFolderW returns only after the dialog
    // ends; the step is what ends it.
    LPITEMIDLIST Browse(UINT flags, BFFCALLBACK callback, LPARAM data, std::function<void(HWND)> step)
    {
        TestDriver::QueueModalStep(std::move(step));
        BROWSEINFOW info{};
        info.hwndOwner = owner;
        info.pszDisplayName = displayName;
        info.lpszTitle = u"Select folder, where the task was stored...";
        info.ulFlags = flags;
        info.lpfn = callback;
        info.lParam = data;
        LPITEMIDLIST result = SHBrowseForFolderW(&info);
        iImage = info.iImage;
        return result;
    }
    static HWND Tree(HWND dialog) { return FindWindowExW(dialog, nullptr, u"SysTreeView32", nullptr); }
    // With wParam TRUE, BFFM_SETSELECTIONW takes a path string; the FALSE form, used later, takes
    // an ID list.
    static void Select(HWND dialog, const std::u16string& path)
    {
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
        TestDriver::PumpUntilIdle();
    }
    static std::u16string PathOf(LPITEMIDLIST list)
    {
        WCHAR path[MAX_PATH] = {};
        SHGetPathFromIDListW(list, path);
        return path;
    }
    // Walks the parent's direct children, first through TVGN_CHILD and then through TVGN_NEXT,
    // reading each item's text into a MAX_PATH buffer.
    static std::vector<std::u16string> ChildTexts(HWND tree, HTREEITEM parent)
    {
        std::vector<std::u16string> texts;
        auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent)));
        for (; item; item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            WCHAR text[MAX_PATH] = {};
            TVITEMW tv{};
            tv.mask = TVIF_TEXT | TVIF_HANDLE;
            tv.hItem = item;
            tv.pszText = text;
            tv.cchTextMax = MAX_PATH;
            SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
            texts.emplace_back(text);
        }
        return texts;
    }
    // The call writes the chosen item's display name here.
    WCHAR displayName[MAX_PATH] = {};
    int iImage = -1;
};

TEST_F(FolderBrowser, CallbackAddsItsStaticMovesTheTreeAndCountsTaskFiles)
{
    MakeFile(u"C:\\Backups\\Monday.tsk");
    MakeFile(u"C:\\Backups\\Tuesday.tsk");
    MakeFile(u"C:\\Backups\\readme.txt");
    MakeFolder(u"C:\\Empty");
    WizardCallback record;
    RECT treeAfter{};
    std::u16string textForBackups, textForEmpty, title;
    bool okEnabled = false;
    LPITEMIDLIST result = Browse(BIF_RETURNONLYFSDIRS | 0x200, TaskFolderCallback, reinterpret_cast<LPARAM>(&record),
        [&](HWND dialog) {
            title = WindowText(GetDlgItem(dialog, platform::BrowserTitleId));
            GetWindowRect(Tree(dialog), &treeAfter);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&treeAfter), 2);
            Select(dialog, u"C:\\Empty");
            textForEmpty = WindowText(record.status);
            // The lower-case path still selects C:\Backups, as the returned path and display name
            // show.
            Select(dialog, u"c:\\backups");
            textForBackups = WindowText(record.status);
            okEnabled = IsWindowEnabled(GetDlgItem(dialog, IDOK));
            Snapshot(dialog, "browse-for-folder-tasks");
            // Clicking OK ends the dialog, so Browse returns the selection.
            TestDriver::ClickWindow(GetDlgItem(dialog, IDOK));
        });
    ASSERT_TRUE(result);
    EXPECT_EQ(PathOf(result), u"C:\\Backups");
    EXPECT_EQ(std::u16string(displayName), u"Backups");
    EXPECT_GT(iImage, 0);
    CoTaskMemFree(result);

    ASSERT_GE(record.messages.size(), 2u);
    EXPECT_EQ(record.messages[0], BFFM_INITIALIZED);
    EXPECT_EQ(record.messages[1], BFFM_SELCHANGED); // the first selection is reported too
    EXPECT_EQ(std::count(record.messages.begin(), record.messages.end(), BFFM_INITIALIZED), 1);
    EXPECT_TRUE(record.browserFont);
    EXPECT_EQ(treeAfter.top, record.treeBefore.top - 20);
    EXPECT_EQ(treeAfter.right - treeAfter.left, 290);
    EXPECT_EQ(treeAfter.bottom - treeAfter.top, 195);
    EXPECT_EQ(title, u"Select folder, where the task was stored...");
    EXPECT_EQ(textForEmpty, u"No tasks found in C:\\Empty");
    EXPECT_EQ(textForBackups, u"2 task(s) found in C:\\Backups");
    EXPECT_TRUE(okEnabled);
    DeleteObject(record.statusFont);
}

TEST_F(FolderBrowser, CancelReturnsNothing)
{
    // Clicking Cancel makes the call return null.
    LPITEMIDLIST result = Browse(9, nullptr, 0, [](HWND dialog) { TestDriver::ClickWindow(GetDlgItem(dialog, IDCANCEL)); });
    EXPECT_EQ(result, nullptr);
}

TEST_F(FolderBrowser, VirtualItemsCannotBeChosenWhenOnlyFileSystemFoldersCount)
{
    LPITEMIDLIST computer = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer), S_OK);
    struct Case {
        UINT flags;
        bool okEnabled;
    };
    // For the cases without OK, choosing My Computer disables OK and IDOK leaves the dialog open.
    // With flags 0, OK works and returns an ID list that has no file-system path.
    for (Case c : {Case{9, false}, Case{BIF_RETURNONLYFSDIRS, false}, Case{0, true}}) {
        SCOPED_TRACE(c.flags);
        bool enabled = !c.okEnabled;
        bool stayed = false;
        LPITEMIDLIST result = Browse(c.flags, nullptr, 0, [&](HWND dialog) {
            SendMessageW(dialog, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(computer));
            TestDriver::PumpUntilIdle();
            enabled = IsWindowEnabled(GetDlgItem(dialog, IDOK));
            // IDOK is sent directly rather than clicked, so the dialog itself must refuse it,
            // whatever state the button is in.
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);
            TestDriver::PumpUntilIdle();
            stayed = IsWindowVisible(dialog); // an ended dialog hides until its loop returns
            if (stayed)
                SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(enabled, c.okEnabled);
        EXPECT_EQ(stayed, !c.okEnabled);
        if (c.okEnabled) {
            ASSERT_TRUE(result);
            // The buffer starts non-empty so the test sees the failing call write an empty string.
            WCHAR path[MAX_PATH] = {u'x'};
            EXPECT_FALSE(SHGetPathFromIDListW(result, path));
            EXPECT_EQ(path[0], 0);
            EXPECT_EQ(std::u16string(displayName), u"My Computer");
            CoTaskMemFree(result);
        } else {
            EXPECT_EQ(result, nullptr);
        }
    }
    CoTaskMemFree(computer);
}

TEST_F(FolderBrowser, TheDesktopHoldsMyDocumentsMyComputerAndItsFoldersSortedAndFilledOnDemand)
{
    // Folders in mixed case plus one file: the tree lists only the folders, after My Documents and
    // My Computer, sorted without regard to case.
    for (const char16_t* name : {u"beta", u"Alpha", u"gamma"})
        MakeFolder(DesktopFolder() + u"\\" + name);
    MakeFile(DesktopFolder() + u"\\note.txt");
    MakeFolder(u"C:\\Zeta\\Inner");
    std::vector<std::u16string> top, drives;
    int beforeOpen = -1, afterOpen = -1;
    Browse(0, nullptr, 0, [&](HWND dialog) {
        HWND tree = Tree(dialog);
        auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        top = ChildTexts(tree, root);
        beforeOpen = static_cast<int>(SendMessageW(tree, TVM_GETCOUNT, 0, 0));
        // Selecting C:\Zeta opens My Computer and C:, which adds their items, so the count rises.
        Select(dialog, u"C:\\Zeta");
        afterOpen = static_cast<int>(SendMessageW(tree, TVM_GETCOUNT, 0, 0));
        // The root's first child is My Documents and the next is My Computer, whose children are
        // the drives.
        auto first = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
        auto computer = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(first)));
        drives = ChildTexts(tree, computer);
        Snapshot(dialog, "browse-for-folder-drives");
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(top, (std::vector<std::u16string>{u"My Documents", u"My Computer", u"Alpha", u"beta", u"gamma"}));
    ASSERT_GE(drives.size(), 2u);
    EXPECT_EQ(drives.front(), u"Local Disk (C:)");
    EXPECT_EQ(drives.back(), u"Local Disk (Z:)");
    EXPECT_GT(afterOpen, beforeOpen); // the drives and C:'s folders came when they were opened
}

} // namespace
