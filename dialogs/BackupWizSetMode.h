#pragma once
// The task-type chooser that opens the new-task wizard: backup, restore or synchronise, with a
// description of the chosen type.

#include "platform/base/CString.h"
#include "platform/framework/Dialog.h"

class CBackupWizSetMode : public CDialog {
public:
    explicit CBackupWizSetMode(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    int m_choice = 1; // a TaskType
    CString m_description;
    CString m_descriptions[3];

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnChoose(UINT id);
    DECLARE_MESSAGE_MAP()
};
