#pragma once
// Builds an archive name with a date pattern: the user picks how exact the date is and whether
// the name keeps its own part before the date; samples show the result for the current time.

#include "platform/framework/ControlWrappers.h"
#include "platform/framework/Dialog.h"

class CDatePatternDlg : public CDialog {
public:
    explicit CDatePatternDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // In: the current archive name and the task's base name; out (on 1): the new archive name.
    CString m_archiveName;
    CString m_baseArchiveName;
    // The archive name split: its name without any pattern, and its extension.
    CString m_namePart;
    CString m_extension;

    CComboBox m_accuracyCombo;
    CComboBox m_sampleCombo;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnAccuracyChange();

private:
    void FillSamples(int accuracy);

    DECLARE_MESSAGE_MAP()
};
