#pragma once
// Dialog data exchange: DoDataExchange names, control by control, the member each control shows.
// UpdateData(FALSE) puts the members into the controls; UpdateData(TRUE) reads them back, and a
// text that is no number for an int member stops the exchange: the user is told, the control gets
// the focus and every member read so far gets its old value back.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/Exception.h"
#include "platform/user/UserTypes.h"

class CWnd;

// Ends an exchange the user has already been told about; UpdateData catches it.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)

public:
    using CException::CException;
};

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) { }

    // The control with that id; null when the dialog has none (the member is then left alone).
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Puts the focus on the last control prepared and ends the exchange.
    [[noreturn]] void Fail();

    // Keeps a member's value so that a failed exchange can give it back.
    template <class Member>
    void Remember(Member& member)
    {
        m_undo.push_back([&member, old = member] { member = old; });
    }
    void RestoreMembers();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

private:
    HWND m_lastControl = nullptr;
    bool m_lastWasEdit = false;
    std::vector<std::function<void()>> m_undo;
};

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
// Check state 0, 1 or 2 of a check box.
void DDX_Check(CDataExchange* dx, int id, int& value);
// The index of the checked radio button in the group that starts at id; -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// The combo box's text: the selected item of a drop-down list, the edit text of the others.
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_Slider(CDataExchange* dx, int id, int& value);
// Attaches the member to the control by subclassing (once per window the control has).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

namespace platform {
// A control's text as an int: blanks around an optional sign and decimal digits, within the
// int's range; false for anything else ("abc", "", "99999999999").
bool ParseDialogInteger(std::u16string_view text, int* value);
} // namespace platform
