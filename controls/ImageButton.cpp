/*
 * Turns a standard button into an owner-drawn one and takes over the behaviour the standard
 * control no longer supplies. PreSubclassWindow records the original type (push, default push or
 * check box) before switching the style to BS_OWNERDRAW. From then on the check state, default
 * status and style changes live in members that DrawItem reads. Setters store their value and call
 * Repaint, which invalidates only when asked and only once a window exists. Hover is set in
 * OnMouseMove for flat buttons and cleared through CancelHover on focus loss, mouse leave,
 * deactivation, disabling and cancel mode, while the images, cursor, menu and background cache
 * belong to the button and are released by the destructor.
 */
#include "controls/ImageButton.h"

#include "platform/desktop/ShellExecuteEx.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/user/DialogCodes.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Input.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "platform/user/WindowGeometry.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CImageButton, CButton)
    ON_WM_SETCURSOR()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_SYSCOLORCHANGE()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CImageButton::OnClicked)
    ON_WM_ACTIVATE()
    ON_WM_ENABLE()
    ON_WM_CANCELMODE()
    ON_MESSAGE(WM_GETDLGCODE, &CImageButton::OnGetDlgCode)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_MENUCHAR()
    ON_WM_MEASUREITEM()
    ON_MESSAGE(BM_SETSTYLE, &CImageButton::OnSetStyle)
    ON_WM_MOUSELEAVE()
    ON_MESSAGE(BM_SETCHECK, &CImageButton::OnSetCheck)
    ON_MESSAGE(BM_GETCHECK, &CImageButton::OnGetCheck)
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

namespace {

// Covers the two- and three-state check box types, automatic or not; radio buttons fall outside
// it.
bool IsCheckBoxType(UINT type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

} // namespace

// FALSE asks for no repaint, and none could happen anyway before a window exists.
CImageButton::CImageButton() { SetDefaultColors(FALSE); }

CImageButton::~CImageButton()
{
    // The parts go in this order: the background cache, the images, the cursor, the menu, the tip.
    DropBackgroundCache();
    FreeImages();
    if (m_hCursor)
        ::DestroyCursor(m_hCursor);
    m_hCursor = nullptr;
    if (m_menu) {
        m_menu->DestroyMenu();
        delete m_menu;
        m_menu = nullptr;
    }
    // The tooltip exists only after InitToolTip ran on a live button, so both the handle and its
    // window are checked before it is destroyed.
    if (m_ToolTip.m_hWnd && ::IsWindow(m_ToolTip.m_hWnd))
        m_ToolTip.DestroyWindow();
}

void CImageButton::PreSubclassWindow()
{
    // The type has to be read before ModifyStyle below, because afterwards GetStyle reports
    // BS_OWNERDRAW for every button.
    UINT style = GetStyle();
    m_nTypeStyle = style & BS_TYPEMASK;
    m_bIsCheckBox = IsCheckBoxType(m_nTypeStyle);
    // A default push button is stored as a plain push button plus m_bIsDefault, the same split
    // OnSetStyle keeps when the dialog manager later moves the default.
    if (m_nTypeStyle == BS_DEFPUSHBUTTON) {
        m_bIsDefault = true;
        m_nTypeStyle = BS_PUSHBUTTON;
    }
    // SWP_FRAMECHANGED makes the window take the new style at once; from here on painting comes
    // through the reflected WM_DRAWITEM to DrawItem.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

BOOL CImageButton::PreTranslateMessage(MSG* msg)
{
    // The tooltip is created on the first message that passes through here, and every message is
    // relayed so it sees the mouse moving over the button.
    InitToolTip();
    m_ToolTip.RelayEvent(msg);
    // The owner-drawn button reports a second press as a double click; it counts as a click.
    if (msg->message == WM_LBUTTONDBLCLK)
        msg->message = WM_LBUTTONDOWN;
    return CButton::PreTranslateMessage(msg);
}

void CImageButton::Repaint(BOOL repaint)
{
    // Setters may be called before the window exists; then nothing is invalidated and the values
    // show at the first paint.
    if (repaint && m_hWnd)
        Invalidate();
}

DWORD CImageButton::SetFlat(BOOL flat, BOOL repaint)
{
    m_bIsFlat = flat != FALSE;
    Repaint(repaint);
    return BTNST_OK;
}

DWORD CImageButton::SetColor(BYTE index, COLORREF colour, BOOL repaint)
{
    // Indexes run from 0 to BTNST_MAX_COLORS - 1; index 6, for example, is rejected and leaves
    // every colour unchanged.
    if (index >= BTNST_MAX_COLORS)
        return BTNST_INVALIDINDEX;
    m_crColors[index] = colour;
    Repaint(repaint);
    return BTNST_OK;
}

DWORD CImageButton::SetDefaultColors(BOOL repaint)
{
    // All three background slots start as the button face and all three text slots as the button
    // text, so the states look alike until SetColor changes them; OnSysColorChange calls this
    // again and replaces colours set earlier.
    m_crColors[BTNST_COLOR_BK_IN] = ::GetSysColor(COLOR_BTNFACE);
    m_crColors[BTNST_COLOR_FG_IN] = ::GetSysColor(COLOR_BTNTEXT);
    m_crColors[BTNST_COLOR_BK_OUT] = ::GetSysColor(COLOR_BTNFACE);
    m_crColors[BTNST_COLOR_FG_OUT] = ::GetSysColor(COLOR_BTNTEXT);
    m_crColors[BTNST_COLOR_BK_FOCUS] = ::GetSysColor(COLOR_BTNFACE);
    m_crColors[BTNST_COLOR_FG_FOCUS] = ::GetSysColor(COLOR_BTNTEXT);
    Repaint(repaint);
    return BTNST_OK;
}

DWORD CImageButton::SetPressedStyle(BYTE style, BOOL repaint)
{
    // Style 0 moves pressed content one pixel right and one down, style 1 two pixels straight
    // down; PlaceImage and DrawTheText apply the offset to everything but check boxes.
    switch (style) {
    case 0:
        m_ptPressedOffset = CPoint(1, 1);
        break;
    case 1:
        m_ptPressedOffset = CPoint(0, 2);
        break;
    default:
        return BTNST_BADPARAM;
    }
    Repaint(repaint);
    return BTNST_OK;
}

DWORD CImageButton::SetCheck(int check, BOOL repaint)
{
    // Only a button created as a check box keeps a check state here; for any other the call
    // changes nothing and still reports success. Any nonzero value is stored as 1.
    if (m_bIsCheckBox) {
        m_nCheck = check ? 1 : 0;
        Repaint(repaint);
    }
    return BTNST_OK;
}

DWORD CImageButton::SetURL(LPCWSTR url)
{
    // A null address clears it, so clicks no longer open anything.
    m_szURL.Empty();
    if (url) {
        std::u16string_view text(url);
        constexpr std::size_t limit = 260; // the field the address is kept in
        // Longer text is cut to its first 260 characters.
        text = text.substr(0, limit);
        m_szURL = CString(text.data(), static_cast<int>(text.size()));
    }
    return BTNST_OK;
}

DWORD CImageButton::SetAlign(BYTE align, BOOL repaint)
{
    // Values above ST_ALIGN_HORIZ_RIGHT are rejected, so PlaceImage sees only the three known
    // layouts.
    if (align > ST_ALIGN_HORIZ_RIGHT)
        return BTNST_BADPARAM;
    m_byAlign = align;
    Repaint(repaint);
    return BTNST_OK;
}

DWORD CImageButton::SetBtnCursor(HCURSOR cursor, BOOL repaint)
{
    // The button owns its cursor: the old one is destroyed before the new handle is stored, and
    // the destructor destroys the last.
    if (m_hCursor)
        ::DestroyCursor(m_hCursor);
    m_hCursor = cursor;
    Repaint(repaint);
    return BTNST_OK;
}

void CImageButton::FreeImages()
{
    // Both slots are released and reset to empty, so every icon and bitmap handed to SetIcon or
    // SetBitmaps becomes the button's to destroy.
    for (Image& image : m_images) {
        if (image.icon)
            ::DestroyIcon(image.icon);
        if (image.bitmap)
            ::DeleteObject(image.bitmap);
        image = Image{};
    }
}

DWORD CImageButton::SetIcon(HICON iconIn, HICON iconOut)
{
    // Images from an earlier call, icons or bitmaps, are released first, so the two kinds never
    // coexist.
    FreeImages();
    HICON icons[2] = {iconIn, iconOut};
    for (int i = 0; i < 2; ++i) {
        // Slot 0 is drawn while hovered or pressed and slot 1 otherwise; a null handle leaves its
        // slot empty.
        if (!icons[i])
            continue;
        ICONINFO info{};
        // A handle GetIconInfo rejects ends the call with BTNST_BADPARAM before the repaint.
        if (!::GetIconInfo(icons[i], &info))
            return BTNST_BADPARAM;
        BITMAP bits{};
        ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bits), &bits);
        m_images[i].icon = icons[i];
        m_images[i].width = bits.bmWidth;
        // A monochrome icon has no colour bitmap and its mask holds two stacked halves, so a 32 by
        // 64 mask gives a 32 by 32 icon.
        m_images[i].height = info.hbmColor ? bits.bmHeight : bits.bmHeight / 2;
        // GetIconInfo hands back new bitmaps that the caller must delete; only the icon handle
        // itself is kept.
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
        if (info.hbmMask)
            ::DeleteObject(info.hbmMask);
    }
    Repaint(TRUE);
    return BTNST_OK;
}

DWORD CImageButton::SetBitmaps(HBITMAP bitmapIn, COLORREF transparentIn, HBITMAP bitmapOut, COLORREF transparentOut)
{
    // As in SetIcon, earlier images are released first, and the bitmaps given here become the
    // button's to delete.
    FreeImages();
    HBITMAP bitmaps[2] = {bitmapIn, bitmapOut};
    COLORREF transparent[2] = {transparentIn, transparentOut};
    for (int i = 0; i < 2; ++i) {
        if (!bitmaps[i])
            continue;
        BITMAP bits{};
        if (!::GetObjectW(bitmaps[i], sizeof(bits), &bits))
            return BTNST_BADPARAM;
        m_images[i].bitmap = bitmaps[i];
        m_images[i].transparent = transparent[i];
        m_images[i].width = bits.bmWidth;
        m_images[i].height = bits.bmHeight;
    }
    Repaint(TRUE);
    return BTNST_OK;
}

DWORD CImageButton::DrawBorder(BOOL enable, BOOL repaint)
{
    m_bDrawBorder = enable != FALSE;
    Repaint(repaint);
    return BTNST_OK;
}

DWORD CImageButton::DrawFlatFocus(BOOL draw, BOOL repaint)
{
    m_bDrawFlatFocus = draw != FALSE;
    Repaint(repaint);
    return BTNST_OK;
}

DWORD CImageButton::DrawTransparent(BOOL repaint)
{
    // Nothing in this class clears the flag again; the cache is dropped so the next DrawItem
    // copies the parent's current picture.
    m_bDrawTransparent = true;
    DropBackgroundCache();
    Repaint(repaint);
    return BTNST_OK;
}

DWORD CImageButton::SetAlwaysTrack(BOOL always)
{
    // Lets hover start even while no window of this thread is active; OnMouseMove reads it.
    m_bAlwaysTrack = always != FALSE;
    return BTNST_OK;
}

void CImageButton::InitToolTip()
{
    // Creation waits until the button has a window; once the tip exists, later calls return at
    // once.
    if (m_ToolTip.m_hWnd || !m_hWnd)
        return;
    m_ToolTip.Create(this);
    // The tip starts inactive until SetTooltipText activates it; the width limit lets long text
    // wrap onto several lines.
    m_ToolTip.Activate(FALSE);
    m_ToolTip.SetMaxTipWidth(400);
}

void CImageButton::SetTooltipText(LPCWSTR text, BOOL activate)
{
    // A null text is ignored and leaves the current tip as it is.
    if (!text)
        return;
    InitToolTip();
    // The single tool, id 1, covers the client area as it is on the first call; later calls change
    // only its text and active state.
    if (m_ToolTip.GetToolCount() == 0) {
        CRect client;
        GetClientRect(&client);
        m_ToolTip.AddTool(this, text, &client, 1);
    }
    m_ToolTip.UpdateTipText(text, this, 1);
    m_ToolTip.Activate(activate);
}

DWORD CImageButton::SetMenu(UINT menuId, HWND parent, BOOL repaint)
{
    // Any earlier menu is destroyed first, so a zero id simply removes the menu.
    if (m_menu) {
        m_menu->DestroyMenu();
        delete m_menu;
        m_menu = nullptr;
    }
    m_hParentWndMenu = nullptr;
    m_bMenuDisplayed = false;
    if (menuId) {
        m_menu = new CIconMenu;
        // A failed load leaves the button without a menu and without a repaint.
        if (!m_menu->LoadMenu(menuId)) {
            delete m_menu;
            m_menu = nullptr;
            return BTNST_BADPARAM;
        }
        m_hParentWndMenu = parent;
    }
    Repaint(repaint);
    return BTNST_OK;
}

DWORD CImageButton::SetMenuCallback(HWND callbackWnd, UINT message, LPARAM lParam)
{
    // The values are read only in OnClicked, and the message is sent only when both the window and
    // the message are nonzero.
    m_callbackWnd = callbackWnd;
    m_callbackMessage = message;
    m_callbackParam = lParam;
    return BTNST_OK;
}

BOOL CImageButton::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // Returning TRUE keeps the default handler from putting back the class cursor.
    if (m_hCursor) {
        ::SetCursor(m_hCursor);
        return TRUE;
    }
    return CButton::OnSetCursor(wnd, hitTest, message);
}

void CImageButton::CancelHover()
{
    // Only flat buttons ever set m_bMouseOnButton, so for other buttons this does nothing; the
    // repaint drops the raised edge and the hover colours.
    if (!m_bIsFlat || !m_bMouseOnButton)
        return;
    m_bMouseOnButton = false;
    Invalidate();
}

void CImageButton::OnKillFocus(CWnd* next)
{
    CButton::OnKillFocus(next);
    CancelHover();
}

void CImageButton::OnMouseMove(UINT flags, CPoint point)
{
    CButton::OnMouseMove(flags, point);
    if (!m_bIsFlat)
        return;
    // While the button is held outside it, the hover does not come back until it is let go.
    if ((flags & MK_LBUTTON) && !m_bMouseOnButton)
        return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    bool active = ::GetActiveWindow() != nullptr;
    // The cursor is checked against the window under it, so a window covering the button ends the
    // hover; without an active window in this thread, hover starts only if SetAlwaysTrack allows
    // it.
    if (::WindowFromPoint(cursor) == m_hWnd && (active || m_bAlwaysTrack)) {
        if (!m_bMouseOnButton) {
            m_bMouseOnButton = true;
            Invalidate();
            // Leave tracking ends after one WM_MOUSELEAVE, so it is requested again each time the
            // mouse enters; OnMouseLeave then clears the hover.
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&track);
        }
    } else {
        CancelHover();
    }
}

void CImageButton::OnMouseLeave() { CancelHover(); }

void CImageButton::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CButton::OnActivate(state, other, minimized);
    // Only deactivation clears the hover; becoming active waits for the next mouse move.
    if (LOWORD(state) == WA_INACTIVE)
        CancelHover();
}

void CImageButton::OnEnable(BOOL enable)
{
    CButton::OnEnable(enable);
    if (!enable) {
        // A button that is switched off hands its focus on; one without the focus leaves it be.
        if (::GetFocus() == m_hWnd) {
            HWND parent = ::GetParent(m_hWnd);
            // GetNextDlgTabItem may return this button itself when nothing else can take the
            // focus; the parent takes it then.
            HWND next = parent ? ::GetNextDlgTabItem(parent, m_hWnd, FALSE) : nullptr;
            if (next && next != m_hWnd)
                ::SetFocus(next);
            else if (parent)
                ::SetFocus(parent);
        }
        CancelHover();
    }
}

void CImageButton::OnCancelMode()
{
    // Cancel mode comes, for example, when a message box appears or the capture is taken away, so
    // the hover must not stay lit.
    CButton::OnCancelMode();
    CancelHover();
}

LRESULT CImageButton::OnGetDlgCode(WPARAM, LPARAM)
{
    // The default code for an owner-drawn button does not mark it as a push button, so the dialog
    // manager is told here which kind it is; that is how it finds and moves the default button.
    LRESULT code = Default();
    code |= m_bIsDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
    return code;
}

// The hollow brush makes the background erase paint nothing; every pixel comes from DrawItem.
HBRUSH CImageButton::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)); }

LRESULT CImageButton::OnMenuChar(UINT ch, UINT flags, CMenu* menu)
{
    // Keyboard mnemonics in a menu that CIconMenu owns are answered by it; any other menu goes to
    // the default handling.
    if (CIconMenu::IsOwnedMenuHandle(menu))
        return CIconMenu::AnswerMenuChar(ch, flags, menu);
    return CButton::OnMenuChar(ch, flags, menu);
}

void CImageButton::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item)
{
    // Only menu items are measured here, and only while the button's menu is one CIconMenu owns;
    // controls fall through to the base class.
    if (m_menu && item && item->CtlType == ODT_MENU && CIconMenu::IsOwnedMenuHandle(m_menu)) {
        m_menu->MeasureItem(item);
        return;
    }
    CButton::OnMeasureItem(id, item);
}

LRESULT CImageButton::OnSetStyle(WPARAM wParam, LPARAM lParam)
{
    UINT type = static_cast<UINT>(wParam) & BS_TYPEMASK;
    if (type == BS_DEFPUSHBUTTON)
        m_bIsDefault = true;
    else if (type == BS_PUSHBUTTON)
        m_bIsDefault = false;
    // The dialog manager moves the default look between buttons; this one stays owner-drawn.
    return DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW, lParam);
}

LRESULT CImageButton::OnSetCheck(WPARAM wParam, LPARAM)
{
    // Checked and indeterminate both read back as 1, so three-state types behave as two-state
    // ones; unlike SetCheck, this sets the state for any button type.
    m_nCheck = wParam == BST_CHECKED || wParam == BST_INDETERMINATE ? 1 : 0;
    Invalidate();
    return 0;
}

// Returns 0 or 1, never BST_INDETERMINATE.
LRESULT CImageButton::OnGetCheck(WPARAM, LPARAM) { return m_nCheck; }

void CImageButton::OnSysColorChange()
{
    CButton::OnSysColorChange();
    // The cached parent picture was taken in the old colours, so it is dropped, and
    // SetDefaultColors replaces every colour, custom ones included, with the new system values.
    DropBackgroundCache();
    SetDefaultColors(TRUE);
}

BOOL CImageButton::OnClicked()
{
    // The click takes the focus first, so the focus colours and rectangle follow it. Only one
    // action runs: the check box toggle, otherwise the menu, otherwise the URL.
    SetFocus();
    if (m_bIsCheckBox) {
        m_nCheck = !m_nCheck;
        Invalidate();
    } else if (m_menu && m_menu->m_hMenu) {
        // m_bMenuDisplayed makes DrawItem draw the button pressed, and UpdateWindow paints that
        // before the menu's modal loop starts.
        m_bMenuDisplayed = true;
        Invalidate();
        UpdateWindow();
        CMenu* popup = m_menu->GetSubMenu(0);
        // The callback is sent, not posted, so its handler can change the sub-menu before it
        // opens.
        if (m_callbackWnd && m_callbackMessage)
            ::SendMessageW(m_callbackWnd, m_callbackMessage, reinterpret_cast<WPARAM>(popup ? popup->m_hMenu : nullptr),
                           m_callbackParam);
        CRect window;
        GetWindowRect(&window);
        UINT command = 0;
        // The menu opens at the button's bottom-left corner in screen coordinates; TPM_RETURNCMD
        // returns the chosen id, or 0 when the menu is dismissed, and TPM_NONOTIFY keeps
        // WM_COMMAND from reaching the button itself.
        if (popup)
            command = static_cast<UINT>(::TrackPopupMenu(popup->m_hMenu,
                                                         TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                         window.left, window.bottom, 0, m_hWnd, nullptr));
        m_bMenuDisplayed = false;
        Invalidate();
        // The choice is posted to the parent given to SetMenu; with no parent the choice goes
        // nowhere.
        if (command && m_hParentWndMenu)
            ::PostMessageW(m_hParentWndMenu, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    } else if (!m_szURL.IsEmpty()) {
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof(info);
        // SEE_MASK_FLAG_NO_UI keeps error dialogs from appearing when the address cannot be
        // opened.
        info.fMask = SEE_MASK_FLAG_NO_UI;
        info.lpVerb = u"open";
        info.lpFile = m_szURL.GetString();
        info.nShow = SW_SHOWMAXIMIZED;
        ::ShellExecuteExW(&info);
    }
    // The parent hears of the click as well.
    return FALSE;
}
