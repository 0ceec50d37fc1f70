/*
 * Runs the About box. It fills the markup text control from a string resource, makes the two link
 * buttons flat with blue text, and opens the product page or a new mail when either button is
 * clicked. Each link first tries an Internet shortcut in the program folder. Only when the shell
 * cannot open that shortcut does the address go to a fallback program.
 */
#include "shell/about/AboutDlg.h"

#include "AboutIds.h"
#include "engine/PathUtils.h"

#include "platform/base/ResourceModule.h"
#include "platform/com/ShellExecute.h"
#include "platform/framework/DataExchange.h"
#include "platform/user/User.h"

#include <string>

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_BN_CLICKED(IDC_PRODUCT_PAGE, &CAboutDlg::OnProductPage)
    ON_BN_CLICKED(IDC_MAIL_US, &CAboutDlg::OnMailUs)
END_MESSAGE_MAP()

namespace {

std::u16string ResourceText(UINT id)
{
    const WCHAR* text = nullptr;
    // With a buffer length of zero, LoadStringW stores a pointer to the resource's own read-only
    // text and returns its length. That text need not end in a null, so the string is built from
    // the length.
    int length = LoadStringW(nullptr, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 && text ? std::u16string(text, static_cast<std::size_t>(length)) : std::u16string();
}

// ShellExecute reports success with a value above 32; smaller values are error codes.
bool Opened(HINSTANCE result) { return reinterpret_cast<INT_PTR>(result) > 32; }

// The shell opens the Internet shortcut of that name in the program folder; without it, the
// fallback program gets the address.
void OpenShortcutOr(HWND owner, const std::u16string& shortcutName, LPCWSTR program, const std::u16string& address)
{
    WCHAR path[MAX_PATH] = {};
    GetExeFolderPath(path, shortcutName.c_str(), u".url");
    if (Opened(ShellExecuteW(owner, u"open", path, nullptr, nullptr, SW_SHOWNORMAL)))
        return;
    ShellExecuteW(owner, u"open", program, address.c_str(), nullptr, SW_SHOWNORMAL);
}

} // namespace

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) { }

void CAboutDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PRODUCT_PAGE, m_btnProductPage);
    DDX_Control(dx, IDC_MAIL_US, m_btnMailUs);
    DDX_Control(dx, IDC_ABOUT_TEXT, m_aboutText);
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Blue link text in the normal, hover and focus states (red is the low byte).
    constexpr COLORREF blue = 0x00FF0000;
    for (CImageButton* button : {&m_btnProductPage, &m_btnMailUs}) {
        button->SetColor(CImageButton::BTNST_COLOR_FG_IN, blue);
        button->SetColor(CImageButton::BTNST_COLOR_FG_OUT, blue);
        button->SetColor(CImageButton::BTNST_COLOR_FG_FOCUS, blue);
        button->SetFlat(TRUE);
    }
    m_aboutText.SetWindowText(ResourceText(IDS_ABOUT_TEXT).c_str());
    m_aboutText.SetBkColor(::GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void CAboutDlg::OnProductPage()
{
    OpenShortcutOr(m_hWnd, ResourceText(IDS_PRODUCT_PAGE_SHORTCUT), u"iexplore", ResourceText(IDS_PRODUCT_PAGE_URL));
}

void CAboutDlg::OnMailUs()
{
    // The shortcut named Mail is tried first; otherwise explorer is given a mailto: address built
    // from the resource text.
    OpenShortcutOr(m_hWnd, u"Mail", u"explorer", u"mailto:" + ResourceText(IDS_MAIL_ADDRESS));
}
