/*
 * Keeps a progress bar's state in members of this class: range, position, step, colours, the
 * show-text flag and a label. The state is set through the standard PBM_ messages and WM_SETTEXT,
 * and most of those messages are answered without the default window procedure. OnPaint gathers
 * the state into a LabelProgressLook and hands it to PaintLabelProgress on an off-screen context.
 * A position change repaints at once only when the filled length in pixels changes, tracked in
 * m_lastDrawnWidth, which OnSize resets.
 */
#include "controls/LabelProgressCtrl.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "controls/LabelProgressPainter.h"
#include "controls/OffscreenDC.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/user/Paint.h"
#include "platform/user/User.h"

namespace {
// A position moved by a step or delta stays an int: far outside the range, but never wrapped.
int Moved(int position, long long by)
{
    // The sum is taken in 64 bits and clamped, so INT_MAX - 1 moved by a step of 10 stays at
    // INT_MAX.
    return static_cast<int>(std::clamp<long long>(position + by, INT_MIN, INT_MAX));
}

COLORREF Resolved(COLORREF colour, int systemColour)
{
    // CLR_DEFAULT stands for the matching system colour, looked up at each paint, so a changed
    // system colour shows at the next one.
    return colour == CLR_DEFAULT ? GetSysColor(systemColour) : colour;
}
} // namespace

IMPLEMENT_DYNAMIC(CLabelProgressCtrl, CProgressCtrl)

BEGIN_MESSAGE_MAP(CLabelProgressCtrl, CProgressCtrl)
    ON_MESSAGE(PBM_SETRANGE, &CLabelProgressCtrl::OnSetRange)
    ON_MESSAGE(PBM_SETRANGE32, &CLabelProgressCtrl::OnSetRange32)
    ON_MESSAGE(PBM_GETRANGE, &CLabelProgressCtrl::OnGetRange)
    ON_MESSAGE(PBM_SETPOS, &CLabelProgressCtrl::OnSetPos)
    ON_MESSAGE(PBM_DELTAPOS, &CLabelProgressCtrl::OnDeltaPos)
    ON_MESSAGE(PBM_SETSTEP, &CLabelProgressCtrl::OnSetStep)
    ON_MESSAGE(PBM_STEPIT, &CLabelProgressCtrl::OnStepIt)
    ON_MESSAGE(PBM_GETPOS, &CLabelProgressCtrl::OnGetPos)
    ON_MESSAGE(PBM_SETBARCOLOR, &CLabelProgressCtrl::OnSetBarColor)
    ON_MESSAGE(PBM_SETBKCOLOR, &CLabelProgressCtrl::OnSetBkColor)
    ON_MESSAGE(PBM_SETTEXTCOLOR, &CLabelProgressCtrl::OnSetTextColor)
    ON_MESSAGE(PBM_SETSHOWTEXT, &CLabelProgressCtrl::OnSetShowText)
    ON_MESSAGE(WM_SETTEXT, &CLabelProgressCtrl::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CLabelProgressCtrl::OnGetText)
    ON_WM_SIZE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

LRESULT CLabelProgressCtrl::OnSetRange(WPARAM, LPARAM lParam)
{
    // The 16-bit form packs the minimum in the low word and the maximum in the high word, both
    // read as 0 to 65535; neither range setter repaints or moves the position.
    m_minimum = LOWORD(static_cast<DWORD_PTR>(lParam));
    m_maximum = HIWORD(static_cast<DWORD_PTR>(lParam));
    return 0;
}

LRESULT CLabelProgressCtrl::OnSetRange32(WPARAM wParam, LPARAM lParam)
{
    m_minimum = static_cast<int>(wParam);
    m_maximum = static_cast<int>(lParam);
    return 0;
}

LRESULT CLabelProgressCtrl::OnGetRange(WPARAM wParam, LPARAM lParam)
{
    // The PBRANGE pointer is optional; the return value is the low end when wParam is nonzero and
    // the high end otherwise.
    if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) {
        range->iLow = m_minimum;
        range->iHigh = m_maximum;
    }
    return wParam ? m_minimum : m_maximum;
}

int CLabelProgressCtrl::FilledExtent() const
{
    // An empty range has no filled part, and no division by its size.
    if (m_minimum >= m_maximum)
        return 0;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // A vertical bar's edge moves along its height.
    int length = (GetStyle() & PBS_VERTICAL) ? client.bottom - client.top : client.right - client.left;
    // Offset and span are taken in 64 bits, since INT_MAX minus INT_MIN does not fit an int; the
    // result is clamped because the position may lie outside the range.
    long long filled = FilledLength(static_cast<long long>(m_position) - m_minimum,
                                    static_cast<long long>(m_maximum) - m_minimum, length);
    return static_cast<int>(std::clamp<long long>(filled, INT_MIN, INT_MAX));
}

LRESULT CLabelProgressCtrl::OnSetPos(WPARAM wParam, LPARAM)
{
    // With no window there is no size to measure, so -1 is returned and the position stays as it
    // was.
    if (!m_hWnd)
        return -1;
    int previous = std::exchange(m_position, static_cast<int>(wParam));
    int width = FilledExtent();
    // Positions that map to the same filled length skip the repaint; a changed length is painted
    // at once through RDW_UPDATENOW.
    if (width != m_lastDrawnWidth) {
        m_lastDrawnWidth = width;
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return previous;
}

LRESULT CLabelProgressCtrl::OnDeltaPos(WPARAM wParam, LPARAM)
{
    // The delta and the step both go through PBM_SETPOS, so they get the same repaint check and
    // return the previous position.
    return SendMessage(PBM_SETPOS, static_cast<WPARAM>(Moved(m_position, static_cast<int>(wParam))));
}

LRESULT CLabelProgressCtrl::OnSetStep(WPARAM wParam, LPARAM) { return std::exchange(m_step, static_cast<int>(wParam)); }

LRESULT CLabelProgressCtrl::OnStepIt(WPARAM, LPARAM)
{
    return SendMessage(PBM_SETPOS, static_cast<WPARAM>(Moved(m_position, m_step)));
}

LRESULT CLabelProgressCtrl::OnGetPos(WPARAM, LPARAM) { return m_position; }

LRESULT CLabelProgressCtrl::OnSetBarColor(WPARAM, LPARAM lParam)
{
    // Each colour setter returns the previous colour; setting CLR_DEFAULT goes back to the system
    // colour.
    COLORREF previous = std::exchange(m_barColour, static_cast<COLORREF>(lParam));
    Invalidate();
    return static_cast<LRESULT>(previous);
}

LRESULT CLabelProgressCtrl::OnSetBkColor(WPARAM, LPARAM lParam)
{
    COLORREF previous = std::exchange(m_backgroundColour, static_cast<COLORREF>(lParam));
    Invalidate();
    return static_cast<LRESULT>(previous);
}

LRESULT CLabelProgressCtrl::OnSetTextColor(WPARAM, LPARAM lParam)
{
    COLORREF previous = std::exchange(m_textColour, static_cast<COLORREF>(lParam));
    Invalidate();
    return static_cast<LRESULT>(previous);
}

LRESULT CLabelProgressCtrl::OnSetShowText(WPARAM wParam, LPARAM)
{
    int show = static_cast<int>(wParam);
    if (show != m_showText) {
        m_showText = show;
        Invalidate();
    }
    // The default procedure also receives the flag, after the member is updated.
    return Default();
}

LRESULT CLabelProgressCtrl::OnSetText(WPARAM, LPARAM lParam)
{
    // The default procedure stores the window text first; a null pointer counts as an empty label,
    // and only a changed label repaints.
    LRESULT result = Default();
    auto* text = reinterpret_cast<LPCWSTR>(lParam);
    CString label = text ? text : u"";
    if (label.Compare(m_label.GetString()) != 0) {
        m_label = label;
        Invalidate();
    }
    return result;
}

LRESULT CLabelProgressCtrl::OnGetText(WPARAM wParam, LPARAM lParam)
{
    // Never past the caller's buffer: at most wParam - 1 characters and the terminator.
    auto* buffer = reinterpret_cast<LPWSTR>(lParam);
    auto room = static_cast<size_t>(wParam);
    if (!buffer || room == 0)
        return 0;
    // With a 5-character buffer and an 8-character label, 4 characters and the terminator are
    // copied and 4 is returned.
    size_t count = std::min(room - 1, static_cast<size_t>(m_label.GetLength()));
    std::copy_n(m_label.GetString(), count, buffer);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

void CLabelProgressCtrl::OnSize(UINT, int, int)
{
    Default();
    // The filled length depends on the size, so -1 makes the next PBM_SETPOS repaint whatever
    // length it finds.
    m_lastDrawnWidth = -1;
}

void CLabelProgressCtrl::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    if (!dc)
        return;
    // An empty range shows an empty bar: the control erases nothing itself, so drawing nothing
    // would leave the last picture (its text included) in place.
    bool empty = m_minimum >= m_maximum;
    LabelProgressLook look;
    ::GetClientRect(m_hWnd, &look.client);
    look.numerator = empty ? 0 : static_cast<long long>(m_position) - m_minimum;
    // An empty range is painted as 0 of 1, with no text.
    look.denominator = empty ? 1 : static_cast<long long>(m_maximum) - m_minimum;
    look.vertical = (GetStyle() & PBS_VERTICAL) != 0;
    look.showText = m_showText != 0 && !empty;
    look.label = m_label;
    look.bar = Resolved(m_barColour, COLOR_HIGHLIGHT);
    look.background = Resolved(m_backgroundColour, COLOR_WINDOW);
    // Default text colours swap: text over the bar takes the background colour and text over the
    // background takes the bar colour, so the label stays readable on both sides of the edge.
    look.textOnBar = m_textColour == CLR_DEFAULT ? look.background : m_textColour;
    look.textOnBackground = m_textColour == CLR_DEFAULT ? look.bar : m_textColour;
    look.textFormat = m_textFormat;
    // The font comes from the parent's WM_GETFONT; without a parent, look.font keeps its default.
    if (CWnd* parent = GetParent())
        look.font = reinterpret_cast<HFONT>(parent->SendMessage(WM_GETFONT));
    CDC target;
    // target borrows the paint context and lets go of it before it leaves scope, so its destructor
    // does not release the context that EndPaint owns.
    target.m_hDC = dc;
    {
        // The inner block ends the off-screen context before EndPaint runs.
        COffscreenDC offscreen(&target);
        PaintLabelProgress(offscreen.GetSafeHdc(), look);
    }
    target.m_hDC = nullptr;
    ::EndPaint(m_hWnd, &ps);
}
