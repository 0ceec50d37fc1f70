#include <gtest/gtest.h>

#include "platform/inet/FtpListParser.h"

using platform::inet::FtpListEntry;
using platform::inet::ParseFtpListing;
using platform::inet::ParseFtpListLine;

namespace {

struct ListCase {
    const char* line;
    bool entry;
    std::string name;
    bool isDirectory;
    std::uint64_t size;
};

TEST(FtpListParser, ReadsUnixAndDosLines)
{
    const ListCase cases[] = {
        // pyftpdlib's and most Unix servers' shape
        {"drwxr-xr-x   2 u        u            4096 Jan 15 10:00 folder", true, "folder", true, 4096},
        {"-rw-r--r--   1 u        u              12 Mar  1  2025 a.txt", true, "a.txt", false, 12},
        // names with spaces, leading space kept after the one separator
        {"-rw-r--r--   1 u        u              12 Mar  1  2025 my file.tsk", true, "my file.tsk", false, 12},
        {"-rw-r--r--   1 u        u              12 Mar  1  2025  lead", true, " lead", false, 12},
        // a size above 4 GiB
        {"-rw-r--r--   1 u        u      5368709120 Dec 31 23:59 big.zip", true, "big.zip", false, 5368709120ull},
        // no group column
        {"-rw-r--r-- 1 owner 77 Jan 2 2020 nogroup", true, "nogroup", false, 77},
        // a link shows its own name
        {"lrwxrwxrwx 1 u u 4 Jan 1 2020 link -> target", true, "link", false, 4},
        // a name that looks like a date
        {"-rw-r--r-- 1 u u 5 Jan 1 2020 Feb 3 10:00 x", true, "Feb 3 10:00 x", false, 5},
        // DOS and IIS
        {"01-15-26  10:00AM       <DIR>          Some Folder", true, "Some Folder", true, 0},
        {"01-15-2026  09:05PM              1234 report.tsk", true, "report.tsk", false, 1234},
        {"01-15-26  10:00              1234 24hour.txt", true, "24hour.txt", false, 1234},
        // not entries
        {"total 12", false, "", false, 0},
        {"", false, "", false, 0},
        {"-rw-r--r-- 1 u u 12 Jan 15 10:00 ", false, "", false, 0},
        {"drwxr-xr-x 2 u u size Jan 15 10:00 bad", false, "", false, 0},
        {"01-15-26  10:00AM       <DIR>", false, "", false, 0},
        {"13/15/26 10:00AM 12 x", false, "", false, 0},
        {"garbage line", false, "", false, 0},
    };
    for (const auto& c : cases) {
        FtpListEntry entry;
        ASSERT_EQ(ParseFtpListLine(c.line, entry), c.entry) << c.line;
        if (!c.entry)
            continue;
        EXPECT_EQ(entry.name, c.name) << c.line;
        EXPECT_EQ(entry.isDirectory, c.isDirectory) << c.line;
        EXPECT_EQ(entry.size, c.size) << c.line;
    }
}

TEST(FtpListParser, ListingKeepsServerOrderAndSkipsNonEntries)
{
    auto entries = ParseFtpListing("total 8\r\n"
                                   "drwxr-xr-x 2 u u 4096 Jan 15 10:00 b\r\n"
                                   "-rw-r--r-- 1 u u 3 Jan 15 10:00 a\r\n"
                                   "\r\n"
                                   "01-15-26  10:00AM 7 c");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "b");
    EXPECT_TRUE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, "a");
    EXPECT_EQ(entries[2].name, "c");
}

} // namespace
