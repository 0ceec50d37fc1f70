/*
 * Parses a dialog template from raw bytes into a DialogDescription. TemplateReader is a cursor
 * whose offset_ never passes size_, so every read first checks the bytes left and fails rather
 * than reading past the end. ReadDialogTemplate tells the two layouts apart from the first two
 * words. It then reads the header, names, title and optional font, and hands each item to
 * ReadItem, which aligns to a DWORD before reading. The first failed read makes the whole parse
 * return false.
 */
#include "platform/user/DialogTemplate.h"

#include <cstring>

namespace platform::ui {
namespace {

// Reads little-endian fields from the template within its size; every read checks the bound.
class TemplateReader {
public:
    TemplateReader(const BYTE* data, std::size_t size) : data_(data), size_(size) {}

    bool Word(WORD& value)
    {
        // size_ - offset_ cannot underflow, because every method keeps offset_ at or below size_.
        if (size_ - offset_ < 2)
            return false;
        // Little-endian: the bytes 0x34 0x12 give 0x1234.
        value = static_cast<WORD>(data_[offset_] | data_[offset_ + 1] << 8);
        offset_ += 2;
        return true;
    }
    bool Short(short& value)
    {
        WORD word;
        if (!Word(word))
            return false;
        value = static_cast<short>(word);
        return true;
    }
    bool Dword(DWORD& value)
    {
        WORD low, high;
        if (!Word(low) || !Word(high))
            return false;
        // The low WORD comes first: the words 0x0002 and 0x0001 give 0x00010002.
        value = static_cast<DWORD>(low) | static_cast<DWORD>(high) << 16;
        return true;
    }
    bool Byte(BYTE& value)
    {
        if (offset_ >= size_)
            return false;
        value = data_[offset_++];
        return true;
    }
    // A UTF-16 text up to its terminator, which must lie inside the template.
    bool Text(std::u16string& text)
    {
        text.clear();
        for (;;) {
            WORD ch;
            if (!Word(ch))
                return false;
            if (ch == 0)
                return true;
            text.push_back(static_cast<char16_t>(ch));
        }
    }
    // 0x0000 nothing, 0xFFFF an ordinal, anything else the first character of a text.
    bool Name(TemplateName& name)
    {
        name = TemplateName{};
        WORD first;
        if (!Word(first))
            return false;
        if (first == 0)
            return true;
        // The words 0xFFFF 0x0080 give the ordinal 0x0080, and a lone 0x0000 leaves the name
        // empty. A text whose terminator lies past the size fails.
        if (first == 0xFFFF) {
            name.isOrdinal = true;
            return Word(name.ordinal);
        }
        name.text.push_back(static_cast<char16_t>(first));
        std::u16string rest;
        if (!Text(rest))
            return false;
        name.text += rest;
        return true;
    }
    bool Bytes(std::size_t count, std::vector<BYTE>& out)
    {
        if (size_ - offset_ < count)
            return false;
        out.assign(data_ + offset_, data_ + offset_ + count);
        offset_ += count;
        return true;
    }
    bool AlignDword()
    {
        // Rounds up to a multiple of four, so offset 13 becomes 16. It fails only when the padding
        // itself would pass the end.
        std::size_t aligned = (offset_ + 3) & ~static_cast<std::size_t>(3);
        if (aligned > size_)
            return false;
        offset_ = aligned;
        return true;
    }

private:
    const BYTE* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

bool ReadItem(TemplateReader& in, bool extended, DialogItemDescription& item)
{
    // Every item starts on a DWORD boundary counted from the template's first byte.
    if (!in.AlignDword())
        return false;
    // An extended item begins with help id, extended style and style; a classic one begins with
    // style, then extended style. The id is a DWORD only in the extended layout.
    if (extended) {
        if (!in.Dword(item.helpId) || !in.Dword(item.exStyle) || !in.Dword(item.style))
            return false;
    } else if (!in.Dword(item.style) || !in.Dword(item.exStyle)) {
        return false;
    }
    if (!in.Short(item.x) || !in.Short(item.y) || !in.Short(item.cx) || !in.Short(item.cy))
        return false;
    if (extended) {
        if (!in.Dword(item.id))
            return false;
    } else {
        WORD id;
        if (!in.Word(id))
            return false;
        item.id = id;
    }
    WORD extra;
    if (!in.Name(item.windowClass) || !in.Name(item.title) || !in.Word(extra))
        return false;
    if (extra == 0)
        return true;
    std::vector<BYTE> bytes;
    if (!in.Bytes(extra, bytes))
        return false;
    // The creation data keeps its size WORD in front, little-endian. For example, extra = 6 gives
    // 8 bytes: 6, 0 and the six bytes read.
    item.creationData.resize(2 + bytes.size());
    item.creationData[0] = static_cast<BYTE>(extra & 0xFF);
    item.creationData[1] = static_cast<BYTE>(extra >> 8);
    std::memcpy(item.creationData.data() + 2, bytes.data(), bytes.size());
    return true;
}

} // namespace

bool ReadDialogTemplate(const void* data, std::size_t size, DialogDescription& out)
{
    // `out` is cleared first. On false it keeps whatever was read before the failing field.
    out = DialogDescription{};
    if (!data)
        return false;
    TemplateReader in(static_cast<const BYTE*>(data), size);
    WORD first, second;
    if (!in.Word(first) || !in.Word(second))
        return false;
    // The extended layout starts with the words 1 and 0xFFFF. Anything else is the classic layout,
    // whose first two words are the style's low and high halves.
    out.extended = first == 1 && second == 0xFFFF;
    WORD count;
    if (out.extended) {
        if (!in.Dword(out.helpId) || !in.Dword(out.exStyle) || !in.Dword(out.style))
            return false;
    } else {
        out.style = static_cast<DWORD>(first) | static_cast<DWORD>(second) << 16;
        if (!in.Dword(out.exStyle))
            return false;
    }
    if (!in.Word(count) || !in.Short(out.x) || !in.Short(out.y) || !in.Short(out.cx) || !in.Short(out.cy))
        return false;
    if (!in.Name(out.menu) || !in.Name(out.windowClass) || !in.Text(out.title))
        return false;
    if (out.style & 0x0040) { // DS_SETFONT
        out.hasFont = true;
        if (!in.Word(out.pointSize))
            return false;
        if (out.extended && (!in.Word(out.weight) || !in.Byte(out.italic) || !in.Byte(out.charSet)))
            return false;
        if (!in.Text(out.typeface))
            return false;
    }
    // Each item takes at least its fixed part, so a count beyond what the size can hold is
    // refused before anything is reserved for it.
    if (static_cast<std::size_t>(count) * 18 > size)
        return false;
    // The check above uses 18 bytes, the classic item's fixed part (two DWORDs, four shorts and a
    // WORD). Extended items are larger, so this only bounds the count: 60000 items in a 1000-byte
    // template are refused before the resize.
    out.items.resize(count);
    for (auto& item : out.items)
        if (!ReadItem(in, out.extended, item))
            return false;
    return true;
}

std::u16string PredefinedClassName(WORD ordinal)
{
    switch (ordinal) {
    case 0x0080:
        return u"Button";
    case 0x0081:
        return u"Edit";
    case 0x0082:
        return u"Static";
    case 0x0083:
        return u"ListBox";
    case 0x0084:
        return u"ScrollBar";
    case 0x0085:
        return u"ComboBox";
    default:
        return {};
    }
}

} // namespace platform::ui
