/*
 * Keeps log lines in a plain list box and stores each line's two palette indices as its item data,
 * with the text colour in the low byte and the background in the next byte. Every call that needs
 * the window does nothing when it has not been created.
 */
#include "shell/LogListBox.h"

#include "platform/controls/Controls.h"
#include "platform/user/User.h"

void CLogListBox::AddLine(int textColour, int backgroundColour, LPCWSTR text)
{
    if (!m_hWnd)
        return;
    // Out-of-range indices fall back to 0 for the text and 1 for the background, so the item data
    // always holds two values from 0 to 15.
    if (textColour < 0 || textColour > 15)
        textColour = 0;
    if (backgroundColour < 0 || backgroundColour > 15)
        backgroundColour = 1;
    CString line = text ? text : u"";
    line.Replace(u'\r', u' ');
    line.Replace(u'\n', u' ');
    // Example: text 10 and background 1 pack to 0x010A, which GetLineColours splits back into (10,
    // 1).
    DWORD_PTR colours = static_cast<DWORD_PTR>(textColour) | (static_cast<DWORD_PTR>(backgroundColour) << 8);
    int at = AddString(line);
    if (at == LB_ERRSPACE) {
        int count = GetCount();
        if (count < 2)
            return;
        SendMessage(WM_SETREDRAW, FALSE);
        // A full list of 50 lines drops 20 of them; a list of 5 drops 4, which keeps only the
        // newest line before the retry.
        int dropped = count >= 20 ? 20 : count - 1;
        for (int i = 0; i < dropped; ++i)
            DeleteString(0);
        at = AddString(line);
        SendMessage(WM_SETREDRAW, TRUE);
        if (at >= 0) {
            SetItemData(at, colours);
            SetTopIndex(at);
        }
    } else if (at >= 0) {
        SetItemData(at, colours);
        SetTopIndex(at);
    }
    SetCurSel(-1);
}

void CLogListBox::GetLineText(int index, CString& text) const
{
    text.Empty();
    if (m_hWnd && index >= 0 && index < GetCount())
        GetText(index, text);
}

std::pair<int, int> CLogListBox::GetLineColours(int index) const
{
    auto data = static_cast<DWORD>(GetItemData(index));
    return {static_cast<int>(data & 0xFF), static_cast<int>((data >> 8) & 0xFF)};
}

int CLogListBox::ResetContent()
{
    if (!m_hWnd)
        return 0;
    CListBox::ResetContent();
    SendMessage(LB_SETHORIZONTALEXTENT, 0);
    return 1;
}

void CLogListBox::SetFont(HFONT font, BOOL redraw)
{
    if (m_hWnd)
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}
