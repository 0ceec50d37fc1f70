/*
 * Keeps a combo box's list in step with numbered profile values. LoadHistory reads the values and
 * remembers the section and prefix. AddString keeps the list newest first and bounded. SaveHistory
 * writes the list back under the names LoadHistory used, so it does nothing until a LoadHistory
 * call has set a section.
 */
#include "controls/PathHistoryCombo.h"

#include "platform/controls/Controls.h"
#include "platform/registry/Profile.h"

namespace {

// Longer values cannot be paths; the profile may hold anything.
constexpr int MaxHistoryText = 259;
// Stale values are looked for up to this index.
constexpr int LastStaleIndex = 999;

CString EntryName(const CString& prefix, int index)
{
    CString name;
    // Example: prefix "Combo" and index 3 give the name "Combo3".
    name.Format(u"%s%d", static_cast<const WCHAR*>(prefix), index);
    return name;
}

CString ProfileText(const CString& section, const CString& entry)
{
    return CString(platform::GetProfileStringW(section, entry, nullptr).c_str());
}

} // namespace

IMPLEMENT_DYNAMIC(CPathHistoryCombo, CComboBox)

CPathHistoryCombo::CPathHistoryCombo(BOOL sort) : m_sort(sort) { }

BOOL CPathHistoryCombo::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!m_sort)
        cs.style &= ~static_cast<LONG>(CBS_SORT);
    return CComboBox::PreCreateWindow(cs);
}

void CPathHistoryCombo::PreSubclassWindow() { CComboBox::PreSubclassWindow(); }

CString CPathHistoryCombo::LastKeyName() const
{
    if (!m_lastKey.IsEmpty())
        return m_lastKey;
    if (!m_keyPrefix.IsEmpty())
        return m_keyPrefix;
    return u"Last";
}

CString CPathHistoryCombo::LoadHistory(LPCWSTR section, LPCWSTR keyPrefix, BOOL saveLast, LPCWSTR lastKey)
{
    if (!section || !*section || !keyPrefix || !*keyPrefix)
        return CString();
    ResetContent();
    m_section = section;
    m_keyPrefix = keyPrefix;
    m_lastKey = lastKey ? lastKey : u"";
    m_saveLast = saveLast ? 1 : 0;

    for (int i = 0; i < m_maxEntries; ++i) {
        CString text = ProfileText(m_section, EntryName(m_keyPrefix, i));
        // The first missing or empty value ends the list; a value that is too long is skipped, and
        // reading goes on with the next one.
        if (text.IsEmpty())
            break;
        if (text.GetLength() > MaxHistoryText)
            continue;
        CComboBox::AddString(text);
    }

    CString last;
    if (m_saveLast) {
        last = ProfileText(m_section, LastKeyName());
        if (last.GetLength() > MaxHistoryText)
            last.Empty();
        if (!last.IsEmpty()) {
            int found = FindStringExact(-1, last);
            // The low two style bits hold the combo type, and only a drop-down's edit field can
            // show text that is not in the list.
            if (found != CB_ERR)
                SetCurSel(found);
            else if ((GetStyle() & 0x3) == CBS_DROPDOWN)
                SetWindowText(last);
        }
    }
    return last;
}

int CPathHistoryCombo::AddString(LPCWSTR text)
{
    CString entry(text ? text : u"");
    entry.Trim();
    if (entry.IsEmpty())
        return CB_ERR;
    InsertString(0, entry);
    // FindStringExact starts after index 0, wraps around and ignores case, so it finds the older
    // copy or, if there is none, the new entry itself at 0.
    int older = FindStringExact(0, entry);
    if (older != CB_ERR && older != 0)
        DeleteString(older);
    // The oldest entries, past m_maxEntries, are dropped from the end.
    while (GetCount() > m_maxEntries)
        DeleteString(m_maxEntries);
    SetCurSel(0);
    return 0;
}

void CPathHistoryCombo::AddCurrentText(BOOL skipEmpty)
{
    CString text;
    GetWindowText(text);
    if (skipEmpty && text.IsEmpty())
        return;
    AddString(text);
}

void CPathHistoryCombo::SaveHistory(BOOL addCurrent)
{
    if (m_section.IsEmpty())
        return;
    if (addCurrent)
        AddCurrentText(TRUE);
    int count = GetCount();
    if (count > m_maxEntries + 1)
        count = m_maxEntries + 1;
    for (int i = 0; i < count; ++i) {
        CString text;
        GetLBText(i, text);
        platform::WriteProfileStringW(m_section, EntryName(m_keyPrefix, i), text);
    }
    // Values past the last one written are cleared up to the first that is already empty, so
    // leftovers from a longer list do not return at the next load.
    for (int k = count; k <= LastStaleIndex; ++k) {
        CString name = EntryName(m_keyPrefix, k);
        if (ProfileText(m_section, name).IsEmpty())
            break;
        platform::WriteProfileStringW(m_section, name, nullptr);
    }
    if (m_saveLast) {
        CString text;
        GetWindowText(text);
        platform::WriteProfileStringW(m_section, LastKeyName(), text);
    }
}
