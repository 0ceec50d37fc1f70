#pragma once
// Helpers for archive tests: bytes written by a store archive, an archive over given bytes, and a
// memory file that remembers the largest read asked of it.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/framework/Archive.h"
#include "platform/framework/ArchiveException.h"
#include "platform/framework/MemFile.h"

namespace archivetest {

using Bytes = std::basic_string<std::uint8_t>;

inline Bytes Stored(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        write(archive);
        archive.Close();
    }
    Bytes bytes(static_cast<std::size_t>(file.GetLength()), 0);
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Reads with `read` from an archive over the bytes; the cause of the CArchiveException it threw,
// or -1 when it read without one.
inline int LoadCause(CFile& file, const std::function<void(CArchive&)>& read)
{
    CArchive archive(&file, CArchive::load);
    try {
        read(archive);
    } catch (CArchiveException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

inline int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    return LoadCause(file, read);
}

// A memory file over given bytes that notes the largest count any Read asked for.
class ReadWatchingFile : public CMemFile {
public:
    explicit ReadWatchingFile(const Bytes& bytes)
        : CMemFile(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()))
    {
    }
    UINT Read(void* buffer, UINT count) override
    {
        if (count > largestRequest)
            largestRequest = count;
        return CMemFile::Read(buffer, count);
    }
    UINT largestRequest = 0;
};

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& part : parts)
        all += part;
    return all;
}

} // namespace archivetest
