/*
 * Presents message boxes as ordinary modal dialogs built from a template in memory.
 * ShowDialogMessageBox picks the buttons and the default button from the box's type. BuildTemplate
 * measures the text and lays out a static text and a centred row of push buttons in dialog units.
 * BoxProc then runs the dialog, reading a BoxState kept in DWLP_USER from WM_INITDIALOG on. The
 * icon is not a control: BoxProc paints it at the top-left margin, in the column BuildTemplate
 * left free. UseDialogMessageBoxes registers the two classes the template names and installs the
 * presenter.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/SystemFonts.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/User.h"

namespace platform::ui {
namespace {

// These are the predefined button and static class ordinals, used in place of class names in the
// template.
constexpr WORD ButtonClass = 0x0080;
constexpr WORD StaticClass = 0x0082;
// The static text's id, which differs from every button id ButtonsOf gives out.
constexpr int TextId = 0xFFFF;
constexpr int IconSize = 32;        // pixels
constexpr int MaxTextWidth = 360;   // pixels: longer lines wrap
constexpr short Margin = 7;         // dialog units
constexpr short ButtonWidth = 50;   // dialog units
constexpr short ButtonHeight = 14;
constexpr short ButtonGap = 4;

struct ButtonSpec {
    int id;
    const char16_t* text;
};

// Buttons are listed left to right, and MB_DEFBUTTONn indexes this order. Any MB_TYPEMASK value
// not listed, MB_OK among them, gives a lone OK.
std::vector<ButtonSpec> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, u"&Abort"}, {IDRETRY, u"&Retry"}, {IDIGNORE, u"&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO: return {{IDYES, u"&Yes"}, {IDNO, u"&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, u"&Retry"}, {IDCANCEL, u"Cancel"}};
    default: return {{IDOK, u"OK"}};
    }
}

// What a box's dialog procedure keeps while it runs.
struct BoxState {
    UINT type;
    std::vector<ButtonSpec> buttons;
    int defaultIndex;
};

void Append(std::vector<BYTE>& out, const void* data, std::size_t size)
{
    const BYTE* bytes = static_cast<const BYTE*>(data);
    out.insert(out.end(), bytes, bytes + size);
}
void AppendWord(std::vector<BYTE>& out, WORD value) { Append(out, &value, sizeof(value)); }
void AppendText(std::vector<BYTE>& out, std::u16string_view text)
{
    // Templates store text as UTF-16 units ending in a zero word.
    for (char16_t c : text)
        AppendWord(out, static_cast<WORD>(c));
    AppendWord(out, 0);
}
void AlignDword(std::vector<BYTE>& out)
{
    // Each item template has to start on a DWORD boundary, so zero bytes pad up to it.
    while (out.size() % 4)
        out.push_back(0);
}
void AppendItem(std::vector<BYTE>& out, DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls,
    std::u16string_view text)
{
    AlignDword(out);
    DLGITEMTEMPLATE item{style, 0, x, y, cx, cy, id};
    Append(out, &item, sizeof(item));
    // 0xFFFF followed by a word marks the class as an ordinal rather than a string.
    AppendWord(out, 0xFFFF);
    AppendWord(out, cls);
    AppendText(out, text);
    AppendWord(out, 0); // no creation data
}

constexpr const char16_t* FontFace = u"MS Sans Serif";
constexpr WORD FontPoints = 8;

// The box's text in pixels, measured with the font the dialog will use.
SIZE MeasureText(const std::u16string& text, SIZE& baseUnits)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // -11 pixels is 8 points at 96 DPI, matching the FontPoints the template asks for.
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, FontFace);
    // Base units come from the same font, so the pixel sizes convert into the dialog units that
    // font will produce.
    baseUnits = DialogBaseUnitsOf(font);
    HGDIOBJ old = SelectObject(dc, font);
    RECT rect{0, 0, MaxTextWidth, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
        DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    // Empty text still yields at least a 1 by 1 static.
    return {std::max<LONG>(rect.right - rect.left, 1), std::max<LONG>(rect.bottom - rect.top, 1)};
}

// Rounds up. With base units of 6 by 13, 200 pixels becomes (800 + 5) / 6 = 134 units, and 26
// pixels becomes (208 + 12) / 13 = 16 units. The max guards against a zero base.
short ToUnitsX(int pixels, SIZE base) { return static_cast<short>((pixels * 4 + base.cx - 1) / std::max<LONG>(base.cx, 1)); }
short ToUnitsY(int pixels, SIZE base) { return static_cast<short>((pixels * 8 + base.cy - 1) / std::max<LONG>(base.cy, 1)); }

std::vector<BYTE> BuildTemplate(const MessageBoxRecord& box, const BoxState& state)
{
    SIZE base{};
    SIZE text = MeasureText(box.text, base);
    bool hasIcon = (box.type & MB_ICONMASK) != 0;
    // The icon column includes a margin, so the text starts one gap to the right of the icon.
    short iconW = hasIcon ? static_cast<short>(ToUnitsX(IconSize, base) + Margin) : 0;
    short iconH = hasIcon ? ToUnitsY(IconSize, base) : 0;
    short textW = ToUnitsX(text.cx, base);
    short textH = ToUnitsY(text.cy, base);
    short count = static_cast<short>(state.buttons.size());
    // Three buttons take 3 * 50 + 2 * 4 = 158 units.
    short buttonsW = static_cast<short>(count * ButtonWidth + (count - 1) * ButtonGap);
    short contentW = static_cast<short>(std::max<int>(iconW + textW, buttonsW));
    short contentH = std::max(iconH, textH);
    short cx = static_cast<short>(contentW + 2 * Margin);
    // Three margins: above the content, between the content and the buttons, and below the
    // buttons.
    short cy = static_cast<short>(contentH + ButtonHeight + 3 * Margin);

    std::vector<BYTE> out;
    // The item count is every button plus the one static. DS_SETFONT requires the point size and
    // face that follow the caption.
    DLGTEMPLATE header{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0,
        static_cast<WORD>(count + 1), 0, 0, cx, cy};
    Append(out, &header, sizeof(header));
    AppendWord(out, 0); // no menu
    // A zero class word selects the standard dialog class.
    AppendWord(out, 0); // the dialog class
    AppendText(out, box.caption);
    AppendWord(out, FontPoints);
    AppendText(out, FontFace);

    // The text is centred vertically against the icon when the icon is taller.
    short textY = static_cast<short>(Margin + (contentH - textH) / 2);
    AppendItem(out, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, static_cast<short>(Margin + iconW), textY, textW,
        textH, static_cast<WORD>(TextId), StaticClass, box.text);
    short x = static_cast<short>((cx - buttonsW) / 2);
    short y = static_cast<short>(cy - Margin - ButtonHeight);
    for (short i = 0; i < count; ++i) {
        // The first button starts the tab group. Only the button at defaultIndex gets
        // BS_DEFPUSHBUTTON.
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0)
            | (i == state.defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        AppendItem(out, style, x, y, ButtonWidth, ButtonHeight, static_cast<WORD>(state.buttons[i].id), ButtonClass,
            state.buttons[i].text);
        x = static_cast<short>(x + ButtonWidth + ButtonGap);
    }
    return out;
}

// The four icons, drawn as the classic shapes: a red disc with a cross, a blue disc with a
// question mark, a yellow triangle with an exclamation mark, a blue disc with an "i".
void DrawBoxIcon(HDC dc, UINT icon, int left, int top)
{
    const int s = IconSize;
    // Blue is the fallback. Every icon value except hand and exclamation is drawn as a blue disc;
    // question gets "?" and all the others get "i".
    COLORREF fill = RGB(0, 0, 192);
    if (icon == MB_ICONHAND)
        fill = RGB(208, 0, 0);
    else if (icon == MB_ICONEXCLAMATION)
        fill = RGB(255, 220, 0);
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    if (icon == MB_ICONEXCLAMATION) {
        POINT points[] = {{left + s / 2, top + 1}, {left + s - 1, top + s - 2}, {left, top + s - 2}};
        Polygon(dc, points, 3);
    } else {
        Ellipse(dc, left, top, left + s, top + s);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);

    HFONT font = CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
    const char16_t* mark = icon == MB_ICONHAND ? u"X" : icon == MB_ICONQUESTION ? u"?" : icon == MB_ICONEXCLAMATION ? u"!" : u"i";
    // The exclamation mark is moved down 6 pixels, into the wider lower part of the triangle.
    RECT rect{left, top + (icon == MB_ICONEXCLAMATION ? 6 : 0), left + s, top + s};
    DrawTextW(dc, mark, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

INT_PTR CALLBACK BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer is null until WM_INITDIALOG stores it, which is why the other cases check for
    // null.
    auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<BoxState*>(lParam);
        CentreDialogOnOwner(dialog);
        // Focus goes to the default button. Returning FALSE stops the dialog manager from moving
        // the focus elsewhere.
        SetFocus(GetDlgItem(dialog, state->buttons[state->defaultIndex].id));
        return FALSE; // the focus is set
    }
    case WM_PAINT: {
        // Without an icon, or before the state exists, the dialog's own painting is used.
        if (!state || !(state->type & MB_ICONMASK))
            return FALSE;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(dialog, &paint);
        // The margin is mapped from dialog units to pixels, giving the corner BuildTemplate left
        // free for the icon.
        RECT units{Margin, Margin, 0, 0};
        MapDialogRect(dialog, &units);
        DrawBoxIcon(dc, state->type & MB_ICONMASK, units.left, units.top);
        EndPaint(dialog, &paint);
        return TRUE;
    }
    case WM_COMMAND: {
        if (!state)
            return FALSE;
        int id = LOWORD(wParam);
        bool hasCancel = false;
        for (const ButtonSpec& b : state->buttons)
            hasCancel |= b.id == IDCANCEL;
        // Esc (and the close box) cancel where Cancel exists; a lone OK answers OK; else nothing.
        if (id == IDCANCEL && !hasCancel) {
            if (state->buttons.size() == 1)
                EndDialog(dialog, IDOK);
            return TRUE;
        }
        for (const ButtonSpec& b : state->buttons)
            if (b.id == id) {
                EndDialog(dialog, id);
                return TRUE;
            }
        // Commands from any other id, such as the static text's, are left unhandled.
        return FALSE;
    }
    case WM_CLOSE:
        // The close box goes through the same cancel rules as Esc.
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

UINT BeepOf(UINT type)
{
    // The icon bits choose the sound. A box without an icon plays the MB_OK sound.
    UINT icon = type & MB_ICONMASK;
    return icon ? icon : MB_OK;
}

int ShowDialogMessageBox(const MessageBoxRecord& box)
{
    BoxState state;
    state.type = box.type;
    state.buttons = ButtonsOf(box.type);
    UINT which = (box.type & MB_DEFMASK) >> 8;
    // MB_DEFBUTTON2 gives index 1, so with MB_YESNO the default is No. A default number past the
    // last button falls back to the first.
    state.defaultIndex = which < state.buttons.size() ? static_cast<int>(which) : 0;
    std::vector<BYTE> bytes = BuildTemplate(box, state);
    MessageBeep(BeepOf(box.type));
    // state lives in this frame for the whole modal loop, so the pointer BoxProc keeps stays valid
    // until the dialog ends.
    INT_PTR result = DialogBoxFromTemplate(nullptr, bytes.data(), bytes.size(), box.owner, BoxProc,
        reinterpret_cast<LPARAM>(&state));
    // No window could be made: the box answers as one nobody pressed.
    return result > 0 ? static_cast<int>(result) : DefaultMessageBoxResult(box.type);
}

} // namespace

void UseDialogMessageBoxes()
{
    // These are the only classes the template names.
    RegisterButtonClass();
    RegisterStaticClass();
    SetMessageBoxPresenter(ShowDialogMessageBox);
}

} // namespace platform::ui
