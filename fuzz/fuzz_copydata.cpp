// Requests from other processes of the program: any bytes either decode to a request that
// encodes back to the same bytes, or are refused.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include "platform/user/BridgeProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::ui;
    if (auto request = DecodeBridgeRequest(data, size)) {
        auto again = EncodeBridgeRequest(*request);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data))
            std::abort();
    }
    if (auto reply = DecodeBridgeReply(data, size))
        (void)EncodeBridgeReply(*reply);
    BridgePayloadLength(data, size);
    return 0;
}
