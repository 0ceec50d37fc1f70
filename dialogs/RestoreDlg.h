#pragma once
// The restore review ("Restore data"): before a restore overwrites anything, the user sees each
// file of the chosen backup beside the file it would replace, with both times and how they
// compare, and checks the rows to restore. "Restore checked" writes each row's mark into its
// entry's selected flag; Cancel writes nothing.

#include <vector>

#include "dialogs/RestoreFilesListCtrl.h"
#include "dialogs/ResizableDialog.h"
#include "platform/base/CString.h"

struct NMHDR;
struct RestoreFileEntry;

class CRestoreDlg : public CResizableDialog {
public:
    explicit CRestoreDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CRestoreFilesListCtrl m_list;
    CString m_countText;
    // The entries shown and edited; set by the opener before DoModal.
    std::vector<RestoreFileEntry>* m_entries = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    ControlAnchors& Anchors() const override;
    std::vector<int> LargeControls() const override;

    void OnCheckAll();
    void OnUncheckAll();
    void OnUncheckIdentical();
    void OnUncheckNewer();
    void OnRefresh();
    void OnColumnClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    class TimeTexts;
    void AddRow(int index, TimeTexts& times);
    // Marks every row whose mark is not yet `mark` and whose status is `status` (null: any).
    void SetMarks(bool mark, const WCHAR* status);
};

// The worker's question 111: reviews the entries modally; the dialog's end code.
int RunRestoreDialog(std::vector<RestoreFileEntry>& entries);
