#pragma once
// Picks the Promt translator's dictionaries (*.adc) and templates (*.adt) to back up: found in
// "My Documents" or chosen by hand, one row per file.

#include <utility>
#include <vector>

#include "platform/base/CString.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/framework/Dialog.h"

class CPromtFilesSelectDlg : public CDialog {
public:
    explicit CPromtFilesSelectDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // The chosen files: full path and name, one pair per row, filled by "Add".
    std::vector<std::pair<CString, CString>> m_result;
    CListCtrl m_list;

    // Appends a row for the file unless it does not exist or its name is already listed (a beep).
    bool AddFile(const CString& path);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override { }
    void OnAutoFind();
    void OnAddManually();
    void OnAdd();
    DECLARE_MESSAGE_MAP()
};
