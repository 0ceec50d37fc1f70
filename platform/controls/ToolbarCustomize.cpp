// TB_CUSTOMIZE's dialog: the buttons the parent offers (asked with TBN_GETBUTTONINFOW until it
// answers FALSE) that are not on the bar, and the bar's buttons, with Add, Remove, Move Up, Move
// Down, Reset and Close. Each change asks the parent first (TBN_QUERYINSERT, TBN_QUERYDELETE),
// goes to the bar as its own message, so a window that intercepts the bar's messages sees it,
// and is reported with TBN_TOOLBARCHANGE.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/SystemMetrics.h"
#include "platform/controls/ControlClass.h"
#include "platform/controls/Toolbar.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/DialogTemplate.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {

// These are the ordinals a dialog template item gives after a 0xFFFF word instead of a class name
// string. Item writes them that way for the static, button and list box controls below.
constexpr WORD ButtonClass = 0x0080;
constexpr WORD StaticClass = 0x0082;
constexpr WORD ListBoxClass = 0x0083;
// A parent that answers TRUE for ever would keep the dialog from opening.
constexpr int MaxOffered = 4096;
// Texts from the bar, the parent and the list boxes all pass through buffers of this many WCHARs.
// AskOffered forces a terminator into the last slot, and DrawEntry skips any row text that would
// not fit.
constexpr int TextCapacity = 128;
// This is the label for the head separator entry and for every separator on the bar, in both
// lists.
constexpr const char16_t* SeparatorText = u"Separator";

// The text is kept beside the record because Add and Reset point iString at it only for the insert
// message.
struct Offered {
    TBBUTTON button{};
    std::u16string text;
};

// This is the state for one run of the dialog. It lives on RunToolbarCustomize's stack and reaches
// CustomizeProc through WM_INITDIALOG's lParam, then DWLP_USER.
struct Customize {
    HWND toolbar;
    std::vector<Offered> offered;   // every button the parent named
    // Every Fill rebuilds this list, so its indexes match the available list box's rows, which Add
    // relies on.
    std::vector<Offered> available; // those not on the bar; a separator first
    std::vector<Offered> initial;   // the bar as the dialog found it, for Reset
};

// Sends one NMTOOLBARW through ToolbarNotify and returns the receiver's answer. The button is
// copied into the notice, so the receiver cannot change the caller's record.
LRESULT Ask(HWND toolbar, UINT code, int item, const TBBUTTON* button, LPWSTR text = nullptr, int capacity = 0)
{
    NMTOOLBARW notice{};
    notice.iItem = item;
    if (button)
        notice.tbButton = *button;
    notice.pszText = text;
    notice.cchText = capacity;
    return ToolbarNotify(toolbar, code, &notice.hdr);
}

std::vector<Offered> BarButtons(HWND toolbar)
{
    std::vector<Offered> buttons;
    int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        Offered one;
        // Return values are not checked. A failed read leaves the zeroed record and an empty text.
        SendMessageW(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&one.button));
        WCHAR text[TextCapacity]{};
        TBBUTTONINFOW info{};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
        info.pszText = text;
        info.cchText = TextCapacity;
        SendMessageW(toolbar, TB_GETBUTTONINFOW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
        one.text = text;
        buttons.push_back(std::move(one));
    }
    return buttons;
}

// Asks the parent for item 0, 1, 2 and so on until it answers FALSE or MaxOffered items have been
// asked. Each answer is appended to c.offered in order.
void AskOffered(Customize& c)
{
    for (int i = 0; i < MaxOffered; ++i) {
        WCHAR text[TextCapacity]{};
        NMTOOLBARW notice{};
        notice.iItem = i;
        notice.pszText = text;
        notice.cchText = TextCapacity;
        if (!ToolbarNotify(c.toolbar, TBN_GETBUTTONINFOW, &notice.hdr))
            break;
        text[TextCapacity - 1] = u'\0'; // whatever the parent wrote, the text ends in the buffer
        Offered one;
        one.button = notice.tbButton;
        // A parent may point pszText at its own string instead of filling the buffer. Only text
        // written into this buffer is kept, and any other answer gives an empty text.
        one.text = notice.pszText == text ? std::u16string(text) : std::u16string();
        c.offered.push_back(std::move(one));
    }
}

// Separators get SeparatorText. Otherwise the first offered button with the same idCommand and a
// non-empty text supplies the label, and the item's own text is the fallback.
std::u16string LabelOf(const Customize& c, const Offered& item)
{
    if (item.button.fsStyle & TBSTYLE_SEP)
        return SeparatorText;
    for (const Offered& offered : c.offered)
        if (offered.button.idCommand == item.button.idCommand && !offered.text.empty())
            return offered.text;
    return item.text;
}

// Rebuilds both lists from the bar's current buttons and c.offered, then sets the given
// selections, clamped into range. It then enables Remove, Move Up and Move Down from the current
// list's selection, so after each change the lists mirror the bar.
void Fill(HWND dialog, Customize& c, int availableSel, int currentSel)
{
    std::vector<Offered> bar = BarButtons(c.toolbar);
    c.available.clear();
    Offered separator;
    separator.button.fsStyle = TBSTYLE_SEP;
    separator.button.iBitmap = 0;
    separator.button.iString = -1;
    // The separator always heads the available list. The list is therefore never empty, and a
    // separator can be added any number of times.
    c.available.push_back(separator);
    for (const Offered& offered : c.offered) {
        // Separators on the bar are ignored here. An offered button leaves the available list only
        // while a non-separator with its idCommand is on the bar, and offered separators are never
        // listed apart from the head one.
        bool onBar = std::any_of(bar.begin(), bar.end(), [&](const Offered& b) {
            return !(b.button.fsStyle & TBSTYLE_SEP) && b.button.idCommand == offered.button.idCommand;
        });
        if (!onBar && !(offered.button.fsStyle & TBSTYLE_SEP))
            c.available.push_back(offered);
    }
    HWND available = GetDlgItem(dialog, CustomizeAvailableList);
    HWND current = GetDlgItem(dialog, CustomizeCurrentList);
    SendMessageW(available, LB_RESETCONTENT, 0, 0);
    SendMessageW(current, LB_RESETCONTENT, 0, 0);
    for (const Offered& item : c.available) {
        std::u16string label = LabelOf(c, item);
        LRESULT at = SendMessageW(available, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
        // The item data is the image index DrawEntry draws, or -1 for a separator, which gets no
        // image.
        SendMessageW(available, LB_SETITEMDATA, static_cast<WPARAM>(at),
            (item.button.fsStyle & TBSTYLE_SEP) ? -1 : item.button.iBitmap);
    }
    for (const Offered& item : bar) {
        std::u16string label = LabelOf(c, item);
        LRESULT at = SendMessageW(current, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
        SendMessageW(current, LB_SETITEMDATA, static_cast<WPARAM>(at),
            (item.button.fsStyle & TBSTYLE_SEP) ? -1 : item.button.iBitmap);
    }
    int availableCount = static_cast<int>(c.available.size());
    int currentCount = static_cast<int>(bar.size());
    // availableCount is at least 1 because of the separator, so the clamp has a valid range. For
    // example, availableSel 5 with 3 entries selects index 2.
    SendMessageW(available, LB_SETCURSEL, static_cast<WPARAM>(std::clamp(availableSel, 0, availableCount - 1)), 0);
    // With an empty bar the range would be 0 to -1, which breaks clamp's precondition. No
    // selection is set instead, LB_GETCURSEL returns -1, and Remove and both Move buttons are
    // disabled.
    if (currentCount > 0)
        SendMessageW(current, LB_SETCURSEL, static_cast<WPARAM>(std::clamp(currentSel, 0, currentCount - 1)), 0);
    int sel = static_cast<int>(SendMessageW(current, LB_GETCURSEL, 0, 0));
    EnableWindow(GetDlgItem(dialog, CustomizeRemoveButton), sel >= 0);
    EnableWindow(GetDlgItem(dialog, CustomizeMoveUpButton), sel > 0);
    // For example, with three buttons and selection 2, Remove and Move Up are on and Move Down is
    // off, because 3 is not below 3.
    EnableWindow(GetDlgItem(dialog, CustomizeMoveDownButton), sel >= 0 && sel + 1 < currentCount);
}

int Selection(HWND dialog, int list) { return static_cast<int>(SendMessageW(GetDlgItem(dialog, list), LB_GETCURSEL, 0, 0)); }

void Changed(HWND toolbar) { Ask(toolbar, TBN_TOOLBARCHANGE, 0, nullptr); }

// Inserts the selected available entry before the selected bar button, or at the end when none is
// selected. The insert happens only if the TBN_QUERYINSERT answer is nonzero.
void Add(HWND dialog, Customize& c)
{
    int from = Selection(dialog, CustomizeAvailableList);
    if (from < 0 || from >= static_cast<int>(c.available.size()))
        return;
    int count = static_cast<int>(SendMessageW(c.toolbar, TB_BUTTONCOUNT, 0, 0));
    int at = Selection(dialog, CustomizeCurrentList);
    if (at < 0)
        at = count;
    Offered item = c.available[static_cast<std::size_t>(from)];
    TBBUTTON button = item.button;
    // An added button is always enabled, whatever state the parent offered.
    button.fsState = static_cast<BYTE>(button.fsState | TBSTATE_ENABLED);
    // iString points into the local copy item, which lives until TB_INSERTBUTTON returns. A value
    // of -1 means no text.
    button.iString = item.text.empty() ? -1 : reinterpret_cast<INT_PTR>(item.text.c_str());
    if (!Ask(c.toolbar, TBN_QUERYINSERT, at, &button))
        return;
    SendMessageW(c.toolbar, TB_INSERTBUTTON, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&button));
    Changed(c.toolbar);
    // The button that was selected now sits at at + 1, so the selection stays on it. With no
    // selection, at + 1 is past the end and Fill clamps it to the new last button.
    Fill(dialog, c, from, at + 1);
}

// TB_GETBUTTON fills the TBN_QUERYDELETE notice with the button's record. It also makes Remove do
// nothing for an index the bar no longer has.
void Remove(HWND dialog, Customize& c)
{
    int at = Selection(dialog, CustomizeCurrentList);
    TBBUTTON button{};
    if (at < 0 || !SendMessageW(c.toolbar, TB_GETBUTTON, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&button)))
        return;
    if (!Ask(c.toolbar, TBN_QUERYDELETE, at, &button))
        return;
    SendMessageW(c.toolbar, TB_DELETEBUTTON, static_cast<WPARAM>(at), 0);
    Changed(c.toolbar);
    // Keeping at selects the button that moved into the removed one's place. If the last button
    // was removed, Fill clamps the selection to the new last one.
    Fill(dialog, c, Selection(dialog, CustomizeAvailableList), at);
}

// Moves the selected bar button one place (step -1 is up, +1 is down) and does nothing if the
// target falls outside 0..count-1. No query is sent, and the selection follows the button to its
// new place.
void MoveBy(HWND dialog, Customize& c, int step)
{
    int at = Selection(dialog, CustomizeCurrentList);
    int count = static_cast<int>(SendMessageW(c.toolbar, TB_BUTTONCOUNT, 0, 0));
    int to = at + step;
    if (at < 0 || to < 0 || to >= count)
        return;
    SendMessageW(c.toolbar, TB_MOVEBUTTON, static_cast<WPARAM>(at), to);
    Changed(c.toolbar);
    Fill(dialog, c, Selection(dialog, CustomizeAvailableList), to);
}

// Deletes from the last index down, so each remaining index stays valid, then inserts c.initial in
// order. There are no queries, and TBN_RESET goes out before TBN_TOOLBARCHANGE.
void Reset(HWND dialog, Customize& c)
{
    for (int i = static_cast<int>(SendMessageW(c.toolbar, TB_BUTTONCOUNT, 0, 0)) - 1; i >= 0; --i)
        SendMessageW(c.toolbar, TB_DELETEBUTTON, static_cast<WPARAM>(i), 0);
    for (std::size_t i = 0; i < c.initial.size(); ++i) {
        TBBUTTON button = c.initial[i].button;
        button.iString = c.initial[i].text.empty() ? -1 : reinterpret_cast<INT_PTR>(c.initial[i].text.c_str());
        SendMessageW(c.toolbar, TB_INSERTBUTTON, i, reinterpret_cast<LPARAM>(&button));
    }
    Ask(c.toolbar, TBN_RESET, 0, nullptr);
    Changed(c.toolbar);
    Fill(dialog, c, 0, 0);
}

// The text starts one image width plus 6 pixels from the left even when no image is drawn, so all
// texts line up. The image comes from the bar's current TB_GETIMAGELIST list.
void DrawEntry(const Customize& c, const DRAWITEMSTRUCT& item)
{
    // An itemID of -1 means there is no row to draw, as for focus on an empty list box.
    if (item.itemID == static_cast<UINT>(-1))
        return;
    bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    int image = static_cast<int>(item.itemData);
    auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(c.toolbar, TB_GETIMAGELIST, 0, 0));
    // A 16 by 16 size is assumed when the bar has no image list.
    int cx = 16;
    int cy = 16;
    if (images)
        ImageList_GetIconSize(images, &cx, &cy);
    if (images && image >= 0 && image < ImageList_GetImageCount(images))
        ImageList_Draw(images, image, item.hDC, item.rcItem.left + 2, item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - cy) / 2,
            ILD_TRANSPARENT);
    WCHAR text[TextCapacity]{};
    LRESULT length = SendMessageW(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0);
    // A text of TextCapacity characters or more is not fetched, so the row shows no text rather
    // than exceeding the buffer.
    if (length >= 0 && length < TextCapacity)
        SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
    RECT r = item.rcItem;
    r.left += cx + 6;
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(item.hDC, text, -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(item.hDC, &item.rcItem);
}

// c stays null until WM_INITDIALOG stores it, so messages that arrive earlier fall back to
// defaults or are ignored.
INT_PTR CustomizeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* c = reinterpret_cast<Customize*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        // lParam is used directly because c was read before it was stored.
        Fill(dialog, *reinterpret_cast<Customize*>(lParam), 0, 0);
        return TRUE;
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        int cy = 16;
        if (c)
            if (auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(c->toolbar, TB_GETIMAGELIST, 0, 0))) {
                int cx = 0;
                ImageList_GetIconSize(images, &cx, &cy);
            }
        // The row height is the image height plus 4, but at least 18. For example, 16 gives 20 and
        // 12 gives 18.
        measure->itemHeight = static_cast<UINT>(std::max(cy + 4, 18));
        return TRUE;
    }
    case WM_DRAWITEM:
        if (c)
            DrawEntry(*c, *reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND: {
        if (!c)
            return FALSE;
        int id = LOWORD(wParam);
        WORD code = HIWORD(wParam);
        // Close carries IDCANCEL. Every change has already reached the bar, and ending the dialog
        // undoes nothing.
        if (id == IDCANCEL || id == IDOK) {
            EndDialog(dialog, id);
        } else if (id == CustomizeAddButton || (id == CustomizeAvailableList && code == LBN_DBLCLK)) {
            Add(dialog, *c);
        } else if (id == CustomizeRemoveButton || (id == CustomizeCurrentList && code == LBN_DBLCLK)) {
            Remove(dialog, *c);
        } else if (id == CustomizeMoveUpButton || id == CustomizeMoveDownButton) {
            MoveBy(dialog, *c, id == CustomizeMoveUpButton ? -1 : 1);
        } else if (id == CustomizeResetButton) {
            Reset(dialog, *c);
        } else if (id == CustomizeCurrentList && code == LBN_SELCHANGE) {
            // The lists are refilled so the Remove and Move buttons follow the new selection,
            // which is passed through unchanged.
            Fill(dialog, *c, Selection(dialog, CustomizeAvailableList), Selection(dialog, CustomizeCurrentList));
        } else {
            // Returning FALSE leaves the message to the dialog manager.
            return FALSE;
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// The dialog's template, in dialog units of "MS Sans Serif" 8.
class TemplateWriter {
public:
    // Writes the fixed header, then zero words for no menu and the default class, then the
    // caption. Last come the point size and face name that DS_SETFONT requires.
    void Header(DWORD style, WORD count, short cx, short cy, std::u16string_view caption)
    {
        DLGTEMPLATE header{style, 0, count, 0, 0, cx, cy};
        Append(&header, sizeof(header));
        Word(0);
        Word(0);
        Text(caption);
        Word(8);
        Text(u"MS Sans Serif");
    }
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls, std::u16string_view text)
    {
        // Each item template must start on a DWORD boundary. The header needs no padding because
        // it starts the buffer.
        while (bytes.size() % 4)
            bytes.push_back(0);
        DLGITEMTEMPLATE item{style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id};
        Append(&item, sizeof(item));
        // A 0xFFFF word followed by an ordinal names a predefined class. The final zero word says
        // the item has no creation data.
        Word(0xFFFF);
        Word(cls);
        Text(text);
        Word(0);
    }
    // The pointer is valid only while the writer lives and until the next Header or Item call,
    // since the vector may reallocate.
    const DLGTEMPLATE* Template() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes.data()); }

private:
    void Append(const void* data, std::size_t size)
    {
        auto* p = static_cast<const BYTE*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    void Word(WORD w) { Append(&w, sizeof(w)); }
    void Text(std::u16string_view text)
    {
        for (char16_t ch : text)
            Word(static_cast<WORD>(ch));
        Word(0);
    }
    std::vector<BYTE> bytes;
};

} // namespace

// TBN_BEGINADJUST goes out before the offered and starting buttons are read. TBN_ENDADJUST follows
// after the modal loop returns.
void RunToolbarCustomize(HWND toolbar)
{
    // The dialog's own controls, whether or not the program registered them.
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterListBoxClass();
    // c stays alive for the whole dialog because DialogBoxIndirectParamW returns only once the
    // dialog has ended.
    Customize c{toolbar, {}, {}, {}};
    Ask(toolbar, TBN_BEGINADJUST, 0, nullptr);
    AskOffered(c);
    // Reset restores this snapshot, taken after TBN_BEGINADJUST.
    c.initial = BarButtons(toolbar);

    TemplateWriter t;
    const DWORD list = LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    // The count of 10 must match the number of Item calls below.
    t.Header(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 10, 330, 146, u"Customize Toolbar");
    t.Item(SS_LEFT, 7, 7, 100, 9, 0xFFFF, StaticClass, u"A&vailable toolbar buttons:");
    t.Item(list, 7, 18, 100, 121, CustomizeAvailableList, ListBoxClass, u"");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 112, 40, 50, 14, CustomizeAddButton, ButtonClass, u"&Add ->");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 112, 58, 50, 14, CustomizeRemoveButton, ButtonClass, u"<- &Remove");
    t.Item(SS_LEFT, 167, 7, 100, 9, 0xFFFF, StaticClass, u"&Toolbar buttons:");
    t.Item(list, 167, 18, 100, 121, CustomizeCurrentList, ListBoxClass, u"");
    // This is the default button and carries IDCANCEL, so both Enter and Escape close the dialog.
    t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 273, 18, 50, 14, IDCANCEL, ButtonClass, u"&Close");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 273, 36, 50, 14, CustomizeResetButton, ButtonClass, u"R&eset");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 273, 80, 50, 14, CustomizeMoveUpButton, ButtonClass, u"Move &Up");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 273, 98, 50, 14, CustomizeMoveDownButton, ButtonClass, u"Move &Down");
    // The bar's top-level window owns the dialog and is disabled while the dialog runs.
    HWND owner = GetAncestor(toolbar, GA_ROOT);
    DialogBoxIndirectParamW(nullptr, t.Template(), owner, CustomizeProc, reinterpret_cast<LPARAM>(&c));
    // TBN_ENDADJUST goes out only if the bar still exists once the dialog has closed.
    if (IsWindow(toolbar))
        Ask(toolbar, TBN_ENDADJUST, 0, nullptr);
}

} // namespace platform::ui
