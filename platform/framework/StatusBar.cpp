/*
 * Keeps the panes of a status bar in m_panes (id, style, text width, pending flag, text) and hands
 * them to the common status control, which paints them. Text changes are stored and flagged
 * SBPF_UPDATE; SendPaneText passes one text to the control and clears its flag, and UpdateAllPanes
 * works out the pane edges and sends every flagged text. A text set without update waits for
 * OnPaint, and OnSize lays the panes out again. While panes exist, WM_SETTEXT, WM_GETTEXT and
 * WM_GETTEXTLENGTH read and write pane 0's text. OnUpdateCmdUI runs a StatusPaneCmdUI over each
 * pane that is not a separator.
 */
#include "platform/framework/StatusBar.h"

#include <algorithm>

#include "platform/base/ResourceModule.h"
#include "platform/base/SystemMetrics.h"
#include "platform/controls/Controls.h"
#include "platform/controls/StatusBar.h"
#include "platform/framework/CmdUI.h"
#include "platform/framework/FrameWnd.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_DRAWITEM_REFLECT()
    ON_MESSAGE(WM_SETTEXT, &CStatusBar::OnSetTextMessage)
    ON_MESSAGE(WM_GETTEXT, &CStatusBar::OnGetTextMessage)
    ON_MESSAGE(WM_GETTEXTLENGTH, &CStatusBar::OnGetTextLengthMessage)
END_MESSAGE_MAP()

namespace {
// Room around a pane's text inside its borders.
constexpr int PanePadding = 6;

// A pane's update: enabling shows its text, a check pops it out, text replaces it.
class StatusPaneCmdUI : public CCmdUI {
public:
    // The bar whose pane is updated; set before DoUpdate, and every call below dereferences it.
    CStatusBar* bar = nullptr;
    // Enabling clears SBPS_DISABLED and disabling sets it; SetPaneStyle then resends the text, so
    // a disabled pane goes blank.
    void Enable(BOOL on) override
    {
        CCmdUI::Enable(on);
        UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
        bar->SetPaneStyle(static_cast<int>(m_nIndex), on ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED));
    }
    // Any nonzero check turns on SBPS_POPOUT; zero turns it off.
    void SetCheck(int check) override
    {
        UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex));
        bar->SetPaneStyle(static_cast<int>(m_nIndex), check ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT));
    }
    // Uses SetPaneText's default update, so the new text reaches the control at once.
    void SetText(LPCWSTR text) override { bar->SetPaneText(static_cast<int>(m_nIndex), text); }
};
} // namespace

// Registers the bar control classes first, so the window class named below exists when the window
// is made.
BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    // The layout places the bar; the control only paints and keeps the panes.
    DWORD control = CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    // The bar keeps no gap of its own around the control's panes.
    SetBorders(0, 0, 0, 0);
    if (!CreateBarWindow(STATUSCLASSNAMEW, nullptr, style | control, parent, id))
        return FALSE;
    // The grip's bit is also a bar border's, which the bar keeps for itself: it goes onto the window
    // after creation, so a bar in a sizeable frame shows its grip and draws no left border.
    if (parent && (parent->GetStyle() & WS_THICKFRAME))
        ModifyStyle(0, SBARS_SIZEGRIP);
    return TRUE;
}

// Measures text in the control's own font, restoring the previous font and releasing the DC
// afterwards; null or empty text measures 0.
int CStatusBar::TextWidth(LPCWSTR text) const
{
    HDC dc = ::GetDC(m_hWnd);
    // WM_GETFONT gives the font the control draws its panes with, so widths match what it shows.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
    SIZE size{0, 0};
    // Text is u16-based here, hence the char16_t length rather than wcslen.
    if (text && *text)
        GetTextExtentPoint32W(dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)), &size);
    SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return size.cx;
}

// Rebuilds every pane from the ids: a pane with a nonzero id starts with that id's string resource
// as text and that text's width; a separator starts empty with width 0. With no window yet nothing
// is sent, and the flags make the texts go out on a later paint.
BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    // Refused: a negative count, a positive count with no ids, or more than 255 panes.
    if (count < 0 || (count > 0 && !ids) || count > 255)
        return FALSE;
    m_panes.clear();
    for (int i = 0; i < count; ++i) {
        Pane pane;
        pane.id = ids[i];
        if (pane.id != ID_SEPARATOR) {
            WCHAR text[256] = {};
            // A missing string leaves the buffer empty, so the pane has no text and width 0;
            // longer strings are cut to 255 characters.
            LoadStringW(nullptr, pane.id, text, 256);
            pane.text = text;
            pane.width = TextWidth(text);
        }
        // Each pane starts flagged so that its text is sent once the window exists.
        pane.flags = SBPF_UPDATE;
        m_panes.push_back(pane);
    }
    // A leading separator becomes the borderless pane that takes the leftover width; other panes
    // start with style 0.
    if (!m_panes.empty() && m_panes[0].id == ID_SEPARATOR)
        m_panes[0].style = SBPS_NOBORDERS | SBPS_STRETCH;
    // Both edges and texts go out now; does nothing before the window exists.
    UpdateAllPanes(TRUE, TRUE);
    return TRUE;
}

// A linear search giving the first match; id 0 finds the first separator, and an unknown id gives
// -1.
int CStatusBar::CommandToIndex(UINT id) const
{
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// Out of range gives 0, the same value as ID_SEPARATOR.
UINT CStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < GetPaneCount() ? m_panes[static_cast<std::size_t>(index)].id : 0;
}

// The rectangle is cleared first, so an index out of range comes back empty; otherwise the control
// reports where it placed the pane.
void CStatusBar::GetItemRect(int index, LPRECT rect) const
{
    if (!rect)
        return;
    *rect = RECT{0, 0, 0, 0};
    if (index >= 0 && index < GetPaneCount())
        ::SendMessageW(m_hWnd, SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
}

// Out of range gives an empty string.
CString CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetPaneCount() ? m_panes[static_cast<std::size_t>(index)].text : CString();
}

// Returns FALSE only for a bad index; setting the text a pane already has returns TRUE and sends
// nothing.
BOOL CStatusBar::SetPaneText(int index, LPCWSTR text, BOOL update)
{
    if (index < 0 || index >= GetPaneCount())
        return FALSE;
    Pane& pane = m_panes[static_cast<std::size_t>(index)];
    // A null text is stored as empty.
    CString value(text ? text : u"");
    if (pane.text == value)
        return TRUE;
    pane.text = value;
    pane.flags |= SBPF_UPDATE;
    // Without update the flag stays set, and OnPaint or UpdateAllPanes sends it later.
    if (update)
        SendPaneText(index); // the control repaints the pane
    return TRUE;
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const
{
    id = 0, style = 0, width = 0;
    if (index < 0 || index >= GetPaneCount())
        return;
    const Pane& pane = m_panes[static_cast<std::size_t>(index)];
    id = pane.id, style = pane.style, width = pane.width;
}

// Changes id, style and width together, then lays out every pane again and sends every flagged
// text.
void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= GetPaneCount())
        return;
    Pane& pane = m_panes[static_cast<std::size_t>(index)];
    pane.id = id;
    pane.style = style;
    // A negative width is stored as 0.
    pane.width = std::max(0, width);
    pane.flags |= SBPF_UPDATE;
    UpdateAllPanes(TRUE, TRUE);
}

UINT CStatusBar::GetPaneStyle(int index) const
{
    return index >= 0 && index < GetPaneCount() ? m_panes[static_cast<std::size_t>(index)].style : 0;
}

// Does nothing for a bad index or an unchanged style. Only a change of SBPS_STRETCH moves pane
// edges; every other change only needs the text resent, since the border, pop-out, owner-draw and
// disabled bits travel with the text.
void CStatusBar::SetPaneStyle(int index, UINT style)
{
    if (index < 0 || index >= GetPaneCount() || m_panes[static_cast<std::size_t>(index)].style == style)
        return;
    // XOR keeps the bits that differ; for example 0 against SBPS_STRETCH|SBPS_POPOUT gives a
    // stretch change.
    bool stretchChanged = ((m_panes[static_cast<std::size_t>(index)].style ^ style) & SBPS_STRETCH) != 0;
    m_panes[static_cast<std::size_t>(index)].style = style;
    if (stretchChanged)
        UpdateAllPanes(TRUE, FALSE);
    // Sent even when edges were redone, because UpdateAllPanes(TRUE, FALSE) sends no text.
    SendPaneText(index);
}

// The index must be in range; every caller checks it first. Without a window it returns before
// clearing the flag, so the text is still pending.
void CStatusBar::SendPaneText(int index)
{
    if (!m_hWnd)
        return;
    Pane& pane = m_panes[static_cast<std::size_t>(index)];
    pane.flags &= ~SBPF_UPDATE;
    // These three pane styles share their values with the control's SBT_ text kinds, so they are
    // ORed straight into wParam next to the pane index in the low byte; the disabled and stretch
    // bits stay out.
    WPARAM kind = pane.style & (SBPS_NOBORDERS | SBPS_POPOUT | SBPS_OWNERDRAW);
    // A disabled pane shows nothing; an owner-drawn one hands its text to DrawItem.
    LPCWSTR text = (pane.style & SBPS_DISABLED) ? u"" : static_cast<LPCWSTR>(pane.text);
    ::SendMessageW(m_hWnd, SB_SETTEXTW, static_cast<WPARAM>(index) | kind, reinterpret_cast<LPARAM>(text));
}

// With no window or no panes nothing happens. Fixed panes get their text width plus PanePadding;
// the stretching panes share what remains after the grip, the fixed panes and the gaps, with
// integer division. Example: client 400, no grip, stretch pane 0, fixed widths 30 and 40, gap G:
// fixed = 36 + 46 + 2G, rest = 318 − 2G, edges are rest, rest + G + 36, and then the last edge
// becomes -1.
void CStatusBar::UpdateAllPanes(BOOL updateRects, BOOL updateText)
{
    if (!m_hWnd || m_panes.empty())
        return;
    if (updateRects) {
        CRect client;
        GetClientRect(&client);
        // The control hides its grip while the frame is maximised; the panes then take its room.
        CWnd* frame = GetParent();
        // The grip only takes room when the bar has SBARS_SIZEGRIP and its parent is not
        // maximised; its width is taken as that of a vertical scroll bar.
        bool gripShown = (GetStyle() & SBARS_SIZEGRIP) && !(frame && frame->IsZoomed());
        int grip = gripShown ? GetSystemMetrics(SM_CXVSCROLL) : 0;
        int fixed = 0, stretching = 0;
        for (const Pane& pane : m_panes) {
            if (pane.style & SBPS_STRETCH)
                ++stretching;
            else
                fixed += pane.width + PanePadding;
        }
        // One gap between each pair of panes; m_panes is known not to be empty here.
        fixed += platform::ui::StatusPaneGap * static_cast<int>(m_panes.size() - 1);
        // Clamped so a narrow bar gives stretching panes width 0 instead of a negative width.
        int rest = std::max(0, client.Width() - grip - fixed);
        std::vector<int> edges;
        int x = 0;
        for (const Pane& pane : m_panes) {
            // Remainders of the division are dropped: three stretching panes sharing 100 get 33
            // each.
            int width = (pane.style & SBPS_STRETCH) ? rest / std::max(1, stretching) : pane.width + PanePadding;
            x += width;
            edges.push_back(x);
            x += platform::ui::StatusPaneGap;
        }
        // The last pane runs to the grip.
        edges.back() = -1;
        ::SendMessageW(m_hWnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    }
    // Only flagged texts are sent; SendPaneText clears each flag as it goes.
    if (updateText)
        for (int i = 0; i < GetPaneCount(); ++i)
            if (m_panes[static_cast<std::size_t>(i)].flags & SBPF_UPDATE)
                SendPaneText(i);
}

// Height comes from the control's font: text height plus a vertical border on each side plus 3.
// Width is the sum of each pane's text width, padding and gap; a stretching bar asks for 32767
// instead.
CSize CStatusBar::CalcFixedLayout(BOOL stretch, BOOL)
{
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    // As tall as the control draws its text, framed by its borders.
    int height = metrics.tmHeight + 2 * platform::ui::StatusVerticalBorder + 3;
    int width = 0;
    for (const Pane& pane : m_panes)
        width += pane.width + PanePadding + platform::ui::StatusPaneGap;
    // A stretch pane's width is the one kept in m_panes, so it usually counts for little in the
    // non-stretch width.
    return CSize(stretch ? 32767 : width, height);
}

// disableIfNoHandler is ignored: FALSE is always passed, so a pane that no handler updates keeps
// its state and text.
void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL)
{
    StatusPaneCmdUI ui;
    ui.bar = this;
    // m_nIndexMax lets the update cover every pane, including separators that are skipped below.
    ui.m_pOther = this;
    ui.m_nIndexMax = static_cast<UINT>(m_panes.size());
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i].id == ID_SEPARATOR)
            continue;
        ui.m_nID = m_panes[i].id;
        ui.m_nIndex = static_cast<UINT>(i);
        // A pane nobody updates keeps its text (the program sets some panes itself).
        ui.DoUpdate(target, FALSE);
    }
}

// Owner-drawn panes come here through the reflected WM_DRAWITEM; this bar draws nothing in them.
void CStatusBar::DrawItem(LPDRAWITEMSTRUCT) { }

// Flagged texts go out first, so the control's default paint shows them.
void CStatusBar::OnPaint()
{
    // Texts set without an update show from this paint on.
    UpdateAllPanes(FALSE, TRUE);
    Default();
}

// The control erases its own background.
BOOL CStatusBar::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

// Pane edges depend on the client width and on the grip, so they are worked out again; texts are
// unchanged.
void CStatusBar::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // The base OnSize runs first, so GetClientRect in UpdateAllPanes sees the new size.
    UpdateAllPanes(TRUE, FALSE);
}

// Goes through SetPaneText with update, so pane 0 changes at once; returns TRUE even when the text
// was unchanged.
LRESULT CStatusBar::OnSetTextMessage(WPARAM, LPARAM lParam)
{
    // The window's text is pane 0's: the frame shows its prompts there.
    if (m_panes.empty())
        return Default();
    // lParam is the new text; null clears the pane.
    SetPaneText(0, reinterpret_cast<LPCWSTR>(lParam));
    return TRUE;
}

// wParam is the buffer size in characters, terminator included. Example: pane 0 holds "Ready" and
// wParam is 4: three characters "Rea" are copied, a terminator follows and 3 is returned.
LRESULT CStatusBar::OnGetTextMessage(WPARAM wParam, LPARAM lParam)
{
    if (m_panes.empty())
        return Default();
    auto* buffer = reinterpret_cast<LPWSTR>(lParam);
    // With no buffer or no room even for the terminator, nothing is written.
    if (!buffer || wParam == 0)
        return 0;
    const CString& text = m_panes[0].text;
    // Leaves one slot for the terminator.
    auto count = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), wParam - 1);
    std::copy_n(static_cast<LPCWSTR>(text), count, buffer);
    buffer[count] = u'\0';
    return static_cast<LRESULT>(count);
}

// Pane 0's length in characters while panes exist; otherwise the window's own text length.
LRESULT CStatusBar::OnGetTextLengthMessage(WPARAM, LPARAM)
{
    return m_panes.empty() ? Default() : static_cast<LRESULT>(m_panes[0].text.GetLength());
}
