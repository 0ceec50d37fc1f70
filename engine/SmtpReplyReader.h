#pragma once
// Reads SMTP replies from the server's bytes, one byte at a time so nothing past a reply is
// consumed. A reply goes on while its lines carry a '-' after the code; the last line's code
// counts. Lines are limited to the receive buffer (10240 bytes with its terminator) and the
// lines spent waiting for one awaited reply to 99.

#include <string>

class SmtpReplyReader {
public:
    enum class Status { More, Reply, LineTooLong, TooManyLines };

    static constexpr std::size_t LineLimit = 10240;
    static constexpr int ReplyLineLimit = 99;

    // Starts the wait for a new awaited reply: the line count begins again.
    void Reset();
    Status Feed(char c);
    // The code of the last complete reply: its first three characters as a number, -1 when they
    // are not digits.
    int Code() const { return code; }
    // The lines read since Reset.
    int Lines() const { return lines; }

private:
    std::string line;
    int lines = 0;
    int code = -1;
};
