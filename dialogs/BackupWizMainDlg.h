#pragma once
// Page 1 of the backup wizard (also the "Source data" tab of the task properties): the task's
// name and its sources. A tree offers the file system, contacts, application presets and the
// registry, listed lazily through placeholder children; the list shows the task's sources, one
// row per SourceItem with the row's data the item's index in the vector.

#include <map>
#include <vector>

#include "dialogs/ResizableDialog.h"
#include "dialogs/WizardPages.h"
#include "engine/OutlookContacts.h"
#include "platform/framework/ControlWrappers.h"

class BackupTask;
class SourceItem;

// The source tree's item data.
enum SourceTreeKind : int {
    SourceTreePlainRoot = 0,
    SourceTreeDrive = 1,
    SourceTreeFolder = 2,
    SourceTreeMyDocuments = 3,
    SourceTreeCommonDocuments = 4,
    SourceTreeFile = 5,
    SourceTreeRegistry = 6,
    SourceTreeNoContacts = 7,
    SourceTreeContactsRoot = 8,
    // Every contact carries this; which contact it is, is kept beside the item.
    SourceTreeContact = 1024,
    SourceTreeIEFavorites = 2048,
    SourceTreePhotoshop = 2049,
    SourceTreeACDSee = 2060,
    SourceTreeDreamweaver = 2061,
    SourceTreeAddressBook = 2062,
    SourceTreeOutlookData = 2063,
    SourceTreePromt = 2064,
};

class CBackupWizMainDlg : public CResizableDialog, public SourcesWizardPage {
public:
    explicit CBackupWizMainDlg(CWnd* parent = nullptr);
    ~CBackupWizMainDlg() override;

    // SourcesWizardPage
    INT_PTR RunPage() override { return DoModal(); }
    void SetSourceItems(std::vector<SourceItem>* items) override { m_items = items; }
    CString TaskName() const override { return m_taskName; }
    bool DesktopIcon() const override { return m_desktopIcon != 0; }

    BOOL OnInitDialog() override;
    // Null when the name and the items may be used (the name trimmed in place); else the message,
    // with the control to focus.
    const WCHAR* CheckValues(int* focusId);

    CString m_taskName;
    int m_desktopIcon = 0;
    // The task being edited when the page is a tab of its properties; it may keep its own name.
    const BackupTask* m_editedTask = nullptr;
    std::vector<SourceItem>* m_items = nullptr;
    CTreeCtrl m_tree;
    CListCtrl m_list;
    std::vector<ContactListEntry> m_contacts;

    // The item's file-system path (a folder or file below a drive or special folder); the
    // registry path joins the texts from the hive down.
    CString GetTreeItemPath(HTREEITEM item) const;
    CString GetRegistryPath(HTREEITEM item) const;
    // The tree item of a path of texts from a root ("File system", "Fixed drive (C:)", ...),
    // expanding on the way; null when one is missing.
    HTREEITEM FindTreeItem(std::initializer_list<const WCHAR*> texts);

    // The contacts reader (the mail client's), replaceable by tests.
    OutlookContactsImpl* m_contactsReader = nullptr;

protected:
    ControlAnchors& Anchors() const override;
    std::vector<int> LargeControls() const override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override { }
    void OnCancel() override;

    void OnAdd();
    void OnRemove();
    void OnNext();
    void OnItemExpanding(NMHDR* header, LRESULT* result);
    void OnBeginDrag(NMHDR* header, LRESULT* result);
    void OnTreeClick(NMHDR* header, LRESULT* result);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnDestroy();

private:
    void FillTree();
    void FillList();
    HTREEITEM AddTreeItem(const WCHAR* text, int image, DWORD_PTR data, HTREEITEM parent);
    void ListFolderInto(HTREEITEM item);
    void ListContactsInto(HTREEITEM item);
    void ListRegistryInto(HTREEITEM item);
    // A row at the top for the item at index; column 1 given.
    void InsertRow(int index, const WCHAR* column0, const WCHAR* column1, int image);
    // Appends one item and its row; false (with the message shown) for a path that is too long.
    bool AppendItem(const SourceItem& item, const WCHAR* column1, int image);
    // Says a source path is longer than the backup keeps (it is refused, never cut); false.
    bool RefuseLongPath();
    // False, with the message shown, for a path too long or already among the items of its kind.
    bool MayAdd(const CString& path, int kind);
    bool AddPath(const CString& path, int kind, const CString& name, bool numbered);
    bool AddRegistryKey(const CString& path, const CString& name, bool numbered);
    bool AddPreset(int data, CString& defaultName);
    void AfterAdd(const CString& defaultName);
    void EndDrag();

    HIMAGELIST m_listImages = nullptr;
    HIMAGELIST m_dragImage = nullptr;
    HTREEITEM m_dragItem = nullptr;
    std::map<HTREEITEM, int> m_contactOfItem;
    OutlookContactsImpl m_ownContactsReader;

    DECLARE_MESSAGE_MAP()
};
