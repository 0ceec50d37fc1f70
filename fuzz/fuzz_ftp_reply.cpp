// The reply reader on arbitrary control-connection bytes, fed in pieces of varying size.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/inet/FtpReplyReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the piece size, so replies split across reads are covered.
    std::size_t piece = 1 + data[0] % 64;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    platform::inet::FtpReplyReader reader;
    platform::inet::FtpReply reply;
    for (std::size_t at = 0; at < text.size(); at += piece) {
        reader.Feed(text.substr(at, piece));
        for (;;) {
            auto result = reader.Next(reply);
            if (result == platform::inet::FtpReplyReader::Result::Malformed)
                return 0;
            if (result == platform::inet::FtpReplyReader::Result::NeedMore)
                break;
            if (reply.code < 100 || reply.code > 599)
                __builtin_trap();
        }
    }
    return 0;
}
