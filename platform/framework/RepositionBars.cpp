// Laying out a window's bars and the pane that takes the rest: each child in the id range is
// asked with WM_SIZEPARENT, in creation order, to take its part of the free rectangle; the moves
// are collected and made together at the end, so each window moves once.

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/framework/Wnd.h"
#include "platform/user/User.h"

namespace {
struct DeferredMoves {
    std::vector<std::pair<HWND, RECT>> moves;
    std::vector<std::pair<HWND, bool>> shows; // delayed shows and hides of bars
};
} // namespace

void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* layout, HWND hwnd, LPCRECT rect)
{
    // In query mode the bars only measure.
    if (!layout || !layout->hDWP || !hwnd || !rect)
        return;
    static_cast<DeferredMoves*>(layout->hDWP)->moves.emplace_back(hwnd, *rect);
}

void AfxDeferShowWindow(AFX_SIZEPARENTPARAMS* layout, HWND hwnd, BOOL show)
{
    if (!layout || !layout->hDWP || !hwnd)
        return;
    static_cast<DeferredMoves*>(layout->hDWP)->shows.emplace_back(hwnd, show != FALSE);
}

void CWnd::RepositionBars(UINT idFirst, UINT idLast, UINT idLeftOver, UINT flags, LPRECT rectParam,
                          LPCRECT rectClient, BOOL stretch)
{
    DeferredMoves moves;
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = stretch;
    if (rectClient)
        layout.rect = *rectClient;
    else
        GetClientRect(&layout.rect);
    layout.hDWP = flags == reposQuery ? nullptr : &moves;

    // Child windows keep their creation order from the top of the sibling list.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    HWND leftOver = nullptr;
    for (HWND child : children) {
        auto id = static_cast<UINT>(::GetDlgCtrlID(child));
        if (id == idLeftOver)
            leftOver = child;
        else if (id >= idFirst && id <= idLast)
            ::SendMessageW(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }

    if (flags == reposQuery) {
        if (rectParam) {
            if (stretch)
                *rectParam = layout.rect;
            else
                *rectParam = RECT{0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
        }
        return;
    }
    RECT rest = layout.rect;
    if (flags == reposExtra && rectParam) {
        rest.left += rectParam->left;
        rest.top += rectParam->top;
        rest.right -= rectParam->right;
        rest.bottom -= rectParam->bottom;
    }
    rest.right = std::max(rest.right, rest.left);
    rest.bottom = std::max(rest.bottom, rest.top);
    if (leftOver)
        AfxRepositionWindow(&layout, leftOver, &rest);
    for (auto& [hwnd, rect] : moves.moves)
        ::SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       SWP_NOACTIVATE | SWP_NOZORDER);
    for (auto& [hwnd, show] : moves.shows)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}
