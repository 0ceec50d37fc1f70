/*
 * Declares the control wrappers. CControlWnd holds the Send helper and the shared CreateControl,
 * and each derived class adds a typed Create plus methods that pack their arguments into a control
 * message's wParam and lParam and cast the reply back. Methods that need a filled record, a buffer
 * or more than one message are only declared here and are defined in ControlWrappers.cpp. Each
 * call goes to m_hWnd as it stands, so the control window must already exist. CListCtrl is the
 * only wrapper with state of its own: a header wrapper that it points at the list's header window
 * each time it is asked for it.
 */
#pragma once
// One thin window class per control: each call is the control's message with its parameters, so
// a dialog's member (DDX_Control) or a view reads and sets the control through its object.
// Create makes the control as a child of the parent with the given id.

#include "platform/base/CString.h"
#include "platform/controls/Controls.h"
#include "platform/framework/ScrollBar.h"
#include "platform/framework/Wnd.h"
#include "platform/user/Messages.h"
#include "platform/user/OwnerDraw.h"

namespace platform {
// Registers the standard controls' classes and the common controls', once: dialogs and wrappers
// make them without the program asking first.
void EnsureControlClasses();
// The text of a control's item from a get-length and a get-text message pair.
CString ItemText(HWND control, UINT lengthMessage, UINT textMessage, WPARAM index);
} // namespace platform

// A control of a registered class, made by its wrapper's Create.
class CControlWnd : public CWnd {
    DECLARE_DYNAMIC(CControlWnd)

public:
    // Every wrapper's Create comes here. The class registration runs before the window is made,
    // and WS_CHILD is always added to style.
    BOOL CreateControl(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

protected:
    // The call is synchronous: it returns only after the control has handled the message, so a
    // pointer to a local record passed in lParam stays valid for as long as the control uses it.
    // It is const so that getters can use it.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }

    // Protected, not private: each wrapper hides CWnd's generic Create behind its own typed one
    // again, and a using-declaration may only name what the base lets it reach.
    using CWnd::Create;
};

// One class, "Button", serves push buttons, check boxes and radio buttons. The style passed to
// Create picks which one is made.
class CButton : public CControlWnd {
    DECLARE_DYNAMIC(CButton)

public:
    BOOL Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(u"Button", caption, style, rect, parent, id);
    }
    int GetCheck() const { return static_cast<int>(Send(BM_GETCHECK)); }
    void SetCheck(int check) { Send(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetState() const { return static_cast<UINT>(Send(BM_GETSTATE)); }
    void SetState(BOOL highlight) { Send(BM_SETSTATE, static_cast<WPARAM>(highlight)); }
    // Masks the window style down to its low word, where the button's own style bits sit, and
    // drops the general window styles in the high word.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    // redraw goes in lParam. Nonzero repaints the button at once with the new style.
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { Send(BM_SETSTYLE, style, redraw); }
    // BM_SETIMAGE returns the image the button held before, so the caller can free or restore it.
    HBITMAP SetBitmap(HBITMAP bitmap)
    {
        return reinterpret_cast<HBITMAP>(Send(BM_SETIMAGE, 0 /* IMAGE_BITMAP */, reinterpret_cast<LPARAM>(bitmap)));
    }
    HICON SetIcon(HICON icon)
    {
        return reinterpret_cast<HICON>(Send(BM_SETIMAGE, 1 /* IMAGE_ICON */, reinterpret_cast<LPARAM>(icon)));
    }

private:
    using CWnd::Create;
};

class CStatic : public CControlWnd {
    DECLARE_DYNAMIC(CStatic)

public:
    // id defaults to 0xFFFF when the caller gives none.
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF)
    {
        return CreateControl(u"Static", text, style, rect, parent, id);
    }
    // STM_SETICON takes the icon in wParam, unlike SetBitmap, which puts the image type in wParam
    // and the handle in lParam. Both return the image that was there before.
    HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(Send(STM_SETICON, reinterpret_cast<WPARAM>(icon))); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(Send(STM_GETICON)); }
    HBITMAP SetBitmap(HBITMAP bitmap)
    {
        return reinterpret_cast<HBITMAP>(Send(STM_SETIMAGE, 0 /* IMAGE_BITMAP */, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(Send(STM_GETIMAGE, 0)); }

private:
    using CWnd::Create;
};

class CEdit : public CControlWnd {
    DECLARE_DYNAMIC(CEdit)

public:
    // An edit control always starts with empty text. The text is set afterwards through the
    // window.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(u"Edit", u"", style, rect, parent, id);
    }
    // start and end are character positions. After the selection is set, a second message scrolls
    // the caret into view unless noScroll is TRUE.
    void SetSel(int start, int end, BOOL noScroll = FALSE)
    {
        Send(EM_SETSEL, static_cast<WPARAM>(start), end);
        if (!noScroll)
            Send(EM_SCROLLCARET);
    }
    // EM_GETSEL writes both ends through the two DWORD pointers, and these are then cast to int.
    // For example, a selection of the first three characters gives start 0 and end 3.
    void GetSel(int& start, int& end) const
    {
        DWORD startPos = 0, endPos = 0;
        Send(EM_GETSEL, reinterpret_cast<WPARAM>(&startPos), reinterpret_cast<LPARAM>(&endPos));
        start = static_cast<int>(startPos);
        end = static_cast<int>(endPos);
    }
    // canUndo goes in wParam. Nonzero lets Undo take back the replacement.
    void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE) { Send(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text)); }
    void SetLimitText(UINT max) { Send(EM_SETLIMITTEXT, max); }
    void LimitText(int max = 0) { Send(EM_LIMITTEXT, static_cast<WPARAM>(max)); }
    UINT GetLimitText() const { return static_cast<UINT>(Send(EM_GETLIMITTEXT)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(Send(EM_SETREADONLY, readOnly)); }
    void SetPasswordChar(WCHAR ch) { Send(EM_SETPASSWORDCHAR, ch); }
    WCHAR GetPasswordChar() const { return static_cast<WCHAR>(Send(EM_GETPASSWORDCHAR)); }
    BOOL GetModify() const { return static_cast<BOOL>(Send(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { Send(EM_SETMODIFY, modified); }
    int GetLineCount() const { return static_cast<int>(Send(EM_GETLINECOUNT)); }
    // -1 stands for the line holding the caret. The reply is the character index where that line
    // starts.
    int LineIndex(int line = -1) const { return static_cast<int>(Send(EM_LINEINDEX, static_cast<WPARAM>(line))); }
    int LineLength(int index = -1) const { return static_cast<int>(Send(EM_LINELENGTH, static_cast<WPARAM>(index))); }
    int LineFromChar(int index = -1) const { return static_cast<int>(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(index))); }
    // EM_LINESCROLL takes the horizontal count in wParam and the line count in lParam, the
    // opposite order to this method's parameters.
    void LineScroll(int lines, int chars = 0) { Send(EM_LINESCROLL, static_cast<WPARAM>(chars), lines); }
    int GetFirstVisibleLine() const { return static_cast<int>(Send(EM_GETFIRSTVISIBLELINE)); }
    BOOL CanUndo() const { return static_cast<BOOL>(Send(EM_CANUNDO)); }
    BOOL Undo() { return static_cast<BOOL>(Send(EM_UNDO)); }
    void EmptyUndoBuffer() { Send(EM_EMPTYUNDOBUFFER); }
    // Both margin flags are always sent, so each call sets the left and right margins together.
    // MAKELONG puts left in the low word and right in the high word. For example, 4 and 6 become
    // 0x00060004.
    void SetMargins(UINT left, UINT right) { Send(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(left, right)); }
    void Cut() { Send(WM_CUT); }
    void Copy() { Send(WM_COPY); }
    void Paste() { Send(WM_PASTE); }
    void Clear() { Send(WM_CLEAR); }

private:
    using CWnd::Create;
};

// Wraps the "ListBox" class. The owner-draw virtuals below let a derived class draw, measure and
// compare its own items.
class CListBox : public CControlWnd {
    DECLARE_DYNAMIC(CListBox)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(u"ListBox", u"", style, rect, parent, id);
    }
    int GetCount() const { return static_cast<int>(Send(LB_GETCOUNT)); }
    int AddString(LPCWSTR text) { return static_cast<int>(Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int InsertString(int index, LPCWSTR text)
    {
        return static_cast<int>(Send(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    // The index is a UINT here. The reply is the number of items left, or a negative error.
    int DeleteString(UINT index) { return static_cast<int>(Send(LB_DELETESTRING, index)); }
    void ResetContent() { Send(LB_RESETCONTENT); }
    int GetCurSel() const { return static_cast<int>(Send(LB_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(Send(LB_SETCURSEL, static_cast<WPARAM>(index))); }
    int GetSel(int index) const { return static_cast<int>(Send(LB_GETSEL, static_cast<WPARAM>(index))); }
    // LB_SETSEL takes the select flag in wParam and the index in lParam, the opposite order to
    // most calls here.
    int SetSel(int index, BOOL select = TRUE) { return static_cast<int>(Send(LB_SETSEL, select, index)); }
    int GetSelCount() const { return static_cast<int>(Send(LB_GETSELCOUNT)); }
    // items must have room for at least max ints. The reply is how many indexes were written.
    int GetSelItems(int max, LPINT items) const
    {
        return static_cast<int>(Send(LB_GETSELITEMS, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(items)));
    }
    int GetTextLen(int index) const { return static_cast<int>(Send(LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
    // Goes through platform::ItemText, so a bad index or an empty item sets text to an empty
    // string instead of leaving it unchanged.
    void GetText(int index, CString& text) const
    {
        text = platform::ItemText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, static_cast<WPARAM>(index));
    }
    // The value stored with the item is returned as is. The control's error reply for a bad index
    // passes through the cast unchanged.
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(Send(LB_GETITEMDATA, static_cast<WPARAM>(index))); }
    int SetItemData(int index, DWORD_PTR data)
    {
        return static_cast<int>(Send(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    int GetTopIndex() const { return static_cast<int>(Send(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) { return static_cast<int>(Send(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
    // start is passed straight to the control, which uses it as the point where the search begins.
    // FindString matches a text prefix, while FindStringExact matches the whole text.
    int FindString(int start, LPCWSTR text) const
    {
        return static_cast<int>(Send(LB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int start, LPCWSTR text) const
    {
        return static_cast<int>(Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int SelectString(int start, LPCWSTR text)
    {
        return static_cast<int>(Send(LB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int GetItemRect(int index, LPRECT rect) const
    {
        return static_cast<int>(Send(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
    }
    int GetItemHeight(int index) const { return static_cast<int>(Send(LB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
    // height goes in lParam, and index says which item it is for.
    int SetItemHeight(int index, UINT height) { return static_cast<int>(Send(LB_SETITEMHEIGHT, static_cast<WPARAM>(index), height)); }
    void SetHorizontalExtent(int extent) { Send(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent)); }
    int GetHorizontalExtent() const { return static_cast<int>(Send(LB_GETHORIZONTALEXTENT)); }

    // An owner-drawn list's items, as its parent is asked about them: the parent hands them back
    // to the list's object, so a class draws its own items.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT item);
    // Takes the reflected draw, measure and compare messages and calls the three virtuals above.
    // Any other message goes to CControlWnd's handler.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    using CWnd::Create;
};

// Wraps the "ComboBox" class. The item methods work on its list part, as in CListBox.
class CComboBox : public CControlWnd {
    DECLARE_DYNAMIC(CComboBox)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(u"ComboBox", u"", style, rect, parent, id);
    }
    int GetCount() const { return static_cast<int>(Send(CB_GETCOUNT)); }
    int AddString(LPCWSTR text) { return static_cast<int>(Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int InsertString(int index, LPCWSTR text)
    {
        return static_cast<int>(Send(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(UINT index) { return static_cast<int>(Send(CB_DELETESTRING, index)); }
    void ResetContent() { Send(CB_RESETCONTENT); }
    int GetCurSel() const { return static_cast<int>(Send(CB_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(Send(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    int GetLBTextLen(int index) const { return static_cast<int>(Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(index))); }
    // Goes through platform::ItemText with the combo's length and text pair, so a bad index gives
    // an empty string.
    void GetLBText(int index, CString& text) const
    {
        text = platform::ItemText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, static_cast<WPARAM>(index));
    }
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(Send(CB_GETITEMDATA, static_cast<WPARAM>(index))); }
    int SetItemData(int index, DWORD_PTR data)
    {
        return static_cast<int>(Send(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    int FindString(int start, LPCWSTR text) const
    {
        return static_cast<int>(Send(CB_FINDSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int start, LPCWSTR text) const
    {
        return static_cast<int>(Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    int SelectString(int start, LPCWSTR text)
    {
        return static_cast<int>(Send(CB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    // Limits how many characters can be typed into the combo's edit part.
    BOOL LimitText(int max) { return static_cast<BOOL>(Send(CB_LIMITTEXT, static_cast<WPARAM>(max))); }
    // The show flag goes in wParam. It opens the drop-down list, or closes it when the flag is
    // FALSE.
    void ShowDropDown(BOOL show = TRUE) { Send(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(Send(CB_GETDROPPEDSTATE)); }
    int SetItemHeight(int index, UINT height) { return static_cast<int>(Send(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height)); }
    int GetItemHeight(int index) const { return static_cast<int>(Send(CB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
    // Sets the width of the drop-down list. The reply is the width the control actually uses.
    int SetDroppedWidth(UINT width) { return static_cast<int>(Send(CB_SETDROPPEDWIDTH, width)); }
    int GetDroppedWidth() const { return static_cast<int>(Send(CB_GETDROPPEDWIDTH)); }

private:
    using CWnd::Create;
};

// A tree of items named by HTREEITEM handles. Getters that read a TVITEMW set TVIF_HANDLE so the
// control knows which item is meant.
class CTreeCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CTreeCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(WC_TREEVIEWW, u"", style, rect, parent, id);
    }
    // The record's parent, insert-after position and item fields are passed as given. Returns the
    // new item's handle, or a null handle on failure.
    HTREEITEM InsertItem(LPTVINSERTSTRUCTW insert)
    {
        return reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(insert)));
    }
    // With the defaults, the item is added as the last top-level item.
    HTREEITEM InsertItem(LPCWSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item) { return static_cast<BOOL>(Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item))); }
    // TVI_ROOT names the whole tree, so this deletes every item in one message.
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    // code picks what happens, such as expanding, collapsing or toggling the item.
    BOOL Expand(HTREEITEM item, UINT code) { return static_cast<BOOL>(Send(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item))); }
    UINT GetCount() const { return static_cast<UINT>(Send(TVM_GETCOUNT)); }
    UINT GetVisibleCount() const { return static_cast<UINT>(Send(TVM_GETVISIBLECOUNT)); }
    UINT GetIndent() const { return static_cast<UINT>(Send(TVM_GETINDENT)); }
    void SetIndent(UINT indent) { Send(TVM_SETINDENT, indent); }
    // code picks the relation asked about, such as child, next sibling or parent. Returns a null
    // handle when there is no such item.
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const
    {
        return reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    // For root, first visible, selected and drop-highlight the control needs no start item, so a
    // null handle is passed.
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    BOOL ItemHasChildren(HTREEITEM item) const;
    BOOL Select(HTREEITEM item, UINT code) { return static_cast<BOOL>(Send(TVM_SELECTITEM, code, reinterpret_cast<LPARAM>(item))); }
    BOOL SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
    BOOL SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
    // The caller sets hItem and mask in the record. Only the fields named in the mask are filled
    // in.
    BOOL GetItem(TVITEMW* item) const { return static_cast<BOOL>(Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(TVITEMW* item) { return static_cast<BOOL>(Send(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCWSTR text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    // The handle goes in wParam and the mask in lParam. Only the state bits named in mask are
    // returned.
    UINT GetItemState(HTREEITEM item, UINT mask) const
    {
        return static_cast<UINT>(Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
    }
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    // The item's bounds in client coordinates. The item handle travels inside rect itself, so rect
    // must not be null.
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;
    HTREEITEM HitTest(POINT point, UINT* flags = nullptr) const;
    // The caller fills pt. The control fills flags and returns the item under that point, or a
    // null handle.
    HTREEITEM HitTest(TVHITTESTINFO* info) const
    {
        return reinterpret_cast<HTREEITEM>(Send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    BOOL EnsureVisible(HTREEITEM item) { return static_cast<BOOL>(Send(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SortChildren(HTREEITEM item) { return static_cast<BOOL>(Send(TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(item))); }
    // The record names the parent whose children are sorted and the compare function the control
    // calls for each pair.
    BOOL SortChildrenCB(LPTVSORTCB sort) { return static_cast<BOOL>(Send(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(sort))); }
    HIMAGELIST GetImageList(int kind) const { return reinterpret_cast<HIMAGELIST>(Send(TVM_GETIMAGELIST, static_cast<WPARAM>(kind))); }
    HIMAGELIST SetImageList(HIMAGELIST list, int kind)
    {
        return reinterpret_cast<HIMAGELIST>(Send(TVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(list)));
    }
    HIMAGELIST CreateDragImage(HTREEITEM item)
    {
        return reinterpret_cast<HIMAGELIST>(Send(TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(item)));
    }
    COLORREF SetBkColor(COLORREF colour) { return static_cast<COLORREF>(Send(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(colour))); }
    COLORREF SetTextColor(COLORREF colour) { return static_cast<COLORREF>(Send(TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(colour))); }
    // Any height below one resets it to the default. The reply is the previous height.
    int SetItemHeight(SHORT height) { return static_cast<int>(Send(TVM_SETITEMHEIGHT, static_cast<WPARAM>(height))); }
    int GetItemHeight() const { return static_cast<int>(Send(TVM_GETITEMHEIGHT)); }

private:
    using CWnd::Create;
};

// Column headings, as a stand-alone control or as the header a list control owns. Positions count
// from zero, from the left.
class CHeaderCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(WC_HEADERW, u"", style, rect, parent, id);
    }
    int GetItemCount() const { return static_cast<int>(Send(HDM_GETITEMCOUNT)); }
    // Inserts the item before position. Returns the index it actually got, or -1.
    int InsertItem(int position, HDITEMW* item)
    {
        return static_cast<int>(Send(HDM_INSERTITEMW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(item)));
    }
    BOOL DeleteItem(int position) { return static_cast<BOOL>(Send(HDM_DELETEITEM, static_cast<WPARAM>(position))); }
    BOOL GetItem(int position, HDITEMW* item) const
    {
        return static_cast<BOOL>(Send(HDM_GETITEMW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(int position, HDITEMW* item)
    {
        return static_cast<BOOL>(Send(HDM_SETITEMW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(item)));
    }
    BOOL GetItemRect(int position, LPRECT rect) const
    {
        return static_cast<BOOL>(Send(HDM_GETITEMRECT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(rect)));
    }
    // The caller gives the rectangle to fill. The control writes back the header's position and
    // size for that area.
    BOOL Layout(HDLAYOUT* layout) { return static_cast<BOOL>(Send(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(layout))); }

private:
    using CWnd::Create;
};

// A list of rows and columns. Subitem 0 is the row's own label, and subitems from 1 up fill the
// later columns.
class CListCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CListCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(WC_LISTVIEWW, u"", style, rect, parent, id);
    }
    int GetItemCount() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }
    // iItem picks the position. The reply is the index the item actually got, or -1 on failure.
    int InsertItem(const LVITEMW* item) { return static_cast<int>(Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    int InsertItem(int index, LPCWSTR text);
    int InsertItem(int index, LPCWSTR text, int image);
    BOOL DeleteItem(int index) { return static_cast<BOOL>(Send(LVM_DELETEITEM, static_cast<WPARAM>(index))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(Send(LVM_DELETEALLITEMS)); }
    // The caller sets iItem, iSubItem and mask. Only the fields named in the mask are filled in.
    BOOL GetItem(LVITEMW* item) const { return static_cast<BOOL>(Send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(const LVITEMW* item) { return static_cast<BOOL>(Send(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    CString GetItemText(int index, int subItem) const;
    BOOL SetItemText(int index, int subItem, LPCWSTR text);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    UINT GetItemState(int index, UINT mask) const
    {
        return static_cast<UINT>(Send(LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
    }
    BOOL SetItemState(int index, UINT state, UINT mask);
    // flags, in lParam, picks the kind of item to find, such as the next selected one. A start of
    // -1 searches from the first item. Returns -1 when nothing matches.
    int GetNextItem(int start, int flags) const
    {
        return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(start), flags));
    }
    UINT GetSelectedCount() const { return static_cast<UINT>(Send(LVM_GETSELECTEDCOUNT)); }
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
    int HitTest(LVHITTESTINFO* info) const { return static_cast<int>(Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
    int HitTest(POINT point, UINT* flags = nullptr) const;
    // partialOk goes in lParam. Nonzero lets a partly visible item count as visible, so nothing
    // scrolls.
    BOOL EnsureVisible(int index, BOOL partialOk)
    {
        return static_cast<BOOL>(Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk));
    }
    int InsertColumn(int column, const LVCOLUMNW* info)
    {
        return static_cast<int>(Send(LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(info)));
    }
    // -1 for width or subItem means that field is left out, and format defaults to left alignment.
    int InsertColumn(int column, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column) { return static_cast<BOOL>(Send(LVM_DELETECOLUMN, static_cast<WPARAM>(column))); }
    int GetColumnWidth(int column) const { return static_cast<int>(Send(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column))); }
    BOOL SetColumnWidth(int column, int width)
    {
        return static_cast<BOOL>(Send(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), width));
    }
    // Clears the borrowed handle before m_header is destroyed, so the header wrapper's destruction
    // sees no window belonging to the list.
    ~CListCtrl() override { m_header.m_hWnd = nullptr; }
    // The list's header seen through a wrapper the list keeps (it is never attached).
    CHeaderCtrl* GetHeaderCtrl() const
    {
        // The handle is fetched again on each call, so the wrapper always names the list's current
        // header. The same object is returned every time.
        m_header.m_hWnd = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
        // A list whose control reports no header gives nullptr.
        return m_header.m_hWnd ? &m_header : nullptr;
    }
    int GetTopIndex() const { return static_cast<int>(Send(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return static_cast<int>(Send(LVM_GETCOUNTPERPAGE)); }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(Send(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    // A zero mask in wParam makes style replace the whole set of extended styles, not just some
    // bits. Returns the previous set.
    DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style))); }
    HIMAGELIST SetImageList(HIMAGELIST list, int kind)
    {
        return reinterpret_cast<HIMAGELIST>(Send(LVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(list)));
    }
    HIMAGELIST GetImageList(int kind) const { return reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, static_cast<WPARAM>(kind))); }
    // data goes in wParam and compare in lParam. The control passes data on to each compare call.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data)
    {
        return static_cast<BOOL>(Send(LVM_SORTITEMS, static_cast<WPARAM>(data), reinterpret_cast<LPARAM>(compare)));
    }
    COLORREF SetBkColor(COLORREF colour) { return static_cast<COLORREF>(Send(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(colour))); }
    COLORREF SetTextColor(COLORREF colour) { return static_cast<COLORREF>(Send(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(colour))); }
    COLORREF SetTextBkColor(COLORREF colour) { return static_cast<COLORREF>(Send(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(colour))); }

private:
    // Mutable so that the const GetHeaderCtrl can point it at the header. Only its handle is ever
    // set, and never by attaching.
    mutable CHeaderCtrl m_header;
    using CWnd::Create;
};

// Wraps the progress bar class. The position moves within the range set by SetRange or SetRange32.
class CProgressCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CProgressCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(PROGRESS_CLASSW, u"", style, rect, parent, id);
    }
    // Packs two 16-bit limits, lower in the low word and upper in the high word. Use SetRange32
    // for wider values.
    void SetRange(short lower, short upper) { Send(PBM_SETRANGE, 0, MAKELONG(lower, upper)); }
    // Both limits are sent at full int width, lower in wParam and upper in lParam.
    void SetRange32(int lower, int upper) { Send(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
    void GetRange(int& lower, int& upper) const;
    int GetPos() const { return static_cast<int>(Send(PBM_GETPOS)); }
    int SetPos(int pos) { return static_cast<int>(Send(PBM_SETPOS, static_cast<WPARAM>(pos))); }
    // Moves the position by delta and returns the position it had before.
    int OffsetPos(int delta) { return static_cast<int>(Send(PBM_DELTAPOS, static_cast<WPARAM>(delta))); }
    int SetStep(int step) { return static_cast<int>(Send(PBM_SETSTEP, static_cast<WPARAM>(step))); }
    // Moves the position on by the step set with SetStep and returns the previous position.
    int StepIt() { return static_cast<int>(Send(PBM_STEPIT)); }
    COLORREF SetBarColor(COLORREF colour) { return static_cast<COLORREF>(Send(PBM_SETBARCOLOR, 0, static_cast<LPARAM>(colour))); }
    COLORREF SetBkColor(COLORREF colour) { return static_cast<COLORREF>(Send(PBM_SETBKCOLOR, 0, static_cast<LPARAM>(colour))); }

private:
    using CWnd::Create;
};

// Wraps the trackbar class. Positions are counted in the control's own units within its range.
class CSliderCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CSliderCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(TRACKBAR_CLASSW, u"", style, rect, parent, id);
    }
    int GetPos() const { return static_cast<int>(Send(TBM_GETPOS)); }
    // TRUE in wParam repaints the control with the new position at once.
    void SetPos(int pos) { Send(TBM_SETPOS, TRUE, pos); }
    int GetRangeMin() const { return static_cast<int>(Send(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return static_cast<int>(Send(TBM_GETRANGEMAX)); }
    void GetRange(int& min, int& max) const
    {
        min = GetRangeMin();
        max = GetRangeMax();
    }
    // MAKELONG keeps only 16 bits of each end. For example, a max of 70000 would be cut, so
    // SetRangeMin and SetRangeMax are needed for wider ranges, since they pass full ints.
    void SetRange(int min, int max, BOOL redraw = FALSE) { Send(TBM_SETRANGE, redraw, MAKELONG(min, max)); }
    void SetRangeMin(int min, BOOL redraw = FALSE) { Send(TBM_SETRANGEMIN, redraw, min); }
    void SetRangeMax(int max, BOOL redraw = FALSE) { Send(TBM_SETRANGEMAX, redraw, max); }
    int GetPageSize() const { return static_cast<int>(Send(TBM_GETPAGESIZE)); }
    int SetPageSize(int size) { return static_cast<int>(Send(TBM_SETPAGESIZE, 0, size)); }
    int GetLineSize() const { return static_cast<int>(Send(TBM_GETLINESIZE)); }
    int SetLineSize(int size) { return static_cast<int>(Send(TBM_SETLINESIZE, 0, size)); }
    void SetTicFreq(int frequency) { Send(TBM_SETTICFREQ, static_cast<WPARAM>(frequency)); }
    BOOL SetTic(int position) { return static_cast<BOOL>(Send(TBM_SETTIC, 0, position)); }
    // redraw goes in wParam. Nonzero repaints the control once the tics are gone.
    void ClearTics(BOOL redraw = FALSE) { Send(TBM_CLEARTICS, redraw); }
    UINT GetNumTics() const { return static_cast<UINT>(Send(TBM_GETNUMTICS)); }

private:
    using CWnd::Create;
};

// Wraps the status bar class. A bar is split into panes by SetParts and can switch to a single
// simple pane.
class CStatusBarCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CStatusBarCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        return CreateControl(STATUSCLASSNAMEW, u"", style, rect, parent, id);
    }
    // rightEdges holds count client x positions, one for each pane's right edge.
    BOOL SetParts(int count, const int* rightEdges)
    {
        return static_cast<BOOL>(Send(SB_SETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rightEdges)));
    }
    // Writes up to count edges into rightEdges and returns how many panes the bar has.
    int GetParts(int count, int* rightEdges) const
    {
        return static_cast<int>(Send(SB_GETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rightEdges)));
    }
    // The pane index and the type flags share wParam, so type must use only the bits above the
    // pane index.
    BOOL SetText(LPCWSTR text, int pane, int type)
    {
        return static_cast<BOOL>(Send(SB_SETTEXTW, static_cast<WPARAM>(pane | type), reinterpret_cast<LPARAM>(text)));
    }
    CString GetText(int pane, int* type = nullptr) const;
    BOOL GetRect(int pane, LPRECT rect) const
    {
        return static_cast<BOOL>(Send(SB_GETRECT, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(rect)));
    }
    // The flag goes in wParam. TRUE shows one simple pane, and FALSE goes back to the panes set by
    // SetParts.
    void SetSimple(BOOL simple = TRUE) { Send(SB_SIMPLE, simple); }
    BOOL IsSimple() const { return static_cast<BOOL>(Send(SB_ISSIMPLE)); }
    void SetMinHeight(int height) { Send(SB_SETMINHEIGHT, static_cast<WPARAM>(height)); }

private:
    using CWnd::Create;
};

// Tips attached to tools. A tool is named by a window plus an id, and id 0 means the window
// itself.
class CToolTipCtrl : public CControlWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)

public:
    // A pop-up window owned by parent, as tips are.
    BOOL Create(CWnd* parent, DWORD style = 0);
    // The default text asks the control to get the text from the tool's window when the tip is
    // shown. The default id makes the window itself the tool.
    BOOL AddTool(CWnd* wnd, LPCWSTR text = LPSTR_TEXTCALLBACKW, LPCRECT rect = nullptr, UINT_PTR toolId = 0);
    void DelTool(CWnd* wnd, UINT_PTR toolId = 0);
    void UpdateTipText(LPCWSTR text, CWnd* wnd, UINT_PTR toolId = 0);
    // With a null rect, the tool's area is reset to an empty rectangle.
    void SetToolRect(CWnd* wnd, UINT_PTR toolId, LPCRECT rect);
    int GetToolCount() const { return static_cast<int>(Send(TTM_GETTOOLCOUNT)); }
    void Activate(BOOL activate) { Send(TTM_ACTIVATE, activate); }
    // Passes a message to the control so it can see mouse moves over tools it does not subclass
    // itself.
    void RelayEvent(LPMSG msg) { Send(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
    // kind goes in wParam and says which delay to set. The time goes in the low word of lParam.
    void SetDelayTime(DWORD kind, int time) { Send(TTM_SETDELAYTIME, kind, MAKELONG(time, 0)); }
    int GetDelayTime(DWORD kind) const { return static_cast<int>(Send(TTM_GETDELAYTIME, kind)); }
    int SetMaxTipWidth(int width) { return static_cast<int>(Send(TTM_SETMAXTIPWIDTH, 0, width)); }
    // Hides the tip if one is showing.
    void Pop() { Send(TTM_POP); }
    void Update() { Send(TTM_UPDATE); }

private:
    using CWnd::Create;
};
