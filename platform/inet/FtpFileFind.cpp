/*
 * Lists a remote folder once through the connection's FtpSession and keeps the matching entries so
 * they can be stepped through. FindFile splits the pattern into a folder to list and a mask, then
 * filters the parsed entries. It stores each kept entry, together with its bare name, at the same
 * index of two parallel vectors. The index starts at -1, so nothing can be read until FindNextFile
 * has moved onto the first entry.
 */
#include "platform/inet/FtpFileFind.h"

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/WildcardMask.h"
#include "platform/inet/FtpConnection.h"
#include "platform/inet/FtpSession.h"

CFtpFileFind::CFtpFileFind(CFtpConnection* connection, DWORD_PTR) : m_connection(connection) { }

CFtpFileFind::~CFtpFileFind() { Close(); }

BOOL CFtpFileFind::FindFile(LPCWSTR name, DWORD)
{
    Close();
    if (!m_connection || !m_connection->Ftp()) {
        SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
        return FALSE;
    }
    std::u16string pattern = name && name[0] ? name : u"*";
    for (auto& c : pattern)
        if (c == u'\\')
            c = u'/';
    std::size_t slash = pattern.rfind(u'/');
    std::u16string folder = slash == std::u16string::npos ? u"" : pattern.substr(0, slash + 1);
    std::u16string mask = slash == std::u16string::npos ? pattern : pattern.substr(slash + 1);
    bool filter = platform::HasWildcards(mask);
    // Without a wildcard the server is asked for the name itself (a folder lists its content).
    std::u16string listed = filter ? folder : pattern;
    // A lone "/" keeps its slash, so the root is still named.
    if (listed.size() > 1 && listed.back() == u'/')
        listed.pop_back();

    std::vector<platform::inet::FtpListEntry> entries;
    if (!m_connection->Ftp()->List(listed, entries))
        return FALSE;
    for (auto& entry : entries) {
        std::u16string entryName = platform::ToUtf16(entry.name);
        // Some servers answer with paths; the finder reports bare names.
        std::size_t last = entryName.rfind(u'/');
        // A name that ends in a slash is kept whole, since erasing up to it would leave nothing.
        if (last != std::u16string::npos && last + 1 < entryName.size())
            entryName.erase(0, last + 1);
        if (filter && !platform::MatchesWindowsMask(entryName, mask))
            continue;
        m_names.push_back(std::move(entryName));
        m_entries.push_back(std::move(entry));
    }
    if (m_entries.empty()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL CFtpFileFind::FindNextFile()
{
    // With 3 entries and the index at -1, successive calls move to 0 (TRUE), 1 (TRUE) and 2
    // (FALSE, the last one). Any further call fails without moving.
    if (m_index + 1 >= static_cast<int>(m_entries.size())) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    ++m_index;
    if (m_index + 1 >= static_cast<int>(m_entries.size())) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

const platform::inet::FtpListEntry* CFtpFileFind::Current() const
{
    if (m_index < 0 || m_index >= static_cast<int>(m_entries.size()))
        return nullptr;
    return &m_entries[static_cast<std::size_t>(m_index)];
}

CString CFtpFileFind::GetFileName() const
{
    return Current() ? CString(m_names[static_cast<std::size_t>(m_index)]) : CString();
}

BOOL CFtpFileFind::IsDirectory() const { return Current() && Current()->isDirectory ? TRUE : FALSE; }

BOOL CFtpFileFind::IsDots() const
{
    if (!Current())
        return FALSE;
    const std::u16string& name = m_names[static_cast<std::size_t>(m_index)];
    return name == u"." || name == u".." ? TRUE : FALSE;
}

ULONGLONG CFtpFileFind::GetLength() const { return Current() ? Current()->size : 0; }

void CFtpFileFind::Close()
{
    m_entries.clear();
    m_names.clear();
    m_index = -1;
}
