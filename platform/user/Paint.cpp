/*
 * Keeps each window's invalid state (a bounding update rectangle plus erase, frame and
 * internal-paint flags) and turns it into WM_PAINT. InvalidateRect and ValidateRect go through
 * RedrawWindow, which edits the records under the state lock, then tells the backend and wakes
 * waiting threads so a queue can produce WM_PAINT. FindPaintWindowLocked picks the window to paint
 * depth first, parents before children. BeginPaint takes the state over by clearing it, sends
 * WM_NCPAINT and WM_ERASEBKGND as needed, and EndPaint ends the paint. Messages are only sent with
 * the lock released.
 */
#include "platform/user/Paint.h"

#include <atomic>
#include <functional>
#include <utility>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/gdi/Rectangles.h"
#include "platform/user/Backend.h"
#include "platform/user/Messages.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/WindowInternals.h"
#include "platform/user/WindowTable.h"

namespace platform::ui {
namespace {
// Read without the state lock by CurrentPaintHooks; null means the placeholder hooks are used.
std::atomic<PaintHooks*> installedHooks{nullptr};
// Its address is the placeholder device context: a non-null value that stays the same for the
// whole run.
int placeholder;

// The client area in client coordinates: origin 0,0 with the client's width and height, so a
// client of {4,24,204,124} gives {0,0,200,100}.
RECT ClientArea(const Window& window)
{
    return RECT{0, 0, window.client.right - window.client.left, window.client.bottom - window.client.top};
}

// Lock held: adds or removes a part of the client area to the window's update area.
void Invalidate(Window& window, const RECT* rect, bool erase)
{
    // A null rect stands for the whole client area, and a given one is clipped to it; one that
    // misses it adds nothing. The part is merged as a bounding box, so invalidating {0,0,10,10}
    // and then {20,20,30,30} leaves {0,0,30,30} to paint, gap included.
    RECT area = ClientArea(window);
    RECT part = area;
    if (rect && !IntersectRect(&part, rect, &area))
        return;
    if (IsRectEmpty(&part))
        return;
    UnionRect(&window.update, &window.update, &part);
    // The erase flag is only set here. Once set it holds for the whole area until BeginPaint or a
    // validation that empties the area clears it.
    if (erase)
        window.updateErase = true;
}

// Removes a rectangle from the update area, or all of it when rect is null. For example, update
// {0,0,100,100} minus {0,0,100,40} spans the full width and covers the top edge, so top becomes 40
// and {0,40,100,100} remains. Minus {20,20,80,80} covers no side and changes nothing.
void Validate(Window& window, const RECT* rect)
{
    if (rect) {
        // The area is a rectangle: it only shrinks when a side is covered completely.
        RECT u = window.update;
        if (rect->left <= u.left && rect->right >= u.right) {
            if (rect->top <= u.top && rect->bottom >= u.bottom)
                u = RECT{};
            else if (rect->top <= u.top && rect->bottom > u.top)
                u.top = rect->bottom;
            else if (rect->bottom >= u.bottom && rect->top < u.bottom)
                u.bottom = rect->top;
        } else if (rect->top <= u.top && rect->bottom >= u.bottom) {
            if (rect->left <= u.left && rect->right > u.left)
                u.left = rect->right;
            else if (rect->right >= u.right && rect->left < u.right)
                u.right = rect->left;
        }
        // Any inverted or zero-sized result becomes the plain empty rectangle.
        if (IsRectEmpty(&u))
            u = RECT{};
        window.update = u;
        // A partial validation that leaves something keeps the erase flag. Only an emptied area
        // falls through and clears it.
        if (!IsRectEmpty(&window.update))
            return;
    }
    window.update = RECT{};
    window.updateErase = false;
}

// Applies action to the window and, when children is set, to each visible descendant, parents
// before their children. A hidden child's whole subtree is skipped. The caller holds the state
// lock, and an unknown handle does nothing.
void ForTree(HWND hwnd, bool children, const std::function<void(Window&)>& action)
{
    Window* window = LookupWindow(hwnd);
    if (!window)
        return;
    action(*window);
    if (!children)
        return;
    for (HWND child : window->children) {
        Window* w = LookupWindow(child);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        // A child is reached with its own coordinates: the caller's rectangle does not apply.
        ForTree(child, true, action);
    }
}

// Any one of the three marks makes a window due for WM_PAINT, so an internal paint or an invalid
// frame produces one even with an empty update area.
bool NeedsPaint(const Window& window)
{
    return !IsRectEmpty(&window.update) || window.internalPaint || window.frameInvalid;
}

// Depth-first search from hwnd for the first window of this queue that is due to paint, so a
// parent comes before its children. A hidden window ends the search in its subtree. The desktop is
// walked through but never returned, and neither is a foreign window.
HWND FindPaint(HWND hwnd, const ThreadQueue& queue, HWND filter)
{
    Window* window = LookupWindow(hwnd);
    if (!window || (!window->isDesktop && !(window->style & WS_VISIBLE)))
        return nullptr;
    if (!window->isDesktop && !window->foreign && window->queue.get() == &queue && NeedsPaint(*window)
        && MatchesWindowFilter(hwnd, filter))
        return hwnd;
    for (HWND child : window->children)
        if (HWND found = FindPaint(child, queue, filter))
            return found;
    return nullptr;
}
} // namespace

// Placeholder defaults: the DC is the placeholder, EraseBackground reports the background as
// erased, and the other hooks do nothing.
HDC PaintHooks::BeginPaintDC(HWND, const RECT&) { return PlaceholderDC(); }
void PaintHooks::EndPaintDC(HWND, HDC) {}
bool PaintHooks::EraseBackground(HWND, HDC, HBRUSH) { return true; }
void PaintHooks::PaintNonClient(HWND, bool) {}
void PaintHooks::CaptionChanged(HWND) {}

// The function-local static means placeholders exist before any hooks are installed and after they
// are removed.
PaintHooks& CurrentPaintHooks()
{
    static PaintHooks placeholders;
    PaintHooks* hooks = installedHooks.load();
    return hooks ? *hooks : placeholders;
}

// The pointer is stored, not owned: installed hooks must stay alive for as long as painting can
// happen.
void SetPaintHooks(PaintHooks* hooks) { installedHooks = hooks; }

HDC PlaceholderDC() { return reinterpret_cast<HDC>(&placeholder); }

// Takes no lock itself. The search starts at the desktop so that every window of the queue is
// reached.
HWND FindPaintWindowLocked(const ThreadQueue& queue, HWND filter) { return FindPaint(DesktopHandle(), queue, filter); }

// Marks the whole client area and the frame invalid, for the visible subtree too when children is
// set. The backend is told and waiting threads are woken only after the lock is released.
void InvalidateAll(HWND hwnd, bool erase, bool children)
{
    {
        StateGuard guard(StateLock());
        ForTree(hwnd, children, [&](Window& w) {
            Invalidate(w, nullptr, erase);
            w.frameInvalid = true;
        });
    }
    CurrentBackend().WindowInvalidated(hwnd);
    WakeWaiters();
}

// Makes the area that hwnd's rectangle occupies repaint in whatever lies beneath it.
void InvalidateParentArea(HWND hwnd)
{
    HWND parent = nullptr;
    RECT area{};
    std::vector<std::pair<HWND, RECT>> uncovered;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window)
            return;
        parent = window->parent;
        // window->rect is in the parent's client coordinates, which is what InvalidateRect on the
        // parent expects.
        area = window->rect;
        Window* p = LookupWindow(parent);
        // When the parent is unknown, p is null: the loop runs over nothing and nothing is
        // invalidated.
        if (!p || p->isDesktop) {
            // Uncovering part of the screen: every top-level window under it repaints that part,
            // its children included (a tree or a list under a closing splash).
            for (HWND top : p ? p->children : std::vector<HWND>{}) {
                Window* w = LookupWindow(top);
                if (!w || top == hwnd || !(w->style & WS_VISIBLE))
                    continue;
                RECT overlap;
                if (IntersectRect(&overlap, &area, &w->rect)) {
                    // Converts the overlap from desktop coordinates to the top-level window's
                    // client coordinates. With area {100,100,200,200}, a window rect starting at
                    // 50,50 and a client offset of 4,24, the overlap becomes {46,26,146,126}.
                    OffsetRectBy(overlap, -(w->rect.left + w->client.left), -(w->rect.top + w->client.top));
                    uncovered.emplace_back(top, overlap);
                }
            }
            // Nothing is sent to the desktop itself.
            parent = nullptr;
        }
    }
    // The redraws run after the lock is released because RedrawWindow takes the state lock itself.
    for (const auto& [top, overlap] : uncovered)
        RedrawWindow(top, &overlap, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    if (parent)
        InvalidateRect(parent, &area, TRUE);
    WakeWaiters();
}

} // namespace platform::ui

using namespace platform::ui;

// A null hwnd redraws every top-level window together with all its children.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags)
{
    if (!hwnd) {
        for (HWND top : AllWindows())
            if (Window* w = LookupWindow(top); w && IsTopLevel(*w))
                RedrawWindow(top, nullptr, nullptr, flags | RDW_ALLCHILDREN);
        return TRUE;
    }
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // RDW_ALLCHILDREN includes children and RDW_NOCHILDREN excludes them. Otherwise they are
        // included only when the window does not clip its children.
        bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(window->style & WS_CLIPCHILDREN));
        if (flags & RDW_INVALIDATE) {
            Invalidate(*window, rect, (flags & RDW_ERASE) != 0);
            if (flags & RDW_FRAME)
                window->frameInvalid = true;
            if (children)
                for (HWND child : window->children) {
                    Window* w = LookupWindow(child);
                    if (!w || !(w->style & WS_VISIBLE))
                        continue;
                    // The check is only whether a child meets rect at all; a child it touches is
                    // invalidated in full, with its whole visible subtree.
                    RECT childPart = w->rect;
                    if (rect && !IntersectRect(&childPart, rect, &w->rect))
                        continue;
                    // A parent that paints over its children covers their frames as well, so a
                    // child's frame is drawn again with its client area.
                    ForTree(child, true, [&](Window& each) {
                        Invalidate(each, nullptr, (flags & RDW_ERASE) != 0);
                        each.frameInvalid = true;
                    });
                }
        }
        // Setting the internal-paint flag comes before the clearing steps below.
        if (flags & RDW_INTERNALPAINT)
            window->internalPaint = true;
        if (flags & RDW_VALIDATE) {
            ForTree(hwnd, children, [&](Window& w) {
                // Only hwnd itself is validated by rect; each descendant loses its whole update
                // area.
                Validate(w, w.handle == hwnd ? rect : nullptr);
                if (flags & RDW_NOFRAME)
                    w.frameInvalid = false;
            });
        }
        // These clearings run after the setting steps, so a call with both RDW_INTERNALPAINT and
        // RDW_NOINTERNALPAINT ends with the flag clear.
        if (flags & RDW_NOINTERNALPAINT)
            window->internalPaint = false;
        if (flags & RDW_NOERASE)
            window->updateErase = false;
    }
    CurrentBackend().WindowInvalidated(hwnd);
    WakeWaiters();
    // Painting now descends only with RDW_ALLCHILDREN, not by the children rule above. Handles are
    // collected under the lock and painted after it is released, since UpdateWindow sends
    // WM_PAINT.
    if (flags & RDW_UPDATENOW) {
        std::vector<HWND> order;
        {
            StateGuard guard(StateLock());
            ForTree(hwnd, (flags & RDW_ALLCHILDREN) != 0, [&](Window& w) { order.push_back(w.handle); });
        }
        for (HWND each : order)
            UpdateWindow(each);
    }
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

// Gives the bounding update rectangle, empty or not, and returns TRUE only when it is non-empty.
// The erase argument is ignored, and an unknown handle returns FALSE without setting the last
// error.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window)
        return FALSE;
    if (rect)
        *rect = window->update;
    return IsRectEmpty(&window->update) ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    bool paint;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // WM_PAINT is sent directly, not queued, and only when the window shows on screen and is
        // due. Otherwise nothing happens and the result is still TRUE.
        paint = IsVisibleOnScreen(hwnd) && NeedsPaint(*window);
    }
    if (paint)
        SendMessageW(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint)
{
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    *paint = PAINTSTRUCT{};
    bool frame, erase;
    RECT area;
    {
        StateGuard guard(StateLock());
        Window* window = LookupWindow(hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // The marks are read and then cleared under one lock, so invalidations that arrive during
        // the paint count toward the next WM_PAINT.
        frame = window->frameInvalid;
        erase = window->updateErase;
        area = window->update;
        // A parent that does not clip its children paints over those in the area, frames and
        // all: they paint again after it, whatever they painted before.
        if (!(window->style & WS_CLIPCHILDREN) && !IsRectEmpty(&area))
            for (HWND child : window->children) {
                Window* w = LookupWindow(child);
                RECT covered;
                if (!w || !(w->style & WS_VISIBLE) || !IntersectRect(&covered, &area, &w->rect))
                    continue;
                ForTree(child, true, [](Window& each) {
                    Invalidate(each, nullptr, true);
                    each.frameInvalid = true;
                });
            }
        // Clearing the marks is what takes the window out of FindPaint's search; without it the
        // same WM_PAINT would come again.
        window->frameInvalid = false;
        window->updateErase = false;
        window->update = RECT{};
        window->internalPaint = false;
        window->inPaint = true;
    }
    // Sent with wParam 1 for the whole frame, before the client device context is obtained.
    if (frame)
        SendMessageW(hwnd, WM_NCPAINT, 1, 0);
    HDC dc = CurrentPaintHooks().BeginPaintDC(hwnd, area);
    paint->hdc = dc;
    // rcPaint is the update rectangle as it was, which is empty when only an internal paint or the
    // frame was due.
    paint->rcPaint = area;
    paint->fErase = FALSE;
    // WM_ERASEBKGND returning zero (not erased) gives fErase TRUE, so the paint code knows to
    // erase; a non-zero answer gives FALSE.
    if (erase)
        paint->fErase = SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

// A null record still ends the paint state but hands no DC back to the hooks. The result is always
// TRUE.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (paint)
        CurrentPaintHooks().EndPaintDC(hwnd, paint->hdc);
    StateGuard guard(StateLock());
    if (Window* window = LookupWindow(hwnd))
        window->inPaint = false;
    return TRUE;
}
