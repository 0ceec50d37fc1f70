/*
 * Keeps every byte fed so far in one buffer, along with an offset marking how much has already
 * been returned as replies. Next scans from that offset and advances it only when it finds a whole
 * reply. A NeedMore result therefore rescans the same bytes once more have arrived. Feed empties
 * the buffer only when all of it has been consumed, so an unfinished reply is never lost.
 */
#include "platform/inet/FtpReplyReader.h"

namespace platform::inet {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The code of a line that opens or closes a reply, or -1.
int LineCode(std::string_view line)
{
    if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2]))
        return -1;
    // A first digit outside 1 to 5 is not a reply code.
    if (line[0] < '1' || line[0] > '5')
        return -1;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

} // namespace

void FtpReplyReader::Feed(std::string_view bytes)
{
    if (consumed > 0 && consumed == buffer.size()) {
        buffer.clear();
        consumed = 0;
    }
    buffer.append(bytes);
}

FtpReplyReader::Result FtpReplyReader::Next(FtpReply& reply)
{
    std::string_view pending(buffer.data() + consumed, buffer.size() - consumed);
    std::size_t position = 0;
    int code = -1;
    bool multiLine = false;
    std::string text;
    for (;;) {
        std::size_t end = pending.find('\n', position);
        if (end == std::string_view::npos) {
            if (pending.size() - position > MaxLineLength || pending.size() > MaxReplyLength)
                return Result::Malformed;
            return Result::NeedMore;
        }
        std::size_t next = end + 1;
        if (end > position && pending[end - 1] == '\r')
            --end;
        std::string_view line = pending.substr(position, end - position);
        if (line.size() > MaxLineLength || next > MaxReplyLength)
            return Result::Malformed;
        position = next;

        if (code < 0) {
            code = LineCode(line);
            if (code < 0 || (line.size() > 3 && line[3] != ' ' && line[3] != '-'))
                return Result::Malformed;
            multiLine = line.size() > 3 && line[3] == '-';
            text.assign(line);
            if (!multiLine)
                break;
            continue;
        }
        text += '\n';
        text.append(line);
        // Example: "150-Opening\r\n150-x\r\n150 done\r\n" ends only at "150 done", because the
        // middle line has the code but a hyphen. The text becomes "150-Opening\n150-x\n150 done".
        if (LineCode(line) == code && (line.size() == 3 || line[3] == ' '))
            break;
    }
    consumed += position;
    reply.code = code;
    reply.text = std::move(text);
    return Result::Complete;
}

} // namespace platform::inet
