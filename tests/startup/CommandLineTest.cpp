/*
 * Checks how the start-up code splits a command line into arguments and how it gets a task name
 * from them. Each table case compares whole vectors of texts and, on failure, prints its input as
 * UTF-8. The last test sets the process arguments and checks two things: splitting with no line
 * gives those arguments back, and the command line rebuilt from them splits back into the same
 * texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/CommandLine.h"
#include "platform/base/Utf.h"
#include "shell/startup/CommandLineSplitter.h"

namespace {

// Copies each argument's text out of its CString in split order; an empty list gives an empty
// vector.
std::vector<std::u16string> Texts(const std::vector<CString>& arguments)
{
    std::vector<std::u16string> texts;
    for (const auto& argument : arguments)
        texts.emplace_back(argument.GetString());
    return texts;
}

// Command lines as the scheduled jobs, desktop shortcuts and people write them.
TEST(CommandLineSplitter, SplitsAsTheJobsAndShortcutsWriteTheirArguments)
{
    struct Case {
        const char16_t* line;
        std::vector<std::u16string> arguments;
    } cases[] = {
        {u"brimvale /Docs", {u"brimvale", u"/Docs"}},
        {u"brimvale /\"My task\"", {u"brimvale", u"/My task"}},
        {u"brimvale \"/My task\"", {u"brimvale", u"/My task"}},
        {u"\"C:\\Program Files\\Brimvale\\brimvale.exe\" /\"Name\"", {u"C:\\Program Files\\Brimvale\\brimvale.exe", u"/Name"}},
        {u"brimvale  \t /A   /B ", {u"brimvale", u"/A", u"/B"}},
        {u"brimvale /\"unterminated name", {u"brimvale", u"/unterminated name"}},
        {u"brimvale", {u"brimvale"}},
        {u"brimvale /\"say \\\"hi\\\"\"", {u"brimvale", u"/say \"hi\""}},
    };
    // The expectations show several rules: quotes come off, and a quoted part joins the slash
    // before it. An unterminated quote keeps the rest of the line, runs of spaces and tabs give no
    // empty arguments, and a backslash before a quote keeps the quote.
    for (const auto& c : cases)
        EXPECT_EQ(Texts(CommandLineSplitter::Split(c.line)), c.arguments) << platform::ToUtf8(c.line);
}

TEST(CommandLineSplitter, TheStartupArgumentLosesSlashesThenQuotes)
{
    struct Case {
        const char16_t* argument;
        const char16_t* name;
    } cases[] = {
        {u"/Docs", u"Docs"},
        {u"/\"My task\"", u"My task"},
        {u"\"/My task\"", u"/My task"}, // quotes come off after the slashes only
        {u"//\"Name\"", u"Name"},
        {u"/\"Na\"me\"", u"Na\"me"},
        {u"/", u""},
        {u"\"\"", u""},
        {u"Plain", u"Plain"},
        {u"/\"/Inner\"", u"/Inner"},
    };
    // Leading slashes go first, then one pair of outer quotes. So "//\"Name\"" gives Name,
    // "/\"/Inner\"" keeps its inner slash, and "/\"Na\"me\"" keeps its inner quote.
    for (const auto& c : cases)
        EXPECT_EQ(std::u16string(StripStartupArgument(c.argument).GetString()), c.name) << platform::ToUtf8(c.argument);
}

TEST(CommandLineSplitter, OnlyExactlyOneArgumentNamesATask)
{
    struct Case {
        const char16_t* line;
        const char16_t* name;
    } cases[] = {
        {u"brimvale /\"My task\"", u"My task"},
        {u"brimvale \"/My task\"", u"My task"},
        {u"brimvale //\"Name\"", u"Name"},
        {u"brimvale", u""},
        {u"brimvale /A /B", u""},
        {u"brimvale /", u""},
    };
    // The name comes only from a single argument after the program name; none, two, or one that
    // strips to nothing gives an empty name.
    for (const auto& c : cases)
        EXPECT_EQ(std::u16string(StartupTaskName(CommandLineSplitter::Split(c.line)).GetString()), c.name)
            << platform::ToUtf8(c.line);
}

// The host hands the program its arguments already split; the command line rebuilt from them must
// split back into the same texts, whatever quotes and backslashes they hold.
TEST(CommandLineSplitter, TheProcessArgumentsComeBackUnchanged)
{
    // The texts hold what a rebuilt command line must quote or escape: a space in a path, inner
    // quotes, a trailing backslash, backslashes before a quote, an empty argument, a lone tab and
    // a non-ASCII letter.
    const std::vector<std::string> arguments = {"/opt/brimvale backup/brimvale-backup", "/My task", "/\"Na\"me\"",
        "C:\\Folder\\", "a\\\\\"b", "", "\t", "Zürich"};
    platform::SetProcessArguments(arguments);
    std::vector<std::u16string> expected;
    for (const auto& argument : arguments)
        expected.push_back(platform::ToUtf16(argument));
    EXPECT_EQ(Texts(CommandLineSplitter::Split()), expected);
    // Seven arguments follow the program path, so no task name results even though "/My task" is
    // among them.
    EXPECT_EQ(std::u16string(StartupTaskName(CommandLineSplitter::Split(GetCommandLineW())).GetString()), u"");
    // With exactly one argument after the program, the name loses its slash and outer quotes but
    // keeps the inner quote.
    platform::SetProcessArguments({"brimvale-backup", "/\"Na\"me\""});
    EXPECT_EQ(std::u16string(StartupTaskName(CommandLineSplitter::Split()).GetString()), u"Na\"me");
}

} // namespace
