#include "platform/framework/Dialog.h"

#include "platform/base/ResourceModule.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/WinApp.h"
#include "platform/user/Dialogs.h"
#include "platform/user/User.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace {

// The dialog manager's procedure for framework dialogs: the object's message map has seen every
// message first, so what reaches here gets the dialog manager's default handling.
INT_PTR FrameworkDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

} // namespace

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEW(static_cast<WORD>(templateId))), m_nIDHelp(templateId), m_pParentWnd(parent)
{
}

CDialog::CDialog(LPCWSTR templateName, CWnd* parent) : m_pParentWnd(parent)
{
    if (IS_INTRESOURCE(templateName)) {
        m_lpszTemplateName = templateName;
    } else {
        m_templateNameText = templateName;
        m_lpszTemplateName = m_templateNameText.GetString();
    }
}

HWND CDialog::ModalOwner() const
{
    HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        owner = main ? main->GetSafeHwnd() : nullptr;
    }
    // A dialog is owned by a top-level window, and only by one of this thread: a main window
    // reached from another thread is no owner it could disable.
    if (owner)
        owner = ::GetAncestor(owner, GA_ROOT);
    if (owner && ::GetWindowThreadProcessId(owner, nullptr) != ::GetCurrentThreadId())
        owner = nullptr;
    return ::IsWindow(owner) ? owner : nullptr;
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd || !m_lpszTemplateName)
        return -1; // one run at a time
    platform::EnsureControlClasses();
    if (CWinApp* app = AfxGetApp())
        app->InstallMessageFilter();
    HWND owner = ModalOwner();
    m_modal = true;
    CWnd* outer = BeginAttachingNextWindow();
    INT_PTR result = ::DialogBoxParamW(platform::ProgramResourceModule(), m_lpszTemplateName, owner,
                                       &FrameworkDialogProc, 0);
    EndAttachingNextWindow(this, outer);
    m_modal = false;
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) { return Create(MAKEINTRESOURCEW(static_cast<WORD>(templateId)), parent); }

BOOL CDialog::Create(LPCWSTR templateName, CWnd* parent)
{
    if (m_hWnd || !templateName)
        return FALSE;
    if (parent)
        m_pParentWnd = parent;
    HWND parentHwnd = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    if (!parentHwnd) {
        CWnd* main = AfxGetMainWnd();
        parentHwnd = main ? main->GetSafeHwnd() : nullptr;
    }
    platform::EnsureControlClasses();
    m_modal = false;
    CWnd* outer = BeginAttachingNextWindow();
    HWND hwnd = ::CreateDialogParamW(platform::ProgramResourceModule(), templateName, parentHwnd,
                                     &FrameworkDialogProc, 0);
    EndAttachingNextWindow(this, outer);
    return hwnd != nullptr && m_hWnd == hwnd;
}

void CDialog::EndDialog(int result)
{
    if (m_hWnd)
        ::EndDialog(m_hWnd, result);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    RECT before{};
    ::GetWindowRect(m_hWnd, &before);
    bool wasVisible = ::IsWindowVisible(m_hWnd) != FALSE;
    BOOL result = OnInitDialog();
    // A dialog over a disabled owner (a modal one) opens centred on it, unless it placed or
    // showed itself while it initialised (a saved rectangle, say).
    if (!m_hWnd || wasVisible || (GetStyle() & (WS_VISIBLE | WS_CHILD)))
        return result;
    RECT after{};
    ::GetWindowRect(m_hWnd, &after);
    if (after.left != before.left || after.top != before.top || after.right != before.right || after.bottom != before.bottom)
        return result;
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner ? !::IsWindowEnabled(owner) : m_modal)
        platform::ui::CentreDialogOnOwner(m_hWnd);
    return result;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE; // the dialog manager puts the focus on the first control
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return; // the failing control has the focus and the dialog stays
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) { }

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    if (!m_hWnd)
        return FALSE;
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* failure) {
        failure->Delete();
        dx.RestoreMembers();
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // A modal run and a page inside another dialog get the dialog keyboard from their loop and
    // their top-level dialog; a modeless top-level dialog takes its own here.
    if (m_modal || !m_hWnd || (GetStyle() & WS_CHILD) || !IsKeyMessage(msg->message))
        return FALSE;
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))
        return FALSE;
    return ::IsDialogMessageW(m_hWnd, msg);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control && m_hWnd)
        ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->GetSafeHwnd()), TRUE);
}

void CDialog::NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, FALSE); }

void CDialog::PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, FALSE); }

void CDialog::SetDefID(UINT id) { ::SendMessageW(m_hWnd, DM_SETDEFID, id, 0); }

DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0)); }
