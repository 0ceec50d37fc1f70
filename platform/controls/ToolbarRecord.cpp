// The record TB_SAVERESTOREW keeps in the registry: "BVTB", a version word, a reserved word, the
// button count, then per button its command id, image, state, style and text (a length word and
// the UTF-16 characters), all little-endian. Whatever the registry holds is checked whole before
// a single button changes.

#include <cstring>

#include "platform/controls/Toolbar.h"

namespace platform::ui {
namespace {

// A record is read only if its version equals Version exactly; the button count may not exceed
// MaxButtons, and each text is limited to MaxText characters.
constexpr BYTE Magic[4] = {'B', 'V', 'T', 'B'};
constexpr WORD Version = 1;
constexpr DWORD MaxButtons = 4096;
constexpr WORD MaxText = 1024;

// Appends the low `bytes` bytes, least significant first; for example Put(out, 0x0102, 2) appends
// 0x02 then 0x01.
void Put(std::vector<BYTE>& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// A cursor over a byte range. Take fails without moving when fewer than `bytes` remain, and Done
// tells whether every byte has been consumed.
class Reader {
public:
    Reader(const BYTE* data, std::size_t size) : data(data), size(size) {}
    bool Take(std::uint64_t& value, int bytes)
    {
        if (size - at < static_cast<std::size_t>(bytes) || at > size)
            return false;
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<std::uint64_t>(data[at + static_cast<std::size_t>(i)]) << (8 * i);
        at += static_cast<std::size_t>(bytes);
        return true;
    }
    bool Done() const { return at == size; }

private:
    const BYTE* data;
    std::size_t size;
    std::size_t at = 0;
};

} // namespace

std::vector<BYTE> WriteToolbarRecord(const std::vector<ToolbarButton>& buttons)
{
    // The header is 12 bytes (magic 4, version 2, reserved 2, count 4), the smallest size
    // ReadToolbarRecord accepts.
    std::vector<BYTE> out(Magic, Magic + 4);
    Put(out, Version, 2);
    Put(out, 0, 2);
    Put(out, buttons.size(), 4);
    for (const ToolbarButton& button : buttons) {
        const TBBUTTON& b = button.record;
        Put(out, static_cast<DWORD>(b.idCommand), 4);
        Put(out, static_cast<DWORD>(b.iBitmap), 4);
        // Pressed is the mouse's, not the button's: it is not kept.
        Put(out, static_cast<BYTE>(b.fsState & ~TBSTATE_PRESSED), 1);
        Put(out, b.fsStyle, 1);
        // Longer texts are cut to MaxText so the reader, which rejects longer lengths, can read
        // the record back; each button then takes 12 bytes plus 2 per character.
        std::size_t length = std::min<std::size_t>(button.text.size(), MaxText);
        Put(out, length, 2);
        for (std::size_t i = 0; i < length; ++i)
            Put(out, button.text[i], 2);
    }
    return out;
}

std::optional<std::vector<ToolbarButton>> ReadToolbarRecord(const BYTE* data, std::size_t size)
{
    if (!data || size < 12 || std::memcmp(data, Magic, 4) != 0)
        return std::nullopt;
    Reader in(data + 4, size - 4);
    std::uint64_t version = 0;
    std::uint64_t reserved = 0;
    std::uint64_t count = 0;
    if (!in.Take(version, 2) || version != Version || !in.Take(reserved, 2) || !in.Take(count, 4) || count > MaxButtons)
        return std::nullopt;
    std::vector<ToolbarButton> buttons;
    buttons.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t n = 0; n < count; ++n) {
        std::uint64_t id = 0, image = 0, state = 0, style = 0, length = 0;
        if (!in.Take(id, 4) || !in.Take(image, 4) || !in.Take(state, 1) || !in.Take(style, 1) || !in.Take(length, 2) ||
            length > MaxText)
            return std::nullopt;
        ToolbarButton button;
        // Going through std::int32_t turns a value written as a DWORD back into the same negative
        // int.
        button.record.idCommand = static_cast<int>(static_cast<std::int32_t>(id));
        button.record.iBitmap = static_cast<int>(static_cast<std::int32_t>(image));
        button.record.fsState = static_cast<BYTE>(state);
        button.record.fsStyle = static_cast<BYTE>(style);
        // The text comes back in button.text, not through iString.
        button.record.iString = -1;
        for (std::uint64_t i = 0; i < length; ++i) {
            std::uint64_t c = 0;
            if (!in.Take(c, 2))
                return std::nullopt;
            button.text.push_back(static_cast<char16_t>(c));
        }
        buttons.push_back(std::move(button));
    }
    // Bytes left over after the last button reject the whole record, so no buttons are returned
    // from a record with trailing bytes.
    if (!in.Done())
        return std::nullopt;
    return buttons;
}

} // namespace platform::ui
