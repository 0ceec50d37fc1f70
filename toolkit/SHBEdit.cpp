/*
 * An in-place edit control that a parent starts with a TkSHBEditParams mask of optional settings.
 * It reports its end through a TKN_EDIT_FINISHED notification. StartEdit checks the parameters,
 * recreates the control at the requested place, style and font, selects the text and takes mouse
 * capture. While capture is held, Enter, Escape, losing focus or a click outside ends the edit
 * through FinishEdit. Grow resizes the control to fit its text within the bounds whenever the text
 * changes, and OnChildNotify supplies text colour, background colour and brush.
 */
#include "toolkit/SHBEdit.h"

#include <algorithm>
#include <utility>

#include "platform/framework/DC.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/user/User.h"

namespace {

// A zero or negative width or height counts as empty.
bool Empty(const RECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A window cannot be wider or taller than a signed 32-bit extent.
bool Measurable(const RECT& rect)
{
    // Differences are taken in 64 bits, so even a rectangle from the lowest to the highest LONG is
    // checked without overflow.
    constexpr long long largest = 0x7FFFFFFF;
    return static_cast<long long>(rect.right) - rect.left <= largest &&
           static_cast<long long>(rect.bottom) - rect.top <= largest;
}

RECT Union(const RECT& a, const RECT& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

} // namespace

CTkSHBEdit::CTkSHBEdit() { m_background.CreateSysColorBrush(COLOR_WINDOW); }

CTkSHBEdit::~CTkSHBEdit()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

bool CTkSHBEdit::IsValidParams(const TkSHBEditParams& params, int textLength, const RECT& client)
{
    const UINT mask = params.mask;
    // Any unknown mask bit refuses the whole set.
    if (mask & ~TKEP_ALL)
        return false;
    // Growing needs bounds to stop at.
    if ((mask & TKEP_GROW) && !(mask & TKEP_BOUNDS))
        return false;
    if (mask & TKEP_SELECTION) {
        // The selection is either (0,-1), all text, or two positions from 0 to the text length.
        // With 5 characters, (2,5) passes, while (3,6) and (-1,2) fail.
        bool all = params.selectionStart == 0 && params.selectionEnd == -1;
        bool within = params.selectionStart >= 0 && params.selectionStart <= textLength &&
                      params.selectionEnd >= 0 && params.selectionEnd <= textLength;
        if (!all && !within)
            return false;
    }
    for (auto [bit, field] : {std::pair{TKEP_RECT, &params.rect}, std::pair{TKEP_BOUNDS, &params.bounds},
             std::pair{TKEP_MINRECT, &params.minRect}})
        if ((mask & bit) && !Measurable(*field))
            return false;
    // Without TKEP_RECT the current client rectangle is checked instead. Before the control exists
    // it is all zero and so empty, which refuses a first start without a rectangle.
    const RECT& rect = (mask & TKEP_RECT) ? params.rect : client;
    if (Empty(rect))
        return false;
    if ((mask & TKEP_BOUNDS) && !Inside(rect, params.bounds))
        return false;
    if (mask & TKEP_MINRECT) {
        if (Empty(params.minRect))
            return false;
        if ((mask & TKEP_BOUNDS) && !Inside(params.minRect, params.bounds))
            return false;
    }
    return true;
}

BOOL CTkSHBEdit::StartEdit(const TkSHBEditParams& params, CWnd* parent, UINT id)
{
    if (!parent || !parent->m_hWnd)
        return FALSE;
    // Text comes from the parameters, where null gives empty. Without TKEP_TEXT it comes from the
    // existing control.
    CString text;
    if (params.mask & TKEP_TEXT)
        text = params.text ? CString(params.text) : CString();
    else if (m_hWnd)
        GetWindowText(text);
    RECT client{};
    if (m_hWnd)
        GetClientRect(&client);
    if (!IsValidParams(params, text.GetLength(), client))
        return FALSE;
    RECT rect = client;
    // Without TKEP_RECT an existing control keeps its place, its window rectangle in the parent's
    // client coordinates.
    if (m_hWnd && !(params.mask & TKEP_RECT)) {
        GetWindowRect(&rect);
        parent->ScreenToClient(&rect);
    }
    // A first control gets a border and horizontal auto-scroll unless TKEP_STYLE supplies a style.
    DWORD style = m_hWnd ? GetStyle() : (WS_BORDER | ES_AUTOHSCROLL);
    if (params.mask & TKEP_RECT)
        rect = params.rect;
    if (params.mask & TKEP_STYLE)
        style = params.style;
    // The minimum rectangle widens the starting one: (10,10,50,30) with a minimum of (0,10,80,30)
    // becomes (0,10,80,30).
    if (params.mask & TKEP_MINRECT)
        rect = Union(rect, params.minRect);
    if (!Measurable(rect))
        return FALSE;
    // An edit still running ends as cancelled before its parameters are replaced, so its parent
    // hears of it first.
    if (m_editing)
        FinishEdit(FALSE);

    m_params = params;
    m_text = text;
    // The stored text pointer refers to m_text, which this object owns, not to the caller's
    // string.
    m_params.text = m_text;
    m_params.rect = rect;
    if (params.mask & TKEP_FONT)
        m_font = params.font;
    if (params.mask & TKEP_BKCOLOR) {
        m_background.DeleteObject();
        m_background.CreateSolidBrush(params.backgroundColor);
    }

    // The control is destroyed and created again so a new style takes effect. It is created hidden
    // and shown once text and selection are set.
    if (m_hWnd)
        DestroyWindow();
    if (!Create((style & ~WS_VISIBLE) | WS_CHILD, rect, parent, id))
        return FALSE;
    if (m_font)
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font->m_hObject), FALSE);
    SetWindowText(m_text);
    if (params.mask & TKEP_SELECTION)
        SetSel(params.selectionStart, params.selectionEnd);
    else
        SetSel(0, -1);
    m_editing = true;
    ShowWindow(SW_SHOW);
    // Focus and then capture let WindowProc see keys and clicks outside the control.
    SetFocus();
    ::SetCapture(m_hWnd);
    // Grow runs once for the starting text; later EN_CHANGE notifications call it again.
    Grow();
    return TRUE;
}

void CTkSHBEdit::FinishEdit(BOOL confirmed)
{
    if (!m_editing)
        return;
    // Cleared first, so a re-entry through the notification or through the focus loss caused by
    // hiding does nothing.
    m_editing = false;
    if (m_hWnd && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    CWnd* parent = m_hWnd ? GetParent() : nullptr;
    if (parent) {
        TkSHBEditNotify notify{};
        notify.hdr.hwndFrom = m_hWnd;
        notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
        notify.hdr.code = TKN_EDIT_FINISHED;
        notify.confirmed = confirmed;
        // Confirmed is TRUE after Enter, a focus loss or an outside press, and FALSE after Escape
        // or a restart.
        parent->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
    }
    if (m_hWnd && ::IsWindow(m_hWnd))
        ShowWindow(SW_HIDE);
}

void CTkSHBEdit::Grow()
{
    const UINT mask = m_params.mask;
    // Growing needs both TKEP_BOUNDS and TKEP_GROW.
    if (!m_hWnd || (mask & (TKEP_BOUNDS | TKEP_GROW)) != (TKEP_BOUNDS | TKEP_GROW))
        return;
    CString text;
    GetWindowText(text);
    // A single space keeps an empty text measured at one line's height.
    if (text.IsEmpty())
        text = u" ";
    const DWORD style = GetStyle();
    const RECT& bounds = m_params.bounds;
    const RECT& base = m_params.rect;
    CClientDC dc(this);
    CFont* old = m_font ? dc.SelectObject(m_font) : nullptr;
    // Multi-line text is measured wrapped at the base width, and single-line text at its natural
    // width.
    CRect measured(0, 0, (style & ES_MULTILINE) ? (base.right - base.left) : 0, 0);
    UINT flags = DT_CALCRECT | DT_CENTER | DT_NOPREFIX | ((style & ES_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE);
    dc.DrawText(text, &measured, flags);
    if (old)
        dc.SelectObject(old);
    // Room for the border and the caret.
    int width = measured.Width() + 8;
    int height = measured.Height() + 6;
    RECT rect = base;
    // Only width beyond the base counts: a base of 60 and text measuring 70, plus 8, gives 18
    // extra pixels.
    int extra = std::max(0, width - static_cast<int>(base.right - base.left));
    // The extra width goes left for right-aligned text and right by default. Centred text splits
    // it, so 18 gives 9 and 9 and 5 gives 2 left and 3 right.
    if (style & ES_RIGHT) {
        rect.left -= extra;
    } else if (style & ES_CENTER) {
        rect.left -= extra / 2;
        rect.right += extra - extra / 2;
    } else {
        rect.right += extra;
    }
    rect.bottom = std::max(rect.bottom, static_cast<LONG>(rect.top + height));
    if (mask & TKEP_MINRECT)
        rect = Union(rect, m_params.minRect);
    // Clamping comes last, so the bounds win over both the text and the minimum rectangle.
    rect.left = std::max(rect.left, bounds.left);
    rect.top = std::max(rect.top, bounds.top);
    rect.right = std::min(rect.right, bounds.right);
    rect.bottom = std::min(rect.bottom, bounds.bottom);
    MoveWindow(&rect, TRUE);
}

void CTkSHBEdit::PassOn(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Coordinates are signed 16-bit values, so points left of or above the control stay negative.
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(&point);
    HWND under = ::WindowFromPoint(point);
    // No window under the point, or this control itself, means nothing is sent.
    if (!under || under == m_hWnd)
        return;
    LRESULT hit = ::SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    // The window's own hit test decides: a client hit gets the message in its client coordinates,
    // and anything else gets the non-client message with the hit code and screen point.
    if (hit == HTCLIENT) {
        POINT local = point;
        ::ScreenToClient(under, &local);
        ::SendMessageW(under, message, wParam, MAKELPARAM(local.x, local.y));
    } else {
        // The non-client message of the same button and action.
        ::SendMessageW(under, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit),
            MAKELPARAM(point.x, point.y));
    }
}

LRESULT CTkSHBEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        // Enter confirms and Escape cancels; either key is swallowed.
        if (m_editing && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
            FinishEdit(wParam == VK_RETURN ? TRUE : FALSE);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE)
            return 0; // no beep, no new line: the key press already ended the edit
        break;
    case WM_KILLFOCUS:
        // The base edit control handles the focus loss first, and only then does the edit end as
        // confirmed.
        if (m_editing && ::GetCapture() == m_hWnd) {
            LRESULT result = CEdit::WindowProc(message, wParam, lParam);
            FinishEdit(TRUE);
            return result;
        }
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        if (m_editing && ::GetCapture() == m_hWnd) {
            POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            RECT client{};
            GetClientRect(&client);
            // A point outside the client area goes on to the window beneath. Inside, the I-beam is
            // set here because capture stops the usual cursor handling.
            if (!::PtInRect(&client, point)) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
                bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
                             message == WM_MBUTTONDOWN || message == WM_LBUTTONDBLCLK;
                // A double click counts as a press. Releases and moves outside are passed on
                // without ending the edit.
                if (press)
                    FinishEdit(TRUE);
                PassOn(message, wParam, lParam);
                return 0;
            }
            ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM));
        }
        break;
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

BOOL CTkSHBEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        // Each text change resizes the control; returning FALSE lets the parent handle the
        // notification too.
        Grow();
        return FALSE;
    }
    // Colours come from the parameters when their mask bits are set, otherwise from the system
    // window colours. The returned brush paints the rest of the background.
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(dc, (m_params.mask & TKEP_TEXTCOLOR) ? m_params.textColor : ::GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkColor(dc, (m_params.mask & TKEP_BKCOLOR) ? m_params.backgroundColor : ::GetSysColor(COLOR_WINDOW));
        if (result)
            *result = reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_background));
        return TRUE;
    }
    return CEdit::OnChildNotify(message, wParam, lParam, result);
}
