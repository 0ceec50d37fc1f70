/*
 * Implements the first wizard page: a tree of sources (file system, contacts, mail data,
 * favourites, registry hives and program-setting presets) beside a list of the items chosen for
 * the task. Each tree node carries a SourceTree kind as item data, and deeper levels are filled
 * only on first expansion, by replacing a placeholder child. Add, or a drag from the tree dropped
 * on the list, turns the selected node into a SourceItem appended to the vector behind m_items.
 * Each list row stores that item's index, so Remove can erase the right one. Next checks the task
 * name and that at least one item exists.
 */
#include "dialogs/BackupWizMainDlg.h"

#include <algorithm>

#include "WizardIds.h"
#include "dialogs/BackupWizPage.h"
#include "dialogs/ControlAnchors.h"
#include "dialogs/PromtFilesSelectDlg.h"
#include "dialogs/SourceNames.h"
#include "dialogs/TaskNameRules.h"
#include "engine/PathUtils.h"
#include "engine/SourceItem.h"
#include "platform/base/ResourceModule.h"
#include "platform/controls/Controls.h"
#include "platform/desktop/SystemImageList.h"
#include "platform/files/DriveCalls.h"
#include "platform/files/SpecialFolders.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/GdiObjects.h"
#include "platform/framework/WaitCursor.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/ImageLoading.h"
#include "platform/registry/Registry.h"
#include "platform/user/Dialogs.h"
#include "platform/user/DragImage.h"
#include "platform/user/Input.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"

namespace {

// OnItemExpanding recognises a node whose children are not read yet by its first child having one
// of these texts.
const WCHAR* const SubDirPlaceholder = u"Sub dir ###";
const WCHAR* const SubRegPlaceholder = u"Sub reg ###";
const WCHAR* const ContactPlaceholder = u"Contact ###";

// These are indexes into the page's own image strip loaded in OnInitDialog, so their order must
// match that bitmap.
enum ListImage { ImageFolder = 0, ImageContact = 1, ImageAllContacts = 2, ImageRegistry = 3, ImageFile = 4 };

struct Hive {
    const WCHAR* name;
    HKEY key;
};
// These are the hive nodes' tree texts; ListRegistryInto maps a path back to its HKEY by these
// same names.
const Hive Hives[] = {
    {u"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},   {u"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {u"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {u"HKEY_USERS", HKEY_USERS},
    {u"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
};

int Icon(platform::ShellIconKind kind) { return platform::SystemIconIndex(kind); }

// Returns an empty string when the folder cannot be resolved, because the buffer starts zeroed.
CString SpecialFolder(int csidl)
{
    WCHAR path[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, path, csidl, FALSE);
    return path;
}

// "C:\Data" becomes "C:\Data\", and an empty path becomes a lone backslash.
CString WithBackslash(CString path)
{
    if (path.IsEmpty() || path[path.GetLength() - 1] != u'\\')
        path += u'\\';
    return path;
}

// A text value read with a bound: registry data may be unterminated binary or far too long.
enum class ValueRead { Missing, Text, TooLong };
// keyMissing lets a caller tell a key that cannot be opened from a key that lacks the value.
// REG_EXPAND_SZ text is returned as stored, not expanded.
ValueRead ReadRegistryText(HKEY root, const WCHAR* subkey, const WCHAR* value, CString& out, bool* keyMissing = nullptr)
{
    out.Empty();
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        if (keyMissing)
            *keyMissing = true;
        return ValueRead::Missing;
    }
    if (keyMissing)
        *keyMissing = false;
    // One WCHAR is held back from the byte count, so MaxSourcePathLength + 1 characters fit and
    // the buffer still ends in a zero. Anything longer makes RegQueryValueExW report
    // ERROR_MORE_DATA, which becomes TooLong.
    WCHAR buffer[MaxSourcePathLength + 2] = {};
    DWORD bytes = sizeof buffer - sizeof(WCHAR);
    DWORD type = 0;
    LSTATUS status = RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &bytes);
    RegCloseKey(key);
    if (status == ERROR_MORE_DATA)
        return ValueRead::TooLong;
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_BINARY))
        return ValueRead::Missing;
    // Binary or unterminated data is cut at the first zero or at the returned byte count,
    // whichever comes first. An empty result counts as Missing.
    size_t units = bytes / sizeof(WCHAR);
    size_t length = 0;
    while (length < units && buffer[length])
        ++length;
    out = CString(std::u16string(buffer, length).c_str());
    return out.IsEmpty() ? ValueRead::Missing : ValueRead::Text;
}

// The data file of the default mail profile: the first subkey whose "001e6700" is not empty.
ValueRead FindOutlookDataFile(CString& path)
{
    const WCHAR* profiles = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles";
    CString profile;
    if (ReadRegistryText(HKEY_CURRENT_USER, profiles, u"DefaultProfile", profile) != ValueRead::Text)
        return ValueRead::Missing;
    CString profileKey = CString(profiles) + u"\\" + profile;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, profileKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return ValueRead::Missing;
    ValueRead found = ValueRead::Missing;
    WCHAR name[256];
    // Subkeys are tried in enumeration order, and the first whose value reads as Text or TooLong
    // decides. Each Missing read empties path, so path is empty when nothing is found among the
    // subkeys.
    for (DWORD i = 0; RegEnumKeyW(key, i, name, 256) == ERROR_SUCCESS; ++i) {
        CString subkey = profileKey + u"\\" + name;
        ValueRead read = ReadRegistryText(HKEY_CURRENT_USER, subkey, u"001e6700", path);
        if (read != ValueRead::Missing) {
            found = read;
            break;
        }
    }
    RegCloseKey(key);
    return found;
}

// An empty subkey opens the root itself. Only the first subkey is asked for; the answer decides
// whether a registry node gets a placeholder child.
bool KeyHasSubkey(HKEY root, const CString& subkey)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subkey.IsEmpty() ? nullptr : static_cast<const WCHAR*>(subkey), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return false;
    WCHAR name[256];
    bool has = RegEnumKeyW(key, 0, name, 256) == ERROR_SUCCESS;
    RegCloseKey(key);
    return has;
}

// Gives the drive text when the volume has no label. Types not listed here read "Unknown drive".
const WCHAR* DriveTypeName(UINT type)
{
    switch (type) {
    case DRIVE_REMOVABLE:
        return u"Removable drive";
    case DRIVE_FIXED:
        return u"Fixed drive";
    case DRIVE_REMOTE:
        return u"Network drive";
    case DRIVE_CDROM:
        return u"DVD/CD";
    case DRIVE_RAMDISK:
        return u"RAM drive";
    default:
        return u"Unknown drive";
    }
}

// RAM disks and unknown types share the fixed-drive icon.
platform::ShellIconKind DriveIcon(UINT type)
{
    switch (type) {
    case DRIVE_REMOVABLE:
        return platform::ShellIconKind::RemovableDrive;
    case DRIVE_REMOTE:
        return platform::ShellIconKind::NetworkDrive;
    case DRIVE_CDROM:
        return platform::ShellIconKind::CdDrive;
    default:
        return platform::ShellIconKind::FixedDrive;
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CBackupWizMainDlg, CResizableDialog)
    ON_BN_CLICKED(IDC_ADD_SOURCE, &CBackupWizMainDlg::OnAdd)
    ON_BN_CLICKED(IDC_REMOVE_SOURCE, &CBackupWizMainDlg::OnRemove)
    ON_BN_CLICKED(IDC_WIZ_NEXT, &CBackupWizMainDlg::OnNext)
    ON_NOTIFY(TVN_ITEMEXPANDINGW, IDC_SOURCE_TREE, &CBackupWizMainDlg::OnItemExpanding)
    ON_NOTIFY(TVN_BEGINDRAGW, IDC_SOURCE_TREE, &CBackupWizMainDlg::OnBeginDrag)
    ON_NOTIFY(NM_CLICK, IDC_SOURCE_TREE, &CBackupWizMainDlg::OnTreeClick)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBackupWizMainDlg::CBackupWizMainDlg(CWnd* parent)
    : CResizableDialog(IDD_BACKUP_WIZ_MAIN, u"NewTaskWizard", parent), m_contactsReader(&m_ownContactsReader)
{
}

CBackupWizMainDlg::~CBackupWizMainDlg() = default;

ControlAnchors& CBackupWizMainDlg::Anchors() const
{
    static ControlAnchors anchors({
        {IDC_TASK_NAME, AnchorMargin, AnchorExtent},
        {IDC_SOURCE_TREE, AnchorExtent, AnchorMargin},
        {IDC_SOURCE_LIST, AnchorMargin, AnchorMargin},
        {IDC_WIZ_NEXT, AnchorFarEdge, AnchorFarEdge},
        {IDCANCEL, AnchorFarEdge, AnchorFarEdge},
    });
    return anchors;
}

std::vector<int> CBackupWizMainDlg::LargeControls() const { return {IDC_SOURCE_LIST, IDC_SOURCE_TREE}; }

void CBackupWizMainDlg::DoDataExchange(CDataExchange* dx)
{
    CResizableDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SOURCE_TREE, m_tree);
    DDX_Control(dx, IDC_SOURCE_LIST, m_list);
    DDX_Text(dx, IDC_TASK_NAME, m_taskName);
    DDX_Check(dx, IDC_DESKTOP_ICON, m_desktopIcon);
}

BOOL CBackupWizMainDlg::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_DOUBLEBUFFER);
    // The list uses 16x16 icons with a mask: pixels of colour RGB(1,2,3) in the bitmap become
    // transparent. OnDestroy destroys this list.
    m_listImages = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 12, 12);
    if (HBITMAP images = LoadBitmapW(platform::ProgramResourceModule(), MAKEINTRESOURCEW(IDB_SOURCE_LIST_IMAGES))) {
        ImageList_AddMasked(m_listImages, images, RGB(1, 2, 3));
        DeleteObject(images);
    }
    m_list.SetImageList(m_listImages, LVSIL_SMALL);
    // The shell's list, as the root of the drive holding the system folder answers it.
    WCHAR system[MAX_PATH] = {};
    WCHAR root[4] = {u'C', u':', u'\\', 0};
    if (GetSystemDirectoryW(system, MAX_PATH) >= 2 && system[1] == u':')
        root[0] = system[0];
    SHFILEINFOW info{};
    // With SHGFI_SYSICONINDEX the call returns the system image list, which is shared, so
    // OnDestroy leaves it alone. Every tree icon index refers to this list.
    auto shared = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(root, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    m_tree.SetImageList(shared, TVSIL_NORMAL);
    // FillList shows whatever m_items already holds when the page opens.
    FillTree();
    FillList();
    return TRUE;
}

// The item data is the SourceTree kind that OnAdd, GetTreeItemPath and GetRegistryPath dispatch
// on.
HTREEITEM CBackupWizMainDlg::AddTreeItem(const WCHAR* text, int image, DWORD_PTR data, HTREEITEM parent)
{
    HTREEITEM item = m_tree.InsertItem(text, image, image, parent);
    m_tree.SetItemData(item, data);
    return item;
}

// Rebuilding the tree invalidates every item handle, so the contact map is cleared along with it.
void CBackupWizMainDlg::FillTree()
{
    using platform::ShellIconKind;
    m_tree.DeleteAllItems();
    m_contactOfItem.clear();
    HTREEITEM files = AddTreeItem(u"File system", Icon(ShellIconKind::MyComputer), SourceTreePlainRoot, TVI_ROOT);
    std::vector<HTREEITEM> listed;
    CString personal = SpecialFolder(CSIDL_PERSONAL);
    listed.push_back(AddTreeItem(u"My documents", Icon(ShellIconKind::MyDocuments), SourceTreeMyDocuments, files));
    // Each root string takes four units (letter, colon, backslash, terminator), so 27 * 4 + 1
    // units hold all 26 letters plus the closing empty string.
    WCHAR drives[27 * 4 + 1] = {};
    GetLogicalDriveStringsW(static_cast<DWORD>(std::size(drives)), drives);
    for (const WCHAR* drive = drives; *drive; drive += std::char_traits<char16_t>::length(drive) + 1) {
        // Clearing bit 0x20 folds 'a' onto 'A', so both cases are skipped.
        if ((drive[0] & ~0x20) == u'A')
            continue;
        WCHAR label[MAX_PATH] = {};
        GetVolumeInformationW(drive, label, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0);
        UINT type = GetDriveTypeW(drive);
        WCHAR letter[3] = {drive[0], u':', 0};
        CString text;
        // Label "Data" on D: gives "Data (D:)", and no label gives "Fixed drive (D:)".
        // GetTreeItemPath reads the letter back from the last parentheses.
        text.Format(u"%s (%s)", label[0] ? label : DriveTypeName(type), letter);
        listed.push_back(AddTreeItem(text, Icon(DriveIcon(type)), SourceTreeDrive, files));
    }
    listed.push_back(AddTreeItem(u"Common documents", Icon(ShellIconKind::Folder), SourceTreeCommonDocuments, files));
    // The top-level folders are listed at once so their contents show under the expanded root;
    // deeper folders wait for their placeholder.
    for (HTREEITEM item : listed)
        ListFolderInto(item);
    m_tree.Expand(files, TVE_EXPAND);

    HTREEITEM contacts = AddTreeItem(u"Outlook contacts", Icon(ShellIconKind::Folder), SourceTreeContactsRoot, TVI_ROOT);
    // Contacts are read only when this node is first expanded.
    AddTreeItem(ContactPlaceholder, Icon(ShellIconKind::Document), SourceTreePlainRoot, contacts);
    AddTreeItem(u"All Outlook data", Icon(ShellIconKind::Archive), SourceTreeOutlookData, TVI_ROOT);
    AddTreeItem(u"Outlook Express address book", Icon(ShellIconKind::Document), SourceTreeAddressBook, TVI_ROOT);
    AddTreeItem(u"Internet Explorer favorites", Icon(ShellIconKind::WebPage), SourceTreeIEFavorites, TVI_ROOT);

    HTREEITEM registry = AddTreeItem(u"Registry items", Icon(ShellIconKind::Program), SourceTreePlainRoot, TVI_ROOT);
    for (const Hive& hive : Hives) {
        HTREEITEM item = AddTreeItem(hive.name, Icon(ShellIconKind::Folder), SourceTreeRegistry, registry);
        // Each hive gets a placeholder, so its keys are enumerated only when it is opened.
        AddTreeItem(SubRegPlaceholder, Icon(ShellIconKind::Folder), SourceTreePlainRoot, item);
    }
    HTREEITEM settings = AddTreeItem(u"Program settings", Icon(ShellIconKind::Program), SourceTreePlainRoot, TVI_ROOT);
    AddTreeItem(u"ACDSee", Icon(ShellIconKind::Program), SourceTreeACDSee, settings);
    AddTreeItem(u"Adobe Photoshop CS", Icon(ShellIconKind::Program), SourceTreePhotoshop, settings);
    AddTreeItem(u"Macromedia Dreamweaver MX 2004", Icon(ShellIconKind::Program), SourceTreeDreamweaver, settings);
    AddTreeItem(u"Promt dictionaries and topic templates", Icon(ShellIconKind::Program), SourceTreePromt, settings);
}

void CBackupWizMainDlg::FillList()
{
    m_list.DeleteAllItems();
    // DeleteColumn fails once no column is left, so every column is removed and repeated calls
    // don't add columns twice.
    while (m_list.DeleteColumn(0)) {
    }
    m_list.InsertColumn(0, u"Items added", LVCFMT_LEFT, 120);
    m_list.InsertColumn(1, u"Name in archive", LVCFMT_LEFT, 100);
    m_list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    if (!m_items)
        return;
    // Each row stores its m_items index. InsertRow puts every row at position 0, so the list shows
    // the items in reverse order.
    for (size_t i = 0; i < m_items->size(); ++i) {
        const SourceItem& item = (*m_items)[i];
        int index = static_cast<int>(i);
        switch (item.kind) {
        case SourceFolder:
            InsertRow(index, item.path, item.DstFolderName, ImageFolder);
            break;
        case SourceFile:
            InsertRow(index, item.path, item.DstFolderName, ImageFile);
            break;
        // A contact shows the file name built from its name parts in both columns.
        case SourceContact: {
            CString name = MakeContactFileName(item.FirstName(), item.MiddleName(), item.LastName());
            InsertRow(index, name, name, ImageContact);
            break;
        }
        case SourceAllContacts:
            InsertRow(index, u"All outlook contacts", u"Outlook contacts", ImageAllContacts);
            break;
        case SourceRegistryKey:
            // A registry row shows its archive name with ".reg" added.
            InsertRow(index, item.path, item.DstFolderName + u".reg", ImageRegistry);
            break;
        default:
            break;
        }
    }
}

// Inserts at the top; index is stored as the row's data and is not used as its position.
void CBackupWizMainDlg::InsertRow(int index, const WCHAR* column0, const WCHAR* column1, int image)
{
    int row = m_list.InsertItem(0, column0, image);
    m_list.SetItemText(row, 1, column1);
    m_list.SetItemData(row, static_cast<DWORD_PTR>(index));
}

CString CBackupWizMainDlg::GetTreeItemPath(HTREEITEM item) const
{
    CString path;
    for (HTREEITEM level = item; level; level = m_tree.GetParentItem(level)) {
        DWORD_PTR data = m_tree.GetItemData(level);
        CString text = m_tree.GetItemText(level);
        CString part;
        if (data == SourceTreeFolder || data == SourceTreeFile) {
            part = text;
        } else if (data == SourceTreeDrive) {
            // "Backup (old) (E:)" gives "E:" because both searches run from the end.
            int open = text.ReverseFind(u'('), close = text.ReverseFind(u')');
            part = open >= 0 && close > open ? text.Mid(open + 1, close - open - 1) : text;
        } else if (data == SourceTreeMyDocuments) {
            part = SpecialFolder(CSIDL_PERSONAL);
        } else if (data == SourceTreeCommonDocuments) {
            part = SpecialFolder(CSIDL_COMMON_DOCUMENTS);
        } else {
            break;
        }
        path = part + u"\\" + path;
        if (data != SourceTreeFolder && data != SourceTreeFile)
            break;
    }
    // Collapses the doubled backslashes that appear when a part already ends in one.
    while (path.Find(u"\\\\") >= 0)
        path.Replace(u"\\\\", u"\\");
    // A file's path has no backslash after it.
    if (item && m_tree.GetItemData(item) == SourceTreeFile)
        path.TrimRight(u'\\');
    return path;
}

// Joins the texts of consecutive registry nodes up to the hive; the "Registry items" root has
// other data and stops the walk. "Software" under HKEY_CURRENT_USER gives
// HKEY_CURRENT_USER\Software.
CString CBackupWizMainDlg::GetRegistryPath(HTREEITEM item) const
{
    CString path;
    for (HTREEITEM level = item; level && m_tree.GetItemData(level) == SourceTreeRegistry; level = m_tree.GetParentItem(level))
        path = path.IsEmpty() ? m_tree.GetItemText(level) : m_tree.GetItemText(level) + u"\\" + path;
    return path;
}

// The first text is matched among the roots. Each matched level is expanded before its children
// are searched, so OnItemExpanding can first turn a placeholder into real entries. Returns null
// when any text in the chain is not found.
HTREEITEM CBackupWizMainDlg::FindTreeItem(std::initializer_list<const WCHAR*> texts)
{
    HTREEITEM parent = nullptr;
    for (const WCHAR* text : texts) {
        if (parent)
            m_tree.Expand(parent, TVE_EXPAND);
        HTREEITEM child = parent ? m_tree.GetChildItem(parent) : m_tree.GetRootItem();
        while (child && m_tree.GetItemText(child) != text)
            child = m_tree.GetNextSiblingItem(child);
        if (!child)
            return nullptr;
        parent = child;
    }
    return parent;
}

// Subfolders are added and sorted before any file is added, so SortChildren orders only the
// folders. The files then follow in DirEntry::IsLess order.
void CBackupWizMainDlg::ListFolderInto(HTREEITEM item)
{
    CWaitCursor wait;
    CString folder = GetTreeItemPath(item);
    std::vector<DirEntry> folders;
    ListFolder(folder, folders, LIST_FOLDERS, false, false);
    int folderIcon = Icon(platform::ShellIconKind::Folder);
    CString base = WithBackslash(folder);
    for (const DirEntry& entry : folders) {
        // A folder the shell knows (My Documents, say) shows its own icon.
        SHFILEINFOW info{};
        // SHGetFileInfoW returns zero on failure, and the generic folder icon is used then.
        int icon = SHGetFileInfoW(base + entry.name, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON)
                       ? info.iIcon
                       : folderIcon;
        HTREEITEM child = AddTreeItem(entry.name, icon, SourceTreeFolder, item);
        // Only a folder with entries gets a placeholder, so an empty folder shows no expand
        // button.
        if (entry.kind == DirEntry::FolderWithEntries)
            AddTreeItem(SubDirPlaceholder, folderIcon, SourceTreePlainRoot, child);
    }
    m_tree.SortChildren(item);
    std::vector<DirEntry> files;
    ListFolder(folder, files, LIST_FILES, false, false);
    std::sort(files.begin(), files.end(), DirEntry::IsLess);
    for (const DirEntry& entry : files) {
        SHFILEINFOW info{};
        SHGetFileInfoW(base + entry.name, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        // Files take info.iIcon even when the call fails; info starts zeroed, so that gives icon
        // 0.
        AddTreeItem(entry.name, info.iIcon, SourceTreeFile, item);
    }
}

// Each expansion re-reads the contacts into m_contacts, and the map ties each new tree item to its
// index there so OnAdd can find the chosen contact.
void CBackupWizMainDlg::ListContactsInto(HTREEITEM item)
{
    m_contacts.clear();
    m_contactsReader->ListOutlookContacts(m_contacts);
    int icon = Icon(platform::ShellIconKind::Document);
    if (m_contacts.empty()) {
        // A "no contacts" node keeps the expanded node from being left empty.
        AddTreeItem(u"no contacts", icon, SourceTreeNoContacts, item);
        return;
    }
    for (size_t i = 0; i < m_contacts.size(); ++i)
        m_contactOfItem[AddTreeItem(m_contacts[i].displayName, icon, SourceTreeContact, item)] = static_cast<int>(i);
}

// "HKEY_CURRENT_USER\Software" matches its hive only because the next character is a backslash;
// that gives root HKEY_CURRENT_USER and subkey "Software". The hive node alone gives an empty
// subkey, which opens the hive itself.
void CBackupWizMainDlg::ListRegistryInto(HTREEITEM item)
{
    CString path = GetRegistryPath(item);
    HKEY root = nullptr;
    CString subkey;
    for (const Hive& hive : Hives) {
        CString name = hive.name;
        if (path.Left(name.GetLength()) == name && (path.GetLength() == name.GetLength() || path[name.GetLength()] == u'\\')) {
            root = hive.key;
            subkey = path.Mid(name.GetLength());
            subkey.TrimLeft(u'\\');
            subkey.TrimRight(u'\\');
            break;
        }
    }
    if (!root)
        return;
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subkey.IsEmpty() ? nullptr : static_cast<const WCHAR*>(subkey), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    int icon = Icon(platform::ShellIconKind::Folder);
    WCHAR name[256];
    for (DWORD i = 0; RegEnumKeyW(key, i, name, 256) == ERROR_SUCCESS; ++i) {
        HTREEITEM child = AddTreeItem(name, icon, SourceTreeRegistry, item);
        CString childKey = subkey.IsEmpty() ? CString(name) : subkey + u"\\" + name;
        // Each child key is opened once more to decide whether it needs a placeholder.
        if (KeyHasSubkey(root, childKey))
            AddTreeItem(SubRegPlaceholder, icon, SourceTreePlainRoot, child);
    }
    RegCloseKey(key);
}

// Only a first child whose text is a placeholder starts a listing. After the replacement, later
// expansions find real children and do nothing. A result of 0 lets the expansion go ahead.
void CBackupWizMainDlg::OnItemExpanding(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* notify = reinterpret_cast<NMTREEVIEWW*>(header);
    HTREEITEM item = notify->itemNew.hItem;
    HTREEITEM first = m_tree.GetChildItem(item);
    if (!first)
        return;
    CString text = m_tree.GetItemText(first);
    if (text == SubDirPlaceholder) {
        // The placeholder is deleted before listing so that it does not stay among the new
        // children.
        m_tree.DeleteItem(first);
        ListFolderInto(item);
    } else if (text == ContactPlaceholder) {
        m_tree.DeleteItem(first);
        ListContactsInto(item);
    } else if (text == SubRegPlaceholder) {
        m_tree.DeleteItem(first);
        ListRegistryInto(item);
    }
}

// The item is appended to m_items first, so the new row gets the last index. column0 may point
// into the stored item, and m_items does not change again before InsertRow. The function always
// returns true.
bool CBackupWizMainDlg::AppendItem(const SourceItem& item, const WCHAR* column1, int image)
{
    m_items->push_back(item);
    int index = static_cast<int>(m_items->size()) - 1;
    const SourceItem& added = m_items->back();
    const WCHAR* column0 = added.path;
    CString contact;
    if (added.kind == SourceContact) {
        contact = MakeContactFileName(added.FirstName(), added.MiddleName(), added.LastName());
        column0 = contact;
        column1 = contact;
    } else if (added.kind == SourceAllContacts) {
        column0 = u"All outlook contacts";
    }
    InsertRow(index, column0, column1, image);
    return true;
}

bool CBackupWizMainDlg::RefuseLongPath()
{
    MessageBox(u"This path is too long to be backed up", u"Warning", MB_OK | MB_ICONWARNING);
    return false;
}

// Length is checked before duplicates, and HasSourcePath is asked with the kind as well as the
// path.
bool CBackupWizMainDlg::MayAdd(const CString& path, int kind)
{
    if (path.GetLength() > MaxSourcePathLength)
        return RefuseLongPath();
    if (HasSourcePath(*m_items, kind, path)) {
        MessageBox(u"This item was already added.", u"Information", MB_ICONINFORMATION);
        return false;
    }
    return true;
}

// When numbered is set, UniqueSourceName picks the name among items of this kind; presets pass
// false and keep the name they give.
bool CBackupWizMainDlg::AddPath(const CString& path, int kind, const CString& name, bool numbered)
{
    if (!MayAdd(path, kind))
        return false;
    CString final = numbered ? UniqueSourceName(*m_items, kind, name) : name;
    return AppendItem(SourceItem(path, kind, final), final, kind == SourceFolder ? ImageFolder : ImageFile);
}

bool CBackupWizMainDlg::AddRegistryKey(const CString& path, const CString& name, bool numbered)
{
    if (!MayAdd(path, SourceRegistryKey))
        return false;
    CString final = numbered ? UniqueSourceName(*m_items, SourceRegistryKey, name) : name;
    return AppendItem(SourceItem(path, final), final + u".reg", ImageRegistry);
}

// Each case sets defaultName for AfterAdd on the paths that can add. Each failure shows its own
// message or RefuseLongPath and returns false.
bool CBackupWizMainDlg::AddPreset(int data, CString& defaultName)
{
    switch (data) {
    case SourceTreeIEFavorites:
        defaultName = u"IE Favorites";
        return AddPath(WithBackslash(SpecialFolder(CSIDL_FAVORITES)), SourceFolder, defaultName, false);
    case SourceTreePhotoshop: {
        CString folder;
        // Missing gets a message; TooLong is refused as a long path only after the default name is
        // set.
        ValueRead read = ReadRegistryText(HKEY_CURRENT_USER, u"Software\\Adobe\\Photoshop\\8.0", u"SettingsFilePath", folder);
        if (read == ValueRead::Missing) {
            MessageBox(u"Cannot find Photoshop CS settings data", u"Warning", MB_ICONINFORMATION);
            return false;
        }
        defaultName = u"Photoshop CS Settings";
        if (read == ValueRead::TooLong)
            return RefuseLongPath();
        return AddPath(WithBackslash(folder), SourceFolder, defaultName, false);
    }
    case SourceTreeACDSee:
        defaultName = u"ACDSee Settings";
        return AddRegistryKey(u"HKEY_CURRENT_USER\\Software\\ACD Systems\\ACDSee", defaultName, false);
    case SourceTreeDreamweaver:
        defaultName = u"Dreamweaver MX 2004 Settings";
        return AddRegistryKey(u"HKEY_CURRENT_USER\\Software\\Macromedia\\Dreamweaver MX 2004", defaultName, false);
    case SourceTreeAddressBook: {
        CString file;
        bool keyMissing = false;
        // An empty value name reads the key's default value. keyMissing separates a missing key
        // from a value that cannot be read.
        ValueRead read = ReadRegistryText(HKEY_CURRENT_USER, u"Software\\Microsoft\\Wab\\WAB4\\Wab File Name", u"", file, &keyMissing);
        if (keyMissing) {
            MessageBox(u"Cannot find Outlook Express Address book file", u"Warning", MB_ICONINFORMATION);
            return false;
        }
        if (read == ValueRead::Missing) {
            MessageBox(u"Cannot access Outlook Express Address book file", u"Warning", MB_ICONINFORMATION);
            return false;
        }
        if (read == ValueRead::TooLong)
            return RefuseLongPath();
        defaultName = u"Outlook Express Address Book";
        // The name in the archive is the file's name part.
        return AddPath(file, SourceFile, CString(GetFileNamePart(file)), false);
    }
    case SourceTreeOutlookData: {
        CString file;
        ValueRead read = FindOutlookDataFile(file);
        if (read == ValueRead::Missing) {
            MessageBox(u"Cannot find Outlook data file path", u"Warning", MB_ICONINFORMATION);
            return false;
        }
        if (read == ValueRead::TooLong)
            return RefuseLongPath();
        defaultName = u"All Outlook data";
        return AddPath(file, SourceFile, CString(GetFileNamePart(file)), false);
    }
    default:
        return false;
    }
}

// Only an empty task name is filled, so the first added item names the task and later adds keep
// what the user typed.
void CBackupWizMainDlg::AfterAdd(const CString& defaultName)
{
    CString typed;
    GetDlgItem(IDC_TASK_NAME)->GetWindowText(typed);
    if (typed.IsEmpty())
        SetDlgItemTextW(m_hWnd, IDC_TASK_NAME, defaultName);
}

void CBackupWizMainDlg::OnAdd()
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (!selected) {
        MessageBox(u"At first you must select item", AfxGetAppName(), MB_OK);
        return;
    }
    int data = static_cast<int>(m_tree.GetItemData(selected));
    if (data == SourceTreePlainRoot) {
        MessageBox(u"You cannot select this item", AfxGetAppName(), MB_OK);
        return;
    }
    if (!m_items)
        return;
    bool added = false;
    CString defaultName;
    // Folder-like kinds are recognised by value range, from SourceTreeDrive to
    // SourceTreeCommonDocuments. The new item's name becomes the task-name default.
    if (data >= SourceTreeDrive && data <= SourceTreeCommonDocuments) {
        CString path = GetTreeItemPath(selected);
        CString name = FolderSourceName(path);
        added = AddPath(path, SourceFolder, name, true);
        if (added)
            defaultName = m_items->back().DstFolderName;
    } else if (data == SourceTreeFile) {
        CString path = GetTreeItemPath(selected);
        added = AddPath(path, SourceFile, CString(GetFileNamePart(path)), true);
        if (added)
            defaultName = m_items->back().DstFolderName;
    } else if (data == SourceTreeRegistry) {
        added = AddRegistryKey(GetRegistryPath(selected), m_tree.GetItemText(selected), true);
        if (added)
            defaultName = m_items->back().DstFolderName;
    } else if (data == SourceTreeContactsRoot) {
        // Adding all contacts goes through no length or duplicate check.
        added = AppendItem(SourceItem(SourceAllContacts), u"Outlook contacts", ImageAllContacts);
        defaultName = u"Outlook contacts";
    } else if (data == SourceTreeContact) {
        auto found = m_contactOfItem.find(selected);
        // The index is bounds-checked because m_contacts is replaced each time the contacts node
        // is expanded.
        if (found != m_contactOfItem.end() && found->second < static_cast<int>(m_contacts.size())) {
            const ContactListEntry& contact = m_contacts[found->second];
            added = AppendItem(SourceItem(contact.firstName, contact.middleName, contact.lastName, SourceContact), u"",
                               ImageContact);
            defaultName = contact.displayName;
        }
    } else if (data == SourceTreePromt) {
        CPromtFilesSelectDlg promt(this);
        if (promt.DoModal() == IDOK) {
            for (const auto& [path, name] : promt.m_result) {
                // A file that is too long or already present is skipped with a beep, not a
                // message.
                if (path.GetLength() > MaxSourcePathLength || HasSourcePath(*m_items, SourceFile, path)) {
                    MessageBeep(0);
                    continue;
                }
                // AppendItem is called before the OR, so every file is still appended after added
                // has become true.
                added = AppendItem(SourceItem(path, SourceFile, name), name, ImageFile) || added;
            }
            defaultName = u"Promt user data";
        }
    } else if (data >= SourceTreeIEFavorites) {
        added = AddPreset(data, defaultName);
    }
    if (added)
        AfterAdd(defaultName);
    // Focus goes to the task name with all its text selected, whether or not anything was added.
    if (CWnd* name = GetDlgItem(IDC_TASK_NAME)) {
        name->SetFocus();
        name->SendMessage(EM_SETSEL, 0, -1);
    }
}

void CBackupWizMainDlg::OnRemove()
{
    int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) {
        MessageBox(u"You must select item from the right list", u"Warning", MB_OK);
        return;
    }
    // The row's data is an m_items index. Every index above it drops by one so rows keep pointing
    // at the same items after the erase: with rows holding 0, 1 and 2, removing 1 leaves the last
    // row holding 1. Only the first selected row is removed.
    auto removed = static_cast<DWORD_PTR>(m_list.GetItemData(row));
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        DWORD_PTR index = m_list.GetItemData(i);
        if (index > removed)
            m_list.SetItemData(i, index - 1);
    }
    if (m_items && removed < m_items->size())
        m_items->erase(m_items->begin() + static_cast<std::ptrdiff_t>(removed));
    m_list.DeleteItem(row);
}

// Checks the task name first, then the item list. focusId is written only when a problem is
// returned.
const WCHAR* CBackupWizMainDlg::CheckValues(int* focusId)
{
    if (const WCHAR* problem = TaskNameProblem(m_taskName, m_editedTask)) {
        *focusId = IDC_TASK_NAME;
        return problem;
    }
    if (!m_items || m_items->empty()) {
        *focusId = IDC_SOURCE_LIST;
        return u"You must add at least one item";
    }
    return nullptr;
}

void CBackupWizMainDlg::OnNext()
{
    if (!UpdateData(TRUE))
        return;
    int focus = 0;
    const WCHAR* problem = CheckValues(&focus);
    // Writes the members back before any message, so the fields show the values that were checked.
    UpdateData(FALSE);
    if (problem) {
        MessageBox(problem, AfxGetAppName(), MB_OK);
        GetDlgItem(focus)->SetFocus();
        return;
    }
    EndDialog(WizardNext);
}

void CBackupWizMainDlg::OnCancel() { CancelWizardPage(*this); }

// Returns 0 so the tree handles the click as usual.
void CBackupWizMainDlg::OnTreeClick(NMHDR*, LRESULT* result) { *result = 0; }

// Selects the item so that a drop on the list adds it, and destroys any image left from an earlier
// drag. The hot spot is the cursor's offset inside the item's text rectangle, or 8,8 when that
// rectangle is not available. Capture is taken even without a drag image, so mouse moves and the
// button release reach the dialog.
void CBackupWizMainDlg::OnBeginDrag(NMHDR* header, LRESULT* result)
{
    *result = 0;
    auto* notify = reinterpret_cast<NMTREEVIEWW*>(header);
    HTREEITEM item = notify->itemNew.hItem;
    m_tree.SelectItem(item);
    if (m_dragImage)
        ImageList_Destroy(m_dragImage);
    m_dragImage = m_tree.CreateDragImage(item);
    CRect rect;
    int hotX = 8, hotY = 8;
    if (m_tree.GetItemRect(item, &rect, TRUE)) {
        hotX = notify->ptDrag.x - rect.left;
        hotY = notify->ptDrag.y - rect.top;
    }
    m_dragItem = item;
    if (m_dragImage) {
        ImageList_BeginDrag(m_dragImage, 0, hotX, hotY);
        POINT screen = notify->ptDrag;
        m_tree.ClientToScreen(&screen);
        // With a null window the drag image uses screen coordinates, hence the conversion above.
        ImageList_DragEnter(nullptr, screen.x, screen.y);
    }
    SetCapture();
}

// While dragging, the image follows the cursor in screen coordinates; the hand cursor shows over
// the list and the no-entry cursor shows elsewhere.
void CBackupWizMainDlg::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_dragItem) {
        CResizableDialog::OnMouseMove(flags, point);
        return;
    }
    POINT screen = point;
    ClientToScreen(&screen);
    ImageList_DragMove(screen.x, screen.y);
    bool overList = WindowFromPoint(screen) == m_list.m_hWnd;
    ::SetCursor(LoadCursorW(nullptr, overList ? IDC_HAND : IDC_NO));
}

void CBackupWizMainDlg::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_dragItem) {
        CResizableDialog::OnLButtonUp(flags, point);
        return;
    }
    POINT screen = point;
    ClientToScreen(&screen);
    HTREEITEM dragged = m_dragItem;
    // The drag ends before the drop is acted on, so capture is released before the posted Add
    // runs.
    EndDrag();
    if (WindowFromPoint(screen) == m_list.m_hWnd) {
        m_tree.SelectItem(dragged);
        // Posting a BN_CLICKED for the Add button queues OnAdd to run after this handler returns,
        // so a drop goes through the same checks as a click.
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_ADD_SOURCE, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(IDC_ADD_SOURCE)->m_hWnd));
    }
}

// m_dragItem is cleared last, marking that no drag is active; OnMouseMove, OnLButtonUp and
// OnDestroy test it.
void CBackupWizMainDlg::EndDrag()
{
    ImageList_DragLeave(nullptr);
    ImageList_EndDrag();
    ReleaseCapture();
    ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    m_tree.SelectDropTarget(nullptr);
    m_dragItem = nullptr;
}

// Any active drag is ended first so that capture is released. UpdateData(TRUE) runs while the
// controls still exist, so the typed task name and the desktop-icon choice stay in the members
// after the window closes. Only the page's own image lists are destroyed, since the tree's system
// list is shared.
void CBackupWizMainDlg::OnDestroy()
{
    if (m_dragItem)
        EndDrag();
    UpdateData(TRUE);
    CResizableDialog::OnDestroy();
    if (m_listImages) {
        ImageList_Destroy(m_listImages);
        m_listImages = nullptr;
    }
    if (m_dragImage) {
        ImageList_Destroy(m_dragImage);
        m_dragImage = nullptr;
    }
    // Item handles die with the tree, so the contact map is cleared.
    m_contactOfItem.clear();
}
