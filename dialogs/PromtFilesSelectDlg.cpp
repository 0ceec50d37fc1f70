/*
 * Collects dictionary (*.adc) and template (*.adt) files into a two-column list of name and
 * folder. Files come from a scan of the user's documents folder or from a multi-select open
 * dialog, and both routes go through AddFile, which refuses a name already listed. The Add button
 * turns every row back into a full path in m_result and ends the dialog with IDOK. Because OnOK
 * does nothing, Enter does not close it.
 */
#include "dialogs/PromtFilesSelectDlg.h"

#include "WizardIds.h"
#include "engine/PathUtils.h"
#include "platform/controls/Controls.h"
#include "platform/files/FindFiles.h"
#include "platform/files/SpecialFolders.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/FileDialog.h"
#include "platform/user/MessageBox.h"

BEGIN_MESSAGE_MAP(CPromtFilesSelectDlg, CDialog)
    ON_BN_CLICKED(IDC_PROMT_AUTO_FIND, &CPromtFilesSelectDlg::OnAutoFind)
    ON_BN_CLICKED(IDC_PROMT_ADD_MANUALLY, &CPromtFilesSelectDlg::OnAddManually)
    ON_BN_CLICKED(IDC_PROMT_ADD, &CPromtFilesSelectDlg::OnAdd)
END_MESSAGE_MAP()

CPromtFilesSelectDlg::CPromtFilesSelectDlg(CWnd* parent) : CDialog(IDD_PROMT_FILES_SELECT, parent) { }

void CPromtFilesSelectDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PROMT_LIST, m_list);
}

BOOL CPromtFilesSelectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, u"Files to back up", LVCFMT_LEFT, 150);
    m_list.InsertColumn(1, u"Source folder", LVCFMT_LEFT, 350);
    return TRUE;
}

bool CPromtFilesSelectDlg::AddFile(const CString& path)
{
    CString name = GetFileNamePart(path);
    CString folder = GetFolderPart(path);
    bool listed = false;
    for (int i = 0; i < m_list.GetItemCount() && !listed; ++i)
        listed = m_list.GetItemText(i, 0).CompareNoCase(name) == 0;
    // A missing path or a folder also beeps and returns false; the callers here ignore the result.
    if (listed || !FileExists(path) || IsDirectory(path)) {
        MessageBeep(0);
        return false;
    }
    int row = m_list.InsertItem(m_list.GetItemCount(), name);
    m_list.SetItemText(row, 1, folder);
    return true;
}

void CPromtFilesSelectDlg::OnAutoFind()
{
    WCHAR personal[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, personal, CSIDL_PERSONAL, FALSE);
    CString folder = personal;
    // Adds the separator so each mask and each found name can be appended straight onto the
    // folder.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'\\')
        folder += u'\\';
    int found = 0;
    for (const WCHAR* mask : {u"*.adc", u"*.adt"}) {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(folder + mask, &data);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        do {
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            // found counts every matching file, including those AddFile refuses, so the message
            // below appears only when nothing matched at all.
            ++found;
            AddFile(folder + data.cFileName);
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    if (found == 0)
        MessageBox(u"No *.ADC or *.ADT files were found in \"My Documents\" folder.", u"Information", MB_ICONINFORMATION);
}

void CPromtFilesSelectDlg::OnAddManually()
{
    CFileDialog open(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                     u"PROMT Dictionaries and templates (*.adc;*.adt)|*.adc;*.adt|PROMT Dictionary (*.adc)|*.adc|"
                     u"PROMT Template (*.adt)|*.adt|",
                     this);
    open.m_ofn.lpstrTitle = u"Select files to back up";
    if (open.DoModal() != IDOK)
        return;
    // With several files selected, the dialog holds one folder plus several names; GetNextPathName
    // yields each of them as a full path.
    POSITION position = open.GetStartPosition();
    while (position)
        AddFile(open.GetNextPathName(position));
}

void CPromtFilesSelectDlg::OnAdd()
{
    if (m_list.GetItemCount() == 0) {
        MessageBox(u"No files selected, please add files before finish", u"Warning", MB_ICONINFORMATION);
        return;
    }
    m_result.clear();
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        CString name = m_list.GetItemText(i, 0);
        CString folder = m_list.GetItemText(i, 1);
        // Exactly one backslash between folder and name, whether the folder ends in one or not.
        folder.TrimRight(u'\\');
        CString path;
        path.Format(u"%s\\%s", static_cast<const WCHAR*>(folder), static_cast<const WCHAR*>(name));
        m_result.emplace_back(path, name);
    }
    EndDialog(IDOK);
}
