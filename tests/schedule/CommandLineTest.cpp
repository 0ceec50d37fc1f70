// The shell's argument splitter, and the task argument that jobs and shortcuts start the program
// with: written, split and stripped as the start-up strips it, it gives the task's name back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ScheduledJobs.h"
#include "platform/base/CommandLine.h"
#include "platform/base/LocalMemory.h"
#include "platform/base/Utf.h"

namespace {

std::vector<std::u16string> Split(const std::u16string& line)
{
    int count = -1;
    // The array must be released with LocalFree, so each argument is copied into an owned string
    // first; a null result (as with a null count pointer) yields an empty vector.
    LPWSTR* args = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::u16string> out;
    if (!args)
        return out;
    for (int i = 0; i < count; ++i)
        out.push_back(args[i]);
    // The returned array carries one extra null entry after the last argument, so args[count] is
    // checked as well.
    EXPECT_EQ(args[count], nullptr);
    LocalFree(args);
    return out;
}

// The start-up's receivers: all leading slashes, then all leading quotes, then all trailing quotes.
std::u16string StripTaskArgument(std::u16string arg)
{
    // When the string is all slashes, find_first_not_of gives npos and the whole string is erased
    // instead.
    arg.erase(0, arg.find_first_not_of(u'/') == std::u16string::npos ? arg.size() : arg.find_first_not_of(u'/'));
    arg.erase(0, arg.find_first_not_of(u'"') == std::u16string::npos ? arg.size() : arg.find_first_not_of(u'"'));
    size_t last = arg.find_last_not_of(u'"');
    // Cuts after the last non-quote; an empty or all-quote string has no such character and is
    // cleared. Example: "/Weekly Docs" loses its slash at the first step and passes the other two
    // unchanged.
    arg.erase(last == std::u16string::npos ? 0 : last + 1);
    return arg;
}

struct SplitCase {
    std::u16string line;
    std::vector<std::u16string> args;
};

TEST(CommandLineToArgvW, SplitsWithTheShellsQuoteAndBackslashRules)
{
    const SplitCase cases[] = {
        {u"prog", {u"prog"}},
        {u"\"C:\\Program Files\\app.exe\" /x", {u"C:\\Program Files\\app.exe", u"/x"}},
        {u"C:\\dir\\ a  b\tc", {u"C:\\dir\\", u"a", u"b", u"c"}},
        {u"p /\"Weekly Docs\"", {u"p", u"/Weekly Docs"}},
        {u"p /Weekly Docs", {u"p", u"/Weekly", u"Docs"}},
        {u"p a\"b c\"d", {u"p", u"ab cd"}},
        {u"p \"a\\\"b\"", {u"p", u"a\"b"}},
        {u"p a\\\\\\b", {u"p", u"a\\\\\\b"}},
        {u"p a\\\\\"b c\"", {u"p", u"a\\b c"}},
        {u"p \"unclosed text", {u"p", u"unclosed text"}},
        {u"p \"\"", {u"p", u""}},
        {u"p \"a\"\"b\"", {u"p", u"a\"b"}},
    };
    // The line is streamed as UTF-8 into any failure message so the failing case can be
    // identified.
    for (const SplitCase& c : cases)
        EXPECT_EQ(Split(c.line), c.args) << platform::ToUtf8(c.line);
}

TEST(CommandLineToArgvW, RefusesAMissingCountPointer)
{
    EXPECT_EQ(CommandLineToArgvW(u"p a", nullptr), nullptr);
}

TEST(TaskArgument, WrittenSplitAndStrippedGivesTheNameBack)
{
    const std::u16string names[] = {
        u"Docs",
        u"Weekly Docs",
        u"  two  blanks ",
        u"say \"hello\" now",
        u"C:\\backups\\ daily",
        u"trailing backslash\\",
        u"tab\tinside",
        u"Größe – ünïcode",
    };
    for (const std::u16string& name : names) {
        std::u16string written = FormatTaskArgument(name.c_str()).Text();
        // The program path is quoted because it contains spaces, which puts the written argument
        // second; the size check proves names with blanks, tabs or quotes stay one argument.
        std::vector<std::u16string> args = Split(u"\"C:\\Program Files\\Brimvale Backup Pro\\BrimvaleBackup.exe\" " + written);
        ASSERT_EQ(args.size(), 2u) << platform::ToUtf8(written);
        EXPECT_EQ(StripTaskArgument(args[1]), name) << platform::ToUtf8(written);
    }
}

TEST(TaskArgument, IsASlashAndTheQuotedName)
{
    EXPECT_EQ(FormatTaskArgument(u"Weekly Docs").Text(), u"/\"Weekly Docs\"");
    // An embedded quote is written with a backslash before it, the escape the splitter turns back
    // into a plain quote.
    EXPECT_EQ(FormatTaskArgument(u"a\"b").Text(), u"/\"a\\\"b\"");
}

} // namespace
