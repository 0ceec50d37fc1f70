#pragma once
// Asks for a group's name (dialog 136). The name starts as "Group"; a rename puts the group's
// text in first. OK ends the dialog only with a name that is not blank, trimmed at both ends.

#include "platform/framework/Dialog.h"

class CEnterGrpNameDlg : public CDialog {
public:
    // Its template and edit (resources/Shell.rc).
    enum { IDD = 136, IDC_NAME = 1012 };

    explicit CEnterGrpNameDlg(CWnd* parent = nullptr);

    CString m_name;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
};
