#pragma once
// A combo box whose entries are remembered in the profile: newest first, no duplicates (letter
// case ignored), at most a maximum of them, one value "<prefix><n>" per entry in the section.

#include "platform/framework/ControlWrappers.h"

class CPathHistoryCombo : public CComboBox {
    DECLARE_DYNAMIC(CPathHistoryCombo)

public:
    explicit CPathHistoryCombo(BOOL sort = FALSE);

    // Fills the list from the profile; the last-key value (selected or put into the edit field when
    // saveLast is set) is returned. Nothing changes without a section and a prefix.
    CString LoadHistory(LPCWSTR section, LPCWSTR keyPrefix, BOOL saveLast = TRUE, LPCWSTR lastKey = nullptr);
    // Puts the trimmed text at the top and drops its older duplicate and the entries past the
    // maximum; -1 for a text that is empty once trimmed (it would only push a real entry out).
    int AddString(LPCWSTR text);
    void AddCurrentText(BOOL skipEmpty = TRUE);
    // Writes the list (and, when saveLast is set, the edit text) back and deletes stale values.
    void SaveHistory(BOOL addCurrent = TRUE);

    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void PreSubclassWindow() override;

    CString m_section;
    CString m_keyPrefix;
    CString m_lastKey;
    int m_saveLast = 1;
    int m_maxEntries = 10;
    BOOL m_sort = FALSE;

private:
    CString LastKeyName() const;
};
