/*
 * Runs the "Static" window class. Each window keeps a StaticState holding the image handle of an
 * SS_ICON or SS_BITMAP static and whether the control loaded it, while the type bits are reread
 * from the window style at every use. Creation loads the image named by the window name and hands
 * DefWindowProcW a copy of the create record without that name, WM_CREATE sizes the window to the
 * image, and WM_NCDESTROY frees a loaded image before the state goes. Painting gathers a
 * StaticLook for PaintStatic, and the STM_ messages swap or read the image only when their kind
 * fits the type.
 */
#include "platform/controls/Static.h"

#include <string>

#include "platform/controls/ControlClass.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/Controls.h"
#include "platform/controls/StaticPainter.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/ImageLoading.h"
#include "platform/user/User.h"

namespace platform::ui {
namespace {

struct StaticState {
    // An HICON for SS_ICON, an HBITMAP for SS_BITMAP; the type decides how FreeImage deletes it.
    HANDLE image = nullptr;
    bool ownsImage = false; // loaded by the control at creation
};

StaticState* StateOf(HWND hwnd) { return ControlState<StaticState>(hwnd); }

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }

DWORD TypeOf(DWORD style) { return style & SS_TYPEMASK; }

bool IsImageType(DWORD type) { return type == SS_ICON || type == SS_BITMAP; }

UINT ImageKindOf(DWORD type) { return type == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP; }

// The resource named by a window name: a number in the pointer, 0xFFFF followed by a number,
// or a name (which may be "#123").
LPCWSTR ResourceNameOf(LPCWSTR name)
{
    // IS_INTRESOURCE means the pointer itself holds a number, so it is passed on as is; nullptr
    // also stays nullptr.
    if (!name || IS_INTRESOURCE(name))
        return name;
    // Dialog templates write an ordinal as 0xFFFF followed by the number, so {0xFFFF, 101} becomes
    // MAKEINTRESOURCEW(101).
    if (name[0] == 0xFFFF)
        return MAKEINTRESOURCEW(name[1]);
    // An empty name gives nullptr, so no load is tried.
    return name[0] ? name : nullptr;
}

void FreeImage(StaticState& state, DWORD type)
{
    // Only a handle the control loaded itself is destroyed; one set through STM_SETIMAGE belongs
    // to the caller and is only forgotten.
    if (state.ownsImage && state.image) {
        if (type == SS_ICON)
            DestroyIcon(static_cast<HICON>(state.image));
        else
            DeleteObject(state.image);
    }
    state.image = nullptr;
    state.ownsImage = false;
}

SIZE ImageSize(HANDLE image, DWORD type)
{
    if (!image)
        return SIZE{0, 0};
    if (type == SS_ICON)
        return IconSize(static_cast<HICON>(image));
    BITMAP info{};
    // GetObjectW fails on a handle that is not a bitmap; the zero size then leaves the window
    // unsized.
    if (!GetObjectW(image, sizeof info, &info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// The client area takes the image's size, the frame kept around it.
void FitToImage(HWND hwnd)
{
    DWORD style = StyleOf(hwnd);
    StaticState* state = StateOf(hwnd);
    // With SS_CENTERIMAGE or SS_REALSIZECONTROL the window keeps the size it was given.
    if (!state || (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL)))
        return;
    SIZE size = ImageSize(state->image, TypeOf(style));
    if (size.cx <= 0 || size.cy <= 0)
        return;
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    // Window size less client size (client.left and client.top are 0) is the frame; a 32x32 icon
    // in a window 4 pixels wider and taller than its client gives a 36x36 window.
    int frameX = (window.right - window.left) - client.right;
    int frameY = (window.bottom - window.top) - client.bottom;
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx + frameX, size.cy + frameY,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Paint(HWND hwnd, HDC dc)
{
    StaticState* state = StateOf(hwnd);
    if (!state)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    DWORD style = StyleOf(hwnd);
    // Fetched before GetTextColor, so the text colour read below is whatever the DC holds after
    // ControlBrush has run.
    HBRUSH brush = ControlBrush(hwnd, dc, WM_CTLCOLORSTATIC);
    if (TypeOf(style) == SS_OWNERDRAW) {
        // Owner-draw statics leave all drawing to SendDrawItem, flagged ODS_DISABLED when the
        // window is disabled.
        SendDrawItem(hwnd, dc, ODT_STATIC, ODA_DRAWENTIRE, IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
        return;
    }
    // An image static's window text is never drawn.
    std::u16string text = IsImageType(TypeOf(style)) ? std::u16string() : WindowTextOf(hwnd);
    StaticLook look;
    look.style = style;
    look.enabled = IsWindowEnabled(hwnd) != FALSE;
    // look.text only views this string, which lives until PaintStatic has returned.
    look.text = text;
    look.font = StandardControlFont(hwnd);
    look.background = brush;
    look.textColour = GetTextColor(dc);
    if (TypeOf(style) == SS_ICON)
        look.icon = static_cast<HICON>(state->image);
    else if (TypeOf(style) == SS_BITMAP)
        look.bitmap = static_cast<HBITMAP>(state->image);
    PaintStatic(dc, client, look);
}

LRESULT Create(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* state = TrackControlState<StaticState>(hwnd, message);
    if (!create)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    DWORD style = static_cast<DWORD>(create->style);
    // SS_SUNKEN is stored as WS_EX_STATICEDGE added to the create record's extended styles.
    if (style & SS_SUNKEN)
        SetWindowLongPtrW(hwnd, GWL_EXSTYLE, static_cast<LONG_PTR>(create->dwExStyle | WS_EX_STATICEDGE));
    if (!IsImageType(TypeOf(style)))
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // An image static's name names its image; it is not its text.
    if (LPCWSTR name = ResourceNameOf(create->lpszName)) {
        state->image = LoadImageW(create->hInstance, name, ImageKindOf(TypeOf(style)), 0, 0,
            TypeOf(style) == SS_ICON ? LR_DEFAULTSIZE : 0);
        // A failed load leaves no image and nothing to free.
        state->ownsImage = state->image != nullptr;
    }
    // DefWindowProcW gets a copy with no name, so the resource name does not become the window
    // text.
    CREATESTRUCTW nameless = *create;
    nameless.lpszName = nullptr;
    return DefWindowProcW(hwnd, message, wParam, reinterpret_cast<LPARAM>(&nameless));
}

LRESULT SetImage(HWND hwnd, UINT kind, HANDLE image)
{
    StaticState* state = StateOf(hwnd);
    DWORD type = TypeOf(StyleOf(hwnd));
    // An SS_ICON static also takes IMAGE_CURSOR; a kind that does not fit the type returns 0 and
    // changes nothing.
    bool matches = (type == SS_BITMAP && kind == IMAGE_BITMAP)
        || (type == SS_ICON && (kind == IMAGE_ICON || kind == IMAGE_CURSOR));
    if (!state || !matches)
        return 0;
    // The previous image goes back to the caller, who now owns it.
    HANDLE previous = state->image;
    state->image = image;
    // The control does not own the new handle either, so an image loaded at creation and replaced
    // here is returned, not freed.
    state->ownsImage = false;
    FitToImage(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT GetImage(HWND hwnd, UINT kind)
{
    StaticState* state = StateOf(hwnd);
    DWORD type = TypeOf(StyleOf(hwnd));
    bool matches = (type == SS_BITMAP && kind == IMAGE_BITMAP)
        || (type == SS_ICON && (kind == IMAGE_ICON || kind == IMAGE_CURSOR));
    return state && matches ? reinterpret_cast<LRESULT>(state->image) : 0;
}

} // namespace

LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        return Create(hwnd, message, wParam, lParam);
    case WM_CREATE:
        // The image was loaded during WM_NCCREATE; the window is sized to it once creation reaches
        // WM_CREATE.
        FitToImage(hwnd);
        return 0;
    case WM_NCDESTROY:
        if (StaticState* state = StateOf(hwnd))
            FreeImage(*state, TypeOf(StyleOf(hwnd)));
        // Called with WM_NCDESTROY only after FreeImage, so the image is released while the state
        // can still be found.
        TrackControlState<StaticState>(hwnd, message);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_NCHITTEST:
        if (!(StyleOf(hwnd) & SS_NOTIFY))
            return HTTRANSPARENT;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_ERASEBKGND:
        // Erasing is reported as done; the painter fills the background itself for text and image
        // types.
        return TRUE;
    case WM_PAINT:
        PaintClient(hwnd, [hwnd](HDC dc, const RECT&) { Paint(hwnd, dc); });
        return 0;
    case WM_SETTEXT: {
        // The text is stored first, then the whole control is invalidated with erasing.
        LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return result;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        // wParam is nonzero when the window has just been enabled.
        if (StyleOf(hwnd) & SS_NOTIFY)
            CommandToParent(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
        return 0;
    case WM_LBUTTONDOWN:
        if (StyleOf(hwnd) & SS_NOTIFY)
            CommandToParent(hwnd, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (StyleOf(hwnd) & SS_NOTIFY)
            CommandToParent(hwnd, STN_DBLCLK);
        return 0;
    case STM_SETIMAGE:
        return SetImage(hwnd, static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam));
    case STM_GETIMAGE:
        return GetImage(hwnd, static_cast<UINT>(wParam));
    case STM_SETICON:
        return SetImage(hwnd, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam));
    case STM_GETICON:
        return GetImage(hwnd, IMAGE_ICON);
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void RegisterStaticClass()
{
    RegisterControlClass(u"Static", StaticWindowProc, CS_DBLCLKS);
}

} // namespace platform::ui
