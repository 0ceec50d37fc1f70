/*
 * Writes and checks the drag block laid out in its header, and turns image records into image
 * lists and back. Put appends 32-bit values low byte first. Reader walks a block with a cursor and
 * refuses any read that would pass the end, so every count taken from the block is measured
 * against the bytes left before it is used. Reading fills a fresh item and moves it out only after
 * every part is read.
 */
#include "toolkit/SHBDragData.h"

#include <cstdlib>
#include <cstring>

#include "platform/base/Exception.h"
#include "platform/framework/Archive.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/MemFile.h"
#include "platform/gdi/ImageList.h"

namespace {

// Low byte first: 0x01020304 is appended as 04 03 02 01.
void Put(std::vector<BYTE>& block, DWORD value)
{
    for (int shift = 0; shift < 32; shift += 8)
        block.push_back(static_cast<BYTE>(value >> shift));
}

// Reads over a block that never moves past its end.
class Reader {
public:
    Reader(const BYTE* block, std::size_t size) : m_block(block), m_size(size) { }
    bool Dword(DWORD& value)
    {
        // Comparing against the bytes left, rather than adding to the cursor, cannot overflow.
        // m_at never passes m_size, so the subtraction stays in range.
        if (m_size - m_at < 4)
            return false;
        value = static_cast<DWORD>(m_block[m_at]) | (static_cast<DWORD>(m_block[m_at + 1]) << 8) |
                (static_cast<DWORD>(m_block[m_at + 2]) << 16) | (static_cast<DWORD>(m_block[m_at + 3]) << 24);
        m_at += 4;
        return true;
    }
    bool Bytes(DWORD count, std::vector<BYTE>& bytes)
    {
        // A length as large as 0xFFFFFFFF from a cut block fails here rather than reading past the
        // end.
        if (m_size - m_at < count)
            return false;
        bytes.assign(m_block + m_at, m_block + m_at + count);
        m_at += count;
        return true;
    }
    // A zero-terminated UTF-16 text that ends inside the block.
    bool Text(CString& text)
    {
        std::vector<WCHAR> chars;
        while (m_size - m_at >= 2) {
            // Each character is a byte pair read low byte first, as the writer emits them.
            WCHAR c = static_cast<WCHAR>(m_block[m_at] | (m_block[m_at + 1] << 8));
            m_at += 2;
            if (c == 0) {
                chars.push_back(0);
                text = CString(chars.data());
                return true;
            }
            chars.push_back(c);
        }
        // Running out of bytes before a zero character refuses the block.
        return false;
    }

private:
    const BYTE* m_block;
    std::size_t m_size;
    std::size_t m_at = 0;
};

} // namespace

std::vector<BYTE> TkWriteShortcutDragData(const TkShortcutDragItem& item)
{
    std::vector<BYTE> block;
    LPCWSTR text = item.text;
    // Each UTF-16 unit goes out low byte first; the two zero bytes after the loop end the text.
    for (int i = 0, length = item.text.GetLength(); i < length; ++i) {
        block.push_back(static_cast<BYTE>(text[i]));
        block.push_back(static_cast<BYTE>(text[i] >> 8));
    }
    block.push_back(0);
    block.push_back(0);
    Put(block, item.data);
    // At most two image records are written, the reader's limit.
    std::size_t count = item.images.size() < 2 ? item.images.size() : 2;
    Put(block, static_cast<DWORD>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const TkShortcutDragImage& image = item.images[i];
        // The record type is always 0, the only type the reader accepts.
        Put(block, 0);
        Put(block, static_cast<DWORD>(image.list));
        Put(block, static_cast<DWORD>(image.archive.size()));
        block.insert(block.end(), image.archive.begin(), image.archive.end());
    }
    Put(block, static_cast<DWORD>(item.extra.size()));
    block.insert(block.end(), item.extra.begin(), item.extra.end());
    return block;
}

bool TkReadShortcutDragData(const BYTE* block, std::size_t size, TkShortcutDragItem& item)
{
    if (!block)
        return false;
    Reader reader(block, size);
    TkShortcutDragItem read;
    DWORD count = 0;
    // A count above two is refused before any record is read, so a large count never drives the
    // loop.
    if (!reader.Text(read.text) || !reader.Dword(read.data) || !reader.Dword(count) || count > 2)
        return false;
    for (DWORD i = 0; i < count; ++i) {
        DWORD type = 0, list = 0, length = 0;
        TkShortcutDragImage image;
        if (!reader.Dword(type) || type != 0 || !reader.Dword(list) || list > 1 || !reader.Dword(length) ||
            !reader.Bytes(length, image.archive))
            return false;
        image.list = static_cast<int>(list);
        read.images.push_back(std::move(image));
    }
    DWORD extra = 0;
    if (!reader.Dword(extra) || !reader.Bytes(extra, read.extra))
        return false;
    item = std::move(read);
    return true;
}

std::unique_ptr<CImageList> TkReadShortcutDragImage(const TkShortcutDragImage& image)
{
    if (image.archive.empty())
        return nullptr;
    // The memory file reads from a local copy of the bytes; Detach afterwards releases that buffer
    // from the file before the vector goes away.
    std::vector<BYTE> bytes = image.archive;
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    auto list = std::make_unique<CImageList>();
    bool read = false;
    try {
        CArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        read = list->Read(&archive) != FALSE;
        archive.Close();
    } catch (CException* failure) {
        failure->Delete();
        read = false;
    }
    file.Detach();
    // A read that reports success still needs a list handle and at least one image.
    if (!read || !list->m_hImageList || list->GetImageCount() < 1)
        return nullptr;
    return list;
}

bool TkWriteShortcutDragImage(HIMAGELIST list, int image, int kind, TkShortcutDragImage& record)
{
    // A null list or a failed one-image list refuses the record.
    HIMAGELIST one = list ? platform::ui::ImageListOfOne(list, image) : nullptr;
    if (!one)
        return false;
    CImageList icon;
    icon.Attach(one);
    CMemFile file;
    bool written = false;
    try {
        CArchive archive(&file, CArchive::store);
        written = icon.Write(&archive) != FALSE;
        archive.Close();
    } catch (CException* failure) {
        failure->Delete();
        written = false;
    }
    if (!written)
        return false;
    auto length = static_cast<std::size_t>(file.GetLength());
    // Detach hands over the file's grown buffer. The record copies it, and the buffer is then
    // released with free.
    BYTE* bytes = file.Detach();
    record.list = kind;
    record.archive.assign(bytes, bytes + length);
    free(bytes);
    return true;
}
