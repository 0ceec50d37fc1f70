#pragma once
// The folder that new backup tasks get as their destination by default ("Main"/"DefBackupsFolder"),
// typed or picked with the folder browser; "Save" (IDOK) stores it, also when empty.

#include "platform/base/CString.h"
#include "platform/framework/Dialog.h"

class CSelectDefFolderDlg : public CDialog {
public:
    explicit CSelectDefFolderDlg(CWnd* parent = nullptr);

    void OnOK() override;

    CString m_folder;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnBrowse();
    DECLARE_MESSAGE_MAP()
};
