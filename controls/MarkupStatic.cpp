/*
 * Draws a static control's window text as markup and turns its links into clickable areas. Each
 * paint lays the text out with the window font and colours, draws it, and keeps the layout's link
 * rectangles and targets as two parallel lists. A timer, started by the first paint that finds a
 * link, polls the cursor: it swaps in the hand cursor over a link and puts the old one back when
 * the cursor leaves. OnSetCursor keeps the hand from being reset between ticks. A click is looked
 * up in the same lists, so they always describe the last paint.
 */
#include "controls/MarkupStatic.h"

#include "controls/GotoURL.h"
#include "controls/MarkupPainter.h"
#include "controls/NamedColours.h"

#include "platform/base/CString.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/Input.h"
#include "platform/user/WindowGeometry.h"

namespace {
// Hover is polled rather than driven by mouse messages: on each tick of this timer the cursor
// position is checked against the link rectangles.
constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT kHoverMilliseconds = 80;
} // namespace

BEGIN_MESSAGE_MAP(CMarkupStatic, CStatic)
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_CONTROL_REFLECT(STN_CLICKED, &CMarkupStatic::OnClicked)
END_MESSAGE_MAP()

CMarkupStatic::CMarkupStatic()
    : m_backColor(GetSysColor(COLOR_WINDOW)), m_textColor(GetSysColor(COLOR_WINDOWTEXT)),
      // The system's hand stands in for the help program's cursor, which does not exist here.
      m_handCursor(LoadCursorW(nullptr, IDC_HAND))
{
    HtmlEntity();
}

CMarkupStatic::~CMarkupStatic() = default;

void CMarkupStatic::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    // A static control sends STN_CLICKED only with SS_NOTIFY set, and without it OnClicked would
    // never run.
    ModifyStyle(0, SS_NOTIFY);
    auto font = reinterpret_cast<HFONT>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    if (!font)
        font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    LOGFONTW log{};
    // The copy is made only when GetObjectW fills the whole LOGFONT; otherwise m_font keeps
    // whatever it held before.
    if (GetObjectW(font, sizeof(log), &log) == sizeof(log)) {
        m_font.DeleteObject();
        m_font.CreateFontIndirect(&log);
    }
}

void CMarkupStatic::ResetState()
{
    m_backColor = GetSysColor(COLOR_WINDOW);
    m_textColor = GetSysColor(COLOR_WINDOWTEXT);
    m_ruleThickness = 2;
    // If the hand cursor is showing, the saved cursor is put back, because the new text may have
    // no link under the cursor.
    if (m_hovering && m_oldCursor)
        ::SetCursor(m_oldCursor);
    m_hovering = false;
    m_oldCursor = nullptr;
    m_linkRects.clear();
    m_linkTargets.clear();
}

void CMarkupStatic::SetWindowText(LPCWSTR text)
{
    ResetState();
    CWnd::SetWindowText(text);
    Invalidate();
    // UpdateWindow paints at once, so the link lists that ResetState cleared are rebuilt before
    // this call returns.
    UpdateWindow();
}

COLORREF CMarkupStatic::SetBkColor(LPCWSTR name) { return SetBkColor(CNamedColours(name).GetRGB()); }

COLORREF CMarkupStatic::SetBkColor(COLORREF color)
{
    // Returns the previous colour. The new colour shows only at the next paint, because nothing is
    // invalidated here.
    COLORREF previous = m_backColor;
    m_backColor = color;
    return previous;
}

COLORREF CMarkupStatic::SetTextColor(LPCWSTR name) { return SetTextColor(CNamedColours(name).GetRGB()); }

COLORREF CMarkupStatic::SetTextColor(COLORREF color)
{
    COLORREF previous = m_textColor;
    m_textColor = color;
    return previous;
}

MarkupFont CMarkupStatic::BaseFont(HDC dc)
{
    auto font = reinterpret_cast<HFONT>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    if (!font)
        font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    LOGFONTW log{};
    GetObjectW(font, sizeof(log), &log);
    if (log.lfHeight == 0) {
        // A font of the default size: its character height, so BIG and SMALL have a size to change.
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        // A negative lfHeight asks for the character height without internal leading: tmHeight 16
        // with 3 of leading gives -13.
        log.lfHeight = -(metrics.tmHeight - metrics.tmInternalLeading);
    }
    return FromLogFont(log);
}

MarkupLayout CMarkupStatic::LayOut(HDC dc, const RECT& client)
{
    CString text;
    GetWindowText(text);
    MarkupStart start;
    start.font = BaseFont(dc);
    start.textColor = m_textColor;
    start.backColor = m_backColor;
    start.width = client.right - client.left;
    start.height = client.bottom - client.top;
    GdiMarkupMeasurer measurer(dc);
    // Text is measured on the same HDC it will be drawn on, so the widths match the fonts selected
    // there.
    return LayOutMarkup(std::u16string_view(text.GetString(), text.GetLength()), start, measurer);
}

void CMarkupStatic::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    MarkupLayout layout = LayOut(dc.m_hDC, client);
    GdiMarkupMeasurer fonts(dc.m_hDC);
    PaintMarkup(dc.m_hDC, client, m_backColor, layout, fonts);
    // Rebuilt at each paint, so a repaint or a resize leaves no stale or doubled rectangles.
    m_linkRects.clear();
    m_linkTargets.clear();
    // Rectangle i and target i are pushed together from the same link, and OnClicked relies on
    // that pairing.
    for (const auto& link : layout.links) {
        m_linkRects.emplace_back(link.rect);
        m_linkTargets.push_back(link.target);
    }
    // The timer starts once, at the first paint that has a link, and keeps running until the
    // window is destroyed.
    if (!m_linkRects.empty() && !m_timerRunning)
        m_timerRunning = SetTimer(kHoverTimer, kHoverMilliseconds) != 0;
}

void CMarkupStatic::OnTimer(UINT_PTR id)
{
    if (id != kHoverTimer || m_linkRects.empty())
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    bool inside = false;
    for (const auto& rect : m_linkRects)
        inside = inside || rect.PtInRect(cursor);
    if (inside && m_handCursor) {
        HCURSOR previous = ::SetCursor(m_handCursor);
        // The cursor that was showing before the first hover tick is saved only once, so moving
        // from link to link never overwrites it with the hand.
        if (!m_oldCursor)
            m_oldCursor = previous;
        m_hovering = true;
    } else if (m_oldCursor) {
        ::SetCursor(m_oldCursor);
        // When the cursor leaves every link, the saved cursor is restored and then forgotten, so
        // the next hover saves a fresh one.
        m_oldCursor = nullptr;
        m_hovering = false;
        Invalidate();
    } else {
        m_hovering = false;
    }
}

BOOL CMarkupStatic::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // While hovering, returning TRUE stops the default handler from setting the class cursor back
    // on each mouse move.
    if (m_hovering)
        return TRUE;
    return CStatic::OnSetCursor(wnd, hitTest, message);
}

void CMarkupStatic::OnDestroy()
{
    if (m_timerRunning)
        KillTimer(kHoverTimer);
    m_timerRunning = false;
    CStatic::OnDestroy();
}

void CMarkupStatic::OnClicked()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    // The first rectangle that holds the click point decides the target; a click outside every
    // link does nothing.
    for (std::size_t i = 0; i < m_linkRects.size(); ++i) {
        if (m_linkRects[i].PtInRect(cursor)) {
            GotoURL(m_linkTargets[i].c_str(), SW_SHOWNORMAL);
            return;
        }
    }
}
