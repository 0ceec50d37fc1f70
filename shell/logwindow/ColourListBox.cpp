/*
 * Draws log lines from a 16-colour palette in an owner-drawn list box. AddLine stores each line as
 * one string: two characters holding the text and background palette indices plus one, then the
 * text itself. DrawItem reads those two characters back to choose the colours, draws the rest of
 * the string with tab stops, and widens the horizontal scroll extent as longer lines appear. The
 * context menu and the select-all, copy and clear commands work on the same strings, and copying
 * takes only the text after the colour characters.
 */
#include "shell/logwindow/ColourListBox.h"

#include "platform/base/EnvironmentProfile.h"
#include "platform/framework/FrameworkMessages.h"
#include "platform/framework/Menu.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "shell/logwindow/CopyTextToClipboard.h"

// Indices 0 and 1, black and white, are the fallbacks for the text and the background.
const COLORREF ListBoxPalette[16] = {
    RGB(0, 0, 0),       RGB(255, 255, 255), RGB(128, 0, 0),   RGB(0, 128, 0),
    RGB(128, 128, 0),   RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128),
    RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),
    RGB(255, 255, 0),   RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255),
};

namespace {
constexpr int PaletteSize = 16;
// DrawItem recomputes this many tab stops on every draw, spaced m_tabSize average character widths
// apart.
constexpr int TabStopCount = 100;
constexpr int BlackIndex = 0;
constexpr int WhiteIndex = 1;

// A stored colour character back to its palette index; a string added around AddLine may hold
// anything there, so what is not an index reads as the fallback.
int PaletteIndex(const CString& stored, int at, int fallback)
{
    if (stored.GetLength() <= at)
        return fallback;
    // Subtracting one undoes AddLine's offset: a stored character of 11 reads as palette index 10.
    int index = static_cast<int>(stored.GetAt(at)) - 1;
    return index >= 0 && index < PaletteSize ? index : fallback;
}
} // namespace

IMPLEMENT_DYNAMIC(CColourListBox, CListBox)

BEGIN_MESSAGE_MAP(CColourListBox, CListBox)
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_EDIT_SELECT_ALL, &CColourListBox::OnEditSelectAll)
    ON_COMMAND(ID_EDIT_COPY, &CColourListBox::OnEditCopy)
    ON_COMMAND(ID_EDIT_CLEAR, &CColourListBox::OnEditClear)
END_MESSAGE_MAP()

CColourListBox::CColourListBox()
    : m_windowColour(GetSysColor(COLOR_WINDOW)), m_highlightColour(GetSysColor(COLOR_HIGHLIGHT)),
      m_windowTextColour(GetSysColor(COLOR_WINDOWTEXT)), m_highlightTextColour(GetSysColor(COLOR_HIGHLIGHTTEXT))
{
}

void CColourListBox::AddLine(int textColour, int backgroundColour, LPCWSTR text)
{
    if (!m_hWnd)
        return;
    if (textColour < 0 || textColour >= PaletteSize)
        textColour = BlackIndex;
    // A background outside the palette would be read past its end when drawn.
    if (backgroundColour < 0 || backgroundColour >= PaletteSize)
        backgroundColour = WhiteIndex;
    CString line;
    // Adding one keeps index 0 from being stored as a null character, which would end the string;
    // text 10 and background 1 are stored as characters 11 and 2.
    line += static_cast<WCHAR>(textColour + 1);
    line += static_cast<WCHAR>(backgroundColour + 1);
    CString body = text ? text : u"";
    body.Replace(u'\r', u' ');
    body.Replace(u'\n', u' ');
    line += body;

    int at = AddString(line);
    // When the list is out of space, the oldest lines go: 20 of them, or all but the newest when
    // fewer than 20 remain, and the line is added again. A list of fewer than two lines gives up
    // instead.
    if (at == LB_ERRSPACE) {
        int count = GetCount();
        if (count < 2)
            return;
        // Redraw stays off during the deletions, so the list repaints only once.
        SendMessage(WM_SETREDRAW, FALSE);
        int dropped = count >= 20 ? 20 : count - 1;
        for (int i = 0; i < dropped; ++i)
            DeleteString(0);
        at = AddString(line);
        SendMessage(WM_SETREDRAW, TRUE);
        if (at >= 0)
            SetTopIndex(at);
    } else if (at >= 0) {
        SetTopIndex(at);
    }
    SetCurSel(-1);
}

void CColourListBox::GetLineText(int index, CString& text) const
{
    if (!m_hWnd)
        return;
    CString stored;
    GetText(index, stored);
    // Skips the two colour characters; a stored string of two characters or fewer gives empty
    // text.
    text = stored.GetLength() <= 2 ? CString() : stored.Mid(2);
}

int CColourListBox::ResetContent()
{
    if (!m_hWnd)
        return 0;
    CListBox::ResetContent();
    // Forgets the widest measured line, so the scroll extent grows again from the new lines.
    m_largestWidth = 0;
    SetHorizontalExtent(0);
    return 1;
}

void CColourListBox::SetFont(HFONT font, BOOL redraw)
{
    if (!m_hWnd)
        return;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), MAKELPARAM(redraw, 0));
    HDC dc = ::GetDC(m_hWnd);
    if (!dc)
        return;
    HGDIOBJ old = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    // Every line is one font line high, taken from the new font's metrics; the widest width is
    // reset because it was measured with the old font.
    SetItemHeight(0, static_cast<UINT>(metrics.tmHeight));
    m_largestWidth = 0;
}

// Measures nothing; the item height comes from the SetItemHeight call in SetFont.
void CColourListBox::MeasureItem(LPMEASUREITEMSTRUCT) { }

// Every pair of items compares as equal.
int CColourListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }

void CColourListBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    HDC dc = item->hDC;
    SIZE c{};
    ::GetTextExtentPoint32W(dc, u"c", 1, &c);
    m_averageCharWidth = c.cx;
    for (int i = 0; i < TabStopCount; ++i)
        m_tabStops[i] = (i + 1) * m_tabSize * m_averageCharWidth;

    // Item -1 means the list is empty; only the focus rectangle is drawn, and only when asked.
    if (item->itemID == static_cast<UINT>(-1)) {
        if (item->itemAction & ODA_FOCUS)
            ::DrawFocusRect(dc, &item->rcItem);
        return;
    }
    // A focus-only change toggles the rectangle, since DrawFocusRect is an XOR and drawing it
    // again removes it.
    if (item->itemAction == ODA_FOCUS) {
        ::DrawFocusRect(dc, &item->rcItem);
        return;
    }
    if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        CString stored;
        GetText(static_cast<int>(item->itemID), stored);
        bool selected = (item->itemState & ODS_SELECTED) != 0;
        // Selected lines use the system highlight colours; other lines use their stored palette
        // entries, and PaletteIndex keeps those inside the 16-entry table.
        COLORREF text = selected ? m_highlightTextColour : ListBoxPalette[PaletteIndex(stored, 0, BlackIndex)];
        COLORREF background = selected ? m_highlightColour : ListBoxPalette[PaletteIndex(stored, 1, WhiteIndex)];
        CString line = stored.GetLength() <= 2 ? CString() : stored.Mid(2);

        COLORREF oldText = ::SetTextColor(dc, text);
        // The background set here also fills the whole row through the opaque ExtTextOutW call
        // that follows, before the tabbed text is drawn.
        COLORREF oldBackground = ::SetBkColor(dc, background);
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &item->rcItem, nullptr, 0, nullptr);
        ::TabbedTextOutW(dc, item->rcItem.left + 2, item->rcItem.top, line.GetString(), line.GetLength(), TabStopCount,
                         m_tabStops, item->rcItem.left);
        // The line's width plus a scroll bar's width is what the horizontal extent has to cover.
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, line.GetString(), line.GetLength(), &extent);
        ::SetTextColor(dc, oldText);
        ::SetBkColor(dc, oldBackground);

        int width = extent.cx + GetSystemMetrics(SM_CXVSCROLL);
        if (width > m_largestWidth) {
            m_largestWidth = width;
            // The extent is one thirty-second wider than the widest line: a width of 640 gives
            // 660.
            SetHorizontalExtent(width + width / 32);
        }
    }
    // A full redraw of the focused item puts back the focus rectangle that the fill painted over.
    if ((item->itemAction & ODA_DRAWENTIRE) && (item->itemState & ODS_FOCUS))
        ::DrawFocusRect(dc, &item->rcItem);
}

// Double clicks get only the list box's default handling.
void CColourListBox::OnLButtonDblClk(UINT, CPoint) { Default(); }

void CColourListBox::OnContextMenu(CWnd*, CPoint point)
{
    // An id of -1 means no context menu is shown.
    if (m_contextMenuId == -1)
        return;
    CMenu menu;
    if (!menu.LoadMenu(static_cast<UINT>(m_contextMenuId)))
        return;
    // Only the first popup of the menu resource is shown, and its commands go to this list box's
    // window.
    if (HMENU popup = ::GetSubMenu(menu.m_hMenu, 0))
        ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
    menu.DestroyMenu();
}

void CColourListBox::OnEditSelectAll()
{
    if (!m_hWnd)
        return;
    // Selects every line in one message, from index 0 to the last.
    SendMessage(LB_SELITEMRANGEEX, 0, GetCount() - 1);
}

void CColourListBox::OnEditCopy()
{
    CString whole;
    int count = GetCount();
    for (int i = 0; i < count; ++i) {
        // Unselected lines are skipped, and so are selected lines whose text is empty.
        if (GetSel(i) <= 0)
            continue;
        CString line;
        GetLineText(i, line);
        if (line.IsEmpty())
            continue;
        // Trims line breaks at both ends, then ends the line with a newline unless one remains
        // inside it.
        line.Trim(u"\r\n");
        if (line.Find(u'\n') < 0)
            line += u'\n';
        line.Replace(u'\t', u' ');
        whole += line;
    }
    // Nothing goes to the clipboard when no selected line has text.
    if (!whole.IsEmpty())
        CopyTextToClipboard(whole);
}

// Clear empties the whole list, not just the selected lines.
void CColourListBox::OnEditClear() { ResetContent(); }
