/*
 * Implements a dockable control bar that the user resizes by dragging its edges. It keeps one
 * stored size per state (horizontal dock, vertical dock, floating) and loads and saves them in the
 * application profile. The frame's layout reaches it through CalcDynamicLayout and
 * CalcFixedLayout. In each layout pass the row's first visible sizing bar shares out the row's
 * length and lines the bars up end to end. Non-client messages work out which edges the bar shows
 * from its place in the row, then paint and hit-test those edges. An edge drag runs StartTracking,
 * then UpdateTrackedSize on each mouse move, then StopTracking; unless full-window drag is on, an
 * inverted tracker line is drawn while it moves.
 */
#include "shell/logwindow/ResizableBar.h"

#include <algorithm>
#include <climits>

#include "platform/base/CString.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/framework/DC.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/DockContext.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/SystemFonts.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

IMPLEMENT_DYNAMIC(CResizableBar, CControlBar)

BEGIN_MESSAGE_MAP(CResizableBar, CControlBar)
    ON_MESSAGE(WM_CREATE, &CResizableBar::OnCreateMessage)
    ON_MESSAGE(WM_PAINT, &CResizableBar::OnPaintMessage)
    ON_MESSAGE(WM_NCPAINT, &CResizableBar::OnNcPaintMessage)
    ON_MESSAGE(WM_NCCALCSIZE, &CResizableBar::OnNcCalcSizeMessage)
    ON_MESSAGE(WM_WINDOWPOSCHANGING, &CResizableBar::OnWindowPosChangingMessage)
    ON_MESSAGE(WM_CAPTURECHANGED, &CResizableBar::OnCaptureChangedMessage)
    ON_MESSAGE(WM_SETTINGCHANGE, &CResizableBar::OnSettingChangeMessage)
    ON_MESSAGE(WM_LBUTTONUP, &CResizableBar::OnLButtonUpMessage)
    ON_MESSAGE(WM_MOUSEMOVE, &CResizableBar::OnMouseMoveMessage)
    ON_MESSAGE(WM_NCLBUTTONDOWN, &CResizableBar::OnNcLButtonDownMessage)
    ON_MESSAGE(WM_LBUTTONDOWN, &CResizableBar::OnLButtonDownMessage)
    ON_MESSAGE(WM_LBUTTONDBLCLK, &CResizableBar::OnLButtonDblClkMessage)
    ON_MESSAGE(WM_RBUTTONDOWN, &CResizableBar::OnRButtonDownMessage)
    ON_MESSAGE(WM_NCMOUSEMOVE, &CResizableBar::OnNcMouseMoveMessage)
    ON_MESSAGE(WM_NCHITTEST, &CResizableBar::OnNcHitTestMessage)
    ON_MESSAGE(WM_CLOSE, &CResizableBar::OnCloseMessage)
    ON_MESSAGE(WM_SIZE, &CResizableBar::OnSizeMessage)
    ON_MESSAGE(WM_SETTEXT, &CResizableBar::OnSetTextMessage)
END_MESSAGE_MAP()

namespace {
// These are the frame's four dock bar ids. Any other id, including 0 for a bar with no dock
// parent, counts as neither horizontal nor vertical.
bool IsHorzDockBar(UINT id) { return id == AFX_IDW_DOCKBAR_TOP || id == AFX_IDW_DOCKBAR_BOTTOM; }
bool IsVertDockBar(UINT id) { return id == AFX_IDW_DOCKBAR_LEFT || id == AFX_IDW_DOCKBAR_RIGHT; }

// A stored or dragged size stays within what a window can be; the layout caps it further.
int Capped(int value) { return std::clamp(value, -0x7fff, 0x7fff); }

// A side edge runs across the row's length and moves the border between neighbours: left and right
// in a horizontal row, top and bottom in a vertical one. The two other edges change the row's
// thickness.
bool IsSideEdge(UINT hit, bool horz)
{
    return horz ? (hit == HTLEFT || hit == HTRIGHT) : (hit == HTTOP || hit == HTBOTTOM);
}

// The colour is a system colour index. GetSysColorBrush returns a system brush, so nothing here
// deletes it.
void FillSolid(HDC dc, int left, int top, int right, int bottom, int colour)
{
    RECT r{left, top, right, bottom};
    FillRect(dc, &r, GetSysColorBrush(colour));
}
} // namespace

// Draws one-pixel lines: top and left in the first colour, right and bottom in the second. The
// right and bottom lines run the full length, so they cover the corners. For r = {0,0,4,4}: the
// top line covers x 0..2 at y 0, the left line covers y 0..2 at x 0, and the right (x 3) and
// bottom (y 3) lines each span 0..3.
void shell::Draw3dFrame(HDC dc, const RECT& r, int topLeftColour, int bottomRightColour)
{
    FillSolid(dc, r.left, r.top, r.right - 1, r.top + 1, topLeftColour);
    FillSolid(dc, r.left, r.top, r.left + 1, r.bottom - 1, topLeftColour);
    FillSolid(dc, r.right - 1, r.top, r.right, r.bottom, bottomRightColour);
    FillSolid(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRightColour);
}

CResizableBar::CResizableBar() = default;

// The tracker brush and its bitmap exist only if InvertTracker ever drew a tracker, because it
// creates them on first use.
CResizableBar::~CResizableBar()
{
    if (m_hTrackerBrush)
        DeleteObject(m_hTrackerBrush);
    if (m_hTrackerBits)
        DeleteObject(m_hTrackerBits);
}

// The BOOL argument is ignored. All three stored sizes start from the default size; LoadState can
// later replace them.
BOOL CResizableBar::Create(LPCWSTR title, CWnd* parent, CSize defaultSize, BOOL, UINT id, DWORD style)
{
    m_szHorz = m_szVert = m_szFloat = defaultSize;
    return Create(title, parent, id, style);
}

// WS_CLIPCHILDREN keeps the bar's own painting off its child's area.
BOOL CResizableBar::Create(LPCWSTR title, CWnd* parent, UINT id, DWORD style)
{
    // The control bars' class: double clicks, the arrow, the button face, no icon.
    return CreateBarWindow(platform::ControlBarWindowClass(), title, style | WS_CLIPCHILDREN, parent, id);
}

// m_nDockBarId is refreshed on WM_NCCALCSIZE and WM_WINDOWPOSCHANGING, so these two report the
// dock bar seen at the last of those messages.
BOOL CResizableBar::IsHorzDocked() const { return IsHorzDockBar(m_nDockBarId) ? TRUE : FALSE; }
BOOL CResizableBar::IsVertDocked() const { return IsVertDockBar(m_nDockBarId) ? TRUE : FALSE; }

// Passes the command UI update on to the bar's child controls, with the frame as the command
// target.
void CResizableBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    UpdateDialogControls(target, disableIfNoHandler);
}

// ---- State in the profile ----

BOOL CResizableBar::LoadState(LPCWSTR name)
{
    // Returns FALSE with nothing read when there is no application object. The section joins the
    // name and the control id, e.g. "Log-SCBar-127".
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    CString section;
    section.Format(u"%s-SCBar-%d", name, GetDlgCtrlID());
    // Each entry defaults to the member's current value, is capped to ±0x7fff, and is then raised
    // to the matching minimum. A stored 50 with a minimum of 80 reads as 80; a stored 100000 reads
    // as 32767.
    auto read = [&](LPCWSTR entry, LONG& value, LONG minimum) {
        int stored = static_cast<int>(app->GetProfileInt(section, entry, value));
        value = std::max<LONG>(Capped(stored), minimum);
    };
    read(u"sizeHorzCX", m_szHorz.cx, m_szMinHorz.cx);
    read(u"sizeHorzCY", m_szHorz.cy, m_szMinHorz.cy);
    read(u"sizeVertCX", m_szVert.cx, m_szMinVert.cx);
    read(u"sizeVertCY", m_szVert.cy, m_szMinVert.cy);
    read(u"sizeFloatCX", m_szFloat.cx, m_szMinFloat.cx);
    read(u"sizeFloatCY", m_szFloat.cy, m_szMinFloat.cy);
    return TRUE;
}

BOOL CResizableBar::SaveState(LPCWSTR name)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    CString section;
    section.Format(u"%s-SCBar-%d", name, GetDlgCtrlID());
    // Values are written without checks. LoadState caps and raises them again when it reads them
    // back.
    app->WriteProfileInt(section, u"sizeHorzCX", m_szHorz.cx);
    app->WriteProfileInt(section, u"sizeHorzCY", m_szHorz.cy);
    app->WriteProfileInt(section, u"sizeVertCX", m_szVert.cx);
    app->WriteProfileInt(section, u"sizeVertCY", m_szVert.cy);
    app->WriteProfileInt(section, u"sizeFloatCX", m_szFloat.cx);
    app->WriteProfileInt(section, u"sizeFloatCY", m_szFloat.cy);
    return TRUE;
}

// ---- Rows ----

CResizableBar::Row CResizableBar::GetRow(bool visibleOnly) const
{
    // Null entries in the dock bar's m_arrBars separate rows. The loops walk back and forward from
    // this bar's index to the nearest nulls; first is the row's first index and end is one past
    // its last. With no dock bar, or when this bar is not in the list, the row comes back without
    // bars.
    Row row;
    if (!m_pDockBar)
        return row;
    const CPtrArray& list = m_pDockBar->m_arrBars;
    int self = m_pDockBar->FindBar(this);
    if (self < 0)
        return row;
    int first = self;
    while (first > 0 && list[first - 1])
        --first;
    int end = self;
    while (end < list.GetSize() && list[end])
        ++end;
    row.first = first;
    row.end = end;
    for (int i = first; i < end; ++i) {
        // Placeholder entries keep a hidden bar's slot and are never bars. With visibleOnly,
        // hidden neighbours are dropped, but this bar itself always stays in the row.
        if (platform::IsBarPlaceholder(list[i]))
            continue;
        auto* bar = static_cast<CControlBar*>(list[i]);
        if (visibleOnly && bar != this && !bar->IsVisible())
            continue;
        row.bars.push_back(bar);
        // row.sizing is the subset of row.bars that are resizable bars, kept in row order.
        if (auto* sizing = dynamic_cast<CResizableBar*>(bar))
            row.sizing.push_back(sizing);
    }
    return row;
}

// A sizing bar reports its stored length rather than its window extent, so negotiation and
// alignment see lengths the layout has not applied yet. Other bars report their current window
// width or height.
int CResizableBar::LengthOf(CControlBar* bar, BOOL horz)
{
    if (auto* sizing = dynamic_cast<CResizableBar*>(bar))
        return horz ? sizing->m_szHorz.cx : sizing->m_szVert.cy;
    CRect r;
    bar->GetWindowRect(&r);
    return horz ? r.Width() : r.Height();
}

int CResizableBar::RowLength() const
{
    // Neighbours overlap by their 2-pixel borders, the row's ends lie under the dock bar's edges.
    CRect rect;
    // The dock bar's layout rectangle holds the space of the layout pass in progress. Outside a
    // pass it is empty, and the frame's client area is used instead.
    if (m_pDockBar && m_pDockBar->m_pLayout)
        rect = m_pDockBar->m_pLayout->rect;
    if (rect.IsRectEmpty())
        if (CFrameWnd* frame = GetDockingFrame())
            frame->GetClientRect(&rect);
    return IsHorzDocked() ? rect.Width() + RowOverlap : rect.Height() - RowOverlap;
}

// A floating bar, or one not on any of the four dock bars, uses the floating size. A docked bar
// uses the size for its orientation, and the returned reference lets the caller change it in
// place.
CSize& CResizableBar::CurrentSize()
{
    if (IsFloating() || (!IsHorzDocked() && !IsVertDocked()))
        return m_szFloat;
    return IsHorzDocked() ? m_szHorz : m_szVert;
}

const CSize& CResizableBar::CurrentMinimum() const
{
    if (IsFloating() || (!IsHorzDocked() && !IsVertDocked()))
        return m_szMinFloat;
    return IsHorzDocked() ? m_szMinHorz : m_szMinVert;
}

// ---- Layout ----

CSize CResizableBar::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    // A stretched request asks for the whole length, 0x7fff, in the row's direction and the stored
    // thickness across it.
    if (stretch)
        return horz ? CSize(0x7fff, m_szHorz.cy) : CSize(m_szVert.cx, 0x7fff);

    if (m_pDockBar) {
        // The row's waiting shows and hides first, so the space goes to the bars that will show.
        AFX_SIZEPARENTPARAMS* layout = m_pDockBar->m_bFloating ? nullptr : m_pDockBar->m_pLayout;
        // Every bar in the row is asked, hidden ones included, because a bar waiting to show must
        // count before the space is shared.
        Row all = GetRow(false);
        for (CControlBar* bar : all.bars)
            bar->RecalcDelayShow(layout);
    }
    int total = RowLength();
    // Only a layout pass started by the dock bar negotiates; CalcDynamicLayout flags it with
    // length -1. Within that pass only the row's first visible sizing bar does it, so the row is
    // shared out once. If NegotiateSpace moved a bar to a new row, alignment waits for the
    // relayout it asked for.
    if (IsVisible() && !IsFloating() && m_bParentSizing && m_pDockBar) {
        Row row = GetRow();
        if (!row.sizing.empty() && row.sizing.front() == this && NegotiateSpace(total, horz))
            AlignRow();
    }
    // The flag is cleared here so that calls from outside the dock bar's pass never renegotiate.
    m_bParentSizing = FALSE;

    CSize size = horz ? m_szHorz : m_szVert;
    const CSize& minimum = horz ? m_szMinHorz : m_szMinVert;
    size.cx = std::max(size.cx, minimum.cx);
    size.cy = std::max(size.cy, minimum.cy);
    // A stored thickness never takes more than the frame has.
    if (CFrameWnd* frame = GetDockingFrame()) {
        CRect client;
        frame->GetClientRect(&client);
        if (horz)
            size.cy = std::min<LONG>(size.cy, std::max<LONG>(client.Height(), minimum.cy));
        else
            size.cx = std::min<LONG>(size.cx, std::max<LONG>(client.Width(), minimum.cx));
    }
    size.cx = std::min<LONG>(size.cx, 0x7fff);
    size.cy = std::min<LONG>(size.cy, 0x7fff);
    return size;
}

// Returns FALSE after it has split the row, and TRUE after it has shared the length out. Only the
// sizing bars' stored lengths and thicknesses change; windows are not moved here.
BOOL CResizableBar::NegotiateSpace(int lengthTotal, BOOL horz)
{
    Row row = GetRow();
    CPtrArray& list = m_pDockBar->m_arrBars;

    // Do the minimum lengths fit? The first bar that does not goes to a row of its own.
    int lengthMin = 0;
    for (size_t i = 0; i < row.bars.size(); ++i) {
        CControlBar* bar = row.bars[i];
        auto* sizing = dynamic_cast<CResizableBar*>(bar);
        int least = sizing ? (horz ? sizing->m_szMinHorz.cx : sizing->m_szMinVert.cy) : LengthOf(bar, horz);
        lengthMin += least - RowOverlap;
        if (lengthMin <= lengthTotal)
            continue;
        // When even the first bar's minimum does not fit, the row cannot be split any further, so
        // the check stops and the sharing below still runs.
        if (i == 0)
            break; // alone in its row: nothing to move
        int position = m_pDockBar->FindBar(bar);
        int self = m_pDockBar->FindBar(this);
        // The null separator goes in front of the overflowing bar, which starts a new row. If that
        // bar lies before this one in the array, the separator goes right after it instead, so
        // this bar and the bars after it start the new row.
        if (position < self)
            list.InsertAt(position + 1, static_cast<void*>(nullptr));
        else
            list.InsertAt(position, static_cast<void*>(nullptr));
        // A bar that did not fit restarts at its minimum length in its new row.
        if (bar == this)
            (horz ? m_szHorz.cx : m_szVert.cy) = horz ? m_szMinHorz.cx : m_szMinVert.cy;
        if (CFrameWnd* frame = GetDockingFrame())
            frame->DelayRecalcLayout();
        return FALSE;
    }

    // One thickness for the row: its sizing bars' largest.
    LONG thickness = 0;
    // After this, the row's sizing bars share one thickness, that of the thickest of them.
    for (CResizableBar* bar : row.sizing)
        thickness = std::max(thickness, horz ? bar->m_szHorz.cy : bar->m_szVert.cx);
    for (CResizableBar* bar : row.sizing)
        (horz ? bar->m_szHorz.cy : bar->m_szVert.cx) = thickness;

    // The length left over (or missing) goes to the sizing bars a pixel at a time.
    long long delta = lengthTotal;
    // The row's free length is its total length minus each bar's length less the overlap; a
    // negative value means the row is too long.
    for (CControlBar* bar : row.bars)
        delta -= LengthOf(bar, horz) - RowOverlap;
    auto length = [horz](CResizableBar* bar) -> LONG& { return horz ? bar->m_szHorz.cx : bar->m_szVert.cy; };
    auto minimum = [horz](CResizableBar* bar) { return horz ? bar->m_szMinHorz.cx : bar->m_szMinVert.cy; };
    // A single sizing bar takes the whole difference, clamped to 0..0x7fff. Here neither its
    // minimum nor m_bKeepSize applies.
    if (row.sizing.size() == 1) {
        LONG& own = length(row.sizing.front());
        own = static_cast<LONG>(std::clamp<long long>(own + delta, 0, 0x7fff));
    } else {
        // The difference goes round the sizing bars one pixel per bar per pass. With a delta of 3
        // and two free bars A and B: A +1, B +1, A +1. Shrinking stops at a bar's minimum, while
        // growing has no limit.
        while (delta != 0) {
            bool changed = false;
            for (CResizableBar* bar : row.sizing) {
                if (delta == 0)
                    break;
                // m_bKeepSize is set when a docked bar is just shown. That bar keeps the length it
                // came with for this one negotiation.
                if (bar->m_bKeepSize)
                    continue;
                if (delta < 0 && length(bar) <= minimum(bar))
                    continue;
                int step = delta > 0 ? 1 : -1;
                length(bar) += step;
                delta -= step;
                changed = true;
            }
            // Every bar keeps its size or sits at its minimum: the rest stays undistributed.
            if (!changed)
                break;
        }
    }
    // The keep flags last one negotiation only.
    for (CResizableBar* bar : row.sizing)
        bar->m_bKeepSize = FALSE;
    return TRUE;
}

// Moves the row's visible bars end to end along the dock bar. Each bar starts at the previous
// start plus that bar's length less RowOverlap; a first bar 300 long at -RowOverlap puts the next
// one at 300 - 2·RowOverlap. Only positions change (SWP_NOSIZE); sizes come from the layout.
void CResizableBar::AlignRow()
{
    if (!m_pDockBar)
        return;
    Row row = GetRow();
    BOOL horz = IsHorzDocked();
    // Each bar's first border lies under the end of the one before it (or the dock bar's edge).
    int position = -RowOverlap;
    // On the top dock bar the row's upper border lies under what is above it.
    const bool raised = horz && m_nDockBarId == AFX_IDW_DOCKBAR_TOP;
    // RowOffset gives the summed thickness of the rows above this one. Off the top dock bar, each
    // bar keeps its current position across the row.
    const int rowTop = raised ? RowOffset(row.first) - RowOverlap : 0;
    bool moved = false;
    for (CControlBar* bar : row.bars) {
        if (!bar->IsVisible())
            continue;
        CRect r;
        bar->GetWindowRect(&r);
        m_pDockBar->ScreenToClient(&r);
        int start = horz ? r.left : r.top;
        int side = horz ? r.top : r.left;
        int wantedSide = raised ? rowTop : side;
        if (start != position || side != wantedSide) {
            int x = horz ? position : r.left;
            int y = horz ? wantedSide : position;
            ::SetWindowPos(bar->m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            moved = true;
        }
        position += LengthOf(bar, horz) - RowOverlap;
    }
    // A bar that moved means the frame's layout is out of date, so a relayout is queued rather
    // than run inside the layout pass.
    if (moved)
        if (CFrameWnd* frame = GetDockingFrame())
            frame->DelayRecalcLayout();
}

// Adds the thickness of each row before the one starting at first. Each row counts as thick as its
// thickest visible bar, and a null ends a row. Index 0 is skipped. Rows 30 and 40 thick before
// this one give 70.
int CResizableBar::RowOffset(int first) const
{
    // As the dock bar stacks its rows: each as thick as its thickest visible bar.
    const CPtrArray& list = m_pDockBar->m_arrBars;
    BOOL horz = IsHorzDocked();
    int offset = 0, thickness = 0;
    for (int i = 1; i < first && i < list.GetSize(); ++i) {
        if (!list[i]) {
            offset += thickness;
            thickness = 0;
            continue;
        }
        if (platform::IsBarPlaceholder(list[i]))
            continue;
        auto* bar = static_cast<CControlBar*>(list[i]);
        if (!bar->IsVisible())
            continue;
        CRect r;
        bar->GetWindowRect(&r);
        thickness = std::max<int>(thickness, horz ? r.Height() : r.Width());
    }
    return offset + thickness;
}

CSize CResizableBar::CalcDynamicLayout(int length, DWORD mode)
{
    // Docked requests go to CalcFixedLayout. A length of -1 marks a call from the dock bar's own
    // layout, which lets CalcFixedLayout negotiate the row.
    if (mode & (LM_HORZDOCK | LM_VERTDOCK)) {
        if (length == -1)
            m_bParentSizing = TRUE;
        return CalcFixedLayout((mode & LM_STRETCH) ? TRUE : FALSE, (mode & LM_HORZ) ? TRUE : FALSE);
    }
    // Each floating result is clamped to [minimum, max(screen, minimum)]. A stored width of 2500
    // on a screen 1920 wide with a minimum of 100 becomes 1920; this also writes the clamped size
    // back into m_szFloat.
    auto capped = [this] {
        // A floating bar fits on the screen whatever size was stored.
        SIZE screen = platform::ui::ScreenSize();
        m_szFloat.cx = std::clamp<LONG>(m_szFloat.cx, m_szMinFloat.cx, std::max<LONG>(screen.cx, m_szMinFloat.cx));
        m_szFloat.cy = std::clamp<LONG>(m_szFloat.cy, m_szMinFloat.cy, std::max<LONG>(screen.cy, m_szMinFloat.cy));
        return m_szFloat;
    };
    // Asking for the most recent width, or committing the size, returns the stored floating size
    // unchanged apart from the clamp.
    if (mode & (LM_MRUWIDTH | LM_COMMIT))
        return capped();

    CDockContext* context = m_pDockContext;
    int hit = context ? context->m_nHitTest : 0;
    bool corner = hit == HTTOPLEFT || hit == HTTOPRIGHT || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
    if (IsFloating() && context && corner) {
        // Both sides follow the cursor; the frame's drag rectangle keeps the corner under it.
        CRect margins = platform::FloatingFrameRect(CRect());
        CRect& drag = context->m_rectFrameDragHorz;
        CRect requested = context->m_rectRequestedSize;
        // The requested frame rectangle includes the mini frame's margins, so these are taken off
        // to get the bar's own size.
        m_szFloat.cx = std::max<LONG>(requested.Width() - margins.Width(), m_szMinFloat.cx);
        m_szFloat.cy = std::max<LONG>(requested.Height() - margins.Height(), m_szMinFloat.cy);
        if (hit == HTTOPLEFT || hit == HTBOTTOMLEFT)
            drag.left = std::min<LONG>(requested.left, drag.right - m_szMinFloat.cx - margins.Width());
        if (hit == HTTOPLEFT || hit == HTTOPRIGHT)
            drag.top = std::min<LONG>(requested.top, drag.bottom - m_szMinFloat.cy - margins.Height());
    } else if (mode & LM_LENGTHY) {
        m_szFloat.cy = length;
    } else {
        m_szFloat.cx = length;
    }
    return capped();
}

// ---- Creation, painting, the non-client area ----

LRESULT CResizableBar::OnCreateMessage(WPARAM, LPARAM)
{
    // The window is created first. The system's full-window-drag setting then picks live relayout
    // or an inverted tracker for edge drags.
    if (Default() == -1)
        return -1;
    BOOL full = FALSE;
    SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
    m_bDragShowContent = full;
    return 0;
}

LRESULT CResizableBar::OnSettingChangeMessage(WPARAM, LPARAM)
{
    // The drag setting is read again whenever system settings change, so an edge drag always
    // follows the current choice.
    BOOL full = FALSE;
    SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
    m_bDragShowContent = full;
    return Default();
}

LRESULT CResizableBar::OnPaintMessage(WPARAM, LPARAM)
{
    // The client area is the child's.
    PAINTSTRUCT paint{};
    // BeginPaint and EndPaint validate the update region; without them WM_PAINT would keep
    // arriving.
    BeginPaint(m_hWnd, &paint);
    EndPaint(m_hWnd, &paint);
    return 0;
}

// Rebuilds the edge flags on every call. A bar gets a sizing edge toward each sizing neighbour in
// its row, plus the edge that faces away from its dock bar's frame side. The rectangle then loses
// 5 pixels at the top, 3 (floating) or 5 (docked) on the other sides, and m_cxEdge on each flagged
// edge when ShowEdges is set.
void CResizableBar::CalcClientRect(CRect& rect, UINT dockBarId)
{
    m_dwSizingStyle &= ~sizingstyle::EdgeAny;
    bool floating = !IsHorzDockBar(dockBarId) && !IsVertDockBar(dockBarId);
    if (!floating && m_pDockBar) {
        Row row = GetRow();
        auto self = std::find(row.sizing.begin(), row.sizing.end(), this);
        bool horz = IsHorzDockBar(dockBarId);
        if (self != row.sizing.end()) {
            if (self != row.sizing.begin())
                m_dwSizingStyle |= horz ? sizingstyle::EdgeLeft : sizingstyle::EdgeTop;
            if (self + 1 != row.sizing.end())
                m_dwSizingStyle |= horz ? sizingstyle::EdgeRight : sizingstyle::EdgeBottom;
        }
    }
    int side = floating ? 3 : 5;
    rect.DeflateRect(side, 5, side, side);
    // For example, on the bottom dock bar the top edge is the one that faces the frame's middle,
    // so dragging it changes the row's thickness.
    switch (dockBarId) {
    case AFX_IDW_DOCKBAR_TOP:
        m_dwSizingStyle |= sizingstyle::EdgeBottom;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        m_dwSizingStyle |= sizingstyle::EdgeTop;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        m_dwSizingStyle |= sizingstyle::EdgeRight;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        m_dwSizingStyle |= sizingstyle::EdgeLeft;
        break;
    default:
        break;
    }
    if (m_dwSizingStyle & sizingstyle::ShowEdges) {
        rect.DeflateRect((m_dwSizingStyle & sizingstyle::EdgeLeft) ? m_cxEdge : 0,
                         (m_dwSizingStyle & sizingstyle::EdgeTop) ? m_cxEdge : 0,
                         (m_dwSizingStyle & sizingstyle::EdgeRight) ? m_cxEdge : 0,
                         (m_dwSizingStyle & sizingstyle::EdgeBottom) ? m_cxEdge : 0);
    }
    // A tiny bar keeps an empty client rectangle rather than an inverted one.
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = std::max(rect.bottom, rect.top);
}

LRESULT CResizableBar::OnNcCalcSizeMessage(WPARAM, LPARAM lParam)
{
    // Only the first rectangle is used and changed. Returning 0 keeps the client area's contents
    // where the system places them.
    auto* rects = reinterpret_cast<RECT*>(lParam); // the window rectangle comes first either way
    if (m_pDockBar && m_pDockBar->m_hWnd)
        m_nDockBarId = static_cast<UINT>(::GetDlgCtrlID(m_pDockBar->m_hWnd));
    if (IsFloating()) {
        // The floating frame sizes this bar by its corners too.
        if (auto* frame = dynamic_cast<CMiniDockFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(m_pDockBar->m_hWnd)))) {
            if (frame->m_dwMiniStyle & MFS_4THICKFRAME) {
                frame->m_dwMiniStyle &= ~MFS_4THICKFRAME;
                m_pDockBar->ModifyStyle(0, WS_CLIPCHILDREN);
            }
        }
    }
    // The client rectangle is worked out window-relative, then moved back by the window's origin,
    // because the message's rectangle is in parent coordinates.
    CRect window(rects[0]);
    CRect client(0, 0, window.Width(), window.Height());
    CalcClientRect(client, m_nDockBarId);
    client.OffsetRect(window.left, window.top);
    rects[0] = client;
    return 0;
}

// Returns an edge strip m_cxEdge thick in window-relative coordinates. It is empty when that edge
// is not flagged, or when the hit code is not one of the four sides. In a horizontal row the left
// and right strips are cut short by m_cxEdge at both ends; in a vertical row the top and bottom
// strips are, so the strips never overlap.
CRect CResizableBar::EdgeRect(UINT hitTest) const
{
    CRect window;
    GetWindowRect(&window);
    window.OffsetRect(-window.left, -window.top);
    if (m_dwSizingStyle & sizingstyle::ShowEdges)
        window.DeflateRect(1, 1);
    bool horz = IsHorzDockBar(m_nDockBarId);
    CRect edge = window;
    switch (hitTest) {
    case HTLEFT:
        if (!(m_dwSizingStyle & sizingstyle::EdgeLeft))
            return CRect();
        edge.right = edge.left + m_cxEdge;
        if (horz)
            edge.DeflateRect(0, m_cxEdge);
        break;
    case HTRIGHT:
        if (!(m_dwSizingStyle & sizingstyle::EdgeRight))
            return CRect();
        edge.left = edge.right - m_cxEdge;
        if (horz)
            edge.DeflateRect(0, m_cxEdge);
        break;
    case HTTOP:
        if (!(m_dwSizingStyle & sizingstyle::EdgeTop))
            return CRect();
        edge.bottom = edge.top + m_cxEdge;
        if (!horz)
            edge.DeflateRect(m_cxEdge, 0);
        break;
    case HTBOTTOM:
        if (!(m_dwSizingStyle & sizingstyle::EdgeBottom))
            return CRect();
        edge.top = edge.bottom - m_cxEdge;
        if (!horz)
            edge.DeflateRect(m_cxEdge, 0);
        break;
    default:
        return CRect();
    }
    return edge;
}

// Paints the whole non-client area off-screen into a bitmap of at least 1x1: borders, button face,
// each edge's 3D frame, then the gripper. Copying it in a single blit avoids flicker, and
// excluding the client rectangle keeps the child's area untouched.
LRESULT CResizableBar::OnNcPaintMessage(WPARAM, LPARAM)
{
    CRect window, client;
    GetNonClientRects(window, client);

    HDC windowDC = ::GetWindowDC(m_hWnd);
    if (!windowDC)
        return 0;
    HDC memory = CreateCompatibleDC(windowDC);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDC, std::max(1, window.Width()), std::max(1, window.Height()));
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);

    CDC dc;
    dc.Attach(memory);
    CRect inside = window;
    DrawBorders(&dc, inside);
    FillRect(memory, &inside, GetSysColorBrush(COLOR_BTNFACE));
    if (m_dwSizingStyle & sizingstyle::ShowEdges) {
        for (UINT hit : {HTLEFT, HTTOP, HTRIGHT, HTBOTTOM}) {
            CRect edge = EdgeRect(hit);
            if (!edge.IsRectEmpty())
                shell::Draw3dFrame(memory, edge, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        }
    }
    PaintGripper(memory, window);
    dc.Detach();

    ExcludeClipRect(windowDC, client.left, client.top, client.right, client.bottom);
    BitBlt(windowDC, 0, 0, window.Width(), window.Height(), memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ::ReleaseDC(m_hWnd, windowDC);
    return 0;
}

// Draws nothing; the non-client paint calls it after the edges, before the image is copied to the
// screen.
void CResizableBar::PaintGripper(HDC, const CRect&) { }

LRESULT CResizableBar::OnWindowPosChangingMessage(WPARAM wParam, LPARAM lParam)
{
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE, which rebuilds the edge flags for the
    // bar's place in its row.
    pos->flags |= SWP_FRAMECHANGED; // the edges depend on the row: the non-client area is recomputed
    LRESULT result = Default();
    (void)wParam;
    HWND parent = ::GetParent(m_hWnd);
    m_nDockBarId = parent ? static_cast<UINT>(::GetDlgCtrlID(parent)) : 0;
    // A docked bar that is being shown sets m_bKeepSize, so the next NegotiateSpace leaves its
    // length alone while the others give way.
    if (!IsFloating() && (IsHorzDocked() || IsVertDocked()) && (pos->flags & SWP_SHOWWINDOW))
        m_bKeepSize = TRUE;
    return result;
}

LRESULT CResizableBar::OnSizeMessage(WPARAM, LPARAM lParam)
{
    // With SizeChild set, the first child fills the client area; the message's low and high words
    // are the client width and height.
    if (m_dwSizingStyle & sizingstyle::SizeChild)
        if (HWND child = ::GetWindow(m_hWnd, GW_CHILD))
            ::MoveWindow(child, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    return Default();
}

LRESULT CResizableBar::OnSetTextMessage(WPARAM, LPARAM lParam)
{
    LRESULT result = Default();
    // When floating, the title is copied to the dock bar, and the mini frame's layout is redone so
    // its caption shows the new text.
    if (IsFloating() && m_pDockBar && m_pDockBar->m_hWnd) {
        // The floating frame's caption is its dock bar's text.
        m_pDockBar->SetWindowText(reinterpret_cast<LPCWSTR>(lParam));
        if (auto* frame = dynamic_cast<CMiniDockFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(m_pDockBar->m_hWnd))))
            frame->DelayRecalcLayout();
    }
    return result;
}

// WM_CLOSE is taken without calling Default, so a close request does not destroy the bar.
LRESULT CResizableBar::OnCloseMessage(WPARAM, LPARAM) { return 0; }

// ---- Mouse and hit tests ----

LRESULT CResizableBar::EdgeHitTest(CPoint screenPoint) const
{
    // A floating or undocked bar reports HTCLIENT everywhere, leaving sizing to the mini frame.
    // Off the edges a docked bar also reports HTCLIENT, so clicks there arrive as WM_LBUTTONDOWN
    // and start a drag.
    if (IsFloating() || (!IsHorzDocked() && !IsVertDocked()))
        return HTCLIENT;
    CRect window;
    GetWindowRect(&window);
    CPoint point(screenPoint.x - window.left, screenPoint.y - window.top);
    // The edges are tried in the order left, top, right, bottom, and the first strip holding the
    // point wins.
    for (UINT hit : {HTLEFT, HTTOP, HTRIGHT, HTBOTTOM})
        if (EdgeRect(hit).PtInRect(point))
            return hit;
    return HTCLIENT;
}

LRESULT CResizableBar::OnNcHitTestMessage(WPARAM, LPARAM lParam) { return EdgeHitTest(CPoint(lParam)); }

LRESULT CResizableBar::OnNcLButtonDownMessage(WPARAM wParam, LPARAM lParam)
{
    // The range covers the four sides and the corners, but EdgeHitTest returns only sides, so a
    // docked bar tracks a side edge.
    if (wParam >= HTLEFT && wParam <= HTBOTTOMRIGHT && !m_bTracking && !IsFloating() && m_pDockBar) {
        StartTracking(static_cast<UINT>(wParam), CPoint(lParam));
        return 0;
    }
    return Default();
}

LRESULT CResizableBar::OnLButtonDownMessage(WPARAM wParam, LPARAM lParam)
{
    // A left click anywhere in the client area starts the dock context's move drag, which works in
    // screen coordinates.
    if (m_pDockBar && m_pDockContext && !m_bTracking) {
        CPoint point(lParam);
        ClientToScreen(&point);
        m_pDockContext->StartDrag(point);
        return 0;
    }
    (void)wParam;
    return Default();
}

LRESULT CResizableBar::OnLButtonDblClkMessage(WPARAM, LPARAM)
{
    if (m_pDockBar && m_pDockContext) {
        // A double click switches the bar between docked and floating.
        m_pDockContext->ToggleDocking();
        return 0;
    }
    return Default();
}

LRESULT CResizableBar::OnLButtonUpMessage(WPARAM, LPARAM)
{
    if (m_bTracking)
        StopTracking();
    return Default();
}

LRESULT CResizableBar::OnRButtonDownMessage(WPARAM, LPARAM)
{
    if (m_bTracking)
        StopTracking();
    return Default();
}

LRESULT CResizableBar::OnCaptureChangedMessage(WPARAM, LPARAM lParam)
{
    // Capture taken by another window ends the drag, so the tracker is not left on screen.
    if (m_bTracking && reinterpret_cast<HWND>(lParam) != m_hWnd)
        StopTracking();
    return Default();
}

LRESULT CResizableBar::OnMouseMoveMessage(WPARAM wParam, LPARAM lParam)
{
    // Mouse capture during tracking delivers moves as client messages, and they are turned into
    // screen points because every tracked position is in screen coordinates.
    if (m_bTracking) {
        CPoint point(lParam);
        ClientToScreen(&point);
        UpdateTrackedSize(point);
        return 0;
    }
    (void)wParam;
    return Default();
}

LRESULT CResizableBar::OnNcMouseMoveMessage(WPARAM, LPARAM) { return Default(); }

// ---- Tracking an edge ----

void CResizableBar::StartTracking(UINT hitTest, CPoint screenPoint)
{
    // Capture keeps mouse messages coming to this window outside its rectangle. Without full drag,
    // the window is redrawn first, so the inverted tracker goes onto finished pixels.
    SetCapture();
    if (!m_bDragShowContent)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
    m_htEdge = hitTest;
    m_bTracking = TRUE;
    BOOL horz = IsHorzDocked();
    bool horzEdge = hitTest == HTTOP || hitTest == HTBOTTOM;
    m_nTrackPosOld = horzEdge ? screenPoint.y : screenPoint.x;

    CRect window;
    GetWindowRect(&window);
    CRect edge = EdgeRect(hitTest);
    edge.OffsetRect(window.TopLeft());
    CPoint middle = edge.CenterPoint();
    // The offset is the grab point's distance from the edge's middle, which keeps the tracker at
    // the point grabbed. An edge centred at x 200 grabbed at x 203 gives 3.
    m_nTrackEdgeOffset = m_nTrackPosOld - (horzEdge ? middle.y : middle.x);
    m_nTrackPosMin = m_nTrackPosMax = m_nTrackPosOld;

    Row row = GetRow();
    // A side edge can move toward the start by the spare length (length minus minimum) of the
    // sizing bars before it, and toward the end by that of the bars after it. Bars before the edge
    // with 50 and 30 to spare give a lower limit of the start position minus 80.
    if (IsSideEdge(hitTest, horz)) {
        auto self = std::find(row.sizing.begin(), row.sizing.end(), this);
        if (self != row.sizing.end()) {
            // The edge lies between the bars before it and the bars after it.
            bool leading = hitTest == HTLEFT || hitTest == HTTOP;
            auto split = leading ? self : self + 1;
            for (auto it = row.sizing.begin(); it != split; ++it)
                m_nTrackPosMin -= LengthOf(*it, horz) - (horz ? (*it)->m_szMinHorz.cx : (*it)->m_szMinVert.cy);
            for (auto it = split; it != row.sizing.end(); ++it)
                m_nTrackPosMax += LengthOf(*it, horz) - (horz ? (*it)->m_szMinHorz.cx : (*it)->m_szMinVert.cy);
        }
    } else {
        // A thickness edge can shrink the row to the largest minimum thickness among its sizing
        // bars. It can grow the row into the frame space that the other bars leave free, less 2
        // pixels; reposQuery only measures that space and moves nothing.
        LONG rowMinimum = 0;
        for (CResizableBar* bar : row.sizing)
            rowMinimum = std::max(rowMinimum, horz ? bar->m_szMinHorz.cy : bar->m_szMinVert.cx);
        LONG thickness = horz ? m_szHorz.cy : m_szVert.cx;
        int shrink = std::max<int>(0, thickness - rowMinimum);
        int grow = 0;
        if (CFrameWnd* frame = GetDockingFrame()) {
            CRect rest;
            frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rest);
            grow = std::max(0, (horz ? rest.Height() : rest.Width()) - 2);
        }
        // A top or left edge grows the row as it moves toward the start, so the two limits swap.
        bool towardsStart = hitTest == HTTOP || hitTest == HTLEFT;
        m_nTrackPosMin -= towardsStart ? grow : shrink;
        m_nTrackPosMax += towardsStart ? shrink : grow;
    }
    // The first tracker is drawn here. Every later change erases it by drawing the same rectangle
    // again.
    InvertTracker();
}

void CResizableBar::UpdateTrackedSize(CPoint screenPoint)
{
    bool horzEdge = m_htEdge == HTTOP || m_htEdge == HTBOTTOM;
    // The position is clamped to the limits set by StartTracking, so no bar can be dragged below
    // its minimum.
    int position = std::clamp<int>(horzEdge ? screenPoint.y : screenPoint.x, m_nTrackPosMin, m_nTrackPosMax);
    int delta = position - m_nTrackPosOld;
    if (delta == 0)
        return;
    // The old tracker is erased before the sizes, and with them the tracker's place, change.
    InvertTracker();
    m_nTrackPosOld = position;

    BOOL horz = IsHorzDocked();
    Row row = GetRow();
    if (IsSideEdge(m_htEdge, horz)) {
        auto self = std::find(row.sizing.begin(), row.sizing.end(), this);
        if (self != row.sizing.end()) {
            bool leading = m_htEdge == HTLEFT || m_htEdge == HTTOP;
            auto split = row.sizing.begin() + ((leading ? self : self + 1) - row.sizing.begin());
            auto length = [horz](CResizableBar* bar) -> LONG& { return horz ? bar->m_szHorz.cx : bar->m_szVert.cy; };
            auto minimum = [horz](CResizableBar* bar) { return horz ? bar->m_szMinHorz.cx : bar->m_szMinVert.cy; };
            // The bar next to the edge on the growing side takes what the others give up.
            std::vector<CResizableBar*> before(row.sizing.begin(), split);
            std::vector<CResizableBar*> after(split, row.sizing.end());
            // The bars before the split are put nearest first. A positive delta (right or down)
            // grows the nearest bar before the edge and shrinks the bars after it, nearest first,
            // each down to its minimum. For a delta of +20 with the bars after it having 5 and 40
            // to spare: they give 5, then 15, and the nearest bar before the edge grows by 20.
            std::reverse(before.begin(), before.end()); // nearest first
            std::vector<CResizableBar*>& growing = delta > 0 ? before : after;
            std::vector<CResizableBar*>& shrinking = delta > 0 ? after : before;
            int amount = std::abs(delta);
            int given = 0;
            for (CResizableBar* bar : shrinking) {
                int take = std::min<int>(amount - given, std::max<LONG>(0, length(bar) - minimum(bar)));
                length(bar) -= take;
                given += take;
                if (given == amount)
                    break;
            }
            if (!growing.empty())
                length(growing.front()) += given;
        }
    } else {
        // Moving a top or left edge toward the start thickens the row. All sizing bars in the row
        // take the new thickness, keeping the shared thickness NegotiateSpace set.
        LONG& thickness = horz ? m_szHorz.cy : m_szVert.cx;
        bool towardsStart = m_htEdge == HTTOP || m_htEdge == HTLEFT;
        thickness += towardsStart ? -delta : delta;
        for (CResizableBar* bar : row.sizing)
            (horz ? bar->m_szHorz.cy : bar->m_szVert.cx) = thickness;
    }

    // With full drag, the frame is laid out again at once to show the new sizes. Otherwise only
    // the tracker is redrawn at its new place, and the layout waits for StopTracking.
    if (m_bDragShowContent) {
        if (CFrameWnd* frame = GetDockingFrame())
            frame->RecalcLayout();
    } else {
        InvertTracker();
    }
}

void CResizableBar::StopTracking()
{
    // m_bTracking is cleared before ReleaseCapture, so the WM_CAPTURECHANGED that it sends does
    // not run StopTracking again.
    InvertTracker();
    m_bTracking = FALSE;
    if (::GetCapture() == m_hWnd)
        ReleaseCapture();
    // A delayed relayout applies the final sizes.
    if (CFrameWnd* frame = GetDockingFrame())
        frame->DelayRecalcLayout();
}

namespace platform {
// Returns the edge strip in screen coordinates, shifted so it follows the cursor. The shift is the
// current position less the grab offset less the edge's middle. The result is in the frame
// window's coordinates, because InvertTracker draws on the frame's window DC.
CRect TrackerRect(const CResizableBar& bar)
{
    CFrameWnd* frame = bar.GetDockingFrame();
    if (!frame || !bar.m_pDockBar)
        return CRect();
    CRect window;
    bar.GetWindowRect(&window);
    CRect tracker = bar.EdgeRect(bar.m_htEdge);
    tracker.OffsetRect(window.TopLeft());
    bool horzEdge = bar.m_htEdge == HTTOP || bar.m_htEdge == HTBOTTOM;
    CPoint middle = tracker.CenterPoint();
    int shift = bar.m_nTrackPosOld - bar.m_nTrackEdgeOffset - (horzEdge ? middle.y : middle.x);
    tracker.OffsetRect(horzEdge ? 0 : shift, horzEdge ? shift : 0);
    // Across the whole row: the dock bar's length, a pixel in from its ends.
    CRect dock;
    bar.m_pDockBar->GetWindowRect(&dock);
    // An edge that runs along the row, such as a thickness edge in a horizontal row, is stretched
    // over the dock bar's whole length.
    if (bar.IsHorzDocked() == (horzEdge ? TRUE : FALSE)) {
        if (horzEdge) {
            tracker.left = dock.left + 1;
            tracker.right = dock.right - 1;
        } else {
            tracker.top = dock.top + 1;
            tracker.bottom = dock.bottom - 1;
        }
    }
    CRect frameWindow;
    frame->GetWindowRect(&frameWindow);
    tracker.OffsetRect(-frameWindow.left, -frameWindow.top);
    return tracker;
}
} // namespace platform

// XORs a pattern over the tracker rectangle; drawing it a second time at the same rectangle
// restores the pixels. Under full-window drag it draws nothing, so the calls around each change
// need no guard.
void CResizableBar::InvertTracker()
{
    if (m_bDragShowContent)
        return;
    CFrameWnd* frame = GetDockingFrame();
    if (!frame || !frame->m_hWnd)
        return;
    // The pattern bitmap and brush are made on first use and kept until the destructor.
    if (!m_hTrackerBrush) {
        static const WORD checker[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
        m_hTrackerBits = CreateBitmap(8, 8, 1, 1, checker);
        m_hTrackerBrush = CreatePatternBrush(m_hTrackerBits);
    }
    CRect tracker = platform::TrackerRect(*this);
    HDC dc = ::GetDCEx(frame->m_hWnd, nullptr, DCX_WINDOW | DCX_CACHE);
    if (!dc)
        return;
    // For a monochrome pattern brush, these text and background colours decide which colours its
    // two bit values invert with.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(dc, m_hTrackerBrush);
    PatBlt(dc, tracker.left, tracker.top, tracker.Width(), tracker.Height(), PATINVERT);
    SelectObject(dc, old);
    ::ReleaseDC(frame->m_hWnd, dc);
}
