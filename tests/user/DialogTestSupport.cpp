/*
 * Builds dialog templates in memory byte by byte, registers two window classes whose procedures
 * answer the dialog manager the way push buttons, check boxes, radio buttons, edits, labels and a
 * raised container do, and gives tests helpers to pump messages, press keys and snapshot windows.
 * TemplateBuilder collects the dialog and its items, and Bytes() lays them out. ControlProc keeps
 * check state in the low two bits of GWLP_USERDATA and reports clicks to the parent as WM_COMMAND.
 * RecordingProc appends these to the shared Commands() vector, which DialogTestBase::SetUp clears.
 * The kind is reread from the low four style bits on every message, so BM_SETSTYLE changes both
 * behaviour and look.
 */
#include "tests/user/DialogTestSupport.h"

#include <filesystem>
#include <mutex>

#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/FrameControls.h"
#include "tests/support/SnapshotReference.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Snapshot.h"

namespace dlgtest {
namespace {

// Writes the low 16 bits little-endian and drops any higher bits; 0x1234 becomes the bytes 34 12.
void PutWord(std::vector<BYTE>& out, DWORD value)
{
    out.push_back(static_cast<BYTE>(value & 0xFF));
    out.push_back(static_cast<BYTE>((value >> 8) & 0xFF));
}
// Low word first, so 0x00010002 becomes 02 00 01 00.
void PutDword(std::vector<BYTE>& out, DWORD value)
{
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}
// Writes UTF-16 units plus a zero terminator; an empty string writes only the terminator.
void PutText(std::vector<BYTE>& out, const std::u16string& text)
{
    for (char16_t c : text)
        PutWord(out, c);
    PutWord(out, 0);
}
// Pads with zeros to a 4-byte boundary, which each template item must start on.
void Align(std::vector<BYTE>& out)
{
    while (out.size() % 4)
        out.push_back(0);
}

// The low four style bits pick the kind; WS_CHILD | WS_VISIBLE | RadioButton yields 9.
DWORD Kind(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & 0xF; }

LONG_PTR Data(HWND hwnd) { return GetWindowLongPtrW(hwnd, GWLP_USERDATA); }
void SetData(HWND hwnd, LONG_PTR value) { SetWindowLongPtrW(hwnd, GWLP_USERDATA, value); }

// Any nonzero value in bits 0-1 counts as checked, so the state 2 paints as checked too;
// SetChecked keeps every bit above them, such as OwnerDrawDefault.
bool Checked(HWND hwnd) { return (Data(hwnd) & 3) != 0; }
void SetChecked(HWND hwnd, bool on) { SetData(hwnd, (Data(hwnd) & ~LONG_PTR{3}) | (on ? 1 : 0)); }

// The radio buttons of the same group as hwnd lose their check.
void ClearGroup(HWND hwnd)
{
    // Walks back to the group's first sibling: the nearest one with WS_GROUP, or the first sibling
    // if none has it.
    HWND first = hwnd;
    while (!(GetWindowLongW(first, GWL_STYLE) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous)
            break;
        first = previous;
    }
    // Walks forward up to the next WS_GROUP sibling and redraws every sibling in that range; hwnd
    // itself is left for the caller to check.
    for (HWND at = first; at; at = GetWindow(at, GW_HWNDNEXT)) {
        if (at != first && (GetWindowLongW(at, GWL_STYLE) & WS_GROUP))
            break;
        if (at != hwnd && Kind(at) == RadioButton)
            SetChecked(at, false);
        InvalidateRect(at, nullptr, TRUE);
    }
}

void Paint(HWND hwnd, HDC dc)
{
    RECT r;
    GetClientRect(hwnd, &r);
    auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    // One extra unit for the terminator, then trimmed to the count actually copied.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    bool focused = GetFocus() == hwnd;
    DWORD kind = Kind(hwnd);
    switch (kind) {
    case PushButton:
    case DefPushButton:
    case OwnerDrawButton: {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        // Asks through WM_GETDLGCODE so an owner-drawn button's OwnerDrawDefault bit counts as
        // default too.
        bool isDefault = IsDefaultLook(hwnd);
        if (isDefault) {
            FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            InflateRect(&r, -1, -1);
        }
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (focused) {
            InflateRect(&r, -3, -3);
            DrawFocusRect(dc, &r);
        }
        break;
    }
    case CheckBox:
    case RadioButton: {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        // Centres the 13-pixel box vertically; a client height of 21 gives top 4 and a box from 4
        // to 17.
        int top = (r.bottom - r.top - 13) / 2;
        RECT box{0, top, 13, top + 13};
        DrawFrameControl(dc, &box, DFC_BUTTON, (kind == RadioButton ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK) | (Checked(hwnd) ? DFCS_CHECKED : 0));
        RECT label{17, r.top, r.right, r.bottom};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (focused) {
            RECT measured = label;
            // DT_CALCRECT only measures, so the focus rectangle hugs the text width and spans the
            // box height plus one pixel on each side.
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
            RECT focus{label.left - 1, top - 1, measured.right + 1, top + 14};
            DrawFocusRect(dc, &focus);
        }
        break;
    }
    case GroupBox: {
        RECT frame = r;
        // Starting the frame 6 pixels down puts the etched line through the 14-pixel caption band.
        frame.top += 6;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        RECT label{8, 0, r.right - 8, 14};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        // Widens the caption by 2 pixels a side and fills it to hide the frame line behind the
        // text, then shrinks it back before drawing.
        InflateRect(&label, 2, 0);
        FillRect(dc, &label, GetSysColorBrush(COLOR_BTNFACE));
        InflateRect(&label, -2, 0);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &label, DT_LEFT | DT_SINGLELINE);
        break;
    }
    case Edit: {
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
        InflateRect(&r, -2, -2);
        FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
        r.left += 2;
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        break;
    }
    // Labels and any unknown kind draw left-aligned text on the face colour.
    default:
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_SINGLELINE);
        break;
    }
    if (oldFont)
        SelectObject(dc, oldFont);
}

LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD kind = Kind(hwnd);
    switch (message) {
    case WM_GETDLGCODE:
        switch (kind) {
        case PushButton:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case DefPushButton:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case OwnerDrawButton:
            // An owner-drawn button reports default from its data bit rather than its style.
            return DLGC_BUTTON | ((Data(hwnd) & OwnerDrawDefault) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        case CheckBox:
            return DLGC_BUTTON;
        case RadioButton:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case Edit:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        default:
            return DLGC_STATIC;
        }
    case BM_SETSTYLE:
        // Owner-drawn buttons keep type 0xB and only flip OwnerDrawDefault; other kinds take the
        // new type bits, so BS_DEFPUSHBUTTON sent to a PushButton turns it into DefPushButton. A
        // nonzero lParam asks for a redraw.
        if (kind == OwnerDrawButton) {
            LONG_PTR data = Data(hwnd) & ~OwnerDrawDefault;
            SetData(hwnd, data | ((wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? OwnerDrawDefault : 0));
        } else {
            LONG style = GetWindowLongW(hwnd, GWL_STYLE);
            SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>((static_cast<DWORD>(style) & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        }
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case BM_GETCHECK:
        return Data(hwnd) & 3;
    case BM_SETCHECK:
        // Only the low two bits of wParam are stored; the other data bits are kept.
        SetData(hwnd, (Data(hwnd) & ~LONG_PTR{3}) | static_cast<LONG_PTR>(wParam & 3));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case BM_CLICK:
        // A radio button clears its group and then checks itself, a check box toggles, and every
        // kind, labels included when sent BM_CLICK directly, notifies the parent with BN_CLICKED.
        if (kind == RadioButton) {
            ClearGroup(hwnd);
            SetChecked(hwnd, true);
        } else if (kind == CheckBox) {
            SetChecked(hwnd, !Checked(hwnd));
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
        return 0;
    case EM_SETSEL:
        // Only records that a selection was asked for; the range in wParam and lParam is ignored.
        SetPropW(hwnd, u"Selected", reinterpret_cast<HANDLE>(1));
        return 0;
    case WM_CHAR:
        // Characters below space, such as backspace, tab and enter, are dropped; printable ones
        // are appended at the end.
        if (kind == Edit && wParam >= u' ') {
            std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
            text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
            text.push_back(static_cast<char16_t>(wParam));
            SetWindowTextW(hwnd, text.c_str());
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (kind != Label && kind != GroupBox)
            SetFocus(hwnd);
        return 0;
    case WM_LBUTTONUP:
        // A click fires on release through BM_CLICK, the same path keyboard activation takes.
        if (kind == PushButton || kind == DefPushButton || kind == OwnerDrawButton || kind == CheckBox || kind == RadioButton)
            SendMessageW(hwnd, BM_CLICK, 0, 0);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, so nothing is erased before WM_PAINT.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        Paint(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// A plain container, as a tab control holds pages: a sunken body and no keyboard of its own.
LRESULT ContainerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

// DS_SETFONT is added only for a non-empty face; an empty face also makes Bytes() skip the font
// fields.
TemplateBuilder::TemplateBuilder(DWORD style, short cx, short cy, std::u16string title, bool extended, std::u16string face,
    WORD points)
    : style_(style | (face.empty() ? 0 : DS_SETFONT)), cx_(cx), cy_(cy), title_(std::move(title)), extended_(extended),
      face_(std::move(face)), points_(points)
{
}

TemplateBuilder& TemplateBuilder::At(short x, short y)
{
    x_ = x;
    y_ = y;
    return *this;
}

// The dialog manager creates items in this order, which also fixes their tab order.
TemplateBuilder& TemplateBuilder::Item(std::u16string className, std::u16string text, DWORD id, DWORD style, short x,
    short y, short cx, short cy)
{
    items_.push_back({std::move(className), std::move(text), id, style, x, y, cx, cy});
    return *this;
}

TemplateBuilder& TemplateBuilder::Control(DWORD kind, std::u16string text, DWORD id, DWORD style, short x, short y,
    short cx, short cy)
{
    // The class needs RegisterControls() to have run before the dialog is created.
    return Item(u"DlgTestControl", std::move(text), id, WS_CHILD | WS_VISIBLE | kind | style, x, y, cx, cy);
}

std::vector<BYTE> TemplateBuilder::Bytes() const
{
    std::vector<BYTE> out;
    // Extended header: version 1, signature 0xFFFF, help id 0, extended style 0, then style; the
    // classic header is style, then extended style 0.
    if (extended_) {
        PutWord(out, 1);
        PutWord(out, 0xFFFF);
        PutDword(out, 0);
        PutDword(out, 0);
        PutDword(out, style_);
    } else {
        PutDword(out, style_);
        PutDword(out, 0);
    }
    // The count is a WORD, so more than 65535 items would wrap.
    PutWord(out, static_cast<DWORD>(items_.size()));
    for (short v : {x_, y_, cx_, cy_})
        PutWord(out, static_cast<WORD>(v));
    PutWord(out, 0); // no menu
    PutWord(out, 0); // the dialog class
    PutText(out, title_);
    if (!face_.empty()) {
        // Point size, then for extended templates weight, italic 0 and charset, then the face.
        PutWord(out, points_);
        if (extended_) {
            PutWord(out, FW_NORMAL);
            out.push_back(0);
            out.push_back(DEFAULT_CHARSET);
        }
        PutText(out, face_);
    }
    for (const auto& item : items_) {
        Align(out);
        if (extended_) {
            PutDword(out, 0);
            PutDword(out, 0);
            PutDword(out, item.style);
        } else {
            PutDword(out, item.style);
            PutDword(out, 0);
        }
        for (short v : {item.x, item.y, item.cx, item.cy})
            PutWord(out, static_cast<WORD>(v));
        // Extended ids are DWORDs; classic ids keep only the low 16 bits.
        if (extended_)
            PutDword(out, item.id);
        else
            PutWord(out, item.id);
        PutText(out, item.className);
        PutText(out, item.text);
        // Zero bytes of creation data.
        PutWord(out, 0);
    }
    return out;
}

void RegisterControls()
{
    static std::once_flag once;
    // Registers both classes once per process; the second reuses wc with only the procedure and
    // name changed, and no result is checked.
    std::call_once(once, [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ControlProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = u"DlgTestControl";
        RegisterClassExW(&wc);
        wc.lpfnWndProc = ContainerProc;
        wc.lpszClassName = u"DlgTestContainer";
        RegisterClassExW(&wc);
    });
}

std::vector<CommandRecord>& Commands()
{
    // One vector shared by every dialog and test; SetUp clears it.
    static std::vector<CommandRecord> commands;
    return commands;
}

INT_PTR RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        Commands().push_back({dialog, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return TRUE;
    }
    // TRUE for WM_INITDIALOG lets the dialog manager set the default focus.
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

void PumpDialog(HWND dialog)
{
    MSG msg;
    // Stops when the queue is empty or after 10000 messages, so a message that reposts itself
    // cannot hang the test; a null window reads the whole thread's queue.
    for (int i = 0; i < 10000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i)
        if (!IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
}

void PressKey(HWND dialog, int key, bool shift, bool alt)
{
    using platform::ui::TestDriver;
    // Modifiers go down first and come up in reverse order, then the pump lets the dialog handle
    // the keys.
    if (shift)
        TestDriver::KeyDown(VK_SHIFT);
    if (alt)
        TestDriver::KeyDown(VK_MENU);
    TestDriver::PressKey(key);
    if (alt)
        TestDriver::KeyUp(VK_MENU);
    if (shift)
        TestDriver::KeyUp(VK_SHIFT);
    PumpDialog(dialog);
}

// 0 when no window has focus.
int FocusId() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }

bool IsDefaultLook(HWND control) { return (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0; }

void DialogTestBase::SetUp()
{
    platform::ui::TestDriver::Reset();
    RegisterControls();
    Commands().clear();
}

void DialogTestBase::TearDown()
{
    // Destroys every top-level window the driver reports, then resets it.
    for (HWND hwnd : platform::ui::TestDriver::TopLevelWindows())
        DestroyWindow(hwnd);
    platform::ui::TestDriver::Reset();
}

void Snapshot(HWND hwnd, const std::string& name)
{
    // Flushes pending paints so the image shows the current state; the file is then compared with
    // a kept reference.
    UpdateWindow(hwnd);
    auto folder = std::filesystem::path(BRIMVALE_BINARY_DIR) / "snapshots" / "user";
    std::filesystem::create_directories(folder);
    platform::ui::SnapshotWindow(hwnd, folder / (name + ".png"));
    testsupport::CompareWithReferenceIfKept(folder / (name + ".png"), "user", name);
}

} // namespace dlgtest
