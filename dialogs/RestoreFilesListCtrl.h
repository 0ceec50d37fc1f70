#pragma once
// The restore review's list: one owner-drawn row per file of the backup, its mark in column 0
// ("x" when it is to be restored) drawn as a check box, the row coloured by its status. A click on
// the mark toggles it and asks the dialog to count the marks again.

#include "platform/framework/ControlWrappers.h"

struct NMHDR;

class CRestoreFilesListCtrl : public CListCtrl {
public:
    // The list's owner drawing, reflected back to it by the dialog.
    void DrawItem(LPDRAWITEMSTRUCT item);

    // Whether a first path names a registry key or contacts rather than a file: such rows have no
    // times and no status, and are drawn blue.
    static bool IsRegistryOrContacts(const CString& path);

protected:
    void OnClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};
