/*
 * Step 1 of the restore wizard finds task-parameters files and lists the tasks they name.
 * OnBrowseLocal runs the shell folder browser with BrowseCallback, which puts a status line under
 * the tree that counts the "*.tsk" files of the current selection. When the user chooses a
 * file-system folder, it reads each file's task name and lists the files that have one.
 * OnBrowseFtp lists the files and names the FTP browser found, with the address shown through
 * AddressWithoutPassword. Both empty the found lists before filling them and set the location kind
 * along with them, and OnNext hands the selected line's file and folder back through m_taskFile
 * and m_folder.
 */
#include "dialogs/RestoreWizDlg1.h"

#include <functional>

#include "RestoreWizardIds.h"
#include "dialogs/ControlAnchors.h"
#include "dialogs/FTPBrowseDlg.h"
#include "dialogs/PathText.h"
#include "engine/TaskInfoFile.h"
#include "engine/UrlComponents.h"
#include "platform/base/ResourceModule.h"
#include "platform/base/WideCrt.h"
#include "platform/controls/Controls.h"
#include "platform/desktop/BrowseForFolder.h"
#include "platform/desktop/ShellMemory.h"
#include "platform/files/FindFiles.h"
#include "platform/framework/DataExchange.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTree.h"

// Set by BrowseCallback when a browser opens, and reset to null by OnBrowseLocal once the browser
// returns, because the static is a child of the browser window and goes away with it; the callback
// checks it before writing.
HWND BrowseStatusWindow = nullptr;

namespace {

// The status line's font lives as long as one browse.
HFONT browseStatusFont = nullptr;

// Calls visit with the name of each file (not folder) of folder that matches "*.tsk".
void ForEachTaskFile(const CString& folder, const std::function<void(const WCHAR*)>& visit)
{
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(WithBackslash(folder) + u"*.tsk", &found);
    // When nothing matches or the folder cannot be searched, the function returns without calling
    // visit; the handle is closed only when the search opened one.
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // A folder whose name ends in ".tsk" is skipped; only files reach visit.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            visit(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Callback of SHBrowseForFolderW: BFFM_INITIALIZED builds the status line, BFFM_SELCHANGED
// rewrites it, and every message returns 0.
int BrowseCallback(HWND browser, UINT message, LPARAM parameter, LPARAM)
{
    if (message == BFFM_INITIALIZED) {
        BrowseStatusWindow = CreateWindowExW(0, u"Static", u"Folder is not selected", WS_CHILD | WS_VISIBLE | SS_SUNKEN,
                                             0, 0, 0, 0, browser, nullptr, platform::ProgramResourceModule(), nullptr);
        HWND tree = FindWindowExW(browser, nullptr, u"SysTreeView32", nullptr);
        if (tree) {
            RECT place{};
            GetWindowRect(tree, &place);
            MapWindowPoints(nullptr, browser, reinterpret_cast<POINT*>(&place), 2);
            // The tree is moved up 20 pixels and sized to 290 by 195 so the status line fits below
            // it, at the tree's old top plus 175; when no tree is found, the static keeps its zero
            // size.
            MoveWindow(tree, place.left, place.top - 20, 290, 195, TRUE);
            MoveWindow(BrowseStatusWindow, place.left, place.top + 175, 290, 18, TRUE);
        }
        LOGFONTW face{};
        // The font starts as a copy of the browser's own font, when it has one, and only the
        // weight, height and face are replaced.
        auto font = reinterpret_cast<HFONT>(SendMessageW(browser, WM_GETFONT, 0, 0));
        if (font)
            GetObjectW(font, sizeof face, &face);
        face.lfWeight = 400;
        face.lfHeight = 12;
        lstrcpynW(face.lfFaceName, u"MS Sans Serif", LF_FACESIZE);
        // A font left over from an earlier browse is deleted before the new one replaces it, so at
        // most one exists.
        if (browseStatusFont)
            DeleteObject(browseStatusFont);
        browseStatusFont = CreateFontIndirectW(&face);
        SendMessageW(BrowseStatusWindow, WM_SETFONT, reinterpret_cast<WPARAM>(browseStatusFont), TRUE);
    } else if (message == BFFM_SELCHANGED) {
        WCHAR path[MAX_PATH] = {};
        // When the selection has no file-system path, path keeps its zeroed start, no search runs,
        // and the line reads "No tasks found in " with nothing after it.
        SHGetPathFromIDListW(reinterpret_cast<LPCITEMIDLIST>(parameter), path);
        int count = 0;
        if (path[0])
            ForEachTaskFile(path, [&count](const WCHAR*) { ++count; });
        CString status;
        // With three task files in C:\Backup, the line reads "3 task(s) found in C:\Backup".
        if (count > 0)
            status.Format(u"%d task(s) found in %s", count, path);
        else
            status.Format(u"No tasks found in %s", path);
        if (BrowseStatusWindow)
            SetWindowTextW(BrowseStatusWindow, status);
    }
    return 0;
}

} // namespace

CString AddressWithoutPassword(const CString& address, const CString& user, const CString& password)
{
    if (password.IsEmpty())
        return address;
    // The browser escapes the account it puts into an address; one written as typed is found too.
    for (bool escaped : {true, false}) {
        CString name = escaped ? EscapeUrlPart(user) : user;
        CString account = CString(u"ftp://") + name + u":" + (escaped ? EscapeUrlPart(password) : password) + u"@";
        if (address.Left(account.GetLength()) != account)
            continue;
        CString shown = u"ftp://";
        if (!user.IsEmpty())
            shown += name + u"@";
        return shown + address.Mid(account.GetLength());
    }
    return address;
}

BEGIN_MESSAGE_MAP(CRestoreWizDlg1, CResizableDialog)
    ON_BN_CLICKED(IDC_RWIZ_BROWSE_LOCAL, &CRestoreWizDlg1::OnBrowseLocal)
    ON_BN_CLICKED(IDC_RWIZ_BROWSE_FTP, &CRestoreWizDlg1::OnBrowseFtp)
    ON_BN_CLICKED(IDC_RWIZ_NEXT, &CRestoreWizDlg1::OnNext)
END_MESSAGE_MAP()

CRestoreWizDlg1::CRestoreWizDlg1(CWnd* parent) : CResizableDialog(IDD_RESTORE_WIZ_1, u"NewRestoreWizard", parent) {}

// One static table serves every instance of the dialog; it is built on the first call.
ControlAnchors& CRestoreWizDlg1::Anchors() const
{
    static ControlAnchors anchors({
        {IDC_RWIZ_TASKS, AnchorMargin, AnchorMargin},
        {IDC_RWIZ_NEXT, AnchorFarEdge, AnchorFarEdge},
        {IDCANCEL, AnchorFarEdge, AnchorFarEdge},
    });
    return anchors;
}

std::vector<int> CRestoreWizDlg1::LargeControls() const { return {IDC_RWIZ_TASKS}; }

void CRestoreWizDlg1::DoDataExchange(CDataExchange* dx)
{
    CResizableDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_RWIZ_TASKS, m_list);
}

// Empties the list and both vectors together, so no item data is left pointing past the vectors.
void CRestoreWizDlg1::ClearFound()
{
    m_list.ResetContent();
    m_foundFiles.clear();
    m_foundFolders.clear();
}

// The line's item data is the index of its entry in both vectors, not its position in the list, so
// the link holds whatever order the list box gives its strings.
void CRestoreWizDlg1::AddFound(const CString& taskName, const CString& shownFolder, const CString& file,
                               const CString& folder)
{
    CString line;
    line.Format(u"Task \"%s\" in %s", taskName.GetString(), shownFolder.GetString());
    int index = m_list.AddString(line);
    m_foundFiles.push_back(file);
    m_foundFolders.push_back(folder);
    m_list.SetItemData(index, m_foundFiles.size() - 1);
}

// The location kind changes with the list only: a browse the user cancels leaves both as they
// were, so Next never reads a listed file as if it were in the other kind of place.
void CRestoreWizDlg1::OnBrowseLocal()
{
    WCHAR displayName[MAX_PATH] = {};
    BROWSEINFOW info{};
    info.hwndOwner = m_hWnd;
    info.pszDisplayName = displayName;
    info.lpszTitle = u"Select folder, where the task was stored...";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NONEWFOLDERBUTTON;
    info.lpfn = BrowseCallback;
    // Modal: BrowseCallback runs while this call waits, and the browser and its status line are
    // gone when it returns.
    LPITEMIDLIST chosen = SHBrowseForFolderW(&info);
    BrowseStatusWindow = nullptr;
    if (browseStatusFont) {
        DeleteObject(browseStatusFont);
        browseStatusFont = nullptr;
    }
    if (!chosen)
        return;
    WCHAR picked[MAX_PATH] = {};
    // A choice with no file-system path leaves the list, the vectors and the location kind
    // untouched; the item list is still freed below.
    if (SHGetPathFromIDListW(chosen, picked)) {
        ClearFound();
        m_locationKind = TaskInfoLocal;
        CString folder = WithBackslash(picked);
        // Files whose task name reads back empty are not listed. The line shows the folder as
        // picked, while the vectors hold it with a trailing separator.
        ForEachTaskFile(folder, [&](const WCHAR* name) {
            CString file = folder + name;
            CString taskName = ReadTaskNameFromInfoFile(file);
            if (!taskName.IsEmpty())
                AddFound(taskName, picked, file, folder);
        });
    }
    // The item list belongs to the shell allocator and is given back to it, whether or not a path
    // was found.
    LPMALLOC shell = nullptr;
    if (SUCCEEDED(SHGetMalloc(&shell)))
        shell->Free(chosen);
    // Preselects the first line so Next works without a click; an empty search leaves nothing
    // selected.
    if (m_list.GetCount() > 0)
        m_list.SetCurSel(0);
}

void CRestoreWizDlg1::OnBrowseFtp()
{
    CFTPBrowseDlg browser(this);
    if (browser.DoModal() != IDOK)
        return;
    ClearFound();
    m_locationKind = TaskInfoFtp;
    // The list shows the server's address without the password; the file's address keeps it, so
    // step 2 can log in.
    CString shown = AddressWithoutPassword(browser.m_result, browser.m_user, browser.m_password);
    // Stops at the shorter of the two vectors, so a file without a name, or a name without a file,
    // is dropped.
    for (size_t i = 0; i < browser.m_foundFiles.size() && i < browser.m_foundNames.size(); ++i)
        AddFound(browser.m_foundNames[i], shown, browser.m_foundFiles[i], browser.m_result);
    if (m_list.GetCount() > 0)
        m_list.SetCurSel(0);
}

void CRestoreWizDlg1::OnNext()
{
    // An empty list and a list with no selection get different messages; both keep the dialog
    // open.
    if (m_list.GetCount() == 0) {
        MessageBox(u"You must find and select the task first", u"Nothing selected", 0);
        return;
    }
    int line = m_list.GetCurSel();
    if (line < 0) {
        MessageBox(u"You must select task from the list", u"No tasks selected", 0);
        return;
    }
    size_t index = m_list.GetItemData(line);
    // An index past the vectors ends the click silently, with the dialog still open.
    if (index >= m_foundFiles.size())
        return;
    m_taskFile = m_foundFiles[index];
    m_folder = m_foundFolders[index];
    // Ends with 1; the page's Location and LocationKind then report the chosen file and its kind.
    EndDialog(1);
}
