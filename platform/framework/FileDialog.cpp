/*
 * Builds an OPENFILENAMEW from the constructor's arguments, and DoModal points it at buffers this
 * object owns just before running the dialog, possibly swapping in a larger buffer for a multiple
 * selection. The accessors read the answer from lpstrFile. That answer is either a single path, or
 * a folder followed by terminated names that end in an empty one. GetStartPosition and
 * GetNextPathName walk those names as POSITION offsets.
 */
#include "platform/framework/FileDialog.h"

#include <algorithm>

#include "platform/framework/Wnd.h"
#include "platform/user/User.h"

namespace {
// A POSITION here is the offset of the next name in the buffer, plus one so it is never null.
POSITION ToPosition(std::size_t offset) { return reinterpret_cast<POSITION>(offset + 1); }
std::size_t FromPosition(POSITION position) { return reinterpret_cast<std::size_t>(position) - 1; }
} // namespace

CFileDialog::CFileDialog(BOOL /*openFileDialog*/, LPCWSTR defaultExtension, LPCWSTR fileName, DWORD flags, LPCWSTR filter,
    CWnd* parent)
    : m_buffer(MAX_PATH, u'\0'), m_titleBuffer(64, u'\0'), m_pParentWnd(parent)
{
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.Flags = flags | OFN_EXPLORER;
    m_ofn.lpstrDefExt = defaultExtension;
    m_ofn.nFilterIndex = 1;
    if (fileName) {
        std::u16string_view name(fileName);
        // At most MAX_PATH - 1 characters are copied, so the zero-filled buffer always ends in a
        // terminator.
        std::copy_n(name.begin(), std::min<std::size_t>(name.size(), MAX_PATH - 1), m_buffer.begin());
    }
    if (filter) {
        m_strFilter = filter;
        // For example, Text|*.txt becomes the text and the pattern separated by a terminator,
        // which is the pair form the dialog's filter expects.
        m_strFilter.Replace(u'|', u'\0');
    }
}

INT_PTR CFileDialog::DoModal()
{
    // The filter text keeps its terminators only in the CString's buffer: hand that out whole.
    std::vector<WCHAR> filter;
    if (!m_strFilter.IsEmpty()) {
        const WCHAR* text = m_strFilter.GetString();
        filter.assign(text, text + m_strFilter.GetLength());
        // Two extra terminators end the last pair and the whole list, even when the filter did not
        // end with '|'.
        filter.push_back(u'\0');
        filter.push_back(u'\0');
        m_ofn.lpstrFilter = filter.data();
    }
    // A caller that set its own buffer keeps it; otherwise ours, which may grow.
    bool ownBuffer = !m_ofn.lpstrFile || m_ofn.lpstrFile == m_buffer.data();
    if (ownBuffer) {
        m_ofn.lpstrFile = m_buffer.data();
        m_ofn.nMaxFile = static_cast<DWORD>(m_buffer.size());
    }
    if (!m_ofn.lpstrFileTitle) {
        m_ofn.lpstrFileTitle = m_titleBuffer.data();
        m_ofn.nMaxFileTitle = static_cast<DWORD>(m_titleBuffer.size());
    }
    if (!m_ofn.hwndOwner && m_pParentWnd)
        m_ofn.hwndOwner = m_pParentWnd->m_hWnd;
    bool grow = ownBuffer && (m_ofn.Flags & OFN_ALLOWMULTISELECT);
    std::vector<WCHAR> grown;
    BOOL ok = platform::RunOpenDialog(&m_ofn, grow ? &grown : nullptr);
    // The grown buffer is kept only when the dialog switched to it. It is moved into m_buffer so
    // lpstrFile stays valid after this call.
    if (ok && m_ofn.lpstrFile == grown.data()) {
        m_buffer = std::move(grown);
        m_ofn.lpstrFile = m_buffer.data();
    }
    if (!filter.empty())
        m_ofn.lpstrFilter = nullptr;
    return ok ? IDOK : IDCANCEL;
}

bool CFileDialog::SeveralFiles() const
{
    // In a several-file answer the folder's terminator sits right before nFileOffset. For C:\dir
    // followed by a.txt, the offset is 7 and index 6 holds zero, while a single path has a
    // backslash there.
    return (m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0 && m_ofn.lpstrFile
        && m_ofn.lpstrFile[m_ofn.nFileOffset - 1] == u'\0';
}

CString CFileDialog::GetPathName() const
{
    if (!m_ofn.lpstrFile)
        return CString();
    if (!SeveralFiles())
        return CString(m_ofn.lpstrFile);
    POSITION position = GetStartPosition();
    return GetNextPathName(position);
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    int cut = path.ReverseFind(u'\\');
    return cut < 0 ? path : path.Mid(cut + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(u'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(u'.');
    return dot < 0 ? name : name.Left(dot);
}

POSITION CFileDialog::GetStartPosition() const
{
    if (!m_ofn.lpstrFile || !m_ofn.lpstrFile[0])
        return nullptr;
    return ToPosition(SeveralFiles() ? m_ofn.nFileOffset : 0);
}

CString CFileDialog::GetNextPathName(POSITION& position) const
{
    if (!position || !m_ofn.lpstrFile)
        return CString();
    std::size_t at = FromPosition(position);
    const WCHAR* buffer = m_ofn.lpstrFile;
    if (!SeveralFiles()) {
        position = nullptr;
        return CString(buffer);
    }
    CString folder(buffer);
    CString name(buffer + at);
    std::size_t next = at + static_cast<std::size_t>(name.GetLength()) + 1;
    // With a.txt at offset 7, next is 7 + 5 + 1 = 13. The walk ends when the character at next is
    // the list's closing terminator.
    position = buffer[next] ? ToPosition(next) : nullptr;
    // A folder such as a drive root already ends in a backslash, so none is added.
    if (folder.GetLength() > 0 && folder[folder.GetLength() - 1] != u'\\')
        folder += u'\\';
    return folder + name;
}
