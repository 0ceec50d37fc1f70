/*
 * Checks ShellExecuteW against a fixture that sets BRIMVALE_SHELL_OPEN_LOG to a scratch file. For
 * each successful call, the first test expects the host path or URL to appear in that file as one
 * line. Successes return more than 32, and failures return the shell's SE_ERR codes and leave no
 * log behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/com/ShellExecute.h"
#include "tests/registry/RegistryTestUtil.h"
#include "tests/support/TestSupport.h"

using registrytest::WindowsPathOf;

namespace {

constexpr INT SW_SHOWNORMAL = 1;

// Records what would be handed to xdg-open instead of starting it.
class ShellOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        log = testsupport::ScratchFolder("shell") / "opened.txt";
        setenv("BRIMVALE_SHELL_OPEN_LOG", log.c_str(), 1);
    }
    // Removing the variable keeps the log redirection from carrying into later tests.
    void TearDown() override { unsetenv("BRIMVALE_SHELL_OPEN_LOG"); }

    static INT_PTR Open(const char16_t* verb, const std::u16string& file, const char16_t* directory = nullptr)
    {
        // ShellExecuteW returns an HINSTANCE whose value is really a status code, so it is cast to
        // an integer for comparison.
        return reinterpret_cast<INT_PTR>(
            ShellExecuteW(nullptr, verb, file.c_str(), nullptr, directory, SW_SHOWNORMAL));
    }

    std::filesystem::path log;
};

TEST_F(ShellOpen, ExistingFoldersFilesAndLinksAreOpenedOnTheHost)
{
    auto folder = testsupport::ScratchFolder("target");
    testsupport::WriteFile(folder / "notes.txt", "x");
    EXPECT_GT(Open(u"open", WindowsPathOf(folder)), 32);
    EXPECT_GT(Open(u"explore", WindowsPathOf(folder)), 32);
    EXPECT_GT(Open(nullptr, u"notes.txt", WindowsPathOf(folder).c_str()), 32);
    EXPECT_GT(Open(u"open", u"https://example.com/help"), 32);
    EXPECT_EQ(testsupport::ReadFile(log), folder.string() + "\n" + folder.string() + "\n" +
                                              (folder / "notes.txt").string() + "\nhttps://example.com/help\n");
}

TEST_F(ShellOpen, FailuresGiveTheShellsCodes)
{
    auto folder = testsupport::ScratchFolder("target");
    testsupport::WriteFile(folder / "tool.exe", "MZ");
    EXPECT_EQ(Open(u"open", WindowsPathOf(folder / "missing.txt")), SE_ERR_FNF);
    EXPECT_EQ(Open(u"open", u"Q:\\nowhere\\x.txt"), SE_ERR_PNF);
    EXPECT_EQ(Open(u"print", WindowsPathOf(folder)), SE_ERR_NOASSOC);
    EXPECT_EQ(Open(u"open", WindowsPathOf(folder / "tool.exe")), SE_ERR_NOASSOC);
    EXPECT_EQ(Open(u"open", u""), SE_ERR_FNF);
    // The log file does not exist at all, so none of the failing calls recorded anything.
    EXPECT_FALSE(std::filesystem::exists(log));
}

} // namespace
