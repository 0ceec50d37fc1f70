#pragma once
// The requests one process of the program sends another through the runtime folder: find a
// top-level window by class or caption, show it, bring it to the front, ask its state, and hand
// it a WM_COPYDATA. A frame is a 16-byte header (magic, operation, payload length, zero) and
// the payload; numbers are little-endian, text is UTF-16LE with its length in characters.
// Anything that does not decode exactly is refused.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

enum class BridgeOp : std::uint32_t { Find = 1, Show = 2, Foreground = 3, Query = 4, CopyData = 5 };
enum class BridgeQuery : std::uint32_t { Visible = 0, Iconic = 1, Exists = 2 };

constexpr std::uint32_t BridgeMagic = 0x49555642; // "BVUI"
constexpr std::size_t BridgeHeaderSize = 16;
constexpr std::size_t BridgeMaxPayload = 1 << 20;
constexpr std::size_t BridgeMaxName = 4096;

struct BridgeRequest {
    BridgeOp op = BridgeOp::Find;
    bool hasClass = false;
    std::u16string className;
    bool hasName = false;
    std::u16string windowName;
    std::uint64_t handle = 0;
    std::int64_t argument = 0; // show command, query kind
    std::uint64_t wParam = 0;
    std::uint64_t dwData = 0;
    std::vector<std::uint8_t> bytes; // the copy-data block
};

struct BridgeReply {
    std::uint32_t status = 0; // 0 done, 1 no such window, 2 refused
    std::int64_t value = 0;
    std::u16string text; // Find: the caption of the window found
};

std::vector<std::uint8_t> EncodeBridgeRequest(const BridgeRequest& request);
// The payload length a header announces, or none when the header is not one of ours.
std::optional<std::size_t> BridgePayloadLength(const std::uint8_t* header, std::size_t size);
std::optional<BridgeRequest> DecodeBridgeRequest(const std::uint8_t* frame, std::size_t size);
std::vector<std::uint8_t> EncodeBridgeReply(const BridgeReply& reply);
std::optional<BridgeReply> DecodeBridgeReply(const std::uint8_t* frame, std::size_t size);

} // namespace platform::ui
