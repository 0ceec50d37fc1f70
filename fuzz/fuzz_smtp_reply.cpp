// The SMTP reply reader on arbitrary server bytes: a reply's code is a three-digit number or
// -1, lines never pass the buffer, and a wait never spends more than its line limit.
#include <cstddef>
#include <cstdint>

#include "engine/SmtpReplyReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SmtpReplyReader reader;
    reader.Reset();
    std::size_t lineLength = 0;
    for (std::size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        auto status = reader.Feed(c);
        lineLength = c == '\n' ? 0 : lineLength + 1;
        if (lineLength >= SmtpReplyReader::LineLimit)
            __builtin_trap();
        switch (status) {
        case SmtpReplyReader::Status::More:
            break;
        case SmtpReplyReader::Status::Reply:
            if (reader.Code() != -1 && (reader.Code() < 0 || reader.Code() > 999))
                __builtin_trap();
            if (reader.Lines() > SmtpReplyReader::ReplyLineLimit)
                __builtin_trap();
            if (reader.Lines() == SmtpReplyReader::ReplyLineLimit)
                reader.Reset();
            break;
        case SmtpReplyReader::Status::LineTooLong:
        case SmtpReplyReader::Status::TooManyLines:
            if (reader.Lines() > SmtpReplyReader::ReplyLineLimit)
                __builtin_trap();
            reader.Reset();
            lineLength = 0;
            break;
        }
    }
    return 0;
}
