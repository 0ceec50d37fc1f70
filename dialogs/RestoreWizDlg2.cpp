/*
 * Step 2 of the restore wizard reads the task named by the location that SetLocation passed in,
 * and lists the task's items. OnInitDialog builds the list and reads the file with
 * ReadTaskInfoFile. For an FTP location, TakeBrowsedFtpAccount then copies the browsed account
 * into the task, and FillList fills the rows. Each row's item data indexes m_task->items, which
 * OnDblClk edits in place when the user redirects a folder or file item. Finish ends with 1, and
 * the edited task is read back through TaskRecord.
 */
#include "dialogs/RestoreWizDlg2.h"

#include "RestoreWizardIds.h"
#include "dialogs/ControlAnchors.h"
#include "dialogs/PathText.h"
#include "engine/BackupTask.h"
#include "engine/OutlookContacts.h"
#include "engine/PathUtils.h"
#include "engine/TaskInfoFile.h"
#include "engine/UrlComponents.h"
#include "platform/base/ResourceModule.h"
#include "platform/base/WideCrt.h"
#include "platform/controls/Controls.h"
#include "platform/framework/DataExchange.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/ImageLoading.h"
#include "platform/user/MessageBox.h"
#include "resources/TaskTreeIds.h"

BEGIN_MESSAGE_MAP(CRestoreWizDlg2, CResizableDialog)
    ON_BN_CLICKED(IDC_RWIZ_FINISH, &CRestoreWizDlg2::OnFinish)
    ON_NOTIFY(NM_DBLCLK, IDC_RWIZ_ITEMS, &CRestoreWizDlg2::OnDblClk)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CRestoreWizDlg2::CRestoreWizDlg2(CWnd* parent)
    : CResizableDialog(IDD_RESTORE_WIZ_2, u"NewRestoreWizard", parent), m_task(std::make_unique<BackupTask>()),
      m_browseFolder(BrowseForFolder)
{
}

CRestoreWizDlg2::~CRestoreWizDlg2() = default;

CString CRestoreWizDlg2::TaskName() const { return m_task->taskName; }

ControlAnchors& CRestoreWizDlg2::Anchors() const
{
    static ControlAnchors anchors({
        {IDC_RWIZ_ITEMS, AnchorMargin, AnchorMargin},
        {IDC_RWIZ_FINISH, AnchorFarEdge, AnchorFarEdge},
        {IDCANCEL, AnchorFarEdge, AnchorFarEdge},
    });
    return anchors;
}

std::vector<int> CRestoreWizDlg2::LargeControls() const { return {IDC_RWIZ_ITEMS}; }

void CRestoreWizDlg2::DoDataExchange(CDataExchange* dx)
{
    CResizableDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_RWIZ_ITEMS, m_list);
}

BOOL CRestoreWizDlg2::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    m_images = ImageList_Create(TreeImageSize, TreeImageSize, ILC_COLOR24 | ILC_MASK, 12, 12);
    if (HBITMAP images = LoadBitmapW(platform::ProgramResourceModule(), MAKEINTRESOURCEW(TreeImagesBitmapId))) {
        // Pixels of the colour RGB(1, 2, 3) in the bitmap become transparent in the image list.
        ImageList_AddMasked(m_images, images, RGB(1, 2, 3));
        DeleteObject(images);
    }
    m_list.SetImageList(m_images, LVSIL_SMALL);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_DOUBLEBUFFER);
    CRect place;
    m_list.GetWindowRect(&place);
    m_list.InsertColumn(0, u"Path in archive", LVCFMT_CENTER, 100);
    // The second column gets the list's outer width less 115: the first column's 100 and 15 more.
    m_list.InsertColumn(1, u"Source path", LVCFMT_LEFT, place.Width() - 115);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);

    // When the file cannot be read, Cancel is posted, so the dialog closes as soon as its creation
    // finishes, with the list left empty.
    if (!m_task->ReadTaskInfoFile(m_taskFile, m_locationKind, nullptr)) {
        PostMessage(WM_COMMAND, IDCANCEL);
        return TRUE;
    }
    if (m_locationKind == TaskInfoFtp)
        TakeBrowsedFtpAccount(*m_task, m_taskFile);
    FillList();
    return TRUE;
}

void TakeBrowsedFtpAccount(BackupTask& task, const CString& fileAddress)
{
    // Only tasks whose destination is an FTP server are touched.
    if (task.destination.destType != DestFtp)
        return;
    UrlComponents browsed(fileAddress);
    CString destination = task.destination.destPath;
    destination.Trim();
    if (destination.Left(6).CompareNoCase(u"ftp://") != 0)
        destination = u"ftp://" + destination;
    UrlComponents own(destination);
    // The host comparison ignores case; an address with no host changes nothing.
    if (browsed.host.IsEmpty() || browsed.host.CompareNoCase(own.host) != 0)
        return;
    task.destination.destArea = browsed.user;
    task.destination.destBurn = browsed.password;
    // A port of 0 from the address leaves the task's own FTP port in place.
    if (browsed.port != 0)
        task.destination.FTPPort = browsed.port;
}

void CRestoreWizDlg2::FillList()
{
    m_list.DeleteAllItems();
    // Each item is inserted at row 0, so the last item ends up on top; the item data keeps its
    // index in m_task->items for OnDblClk.
    for (size_t i = 0; i < m_task->items.size(); ++i) {
        const SourceItem& item = m_task->items[i];
        CString archived;
        int image = 0;
        switch (item.kind) {
        case SourceFolder:
            archived = item.DstFolderName;
            image = ImageFolder;
            break;
        case SourceFile:
            archived = item.DstFolderName;
            image = ImageFile;
            break;
        case SourceAllContacts:
            archived = u"*.vcf files";
            image = ImageAllContacts;
            break;
        case SourceContact:
            // A contact appears as the name MakeContactFileName builds from its first, middle and
            // last name, followed by ".vcf".
            archived.Format(u"%s.vcf", MakeContactFileName(item.FirstName(), item.MiddleName(), item.LastName()));
            image = ImageContact;
            break;
        case SourceRegistryKey:
            archived.Format(u"%s.reg", item.DstFolderName.GetString());
            image = ImageRegistry;
            break;
        // Kinds not named here get no row; their index is simply skipped.
        default:
            continue;
        }
        m_list.InsertItem(0, archived, image);
        m_list.SetItemText(0, 1, item.GetDisplayName());
        m_list.SetItemData(0, i);
    }
}

void CRestoreWizDlg2::OnFinish() { EndDialog(1); }

void CRestoreWizDlg2::OnDblClk(NMHDR*, LRESULT* result)
{
    *result = 0;
    // Acts on the first selected row, and only while its item data is a valid index into the
    // items.
    int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    size_t index = m_list.GetItemData(row);
    if (index >= m_task->items.size())
        return;
    SourceItem& item = m_task->items[index];
    // Only folder and file items can be redirected; contacts and registry keys get a message
    // instead.
    if (item.kind != SourceFolder && item.kind != SourceFile) {
        MessageBox(u"You cannot change settings of this item.", u"Information", MB_ICONINFORMATION);
        return;
    }
    WCHAR picked[MAX_PATH] = {};
    int cancelled = 0;
    // The picker returns 0 both on cancel and on a choice with no folder path; cancelled tells the
    // two apart, and only the second case gets the warning.
    if (!m_browseFolder(picked, u"Select folder where this items will be restored", m_hWnd, &cancelled)) {
        if (!cancelled)
            MessageBox(u"Cannot select this item, you can select only local or network folders", u"Warning",
                       MB_ICONINFORMATION);
        return;
    }
    // A file item keeps its own name under the new folder, so picking "D:\Restore" for
    // "C:\Docs\a.txt" gives "D:\Restore\a.txt".
    CString target = WithBackslash(picked);
    if (item.kind == SourceFile)
        target += GetFileNamePart(item.path);
    // The item's path field holds no more; a cut path would restore somewhere nobody chose.
    if (target.GetLength() > MaxRestorePathLength) {
        MessageBox(u"The selected path is too long", u"Warning", MB_ICONINFORMATION);
        return;
    }
    // The row and the item change only after the length check, so a refused path alters neither.
    m_list.SetItemText(row, 1, target);
    lstrcpynW(item.path, target, MAX_PATH);
}

void CRestoreWizDlg2::OnDestroy()
{
    CResizableDialog::OnDestroy();
    // The image list made in OnInitDialog is destroyed here, and the handle is cleared so a second
    // pass does nothing.
    if (m_images) {
        ImageList_Destroy(m_images);
        m_images = nullptr;
    }
}
