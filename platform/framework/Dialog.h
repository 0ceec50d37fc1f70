#pragma once
// A dialog window object on the dialog manager: modal (DoModal, as many times as wanted on one
// object, each run making the window afresh from its template) or modeless (Create; a template
// with DS_CONTROL becomes a child, as a tab's page does). OnInitDialog fills the controls from the
// members (UpdateData(FALSE)); OK reads them back and ends the dialog only when that succeeds.

#include "platform/framework/Wnd.h"

class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCWSTR templateName, CWnd* parent = nullptr);

    // The code given to EndDialog, or -1 when the template makes no window.
    virtual INT_PTR DoModal();
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    BOOL Create(LPCWSTR templateName, CWnd* parent = nullptr);
    void EndDialog(int result);

    // Between the members and the controls (DoDataExchange); FALSE when a control's text could
    // not be read into its member, and then no member has changed.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* msg) override;

    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void SetDefID(UINT id);
    DWORD GetDefID() const;

    LPCWSTR m_lpszTemplateName = nullptr; // an id as MAKEINTRESOURCEW, or a name
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    virtual void DoDataExchange(CDataExchange* dx);
    LRESULT HandleInitDialog(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    using CWnd::Create;
    // The window a modal run is owned by: the parent's top-level window, else the main window's.
    HWND ModalOwner() const;
    CString m_templateNameText; // holds a template given by name
    bool m_modal = false;
};
