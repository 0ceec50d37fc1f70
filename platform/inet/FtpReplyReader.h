#pragma once
// Reads FTP server replies from the bytes of the control connection: one line "ddd text", or a
// multi-line reply from "ddd-" to the first line that starts with the same code and a space.
// Bytes that cannot be a reply make it report a malformed reply instead of waiting for more.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::inet {

struct FtpReply {
    int code = 0;
    // Every line of the reply without its line end, joined with "\n".
    std::string text;
};

class FtpReplyReader {
public:
    enum class Result { NeedMore, Complete, Malformed };

    // Longest line and longest reply accepted; a server sending more is not speaking FTP.
    static constexpr std::size_t MaxLineLength = 8192;
    static constexpr std::size_t MaxReplyLength = 256 * 1024;

    void Feed(std::string_view bytes);
    // Takes the next complete reply out of the bytes fed so far.
    Result Next(FtpReply& reply);
    // Bytes fed but not yet part of a returned reply.
    std::size_t Pending() const { return buffer.size() - consumed; }

private:
    std::string buffer;
    std::size_t consumed = 0;
};

} // namespace platform::inet
