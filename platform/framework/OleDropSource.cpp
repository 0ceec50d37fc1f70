/*
 * Runs the source side of an OLE drag. PrepareDrag picks the drop and cancel buttons, then waits
 * in OnBeginDrag until the drag should start. The embedded XDropSource forwards the system's
 * QueryContinueDrag and GiveFeedback calls to the overridable members. QueryContinueDrag tests the
 * button masks that PrepareDrag sets, so PrepareDrag must run before the drag loop.
 */
#include "platform/framework/OleDropSource.h"

#include "platform/framework/Wnd.h"
#include "platform/gdi/Rectangles.h"
#include "platform/user/AnswerScript.h"
#include "platform/user/User.h"

namespace {
constexpr int VkEscape = 0x1B, VkLButton = 0x01, VkRButton = 0x02;
// The high bit of GetKeyState marks the key as down.
bool Down(int key) { return (GetKeyState(key) & 0x8000) != 0; }
} // namespace

COleDropSource::COleDropSource() { m_xDropSource.owner = this; }

HRESULT COleDropSource::XDropSource::QueryInterface(REFIID riid, void** object)
{
    return platform::ui::QueryOneInterface<IDropSource>(this, riid, object);
}

SCODE COleDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    // Esc or the cancel button ends the drag at once, and releasing the drop button drops; while
    // the drop button stays held, the drag goes on.
    if (escapePressed || (keyState & m_dwButtonCancel))
        return DRAGDROP_S_CANCEL;
    if (!(keyState & m_dwButtonDrop))
        return DRAGDROP_S_DROP;
    return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT) { return DRAGDROP_S_USEDEFAULTCURSORS; }

BOOL COleDropSource::PrepareDrag(const RECT* startDrag)
{
    // The button held now drops; the other one cancels.
    bool right = Down(VkRButton) && !Down(VkLButton);
    m_dwButtonDrop = static_cast<DWORD>(right ? MK_RBUTTON : MK_LBUTTON);
    m_dwButtonCancel = static_cast<DWORD>(right ? MK_LBUTTON : MK_RBUTTON);
    m_rectStartDrag = startDrag ? *startDrag : RECT{0, 0, 0, 0};
    // The window holding the capture, or else the focus window, goes to OnBeginDrag, which gets
    // null when there is neither.
    HWND hwnd = GetCapture() ? GetCapture() : GetFocus();
    m_bDragStarted = OnBeginDrag(hwnd ? CWnd::FromHandle(hwnd) : nullptr);
    return m_bDragStarted;
}

BOOL COleDropSource::OnBeginDrag(CWnd*)
{
    if (IsRectEmpty(&m_rectStartDrag))
        return TRUE;
    POINT point{};
    GetCursorPos(&point);
    if (!PtInRect(&m_rectStartDrag, point))
        return TRUE;
    MSG msg{};
    for (;;) {
        // With the queue empty, the modal loop script for the capture window gets its turn, and
        // only if it has none does the loop wait for a message.
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!platform::ui::RunModalLoopScript(GetCapture()))
                WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT)
            break;
        if (msg.message == WM_MOUSEMOVE) {
            GetCursorPos(&point);
            if (!PtInRect(&m_rectStartDrag, point))
                return TRUE;
            continue;
        }
        if ((msg.message == WM_KEYDOWN && msg.wParam == static_cast<WPARAM>(VkEscape))
            || msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP)
            return FALSE;
        // All other mouse and keyboard messages are swallowed while waiting, so no window sees
        // them before the drag starts.
        if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
            || (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // WM_QUIT stays for the loop outside.
    PostQuitMessage(static_cast<int>(msg.wParam));
    return FALSE;
}
