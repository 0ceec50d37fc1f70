/*
 * Serializes values through a byte buffer in front of a CFile, in one direction per archive.
 * Storing fills the buffer and writes it out when full, and loading refills it from the file as
 * values are taken. m_lpBufStart and m_lpBufCur mark the buffer and the next byte. m_lpBufMax
 * marks the end of valid data when loading and of free room when storing. Numbers are stored
 * little-endian on any host, and counts and strings use length prefixes that escalate behind
 * all-ones marks. Flush or Close must run before the file is used directly, since the buffer may
 * still hold bytes.
 */
#include "platform/framework/Archive.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <string>

#include "platform/base/CString.h"
#include "platform/base/CodePages.h"
#include "platform/framework/ArchiveException.h"
#include "platform/framework/File.h"

namespace {

constexpr UINT MinimumBufferSize = 16;

// The exception carries the attached file's path, or no path when no file is attached.
[[noreturn]] void ThrowFor(const CArchive& archive, int cause)
{
    AfxThrowArchiveException(cause, archive.GetFile() ? archive.GetFile()->GetFilePath().GetString() : nullptr);
}

} // namespace

// A size of zero or less falls back to 4096, and anything below 16 is raised to 16. A caller's
// buffer is used only when its stated size is already at least 16. Otherwise the archive allocates
// and owns its own buffer.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void* buffer)
    : m_pFile(file), m_nMode(mode), m_nBufSize(bufferSize > 0 ? static_cast<UINT>(bufferSize) : 4096)
{
    if (m_nBufSize < MinimumBufferSize)
        m_nBufSize = MinimumBufferSize;
    if (buffer && bufferSize >= static_cast<int>(MinimumBufferSize)) {
        m_lpBufStart = static_cast<BYTE*>(buffer);
    } else {
        m_ownBuffer = std::make_unique<BYTE[]>(m_nBufSize);
        m_lpBufStart = m_ownBuffer.get();
    }
    m_lpBufCur = m_lpBufStart;
    // A load archive starts with nothing read; a store archive with the whole buffer free.
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

// Closes unless bNoFlushOnDelete is set. A CException thrown by the flush is deleted rather than
// let out of the destructor.
CArchive::~CArchive()
{
    if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException* e) {
            e->Delete();
        }
    }
    m_pFile = nullptr;
}

void CArchive::Throw(int cause) const { ThrowFor(*this, cause); }

void CArchive::CheckStoring()
{
    if (!m_pFile)
        Throw(CArchiveException::genericException);
    if (IsLoading())
        Throw(CArchiveException::readOnly);
}

void CArchive::CheckLoading()
{
    if (!m_pFile)
        Throw(CArchiveException::genericException);
    if (IsStoring())
        Throw(CArchiveException::writeOnly);
}

// Keeps any unread bytes, slides them to the front and reads until at least the requested number
// is buffered. Take a 16-byte buffer with 3 unread bytes at offset 13 and a request for 8. The 3
// bytes move to the start, and reads fill from offset 3 until 8 are held. Reaching the end of the
// file first throws endOfFile.
void CArchive::FillBuffer(UINT bytes)
{
    UINT unread = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    if (unread >= bytes)
        return;
    if (unread > 0 && m_lpBufCur != m_lpBufStart)
        std::memmove(m_lpBufStart, m_lpBufCur, unread);
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = m_lpBufStart + unread;
    while (static_cast<UINT>(m_lpBufMax - m_lpBufCur) < bytes) {
        UINT room = m_nBufSize - static_cast<UINT>(m_lpBufMax - m_lpBufStart);
        UINT read = m_pFile->Read(m_lpBufMax, room);
        if (read == 0)
            Throw(CArchiveException::endOfFile);
        m_lpBufMax += read;
    }
}

void CArchive::FlushBuffer()
{
    UINT pending = static_cast<UINT>(m_lpBufCur - m_lpBufStart);
    // The buffer counts as written even when the file refuses it, so a retry cannot repeat it.
    m_lpBufCur = m_lpBufStart;
    if (pending > 0)
        m_pFile->Write(m_lpBufStart, pending);
}

// Serves buffered bytes first. The rest is read straight into the caller's memory when it is a
// whole buffer or more, and through a buffer refill when smaller. At end of file it returns a
// short count without throwing.
UINT CArchive::Read(void* buffer, UINT count)
{
    CheckLoading();
    if (count == 0)
        return 0;
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = std::min(count, static_cast<UINT>(m_lpBufMax - m_lpBufCur));
    std::memcpy(out, m_lpBufCur, done);
    m_lpBufCur += done;
    while (done < count) {
        UINT wanted = count - done;
        if (wanted >= m_nBufSize) {
            UINT read = m_pFile->Read(out + done, wanted);
            if (read == 0)
                break;
            done += read;
            continue;
        }
        // The first copy took everything buffered, so the buffer is empty here and can be
        // restarted.
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
        UINT read = m_pFile->Read(m_lpBufStart, m_nBufSize);
        if (read == 0)
            break;
        m_lpBufMax += read;
        UINT take = std::min(wanted, read);
        std::memcpy(out + done, m_lpBufCur, take);
        m_lpBufCur += take;
        done += take;
    }
    return done;
}

// Copies into the free room when it fits; otherwise flushes first. After the flush, a block of a
// buffer or more goes straight to the file, while a smaller one fits the now-empty buffer.
void CArchive::Write(const void* buffer, UINT count)
{
    CheckStoring();
    if (count == 0)
        return;
    const auto* in = static_cast<const BYTE*>(buffer);
    UINT room = static_cast<UINT>(m_lpBufMax - m_lpBufCur);
    if (count <= room) {
        std::memcpy(m_lpBufCur, in, count);
        m_lpBufCur += count;
        return;
    }
    FlushBuffer();
    if (count >= m_nBufSize) {
        m_pFile->Write(in, count);
        return;
    }
    std::memcpy(m_lpBufCur, in, count);
    m_lpBufCur += count;
}

// When loading, moves the file position back by the bytes read ahead but not consumed. That leaves
// the file just after the last value taken, and the buffer is then emptied.
void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsStoring()) {
        FlushBuffer();
        m_pFile->Flush();
        return;
    }
    if (m_lpBufMax != m_lpBufCur)
        m_pFile->Seek(-static_cast<LONGLONG>(m_lpBufMax - m_lpBufCur), CFile::current);
    m_lpBufCur = m_lpBufMax = m_lpBufStart;
}

// Drops the file even when the flush throws, so the destructor does not try to flush again.
void CArchive::Close()
{
    if (!m_pFile)
        return;
    try {
        Flush();
    } catch (...) {
        m_pFile = nullptr;
        throw;
    }
    m_pFile = nullptr;
}

// Detaches the file without writing anything buffered and resets the pointers to the constructor's
// starting state.
void CArchive::Abort()
{
    m_pFile = nullptr;
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = IsLoading() ? m_lpBufStart : m_lpBufStart + m_nBufSize;
}

// Reads nothing: it throws endOfFile when the buffered bytes plus what lies after the file's
// position cannot cover the count. This lets a length read from the file be rejected before memory
// is allocated for it.
void CArchive::EnsureBytesLeft(ULONGLONG bytes)
{
    CheckLoading();
    ULONGLONG buffered = static_cast<ULONGLONG>(m_lpBufMax - m_lpBufCur);
    if (bytes <= buffered)
        return;
    ULONGLONG length = m_pFile->GetLength();
    ULONGLONG position = m_pFile->GetPosition();
    ULONGLONG inFile = length > position ? length - position : 0;
    if (bytes - buffered > inFile)
        Throw(CArchiveException::endOfFile);
}

// Bytes are reversed on big-endian hosts so the stored order is always little-endian. A value
// larger than the free room flushes first; values are at most 8 bytes, within the 16-byte minimum
// buffer.
template <typename T> CArchive& CArchive::StoreValue(T value)
{
    CheckStoring();
    BYTE bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + sizeof(T));
    if (static_cast<std::size_t>(m_lpBufMax - m_lpBufCur) < sizeof(T))
        FlushBuffer();
    std::memcpy(m_lpBufCur, bytes, sizeof(T));
    m_lpBufCur += sizeof(T);
    return *this;
}

// FillBuffer leaves sizeof(T) contiguous bytes at the cursor or throws endOfFile.
template <typename T> CArchive& CArchive::LoadValue(T& value)
{
    CheckLoading();
    FillBuffer(sizeof(T));
    BYTE bytes[sizeof(T)];
    std::memcpy(bytes, m_lpBufCur, sizeof(T));
    m_lpBufCur += sizeof(T);
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + sizeof(T));
    std::memcpy(&value, bytes, sizeof(T));
    return *this;
}

CArchive& CArchive::operator<<(char value) { return StoreValue(value); }
CArchive& CArchive::operator<<(BYTE value) { return StoreValue(value); }
CArchive& CArchive::operator<<(WCHAR value) { return StoreValue(value); }
CArchive& CArchive::operator<<(short value) { return StoreValue(value); }
CArchive& CArchive::operator<<(WORD value) { return StoreValue(value); }
CArchive& CArchive::operator<<(int value) { return StoreValue(value); }
CArchive& CArchive::operator<<(unsigned int value) { return StoreValue(value); }
CArchive& CArchive::operator<<(long value) { return StoreValue(value); }
CArchive& CArchive::operator<<(unsigned long value) { return StoreValue(value); }
CArchive& CArchive::operator<<(long long value) { return StoreValue(value); }
CArchive& CArchive::operator<<(unsigned long long value) { return StoreValue(value); }
CArchive& CArchive::operator<<(float value) { return StoreValue(value); }
CArchive& CArchive::operator<<(double value) { return StoreValue(value); }

CArchive& CArchive::operator>>(char& value) { return LoadValue(value); }
CArchive& CArchive::operator>>(BYTE& value) { return LoadValue(value); }
CArchive& CArchive::operator>>(WCHAR& value) { return LoadValue(value); }
CArchive& CArchive::operator>>(short& value) { return LoadValue(value); }
CArchive& CArchive::operator>>(WORD& value) { return LoadValue(value); }
CArchive& CArchive::operator>>(int& value) { return LoadValue(value); }
CArchive& CArchive::operator>>(unsigned int& value) { return LoadValue(value); }
CArchive& CArchive::operator>>(long& value) { return LoadValue(value); }
CArchive& CArchive::operator>>(unsigned long& value) { return LoadValue(value); }
CArchive& CArchive::operator>>(long long& value) { return LoadValue(value); }
CArchive& CArchive::operator>>(unsigned long long& value) { return LoadValue(value); }
CArchive& CArchive::operator>>(float& value) { return LoadValue(value); }
CArchive& CArchive::operator>>(double& value) { return LoadValue(value); }

// A count below 0xFFFF is one WORD. Otherwise a 0xFFFF mark is followed by a DWORD, or, at
// 0xFFFFFFFF and above, by a second mark and a 64-bit count. For example, 70000 is written as FFFF
// followed by a DWORD, 6 bytes in all, and 0xFFFF itself also takes the DWORD form.
void CArchive::WriteCount(DWORD_PTR count)
{
    if (count < 0xFFFF) {
        *this << static_cast<WORD>(count);
        return;
    }
    *this << static_cast<WORD>(0xFFFF);
    if (count < 0xFFFFFFFF) {
        *this << static_cast<DWORD>(count);
        return;
    }
    *this << static_cast<DWORD>(0xFFFFFFFF);
    *this << static_cast<ULONGLONG>(count);
}

// Follows the same marks that WriteCount writes, one level at a time.
DWORD_PTR CArchive::ReadCount()
{
    WORD shortCount = 0;
    *this >> shortCount;
    DWORD_PTR count = shortCount;
    if (shortCount == 0xFFFF) {
        DWORD longCount = 0;
        *this >> longCount;
        count = longCount;
        if (longCount == 0xFFFFFFFF) {
            ULONGLONG wideCount = 0;
            *this >> wideCount;
            count = static_cast<DWORD_PTR>(wideCount);
        }
    }
    // Every element takes at least one byte.
    EnsureBytesLeft(count);
    return count;
}

// Always writes the wide form. A 0xFF byte and a 0xFFFE WORD mark Unicode text. The character
// count follows: one byte under 0xFF, else 0xFF and a WORD under 0xFFFE, else 0xFF, 0xFFFF and a
// DWORD. Each character is then two bytes, low byte first, so "Hi" becomes FF FE FF 02 48 00 69
// 00.
CArchive& operator<<(CArchive& archive, const CString& text)
{
    archive << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFE);
    auto length = static_cast<DWORD>(text.GetLength());
    if (length < 0xFF) {
        archive << static_cast<BYTE>(length);
    } else if (length < 0xFFFE) {
        archive << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
    } else {
        archive << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << length;
    }
    // Characters are split into bytes by hand, so the order is the same on any host.
    std::string bytes(text.Text().size() * 2, '\0');
    for (std::size_t i = 0; i < text.Text().size(); ++i) {
        bytes[2 * i] = static_cast<char>(text.Text()[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text.Text()[i] >> 8);
    }
    // Written in pieces: Write takes a 32-bit count.
    for (std::size_t done = 0; done < bytes.size();) {
        auto piece = static_cast<UINT>(std::min<std::size_t>(bytes.size() - done, 0x40000000));
        archive.Write(bytes.data() + done, piece);
        done += piece;
    }
    return archive;
}

// Loops because the Unicode mark may come before the length. Without the mark, the bytes are ANSI
// text converted through CP_ACP; with it, they are two-byte little-endian characters.
CArchive& operator>>(CArchive& archive, CString& text)
{
    bool wide = false;
    ULONGLONG length = 0;
    for (;;) {
        BYTE shortLength = 0;
        archive >> shortLength;
        if (shortLength < 0xFF) {
            length = shortLength;
            break;
        }
        WORD mediumLength = 0;
        archive >> mediumLength;
        if (mediumLength == 0xFFFE) {
            // The mark comes once, before the length.
            if (wide)
                ThrowFor(archive, CArchiveException::badIndex);
            wide = true;
            continue;
        }
        if (mediumLength < 0xFFFF) {
            length = mediumLength;
            break;
        }
        DWORD longLength = 0;
        archive >> longLength;
        length = longLength;
        break;
    }
    // Wide text takes two bytes per character, and the byte count is checked against the file
    // before any buffer is allocated.
    ULONGLONG bytes = wide ? length * 2 : length;
    archive.EnsureBytesLeft(bytes);
    // The characters must fit a CString and one Read.
    if (length > static_cast<ULONGLONG>(INT_MAX / 2))
        ThrowFor(archive, CArchiveException::endOfFile);
    std::string bytesRead(static_cast<std::size_t>(bytes), '\0');
    // A short read throws endOfFile instead of returning partial text.
    if (archive.Read(bytesRead.data(), static_cast<UINT>(bytes)) != bytes)
        ThrowFor(archive, CArchiveException::endOfFile);
    if (!wide) {
        text = CString(platform::MultiByteToWide(bytesRead, CP_ACP));
        return archive;
    }
    std::u16string characters(static_cast<std::size_t>(length), u'\0');
    for (std::size_t i = 0; i < characters.size(); ++i)
        characters[i] = static_cast<WCHAR>(static_cast<BYTE>(bytesRead[2 * i]) |
                                           (static_cast<BYTE>(bytesRead[2 * i + 1]) << 8));
    text = CString(std::move(characters));
    return archive;
}
