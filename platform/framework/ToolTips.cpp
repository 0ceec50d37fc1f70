// The framework's tool tips: one tooltip control per thread, fed by PreTranslateMessage.
#include <cstring>

#include "platform/controls/Controls.h"
#include "platform/framework/Wnd.h"
#include "platform/user/User.h"

namespace {

struct ToolTipState {
    HWND tooltip = nullptr;
    INT_PTR lastHit = -1;
    TOOLINFOW lastTool{};
    MSG lastFiltered{}; // one message reaches each window of its walk; only the first one counts
};

ToolTipState& ThreadState()
{
    thread_local ToolTipState state;
    return state;
}

bool IsMouseMessage(UINT message)
{
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_NCMOUSEMOVE ||
        message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN;
}

bool SameMessage(const MSG& a, const MSG& b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
        a.time == b.time && a.pt.x == b.pt.x && a.pt.y == b.pt.y;
}

HWND ThreadToolTip(HWND owner)
{
    ToolTipState& state = ThreadState();
    if (state.tooltip && IsWindow(state.tooltip))
        return state.tooltip;
    // The control went with the window that owned it: its tools went too.
    state.lastHit = -1;
    state.lastTool = TOOLINFOW{};
    INITCOMMONCONTROLSEX init{sizeof init, ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    state.tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, owner, nullptr,
                                    nullptr, nullptr);
    return state.tooltip;
}

// A group box covers the controls inside it: they are the tools, not the box.
bool IsGroupBox(HWND hwnd)
{
    WCHAR name[16] = {};
    GetClassNameW(hwnd, name, 16);
    return std::u16string_view(name) == u"Button" && (GetWindowLongW(hwnd, GWL_STYLE) & 0x000F) == BS_GROUPBOX;
}

} // namespace

BOOL CWnd::EnableToolTips(BOOL enable)
{
    BOOL previous = m_bToolTipsEnabled ? TRUE : FALSE;
    m_bToolTipsEnabled = enable != FALSE;
    if (!enable)
        CancelToolTips();
    return previous;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFOW* info) const
{
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        if (!::IsWindowVisible(child) || IsGroupBox(child) || !::GetWindowRect(child, &rect) || !::PtInRect(&rect, screen))
            continue;
        int id = ::GetDlgCtrlID(child);
        if (info) {
            info->hwnd = m_hWnd;
            info->uId = reinterpret_cast<UINT_PTR>(child);
            info->uFlags |= TTF_IDISHWND;
            info->lpszText = LPSTR_TEXTCALLBACKW;
        }
        return id;
    }
    return -1;
}

void CWnd::FilterToolTipMessage(MSG* msg)
{
    if (!msg || !IsMouseMessage(msg->message))
        return;
    ToolTipState& state = ThreadState();
    if (SameMessage(state.lastFiltered, *msg))
        return;
    state.lastFiltered = *msg;
    HWND owner = ::GetAncestor(m_hWnd, GA_ROOT);
    HWND tooltip = ThreadToolTip(owner);
    if (!tooltip)
        return;
    POINT point = msg->pt;
    ::ScreenToClient(m_hWnd, &point);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    INT_PTR hit = OnToolHitTest(CPoint(point), &tool);
    bool same = hit == state.lastHit && tool.hwnd == state.lastTool.hwnd && tool.uId == state.lastTool.uId;
    if (!same) {
        // The old tool goes (its tip with it); the new one comes with its text asked back.
        if (state.lastHit != -1)
            ::SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&state.lastTool));
        state.lastHit = -1;
        state.lastTool = TOOLINFOW{};
        if (hit != -1 && tool.hwnd && ::SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
            state.lastHit = hit;
            state.lastTool = tool;
            state.lastTool.lpszText = LPSTR_TEXTCALLBACKW; // a text given by the hit test was copied
        }
    }
    if (state.lastHit != -1) {
        MSG relayed = *msg;
        ::SendMessageW(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
}

void CWnd::CancelToolTips(BOOL)
{
    ToolTipState& state = ThreadState();
    if (state.tooltip && IsWindow(state.tooltip))
        ::SendMessageW(state.tooltip, TTM_POP, 0, 0);
}
