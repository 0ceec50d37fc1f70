#include <gtest/gtest.h>

#include "platform/inet/FtpReplyReader.h"

using platform::inet::FtpReply;
using platform::inet::FtpReplyReader;

namespace {

struct ReplyCase {
    const char* name;
    std::string bytes;
    FtpReplyReader::Result result;
    int code;
    std::string text;
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class ReplyReading : public ::testing::TestWithParam<ReplyCase> { };

TEST_P(ReplyReading, ReadsTheFirstReplyWhetherFedWholeOrByteByByte)
{
    const ReplyCase& c = GetParam();
    for (bool byteByByte : {false, true}) {
        FtpReplyReader reader;
        FtpReply reply;
        FtpReplyReader::Result result = FtpReplyReader::Result::NeedMore;
        if (byteByByte) {
            for (char b : c.bytes) {
                reader.Feed(std::string_view(&b, 1));
                result = reader.Next(reply);
                if (result != FtpReplyReader::Result::NeedMore)
                    break;
            }
        } else {
            reader.Feed(c.bytes);
            result = reader.Next(reply);
        }
        ASSERT_EQ(result, c.result) << c.name << (byteByByte ? " byte by byte" : " whole");
        if (result == FtpReplyReader::Result::Complete) {
            EXPECT_EQ(reply.code, c.code) << c.name;
            EXPECT_EQ(reply.text, c.text) << c.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyReading,
    ::testing::Values(
        ReplyCase{"single", "220 ready\r\n", FtpReplyReader::Result::Complete, 220, "220 ready"},
        ReplyCase{"bare line feed", "200 ok\n", FtpReplyReader::Result::Complete, 200, "200 ok"},
        ReplyCase{"code alone", "226\r\n", FtpReplyReader::Result::Complete, 226, "226"},
        ReplyCase{"multi-line", "230-Welcome\r\n  second\r\n230 done\r\n", FtpReplyReader::Result::Complete, 230,
                  "230-Welcome\n  second\n230 done"},
        // Inner lines may start with another code, or the same code followed by a dash.
        ReplyCase{"multi-line with inner codes", "211-Features\r\n200 inner\r\n211-still\r\n211 End\r\n",
                  FtpReplyReader::Result::Complete, 211, "211-Features\n200 inner\n211-still\n211 End"},
        ReplyCase{"incomplete line", "220 rea", FtpReplyReader::Result::NeedMore, 0, ""},
        ReplyCase{"open multi-line", "230-Welcome\r\nmore\r\n", FtpReplyReader::Result::NeedMore, 0, ""},
        ReplyCase{"no code", "hello there\r\n", FtpReplyReader::Result::Malformed, 0, ""},
        ReplyCase{"code out of range", "999 what\r\n", FtpReplyReader::Result::Malformed, 0, ""},
        ReplyCase{"bad separator", "220xready\r\n", FtpReplyReader::Result::Malformed, 0, ""},
        ReplyCase{"binary", std::string("\x00\x01\x02 junk\r\n", 10), FtpReplyReader::Result::Malformed, 0, ""}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (auto& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(ReplyReader, KeepsFollowingRepliesForLaterCalls)
{
    FtpReplyReader reader;
    reader.Feed("150 opening\r\n226 done\r\n2");
    FtpReply reply;
    ASSERT_EQ(reader.Next(reply), FtpReplyReader::Result::Complete);
    EXPECT_EQ(reply.code, 150);
    ASSERT_EQ(reader.Next(reply), FtpReplyReader::Result::Complete);
    EXPECT_EQ(reply.code, 226);
    EXPECT_EQ(reader.Next(reply), FtpReplyReader::Result::NeedMore);
    EXPECT_EQ(reader.Pending(), 1u);
}

TEST(ReplyReader, EndlessLineOrReplyIsMalformedInsteadOfGrowingForever)
{
    FtpReplyReader longLine;
    longLine.Feed("220 " + std::string(FtpReplyReader::MaxLineLength + 10, 'a'));
    FtpReply reply;
    EXPECT_EQ(longLine.Next(reply), FtpReplyReader::Result::Malformed);

    FtpReplyReader endless;
    endless.Feed("230-start\r\n");
    std::string line(100, 'b');
    line += "\r\n";
    for (std::size_t fed = 0; fed < FtpReplyReader::MaxReplyLength + 1000; fed += line.size())
        endless.Feed(line);
    EXPECT_EQ(endless.Next(reply), FtpReplyReader::Result::Malformed);
}

} // namespace
