// Dialogs from templates: the dialog class and its default procedure, creation in dialog units of
// the template's font, and the modal loop.

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/base/EnvironmentProfile.h"
#include "platform/base/LastError.h"
#include "platform/base/ResourceModule.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/SystemFonts.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/AnswerScript.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/DialogInternals.h"
#include "platform/user/Hooks.h"
#include "platform/user/Input.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Menus.h"
#include "platform/user/Messages.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowLifetime.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {

// Creates dialogs from a parsed template description and runs them. Each dialog gets a record
// (font, menu, base units, modal state, default id, last focus), kept in a lock-guarded map keyed
// by window. CreateFromDescription fills the record, and WM_NCDESTROY removes it. Template
// coordinates are dialog units scaled by the font's base units: x by cx/4 and y by cy/8.
// DefDlgProcW first calls the program's procedure stored at DWLP_DLGPROC and falls back to
// DefaultDialogHandling. A modal dialog disables its owner and pumps its own loop until EndDialog
// sets the ended flag, then enables the owner again and destroys the window.
const char16_t dialogClassName[] = u"#32770";
// A template passed by pointer alone is trusted to be whole, as the call it stands in for does;
// this only bounds the reader.
constexpr std::size_t unsizedTemplateLimit = 1 << 20;

std::mutex statesLock; // guards states and templateSource
// Records are shared pointers, so a caller that fetched one through DialogStateOf still holds a
// live record after WM_NCDESTROY erases the map entry.
std::map<HWND, std::shared_ptr<DialogState>> states;
// When set, FindTemplate asks this function for templates instead of the module's RT_DIALOG
// resources.
DialogTemplateSource templateSource = nullptr;

// Computes value * numerator / denominator, rounded half away from zero, with a 64-bit product so
// large values do not overflow int. For example, Scale(5, 7, 4) gives (35 + 2) / 4 = 9, and
// Scale(-5, 7, 4) gives (-35 - 2) / 4 = -9.
int Scale(int value, int numerator, int denominator)
{
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// Registers the dialog class once per process, with DefDlgProcW as its procedure and
// DLGWINDOWEXTRA bytes of window data that hold the DWLP_MSGRESULT, DWLP_DLGPROC and DWLP_USER
// slots.
void EnsureDialogClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS | CS_SAVEBITS;
        wc.lpfnWndProc = DefDlgProcW;
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = dialogClassName;
        RegisterClassExW(&wc);
    });
}

// Messages whose answer is the dialog procedure's own result rather than DWLP_MSGRESULT.
bool AnswersDirectly(UINT message)
{
    // The WM_CTLCOLOR* range answers with the brush handle the procedure returns.
    if (IsCtlColorMessage(message))
        return true;
    switch (message) {
    case WM_INITDIALOG:
    case 0x002E: // WM_VKEYTOITEM
    case 0x002F: // WM_CHARTOITEM
    case 0x0037: // WM_QUERYDRAGICON
    case 0x0039: // WM_COMPAREITEM
        return true;
    default:
        return false;
    }
}

HFONT FontOf(const DialogDescription& description)
{
    LOGFONTW lf{};
    if (description.pointSize == 0x7FFF) {
        // The template asks for the system's message font.
        lf = SystemFont(SystemFontKind::Message);
        return CreateFontIndirectW(&lf);
    }
    // Converts points to pixels at 96 DPI; a negative height asks for the character height. For
    // example, 8 points gives Scale(8, 96, 72) = (768 + 36) / 72 = 11, so lfHeight is -11.
    lf.lfHeight = -Scale(description.pointSize, 96, 72);
    // Weight, italic and character set come only from an extended template, and a weight of 0
    // there still means FW_NORMAL.
    lf.lfWeight = description.extended && description.weight ? description.weight : FW_NORMAL;
    lf.lfItalic = description.extended ? description.italic : 0;
    lf.lfCharSet = description.extended ? description.charSet : DEFAULT_CHARSET;
    // The face name is cut to LF_FACESIZE - 1 characters, so the zeroed last slot of lf ends the
    // string.
    std::size_t n = std::min<std::size_t>(description.typeface.size(), LF_FACESIZE - 1);
    std::copy_n(description.typeface.begin(), n, lf.lfFaceName);
    return CreateFontIndirectW(&lf);
}

// Position and size convert each on its own, so controls of one size keep one size wherever they are.
RECT ToPixels(SIZE units, short x, short y, short cx, short cy)
{
    // A horizontal unit is a quarter of cx and a vertical unit an eighth of cy. With units {8,
    // 16}, x = 10 and cx = 50 give left 20 and width 100.
    int left = Scale(x, units.cx, 4), top = Scale(y, units.cy, 8);
    return RECT{left, top, left + Scale(cx, units.cx, 4), top + Scale(cy, units.cy, 8)};
}

// Where a top-level dialog goes: its template position from the owner's client origin (or the
// screen with DS_ABSALIGN), or centred on the owner (or the screen) with DS_CENTER; kept on screen.
POINT TopLevelPosition(const DialogDescription& description, HWND owner, SIZE window, SIZE units)
{
    SIZE screen = ScreenSize();
    POINT at{Scale(description.x, units.cx, 4), Scale(description.y, units.cy, 8)};
    if (description.style & DS_CENTER) {
        RECT area{0, 0, screen.cx, screen.cy};
        if (owner && IsWindowVisible(owner))
            GetWindowRect(owner, &area);
        // Centres the window in the area; the area is the owner's window rectangle only when the
        // owner is visible.
        at = POINT{area.left + (area.right - area.left - window.cx) / 2, area.top + (area.bottom - area.top - window.cy) / 2};
    } else if (owner && !(description.style & DS_ABSALIGN)) {
        ClientToScreen(owner, &at);
    }
    // Takes the min first and the max second, so a window larger than the screen lands at 0. For
    // example, a 1200-wide window on a 1024-wide screen gives min(x, -176), then 0.
    at.x = std::max<LONG>(0, std::min<LONG>(at.x, screen.cx - window.cx));
    at.y = std::max<LONG>(0, std::min<LONG>(at.y, screen.cy - window.cy));
    return at;
}

// Makes one control. An ordinal class is turned into a predefined class name, and an empty name
// fails with ERROR_CANNOT_FIND_WND_CLASS. The control is placed in the dialog's client
// coordinates, and its id is passed in the menu slot, as child windows take it.
HWND CreateItem(HWND dialog, HINSTANCE instance, const DialogItemDescription& item, SIZE units)
{
    std::u16string className = item.windowClass.isOrdinal ? PredefinedClassName(item.windowClass.ordinal) : item.windowClass.text;
    if (className.empty()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // An ordinal title (an image's resource id) reaches the control as the template holds it.
    std::u16string title = item.title.isOrdinal ? std::u16string{u'\xFFFF', static_cast<char16_t>(item.title.ordinal)} : item.title.text;
    RECT r = ToPixels(units, item.x, item.y, item.cx, item.cy);
    // The template's creation data reaches the control as the lpParam of its creation, or null
    // when there is none.
    auto* data = item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data());
    DWORD style = item.style | WS_CHILD;
    // WS_EX_NOPARENTNOTIFY keeps the controls' creation and destruction from sending
    // WM_PARENTNOTIFY to the dialog.
    DWORD exStyle = item.exStyle | WS_EX_NOPARENTNOTIFY;
    // The 3D look: a control a template gives a border gets the sunken client edge instead, as
    // programs of version 4.0 and later see it.
    if (style & WS_BORDER) {
        style &= ~WS_BORDER;
        exStyle |= WS_EX_CLIENTEDGE;
    }
    return CreateWindowExW(exStyle, className.c_str(), title.c_str(), style,
        r.left, r.top, r.right - r.left, r.bottom - r.top, dialog, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)),
        instance, data);
}

// Takes the record out of the map under the lock, then frees its font and menu outside the lock. A
// window with no record is left alone, so a second call does nothing.
void ForgetState(HWND dialog)
{
    std::shared_ptr<DialogState> state;
    {
        std::lock_guard guard(statesLock);
        auto it = states.find(dialog);
        if (it == states.end())
            return;
        state = it->second;
        states.erase(it);
    }
    if (state->font)
        DeleteObject(state->font);
    if (state->menu)
        DestroyMenu(state->menu);
}

// Builds the dialog in this order: font and base units, menu, frame size and position, then a
// hidden window. After that it registers the record, stores the procedure, creates the controls,
// disables a modal owner, sends WM_INITDIALOG, sets the focus and finally shows the window. Every
// failure returns null after releasing what was made so far.
HWND CreateFromDescription(HINSTANCE instance, const DialogDescription& description, HWND parent, DLGPROC proc,
    LPARAM initParam, bool modal)
{
    EnsureDialogClass();
    auto state = std::make_shared<DialogState>();
    state->modal = modal;
    DWORD style = description.style;
    DWORD exStyle = description.exStyle;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTROL) {
        // A dialog inside another one: no frame of its own, and its controls join the parent's
        // keyboard navigation.
        style &= ~(WS_CAPTION | WS_SYSMENU);
        exStyle |= WS_EX_CONTROLPARENT;
    }
    bool child = (style & WS_CHILD) != 0;
    // A child dialog needs a parent to sit in; without one the call fails with
    // ERROR_TLW_WITH_WSCHILD.
    if (child && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    // A top-level dialog is owned by the root of the given parent; a child dialog has no owner.
    HWND owner = child || !parent ? nullptr : GetAncestor(parent, GA_ROOT);
    if (description.hasFont)
        state->font = FontOf(description);
    // Without a template font, the base units come from GetDialogBaseUnits, which is 8 by 16.
    state->baseUnits = state->font ? DialogBaseUnitsOf(state->font) : SIZE{LOWORD(GetDialogBaseUnits()), HIWORD(GetDialogBaseUnits())};

    // A top-level dialog's template may name its menu bar among the module's menus.
    HMENU menu = nullptr;
    if (!child && !description.menu.Empty()) {
        menu = LoadMenuW(instance, description.menu.isOrdinal ? MAKEINTRESOURCEW(description.menu.ordinal) : description.menu.text.c_str());
        if (!menu) {
            if (state->font)
                DeleteObject(state->font);
            return nullptr;
        }
    }
    // The template's cx and cy size the client area. AdjustWindowRectEx then grows it by the
    // frame, caption and menu bar to give the window size.
    RECT client = ToPixels(state->baseUnits, 0, 0, description.cx, description.cy);
    RECT frame = client;
    AdjustWindowRectEx(&frame, style, menu ? TRUE : FALSE, exStyle);
    SIZE windowSize{frame.right - frame.left, frame.bottom - frame.top};
    POINT at;
    if (child) {
        RECT placed = ToPixels(state->baseUnits, description.x, description.y, description.cx, description.cy);
        at = POINT{placed.left, placed.top};
    } else {
        at = TopLevelPosition(description, owner, windowSize, state->baseUnits);
    }
    // An ordinal class in the template also falls back to the dialog class.
    std::u16string className = description.windowClass.Empty() ? std::u16string(dialogClassName)
        : description.windowClass.isOrdinal                     ? std::u16string(dialogClassName)
                                                                : description.windowClass.text;
    // The window is created without WS_VISIBLE, so nothing shows before the controls exist and
    // WM_INITDIALOG has run.
    HWND dialog = CreateWindowExW(exStyle, className.c_str(), description.title.c_str(), style & ~WS_VISIBLE, at.x, at.y,
        windowSize.cx, windowSize.cy, child ? parent : owner, menu, instance, nullptr);
    if (!dialog) {
        if (menu)
            DestroyMenu(menu);
        if (state->font)
            DeleteObject(state->font);
        return nullptr;
    }
    state->menu = menu;
    {
        std::lock_guard guard(statesLock);
        // Messages sent during CreateWindowExW reach DefDlgProcW before this point, with no
        // procedure and no record; the handlers in DefaultDialogHandling that use the record check
        // for null.
        states[dialog] = state;
    }
    // From here on, DefDlgProcW hands every message to proc first, WM_SETFONT included.
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (state->font)
        SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
    for (const auto& item : description.items) {
        // Messages sent while controls are created can run the program's procedure, which may
        // destroy the dialog, so each item first checks that the window still exists.
        if (!IsWindow(dialog))
            return nullptr;
        HWND control = CreateItem(dialog, instance, item, state->baseUnits);
        if (!control) {
            // With DS_NOFAILCREATE, a control that cannot be made is skipped, and the dialog
            // carries on without it.
            if (description.style & DS_NOFAILCREATE)
                continue;
            // DestroyWindow's WM_NCDESTROY, when the procedure leaves it to the default handling,
            // removes the record and frees its font and menu.
            DestroyWindow(dialog);
            return nullptr;
        }
        // Controls keep the template's order, which is the tab order.
        SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        if (state->font)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
        // The first control that reports itself as a default push button becomes the default id.
        if (!state->defId && (DialogCode(control) & DLGC_DEFPUSHBUTTON))
            state->defId = static_cast<int>(item.id);
    }
    if (!IsWindow(dialog))
        return nullptr;
    // The first control the keyboard can reach is passed as WM_INITDIALOG's wParam.
    HWND first = FirstTabItem(dialog);
    // A modal dialog's owner is disabled before the dialog initialises, so the dialog (and the
    // framework's rule for centring it) sees the owner it will run over.
    bool ownerDisabledHere = false;
    if (modal && owner && IsWindowEnabled(owner)) {
        state->owner = owner;
        state->ownerDisabled = true;
        ownerDisabledHere = true;
        EnableWindow(owner, FALSE);
    }
    // A nonzero answer from WM_INITDIALOG asks the dialog manager to set the focus.
    LRESULT setFocus = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
    if (!IsWindow(dialog)) {
        if (ownerDisabledHere && IsWindow(owner))
            EnableWindow(owner, TRUE);
        return nullptr;
    }
    if (setFocus) {
        // The procedure may have destroyed the wParam control or moved it elsewhere, so the first
        // tab item is looked up again in that case.
        HWND target = first && IsChild(dialog, first) ? first : FirstTabItem(dialog);
        HWND top = GetAncestor(dialog, GA_ROOT);
        // A page made inside a dialog that is not yet active only remembers where its focus goes,
        // so it does not take the keyboard from the dialog around it.
        if (target && (!child || GetActiveWindow() == top))
            DialogSetFocus(dialog, target);
        else
            state->lastFocus = target;
    }
    // A dialog ended during WM_INITDIALOG is not shown. A modal dialog without WS_VISIBLE is shown
    // later by RunModal.
    if ((description.style & WS_VISIBLE) && !state->ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    return dialog;
}

// Clears the flag before enabling, so EndDialog and the end of RunModal enable the owner only
// once. An owner destroyed in the meantime is skipped.
void EnableOwnerAgain(DialogState& state)
{
    if (state.ownerDisabled) {
        state.ownerDisabled = false;
        if (IsWindow(state.owner))
            EnableWindow(state.owner, TRUE);
    }
}

// Pumps messages until EndDialog marks the dialog ended or the window goes away. When the queue is
// empty, the first idle turn shows the dialog. Later idle turns try the loop script, then send one
// WM_ENTERIDLE to the owner per idle spell, then wait. Afterwards the owner is enabled again and
// the window destroyed.
INT_PTR RunModal(HWND dialog, DWORD templateStyle)
{
    auto state = DialogStateOf(dialog);
    if (!state)
        return -1;
    HWND owner = GetWindow(dialog, GW_OWNER);
    // When CreateFromDescription already disabled this owner, IsWindowEnabled is false and nothing
    // is recorded twice.
    if (owner && IsWindowEnabled(owner)) {
        state->owner = owner;
        state->ownerDisabled = true;
        EnableWindow(owner, FALSE);
    }
    bool shown = false;
    bool idleSent = false;
    while (!state->ended && IsWindow(dialog)) {
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            idleSent = false;
            if (msg.message == WM_QUIT) {
                // The quit belongs to the loop that owns the thread.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            // A message-filter hook that answers nonzero takes the message, and it is neither
            // routed to the dialog nor dispatched.
            if (CallMsgFilterW(&msg, MSGF_DIALOGBOX))
                continue;
            if (!IsDialogMessageW(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            continue;
        }
        if (state->ended || !IsWindow(dialog))
            break;
        if (!shown) {
            // Shown once the messages posted while it was set up have run, whatever its style.
            shown = true;
            if (!IsWindowVisible(dialog)) {
                ShowWindow(dialog, SW_SHOWNORMAL);
                UpdateWindow(dialog);
            }
            continue;
        }
        if (RunModalLoopScript(dialog))
            continue;
        // idleSent is reset when a message arrives or after WaitMessage returns, so the owner gets
        // WM_ENTERIDLE once each time the queue runs dry. DS_NOIDLEMSG turns this off.
        if (!idleSent && owner && !(templateStyle & DS_NOIDLEMSG)) {
            idleSent = true;
            SendMessageW(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
            continue;
        }
        WaitMessage();
        idleSent = false;
    }
    EnableOwnerAgain(*state);
    // A loop that ended through WM_QUIT or the window's destruction, without EndDialog, answers
    // -1.
    INT_PTR result = state->ended ? state->result : -1;
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    return result;
}

bool DescriptionFrom(const void* data, std::size_t size, DialogDescription& description)
{
    if (!ReadDialogTemplate(data, size, description)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

// The hook pointer is copied under the lock and called outside it, so the hook can itself call
// into the dialog manager. Without a hook, the template is read from the module's RT_DIALOG
// resources.
bool FindTemplate(HINSTANCE instance, LPCWSTR name, const void** data, std::size_t* size)
{
    DialogTemplateSource source;
    {
        std::lock_guard guard(statesLock);
        source = templateSource;
    }
    if (source)
        return source(instance, name, data, size) || (SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND), false);
    HRSRC found = FindResourceW(instance, name, RT_DIALOG);
    if (!found)
        return false;
    *data = LockResource(LoadResource(instance, found));
    *size = SizeofResource(instance, found);
    return *data != nullptr;
}

// The record may be null here, for messages sent before it is registered or after it is removed.
LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto state = DialogStateOf(dialog);
    switch (message) {
    case WM_ERASEBKGND: {
        auto dc = reinterpret_cast<HDC>(wParam);
        // Asks the dialog's own procedure for a background brush through WM_CTLCOLORDLG and falls
        // back to the 3D face colour when it returns null.
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        if (!brush)
            brush = GetSysColorBrush(COLOR_3DFACE);
        RECT client;
        GetClientRect(dialog, &client);
        FillRect(dc, &client, brush);
        return TRUE;
    }
    case WM_SHOWWINDOW:
        // When the dialog hides, it remembers which of its controls had the focus, so WM_SETFOCUS
        // or WM_ACTIVATE can give it back.
        if (!wParam && state) {
            HWND focus = GetFocus();
            if (focus && IsChild(dialog, focus))
                state->lastFocus = focus;
        }
        return DefWindowProcW(dialog, message, wParam, lParam);
    case WM_ACTIVATE:
        if (!state)
            return DefWindowProcW(dialog, message, wParam, lParam);
        // Deactivation remembers the focused control. Activation restores it, or the first tab
        // item, unless the focus is already inside. The message answers 0 without reaching
        // DefWindowProcW.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(dialog, focus))
                state->lastFocus = focus;
        } else if (!(GetFocus() && IsChild(dialog, GetFocus()))) {
            HWND target = state->lastFocus && IsChild(dialog, state->lastFocus) ? state->lastFocus : FirstTabItem(dialog);
            if (target)
                DialogSetFocus(dialog, target);
            else
                SetFocus(dialog);
        }
        return 0;
    case WM_SETFOCUS:
        if (state) {
            HWND target = state->lastFocus && IsChild(dialog, state->lastFocus) ? state->lastFocus : FirstTabItem(dialog);
            if (target)
                DialogSetFocus(dialog, target);
        }
        return 0;
    case WM_CLOSE: {
        // Closing becomes a posted IDCANCEL click, even when no such button exists (lParam is then
        // null). A disabled Cancel button only beeps.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel))
            MessageBeep(0);
        else
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_GETDEFID:
        // The high word marks the answer as valid. For example, default id 1 answers MAKELONG(1,
        // DC_HASDEFID); a dialog with no default answers 0.
        return state && state->defId ? MAKELONG(state->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID: {
        if (!state)
            return FALSE;
        HWND focus = GetFocus();
        HWND oldDefault = state->defId ? GetDlgItem(dialog, state->defId) : nullptr;
        // A wParam of 0 clears the default id.
        state->defId = static_cast<int>(wParam);
        HWND newDefault = state->defId ? GetDlgItem(dialog, state->defId) : nullptr;
        // A push button with the focus stays the default; otherwise the look moves to the new id.
        bool focusOnButton = focus && IsChild(dialog, focus) && (DialogCode(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
        if (!focusOnButton) {
            if (oldDefault && oldDefault != newDefault && (DialogCode(oldDefault) & DLGC_DEFPUSHBUTTON))
                SendMessageW(oldDefault, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            if (newDefault && (DialogCode(newDefault) & DLGC_UNDEFPUSHBUTTON))
                SendMessageW(newDefault, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
        return TRUE;
    }
    case WM_NEXTDLGCTL: {
        HWND root = NavigationRoot(dialog);
        HWND target;
        // A nonzero LOWORD(lParam) means wParam is the control itself. Otherwise a nonzero wParam
        // moves to the previous control and 0 to the next, within the outermost navigating dialog.
        if (LOWORD(lParam))
            target = reinterpret_cast<HWND>(wParam);
        else
            target = GetNextDlgTabItem(root, GetFocus(), wParam != 0);
        if (target)
            DialogSetFocus(root, target);
        return 0;
    }
    case WM_NCDESTROY:
        ForgetState(dialog);
        return DefWindowProcW(dialog, message, wParam, lParam);
    default:
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

} // namespace

// Takes the lock for each lookup and returns a shared pointer, so the record stays valid even if
// another thread removes it meanwhile.
std::shared_ptr<DialogState> DialogStateOf(HWND dialog)
{
    std::lock_guard guard(statesLock);
    auto it = states.find(dialog);
    return it == states.end() ? nullptr : it->second;
}

// Passing null returns FindTemplate to the module's resources.
void SetDialogTemplateSource(DialogTemplateSource source)
{
    std::lock_guard guard(statesLock);
    templateSource = source;
}

// Measures the font on a memory device context. The width unit is the average width of the 52
// letters, rounded: an extent of 312 gives (312 / 26 + 1) / 2 = 6. The height unit is the font's
// tmHeight.
SIZE DialogBaseUnitsOf(HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    static const char16_t letters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    GetTextExtentPoint32W(dc, letters, 52, &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

// Makes a modeless dialog: no loop runs, so the caller's own message loop must route its messages.
HWND CreateDialogFromTemplate(HINSTANCE instance, const void* data, std::size_t size, HWND parent, DLGPROC proc,
    LPARAM initParam)
{
    DialogDescription description;
    if (!DescriptionFrom(data, size, description))
        return nullptr;
    return CreateFromDescription(instance, description, parent, proc, initParam, false);
}

INT_PTR DialogBoxFromTemplate(HINSTANCE instance, const void* data, std::size_t size, HWND parent, DLGPROC proc,
    LPARAM initParam)
{
    DialogDescription description;
    if (!DescriptionFrom(data, size, description))
        return -1;
    // A modal dialog is a top-level window owned by its parent's top-level window.
    description.style &= ~WS_CHILD;
    HWND dialog = CreateFromDescription(instance, description, parent, proc, initParam, true);
    if (!dialog)
        return -1;
    // Passes the template style, not the window's, so DS_NOIDLEMSG comes from the template.
    return RunModal(dialog, description.style);
}

// Falls back to the work area when there is no owner, its rectangle cannot be read, or it is
// minimised.
void CentreDialogOnOwner(HWND dialog)
{
    RECT area{};
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (!owner || !GetWindowRect(owner, &area) || IsIconic(owner))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT box{};
    GetWindowRect(dialog, &box);
    int x = area.left + (area.right - area.left - (box.right - box.left)) / 2;
    int y = area.top + (area.bottom - area.top - (box.bottom - box.top)) / 2;
    // Kept on the work area: the right and bottom edges first, so a dialog larger than the area
    // shows its top-left.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    x = std::max<int>(std::min<int>(x, work.right - (box.right - box.left)), work.left);
    y = std::max<int>(std::min<int>(y, work.bottom - (box.bottom - box.top)), work.top);
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace platform::ui

using namespace platform::ui;

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC proc,
    LPARAM initParam)
{
    // The caller gives no size, so the template is read with unsizedTemplateLimit as its bound.
    return CreateDialogFromTemplate(instance, dialogTemplate, unsizedTemplateLimit, parent, proc, initParam);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC proc,
    LPARAM initParam)
{
    return DialogBoxFromTemplate(instance, dialogTemplate, unsizedTemplateLimit, parent, proc, initParam);
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam)
{
    const void* data = nullptr;
    std::size_t size = 0;
    // Looks up the named template, then follows the same path as the indirect call; failure
    // answers null here and -1 for DialogBoxParamW.
    if (!FindTemplate(instance, templateName, &data, &size))
        return nullptr;
    return CreateDialogFromTemplate(instance, data, size, parent, proc, initParam);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam)
{
    const void* data = nullptr;
    std::size_t size = 0;
    if (!FindTemplate(instance, templateName, &data, &size))
        return -1;
    return DialogBoxFromTemplate(instance, data, size, parent, proc, initParam);
}

// Records the result and marks the dialog ended. A modeless dialog stays alive and visible and is
// only flagged. A modal one also re-enables its owner, hides, and posts WM_NULL so a RunModal loop
// blocked in WaitMessage wakes and sees the flag.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    auto state = DialogStateOf(dialog);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    state->result = result;
    state->ended = true;
    if (state->modal) {
        // The owner is enabled before the dialog hides, so the activation goes back to it.
        EnableOwnerAgain(*state);
        ShowWindow(dialog, SW_HIDE);
        PostMessageW(dialog, WM_NULL, 0, 0);
    }
    return TRUE;
}

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
    if (proc) {
        // DWLP_MSGRESULT is cleared before each call, so a handler that sets no result answers 0.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(dialog, message, wParam, lParam);
        // The WM_INITDIALOG answer and the other direct answers, such as a WM_CTLCOLOR brush, are
        // returned as they come. A zero direct answer, other than for WM_INITDIALOG, goes on to
        // the default handling.
        if (AnswersDirectly(message) && (handled || message == WM_INITDIALOG))
            return handled;
        // Any other handled message answers with DWLP_MSGRESULT, or 0 if the procedure destroyed
        // the dialog.
        if (handled)
            return IsWindow(dialog) ? GetWindowLongPtrW(dialog, DWLP_MSGRESULT) : 0;
        if (!IsWindow(dialog))
            return 0;
    } else if (message == WM_INITDIALOG) {
        // Without a procedure, WM_INITDIALOG answers TRUE, so the first control gets the focus.
        return TRUE;
    }
    return DefaultDialogHandling(dialog, message, wParam, lParam);
}

LONG GetDialogBaseUnits()
{
    // The system font's units at 96 DPI, for templates that name no font.
    return MAKELONG(8, 16);
}

// Works only on windows with a dialog record, using that dialog's base units. Each edge is scaled
// on its own: with units {8, 16}, left 4 becomes 8 and top 8 becomes 16.
BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    auto state = DialogStateOf(dialog);
    if (!state || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SIZE units = state->baseUnits;
    *rect = RECT{Scale(rect->left, units.cx, 4), Scale(rect->top, units.cy, 8), Scale(rect->right, units.cx, 4),
        Scale(rect->bottom, units.cy, 8)};
    return TRUE;
}
