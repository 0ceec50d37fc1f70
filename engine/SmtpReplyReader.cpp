/*
 * Feeds reply bytes one at a time; each finished line ending in '\n' with '-' at index 3 is
 * dropped as a continuation, and any other finished line ends the reply with its first three
 * digits as the code.
 */
#include "engine/SmtpReplyReader.h"

void SmtpReplyReader::Reset()
{
    line.clear();
    lines = 0;
    code = -1;
}

SmtpReplyReader::Status SmtpReplyReader::Feed(char c)
{
    // The +1 leaves room for the receive buffer's terminator, so a line may hold at most 10239
    // characters.
    if (line.size() + 1 >= LineLimit)
        return Status::LineTooLong;
    line += c;
    if (c != '\n')
        return Status::More;
    ++lines;
    bool more = line.size() > 3 && line[3] == '-';
    if (more) {
        line.clear();
        return lines >= ReplyLineLimit ? Status::TooManyLines : Status::More;
    }
    code = 0;
    for (int i = 0; i < 3 && code >= 0; ++i) {
        if (i >= static_cast<int>(line.size()) || line[i] < '0' || line[i] > '9')
            code = -1;
        else
            code = code * 10 + (line[i] - '0');
    }
    line.clear();
    return Status::Reply;
}
