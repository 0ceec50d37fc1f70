/*
 * Turns bridge requests and replies into frames and parses them back. A frame is a header of four
 * little-endian 32-bit words (magic, op, payload length, zero) followed by the payload; replies
 * use op 0. Writer appends little-endian integers and UTF-16 text without terminators. Reader
 * takes them back with bounds checks, returning false rather than reading past the end. Decoding
 * accepts a frame only when its length matches the header exactly and every payload byte is
 * consumed.
 */
#include "platform/user/BridgeProtocol.h"

#include <cstring>

namespace platform::ui {
namespace {
class Writer {
public:
    void U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U64(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Only the characters are written; the count goes in a field ahead of the text so the reader
    // knows how many to take.
    void Text(const std::u16string& text)
    {
        for (char16_t c : text) {
            bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(c >> 8));
        }
    }
    void Raw(const std::vector<std::uint8_t>& raw) { bytes.insert(bytes.end(), raw.begin(), raw.end()); }
    std::vector<std::uint8_t> bytes;
};

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
    bool U32(std::uint32_t& v)
    {
        // pos never passes size, so size - pos cannot wrap.
        if (size - pos < 4)
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(data[pos + i]) << (8 * i);
        pos += 4;
        return true;
    }
    bool U64(std::uint64_t& v)
    {
        if (size - pos < 8)
            return false;
        v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(data[pos + i]) << (8 * i);
        pos += 8;
        return true;
    }
    bool Text(std::size_t chars, std::u16string& text)
    {
        // Dividing the bytes left by 2, instead of doubling chars, keeps a large count from
        // overflowing; counts above BridgeMaxName fail.
        if (chars > BridgeMaxName || (size - pos) / 2 < chars)
            return false;
        text.resize(chars);
        for (std::size_t i = 0; i < chars; ++i)
            text[i] = static_cast<char16_t>(data[pos + 2 * i] | (data[pos + 2 * i + 1] << 8));
        pos += 2 * chars;
        return true;
    }
    bool Raw(std::size_t count, std::vector<std::uint8_t>& raw)
    {
        if (size - pos < count)
            return false;
        raw.assign(data + pos, data + pos + count);
        pos += count;
        return true;
    }
    bool AtEnd() const { return pos == size; }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

std::vector<std::uint8_t> Frame(std::uint32_t op, const std::vector<std::uint8_t>& payload)
{
    Writer w;
    w.U32(BridgeMagic);
    w.U32(op);
    w.U32(static_cast<std::uint32_t>(payload.size()));
    w.U32(0);
    w.Raw(payload);
    return w.bytes;
}
} // namespace

std::vector<std::uint8_t> EncodeBridgeRequest(const BridgeRequest& request)
{
    Writer w;
    switch (request.op) {
    case BridgeOp::Find:
        // Value 1 marks a class name and 2 a window name. A Find for class "A" alone has payload
        // words 1, 1, 0 and two text bytes: 14 bytes after the header.
        w.U32((request.hasClass ? 1u : 0u) | (request.hasName ? 2u : 0u));
        w.U32(static_cast<std::uint32_t>(request.className.size()));
        w.U32(static_cast<std::uint32_t>(request.windowName.size()));
        w.Text(request.className);
        w.Text(request.windowName);
        break;
    case BridgeOp::Show:
    case BridgeOp::Query:
        w.U64(request.handle);
        // A negative argument is sent as its 32-bit two's-complement pattern and restored by the
        // decoder's cast back to int32.
        w.U32(static_cast<std::uint32_t>(request.argument));
        break;
    case BridgeOp::Foreground:
        w.U64(request.handle);
        break;
    case BridgeOp::CopyData:
        w.U64(request.handle);
        w.U64(request.wParam);
        w.U64(request.dwData);
        w.U32(static_cast<std::uint32_t>(request.bytes.size()));
        w.Raw(request.bytes);
        break;
    }
    return Frame(static_cast<std::uint32_t>(request.op), w.bytes);
}

// Needs only the header bytes, so a stream reader can learn how much payload follows before it has
// it. A bad magic, a nonzero fourth word or a length over BridgeMaxPayload gives no length.
std::optional<std::size_t> BridgePayloadLength(const std::uint8_t* header, std::size_t size)
{
    Reader r(header, size);
    std::uint32_t magic, op, length, zero;
    if (!r.U32(magic) || !r.U32(op) || !r.U32(length) || !r.U32(zero))
        return std::nullopt;
    if (magic != BridgeMagic || zero != 0 || length > BridgeMaxPayload)
        return std::nullopt;
    return length;
}

std::optional<BridgeRequest> DecodeBridgeRequest(const std::uint8_t* frame, std::size_t size)
{
    if (!frame || size < BridgeHeaderSize)
        return std::nullopt;
    auto length = BridgePayloadLength(frame, size);
    // Bytes beyond the stated payload, or too few, reject the frame.
    if (!length || *length != size - BridgeHeaderSize)
        return std::nullopt;
    Reader header(frame, size);
    std::uint32_t magic, op;
    // These reads cannot fail, since BridgePayloadLength already read the same header.
    header.U32(magic);
    header.U32(op);
    Reader r(frame + BridgeHeaderSize, *length);
    BridgeRequest request;
    switch (op) {
    case static_cast<std::uint32_t>(BridgeOp::Find): {
        std::uint32_t flags, classChars, nameChars;
        // Flags above 3 name no field; a count for a field the flags leave out is rejected too.
        if (!r.U32(flags) || !r.U32(classChars) || !r.U32(nameChars) || flags > 3)
            return std::nullopt;
        request.op = BridgeOp::Find;
        request.hasClass = flags & 1;
        request.hasName = flags & 2;
        if ((!request.hasClass && classChars) || (!request.hasName && nameChars))
            return std::nullopt;
        if (!r.Text(classChars, request.className) || !r.Text(nameChars, request.windowName))
            return std::nullopt;
        break;
    }
    case static_cast<std::uint32_t>(BridgeOp::Show):
    case static_cast<std::uint32_t>(BridgeOp::Query): {
        std::uint32_t argument;
        if (!r.U64(request.handle) || !r.U32(argument))
            return std::nullopt;
        request.op = static_cast<BridgeOp>(op);
        request.argument = static_cast<std::int32_t>(argument);
        // A Query argument above BridgeQuery::Exists is rejected; Show arguments are not
        // range-checked.
        if (request.op == BridgeOp::Query && argument > static_cast<std::uint32_t>(BridgeQuery::Exists))
            return std::nullopt;
        break;
    }
    case static_cast<std::uint32_t>(BridgeOp::Foreground):
        request.op = BridgeOp::Foreground;
        if (!r.U64(request.handle))
            return std::nullopt;
        break;
    case static_cast<std::uint32_t>(BridgeOp::CopyData): {
        std::uint32_t count;
        request.op = BridgeOp::CopyData;
        if (!r.U64(request.handle) || !r.U64(request.wParam) || !r.U64(request.dwData) || !r.U32(count))
            return std::nullopt;
        // The byte count is bounded only by what is left of the payload.
        if (!r.Raw(count, request.bytes))
            return std::nullopt;
        break;
    }
    default:
        return std::nullopt;
    }
    if (!r.AtEnd())
        return std::nullopt;
    return request;
}

std::vector<std::uint8_t> EncodeBridgeReply(const BridgeReply& reply)
{
    Writer w;
    w.U32(reply.status);
    // The signed value travels as its 64-bit pattern and is cast back on decode.
    w.U64(static_cast<std::uint64_t>(reply.value));
    w.U32(static_cast<std::uint32_t>(reply.text.size()));
    w.Text(reply.text);
    return Frame(0, w.bytes);
}

std::optional<BridgeReply> DecodeBridgeReply(const std::uint8_t* frame, std::size_t size)
{
    if (!frame || size < BridgeHeaderSize)
        return std::nullopt;
    auto length = BridgePayloadLength(frame, size);
    if (!length || *length != size - BridgeHeaderSize)
        return std::nullopt;
    Reader r(frame + BridgeHeaderSize, *length);
    BridgeReply reply;
    std::uint64_t value;
    std::uint32_t chars;
    // Layout: status, value, text count, text, with nothing after.
    if (!r.U32(reply.status) || !r.U64(value) || !r.U32(chars) || !r.Text(chars, reply.text) || !r.AtEnd())
        return std::nullopt;
    reply.value = static_cast<std::int64_t>(value);
    return reply;
}

} // namespace platform::ui
