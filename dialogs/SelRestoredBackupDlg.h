#pragma once
// "Several backups found": while a restore waits, the user picks which earlier backup of the task
// to restore from; the latest comes first.

#include <vector>

#include "dialogs/ResizableDialog.h"
#include "platform/base/CString.h"
#include "platform/framework/ControlWrappers.h"

struct PreviousBackup;

// A backup's time as the list shows it: the user's short date and time without seconds.
CString BackupTimeText(const SYSTEMTIME& time);

class CSelRestoredBackupDlg : public CResizableDialog {
public:
    explicit CSelRestoredBackupDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CListCtrl m_list;
    const std::vector<PreviousBackup>* m_backups = nullptr; // set before DoModal
    int m_chosen = -1;                                       // index into *m_backups, after OK

protected:
    ControlAnchors& Anchors() const override;
    std::vector<int> LargeControls() const override;
    void DoDataExchange(CDataExchange* dx) override;
};

// The chooser as the worker's question opens it.
int ChooseRestoredBackup(const std::vector<PreviousBackup>& backups, int& chosen);
