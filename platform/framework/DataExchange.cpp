/*
 * Moves values between dialog controls and member variables, in the direction m_bSaveAndValidate
 * chooses, and parses integers typed into edits. Each DDX function finds its control through
 * PrepareCtrl or PrepareEditCtrl, which records it so Fail can focus it, select an edit's text and
 * throw a CUserException. When saving, each function that stores a value calls Remember before
 * overwriting the member; RestoreMembers runs the m_undo entries newest first and clears them. A
 * missing control makes a function return without touching its member.
 */
#include "platform/framework/DataExchange.h"

#include <limits>

#include "platform/controls/Controls.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/Wnd.h"
#include "platform/user/User.h"

IMPLEMENT_DYNAMIC(CUserException, CException)

namespace {

constexpr const WCHAR* notAnInteger = u"Please enter an integer.";

CString ControlText(HWND control)
{
    CString text;
    int length = ::GetWindowTextLengthW(control);
    // The buffer takes the reported length; GetWindowText is given one more for the terminator it
    // writes.
    WCHAR* buffer = text.GetBufferSetLength(length);
    ::GetWindowTextW(control, buffer, length + 1);
    text.ReleaseBuffer();
    return text;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

} // namespace

namespace platform {

bool ParseDialogInteger(std::u16string_view text, int* value)
{
    // Only spaces and tabs at the ends are trimmed; a blank between digits fails the digit check
    // below.
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    // At most one sign is taken; "+-5" fails on its second sign.
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    // Empty text, or a sign alone, is not a number.
    if (text.empty())
        return false;
    // Counted one past the int's range so that its most negative value still fits.
    constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    long long magnitude = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        // Checked at each digit, so the magnitude never grows far past the limit. "-2147483648"
        // reaches exactly the limit and becomes the int's minimum; "2147483648" passes here but
        // fails the range check below.
        if (magnitude > limit)
            return false;
    }
    long long result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return false;
    *value = static_cast<int>(result);
    return true;
}

} // namespace platform

HWND CDataExchange::PrepareCtrl(int id)
{
    HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id) : nullptr;
    // Remembered for Fail; the edit flag is reset so a non-edit control is never sent EM_SETSEL.
    m_lastControl = control;
    m_lastWasEdit = false;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND control = PrepareCtrl(id);
    m_lastWasEdit = control != nullptr;
    return control;
}

void CDataExchange::Fail()
{
    if (m_lastControl && ::IsWindow(m_lastControl)) {
        ::SetFocus(m_lastControl);
        if (m_lastWasEdit)
            ::SendMessageW(m_lastControl, EM_SETSEL, 0, -1); // ready to be typed over
    }
    throw new CUserException;
}

void CDataExchange::RestoreMembers()
{
    // Newest first, so a member remembered twice ends with the value saved first.
    for (auto undo = m_undo.rbegin(); undo != m_undo.rend(); ++undo)
        (*undo)();
    m_undo.clear();
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate) {
        // Remembered before it is overwritten, so RestoreMembers can put the old text back.
        dx->Remember(value);
        value = ControlText(control);
    } else {
        ::SetWindowTextW(control, value.GetString());
    }
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (!dx->m_bSaveAndValidate) {
        CString text;
        // Loading writes the number in decimal.
        text.Format(u"%d", value);
        ::SetWindowTextW(control, text.GetString());
        return;
    }
    CString text = ControlText(control);
    int parsed = 0;
    if (!platform::ParseDialogInteger(std::u16string_view(text.GetString(), static_cast<std::size_t>(text.GetLength())),
                                      &parsed)) {
        ::MessageBoxW(dx->m_pDlgWnd->GetSafeHwnd(), notAnInteger, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
        // Fail throws after the message box, so bad input leaves the member and its undo list
        // unchanged.
        dx->Fail();
    }
    dx->Remember(value);
    value = parsed;
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate) {
        dx->Remember(value);
        value = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
    } else {
        ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND first = dx->PrepareCtrl(id);
    if (!first)
        return;
    if (dx->m_bSaveAndValidate)
        dx->Remember(value);
    // The index counts only radio buttons; -1 stands for none checked.
    int index = 0;
    int checked = -1;
    // The group runs from the first button to the next control that starts a group of its own.
    for (HWND control = first; control; control = ::GetWindow(control, GW_HWNDNEXT)) {
        // The first button starts the group itself, so its own WS_GROUP style does not end it.
        if (control != first && (::GetWindowLongW(control, GWL_STYLE) & static_cast<LONG>(WS_GROUP)))
            break;
        // Controls that are not radio buttons are skipped without taking an index.
        if (!(::SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (dx->m_bSaveAndValidate) {
            // The first checked button wins: with three buttons and the second checked, the value
            // is 1.
            if (checked < 0 && ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED)
                checked = index;
        } else {
            ::SendMessageW(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
    if (dx->m_bSaveAndValidate)
        value = checked;
}

void DDX_CBString(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    // A drop-down list has no edit, so its value comes from the selected item rather than the
    // window text.
    bool dropDownList = (::GetWindowLongW(control, GWL_STYLE) & 0x3) == static_cast<LONG>(CBS_DROPDOWNLIST);
    if (dx->m_bSaveAndValidate) {
        dx->Remember(value);
        if (!dropDownList) {
            value = ControlText(control);
            return;
        }
        auto selected = ::SendMessageW(control, CB_GETCURSEL, 0, 0);
        // No selected item saves an empty string.
        if (selected == CB_ERR) {
            value.Empty();
            return;
        }
        auto length = ::SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
        // A failed length query saves an empty string, not an unfilled buffer.
        if (length < 0) {
            value.Empty();
            return;
        }
        WCHAR* buffer = value.GetBufferSetLength(static_cast<int>(length));
        ::SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(buffer));
        value.ReleaseBuffer();
        return;
    }
    // The item the text begins; a combo box with an edit shows the text even when no item has it.
    if (::SendMessageW(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
            CB_ERR &&
        !dropDownList)
        ::SetWindowTextW(control, value.GetString());
}

void DDX_Slider(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate) {
        dx->Remember(value);
        // The thumb's position is saved as is, within whatever range the slider was given.
        value = static_cast<int>(::SendMessageW(control, TBM_GETPOS, 0, 0));
    } else {
        ::SendMessageW(control, TBM_SETPOS, TRUE, value);
    }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // A member already attached keeps its window; a dialog made again brings a new control.
    if (control.GetSafeHwnd())
        return;
    HWND window = dx->PrepareCtrl(id);
    if (window)
        control.SubclassWindow(window);
}
