/*
 * Wrappers for the tab control, the date and time picker, the up-down control and the toolbar
 * control. Each class creates its window through CreateControl with its common-control class name,
 * and each call sends one message through Send, casting parameters and results, with no state kept
 * in the wrapper. Hiding CWnd::Create leaves only the control-class Create open to callers. The
 * toolbar's Create also sends the button record size that later button messages rely on.
 */
#pragma once
// The thin classes of the tab control, the time picker, the up-down control and the toolbar, as in
// ControlWrappers.h: each call is the control's message with its parameters.

#include "platform/framework/ControlWrappers.h"

// Every index here is the tab's position, counted from 0.
class CTabCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CTabCtrl)

public:
    // The control's window text starts empty; tabs are added afterwards.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(WC_TABCONTROLW, u"", style, rect, parent, id);
    }
    // Only the text is given (TCIF_TEXT); the cast is needed because the record's text field is
    // not const. Returns the new tab's index, or -1 on failure.
    LONG InsertItem(int item, LPCWSTR text)
    {
        TCITEMW record{};
        record.mask = TCIF_TEXT;
        record.pszText = const_cast<LPWSTR>(text);
        return static_cast<LONG>(Send(TCM_INSERTITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&record)));
    }
    // The record's mask chooses which of its fields the control reads.
    LONG InsertItem(int item, TCITEMW* record)
    {
        return static_cast<LONG>(Send(TCM_INSERTITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(record)));
    }
    // Fills only the fields the record's mask asks for; the caller sets the mask and any text
    // buffer before the call.
    BOOL GetItem(int item, TCITEMW* record) const
    {
        return static_cast<BOOL>(Send(TCM_GETITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(record)));
    }
    BOOL SetItem(int item, TCITEMW* record)
    {
        return static_cast<BOOL>(Send(TCM_SETITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(record)));
    }
    BOOL DeleteItem(int item) { return static_cast<BOOL>(Send(TCM_DELETEITEM, static_cast<WPARAM>(item))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(Send(TCM_DELETEALLITEMS)); }
    int GetItemCount() const { return static_cast<int>(Send(TCM_GETITEMCOUNT)); }
    int GetCurSel() const { return static_cast<int>(Send(TCM_GETCURSEL)); }
    // Returns the previously selected tab, or -1 if none was selected.
    int SetCurSel(int item) { return static_cast<int>(Send(TCM_SETCURSEL, static_cast<WPARAM>(item))); }
    int GetCurFocus() const { return static_cast<int>(Send(TCM_GETCURFOCUS)); }
    void SetCurFocus(int item) { Send(TCM_SETCURFOCUS, static_cast<WPARAM>(item)); }
    BOOL GetItemRect(int item, RECT* rect) const
    {
        return static_cast<BOOL>(Send(TCM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)));
    }
    // Returns the tab under the point in info, or -1; info's flags say where the point fell.
    int HitTest(TCHITTESTINFO* info) const
    {
        return static_cast<int>(Send(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    // larger: TRUE turns a display area into the window's rectangle, FALSE the reverse.
    void AdjustRect(BOOL larger, RECT* rect) { Send(TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(rect)); }
    int GetRowCount() const { return static_cast<int>(Send(TCM_GETROWCOUNT)); }
    HIMAGELIST GetImageList() const { return reinterpret_cast<HIMAGELIST>(Send(TCM_GETIMAGELIST)); }
    HIMAGELIST SetImageList(HIMAGELIST list)
    {
        return reinterpret_cast<HIMAGELIST>(Send(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list)));
    }

private:
    using CWnd::Create;
};

// The picker's time is exchanged as SYSTEMTIME.
class CDateTimeCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(DATETIMEPICK_CLASSW, u"", style, rect, parent, id);
    }
    // GDT_VALID with the time, GDT_NONE when the picker holds none, GDT_ERROR.
    DWORD GetTime(SYSTEMTIME* time) const
    {
        return static_cast<DWORD>(Send(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time)));
    }
    // A null time sends GDT_NONE, asking the picker to hold no time; otherwise GDT_VALID with the
    // given time.
    BOOL SetTime(const SYSTEMTIME* time)
    {
        return static_cast<BOOL>(Send(DTM_SETSYSTEMTIME, time ? GDT_VALID : GDT_NONE, reinterpret_cast<LPARAM>(time)));
    }

private:
    using CWnd::Create;
};

class CSpinButtonCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(UPDOWN_CLASSW, u"", style, rect, parent, id);
    }
    // The 32-bit range messages carry both limits in full, lower in wParam and upper in lParam.
    void SetRange32(int lower, int upper) { Send(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    // The control writes the limits straight into the two referenced ints.
    void GetRange32(int& lower, int& upper) const
    {
        Send(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    }
    // Returns the position held before.
    int SetPos32(int pos) { return static_cast<int>(Send(UDM_SETPOS32, 0, pos)); }
    // The position; error, when given, is set when the buddy's text is not a number.
    int GetPos32(BOOL* error = nullptr) const
    {
        return static_cast<int>(Send(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
    }
    // A null buddy sends a null handle, leaving the control with no buddy; the previous buddy
    // comes back as a CWnd.
    CWnd* SetBuddy(CWnd* buddy)
    {
        return CWnd::FromHandle(reinterpret_cast<HWND>(
            Send(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->GetSafeHwnd() : nullptr))));
    }
    CWnd* GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(Send(UDM_GETBUDDY))); }

private:
    using CWnd::Create;
};

// Buttons are addressed by index in some calls and by command id in others; the parameter names
// say which.
class CToolBarCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CToolBarCtrl)

public:
    // The control fails if its window cannot be made; otherwise TB_BUTTONSTRUCTSIZE must reach it
    // before any button is added, so it is sent here.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        if (!CreateControl(TOOLBARCLASSNAMEW, u"", style, rect, parent, id))
            return FALSE;
        Send(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
        return TRUE;
    }
    // buttons must point to count records of the size registered in Create.
    BOOL AddButtons(int count, const TBBUTTON* buttons)
    {
        return static_cast<BOOL>(Send(TB_ADDBUTTONSW, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buttons)));
    }
    BOOL InsertButton(int index, const TBBUTTON* button)
    {
        return static_cast<BOOL>(Send(TB_INSERTBUTTONW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(button)));
    }
    BOOL DeleteButton(int index) { return static_cast<BOOL>(Send(TB_DELETEBUTTON, static_cast<WPARAM>(index))); }
    int GetButtonCount() const { return static_cast<int>(Send(TB_BUTTONCOUNT)); }
    BOOL GetButton(int index, TBBUTTON* button) const
    {
        return static_cast<BOOL>(Send(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(button)));
    }
    // Returns the index of the button with that command id.
    int CommandToIndex(UINT id) const { return static_cast<int>(Send(TB_COMMANDTOINDEX, id)); }
    // The flag goes in the low word of lParam; the high word stays zero.
    BOOL EnableButton(int id, BOOL enable = TRUE) { return static_cast<BOOL>(Send(TB_ENABLEBUTTON, static_cast<WPARAM>(id), MAKELONG(enable, 0))); }
    BOOL CheckButton(int id, BOOL check = TRUE) { return static_cast<BOOL>(Send(TB_CHECKBUTTON, static_cast<WPARAM>(id), MAKELONG(check, 0))); }
    BOOL IsButtonChecked(int id) const { return Send(TB_ISBUTTONCHECKED, static_cast<WPARAM>(id)) != 0; }
    // Returns the button's TBSTATE_ bits.
    int GetState(int id) const { return static_cast<int>(Send(TB_GETSTATE, static_cast<WPARAM>(id))); }
    BOOL SetState(int id, UINT state) { return static_cast<BOOL>(Send(TB_SETSTATE, static_cast<WPARAM>(id), MAKELONG(state, 0))); }
    BOOL GetItemRect(int index, RECT* rect) const
    {
        return static_cast<BOOL>(Send(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
    }
    // An index; ~i over separator i, ~count over no button.
    int HitTest(POINT* point) const { return static_cast<int>(Send(TB_HITTEST, 0, reinterpret_cast<LPARAM>(point))); }
    // strings is a list of texts, each ended by a null, with an empty text closing the list.
    // Returns the pool index of the first text added, or -1.
    int AddStrings(LPCWSTR strings) { return static_cast<int>(Send(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(strings))); }
    HIMAGELIST SetImageList(HIMAGELIST list)
    {
        return reinterpret_cast<HIMAGELIST>(Send(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list)));
    }
    // Asks the control to size itself again for its buttons.
    void AutoSize() { Send(TB_AUTOSIZE); }

private:
    using CWnd::Create;
};
