#pragma once
// Page 3 of the backup wizard (also the "Compressing and filters" tab of the task properties):
// files copied as they are or packed into one ZIP archive with a name, a compression level and an
// optional password, and the include and exclude filters.

#include "dialogs/BackupWizPage.h"
#include "dialogs/WizardPages.h"
#include "platform/framework/ControlWrappers.h"

// Methods (`BackupMode`).
constexpr int MethodCopy = 1;
constexpr int MethodZip = 2;
constexpr int MethodRar = 3;

// The presets of the two filter lists; the first of each means no filter.
extern const WCHAR* const IncludePresets[9];
extern const WCHAR* const ExcludePresets[5];

class CBackupWizDlg3 : public CBackupWizPage, public MethodWizardPage {
public:
    explicit CBackupWizDlg3(CWnd* parent = nullptr);

    // MethodWizardPage
    INT_PTR RunPage() override { return DoModal(); }
    void SetBaseArchiveName(const CString& name) override { m_baseArchiveName = name; }
    MethodValues Method() const override;

    BOOL OnInitDialog() override;
    // The filters trimmed, a "no filter" preset as empty.
    void NormaliseFilters();
    // Null when the passwords and filters may be used; else the message, with the control to focus.
    const WCHAR* CheckValues(int* focusId) const;

    int m_compression = 9;
    CString m_include;
    CString m_exclude;
    CString m_password;
    CString m_passwordAgain;
    CString m_archiveName;
    CString m_baseArchiveName;
    int BackupMode = MethodCopy;

    CSliderCtrl m_slider;
    CComboBox m_includeCombo;
    CComboBox m_excludeCombo;

protected:
    ControlAnchors& Anchors() const override;
    void DoDataExchange(CDataExchange* dx) override;

    void OnCopy();
    void OnZip();
    void OnRar();
    void OnDatePattern();
    void OnNext();

private:
    void ShowArchiveControls(bool show);

    DECLARE_MESSAGE_MAP()
};
