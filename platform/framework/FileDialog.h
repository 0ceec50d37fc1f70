#pragma once
// The framework's file dialog over the common open dialog: a filter written with '|' between
// its texts, the chosen path or paths. With OFN_ALLOWMULTISELECT its buffer grows to whatever the
// user selects, so a long selection never ends as if the user had cancelled. The program only
// opens files, so every dialog made here is an open dialog.

#include <vector>

#include "platform/base/CString.h"
#include "platform/desktop/CommonDialogs.h"
#include "platform/framework/CmdTarget.h"
#include "platform/framework/Position.h"

class CWnd;

class CFileDialog : public CCmdTarget {
public:
    explicit CFileDialog(BOOL openFileDialog, LPCWSTR defaultExtension = nullptr, LPCWSTR fileName = nullptr,
        DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR filter = nullptr, CWnd* parent = nullptr);

    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal();

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& position) const;

    OPENFILENAMEW m_ofn{};

private:
    // The names after the folder in a several-file answer, as (offset, length) into the buffer.
    bool SeveralFiles() const;
    CString m_strFilter; // the filter with its '|' turned into terminators
    CString m_strTitle;
    std::vector<WCHAR> m_buffer;
    std::vector<WCHAR> m_titleBuffer;
    CWnd* m_pParentWnd;
};
