/*
 * Checks ShellExecuteW and ShellExecuteExW on the desktop. The fixture sets the open-log variable
 * so that targets are written to a log file, and fills a scratch folder with a document, a folder,
 * and well-formed and broken .url shortcuts. The table test opens each item and compares the
 * result code with the logged target. Other tests clear the variable to reach the real handler
 * lookup, with an empty PATH to get no association or with an xdg-open script first on PATH to see
 * its exact arguments. The last test checks the extended call's result fields, last error and
 * message boxes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/LastError.h"
#include "platform/com/ShellExecute.h"
#include "platform/desktop/ShellExecuteEx.h"
#include "platform/display/TestDriver.h"
#include "platform/user/MessageBox.h"
#include "tests/support/TestSupport.h"

using platform::ui::TestDriver;

namespace {

// Opens go to a log instead of the desktop's handler; the folder holds a document, a folder and
// Internet shortcuts of every kind the shell meets.
class ShellOpenOnDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = testsupport::ScratchFolder("open");
        log_ = testsupport::ScratchFolder("log") / "opened.txt";
        setenv("BRIMVALE_SHELL_OPEN_LOG", log_.c_str(), 1);
        testsupport::WriteFile(folder_ / "report.txt", "text");
        std::filesystem::create_directories(folder_ / "Photos");
        testsupport::WriteFile(folder_ / "Product.url", "[InternetShortcut]\r\nURL=https://brimvale.invalid/product\r\n");
        // The URL key is lower case with spaces around "=" and follows a [DEFAULT] section with
        // its own BASEURL, so only the key inside [InternetShortcut] may be read.
        testsupport::WriteFile(folder_ / "Mail.url", "[DEFAULT]\r\nBASEURL=x\r\n[InternetShortcut]\r\nurl = mailto:help@brimvale.invalid\r\n");
        // This shortcut has the section but no URL key.
        testsupport::WriteFile(folder_ / "Empty.url", "[InternetShortcut]\r\nIconIndex=1\r\n");
        // The explicit length 29 keeps the embedded zero bytes, which a plain literal would cut at
        // the first zero.
        testsupport::WriteFile(folder_ / "Binary.url", std::string("\x89PNG\r\n\x1a\n\0\0\0\rURL=https://x.invalid/", 29));
        // A URL that is a local program path must not be opened.
        testsupport::WriteFile(folder_ / "Path.url", "[InternetShortcut]\r\nURL=C:\\WINDOWS\\system32\\calc.exe\r\n");
    }
    void TearDown() override { unsetenv("BRIMVALE_SHELL_OPEN_LOG"); }

    std::u16string Win(const char* name) const { return testsupport::WinPath(folder_ / name); }
    // No log file means nothing was opened.
    std::string Opened() const { return std::filesystem::exists(log_) ? testsupport::ReadFile(log_) : std::string(); }

    std::filesystem::path folder_;
    std::filesystem::path log_;
};

INT_PTR Open(LPCWSTR file, LPCWSTR parameters = nullptr)
{
    // ShellExecuteW returns its status as an HINSTANCE; as a number, values above 32 mean success
    // and lower ones are SE_ERR codes.
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, u"open", file, parameters, nullptr, SW_SHOWNORMAL));
}

} // namespace

TEST_F(ShellOpenOnDesktop, OpensDocumentsShortcutsPagesAndMail)
{
    struct Case {
        const char* name;
        std::u16string file;
        const char16_t* parameters;
        std::string opened; // what the desktop's handler gets; empty: nothing
        bool succeeds;
    };
    const Case cases[] = {
        {"document", Win("report.txt"), nullptr, (folder_ / "report.txt").string(), true},
        {"folder", Win("Photos"), nullptr, (folder_ / "Photos").string(), true},
        {"page shortcut", Win("Product.url"), nullptr, "https://brimvale.invalid/product", true},
        {"mail shortcut", Win("Mail.url"), nullptr, "mailto:help@brimvale.invalid", true},
        {"browser with a page", u"iexplore", u"https://brimvale.invalid/", "https://brimvale.invalid/", true},
        {"browser by its file name", u"C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE", u"http://a.invalid/b", "http://a.invalid/b", true},
        {"explorer with mail", u"explorer", u"mailto:help@brimvale.invalid", "mailto:help@brimvale.invalid", true},
        {"explorer with anything else", u"explorer.exe", u"C:\\", "", false},
        {"browser without a page", u"iexplore", u"", "", false},
        {"shortcut without a URL", Win("Empty.url"), nullptr, "", false},
        {"binary shortcut", Win("Binary.url"), nullptr, "", false},
        {"shortcut to a path", Win("Path.url"), nullptr, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no log, so Opened shows only what this call sent.
        std::filesystem::remove(log_);
        INT_PTR result = Open(c.file.c_str(), c.parameters);
        EXPECT_EQ(result > 32, c.succeeds) << result;
        // Each successful open logs its target followed by a newline.
        EXPECT_EQ(Opened(), c.opened.empty() ? std::string() : c.opened + "\n");
    }
}

TEST_F(ShellOpenOnDesktop, AMissingShortcutIsNotFoundAndNoHandlerIsNoAssociation)
{
    EXPECT_EQ(Open(Win("Missing.url").c_str()), SE_ERR_FNF);
    // Without the log variable an open needs a real handler found on PATH.
    unsetenv("BRIMVALE_SHELL_OPEN_LOG");
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // An empty folder as PATH leaves no handler, which both a shortcut and the browser name report
    // as SE_ERR_NOASSOC.
    setenv("PATH", testsupport::ScratchFolder("empty-path").c_str(), 1);
    EXPECT_EQ(Open(Win("Product.url").c_str()), SE_ERR_NOASSOC);
    EXPECT_EQ(Open(u"iexplore", u"https://brimvale.invalid/"), SE_ERR_NOASSOC);
    // TearDown does not touch PATH, so it is restored here; the EXPECTs above never return early.
    setenv("PATH", path.c_str(), 1);
}

// The handler gets the target as one argument, whatever it holds: no shell reads it.
TEST_F(ShellOpenOnDesktop, TheHandlerGetsTheTargetAsOneArgument)
{
    unsetenv("BRIMVALE_SHELL_OPEN_LOG");
    auto bin = testsupport::ScratchFolder("bin");
    auto record = testsupport::ScratchFolder("record") / "args.txt";
    // The script appends each argument on a bracketed line of its own, so one target should give
    // exactly one line.
    testsupport::WriteFile(bin / "xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"" + record.string() + "\"; done\n");
    chmod((bin / "xdg-open").c_str(), 0755);
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    // The name holds quotes, a semicolon, a command substitution and backquotes, which a shell
    // would split or run.
    auto odd = folder_ / "a \"quoted\" name; $(touch pwned) `x`.txt";
    testsupport::WriteFile(odd, "x");
    EXPECT_GT(Open(testsupport::WinPath(odd).c_str()), 32);
    EXPECT_GT(Open(u"iexplore", u"https://brimvale.invalid/?q=1;echo $HOME&x=`id`"), 32);
    // PATH can be restored now because both handlers have already been started.
    setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(TestDriver::PumpUntil([&] {
        // Only the URL contains "id`]", so this waits until that argument is written before
        // reading the record.
        return std::filesystem::exists(record) && testsupport::ReadFile(record).find("id`]") != std::string::npos;
    }));
    std::string got = testsupport::ReadFile(record);
    EXPECT_NE(got.find("[" + odd.string() + "]\n"), std::string::npos) << got;
    EXPECT_NE(got.find("[https://brimvale.invalid/?q=1;echo $HOME&x=`id`]\n"), std::string::npos) << got;
    // The command substitution in the file name never ran, so it made no file.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "pwned"));
}

TEST_F(ShellOpenOnDesktop, ExtendedCallReportsInTheRecordAndAsksForSilence)
{
    struct Case {
        const char* name;
        std::u16string file;
        ULONG mask;
        BOOL result;
        INT_PTR instance;
        DWORD error;
        size_t messageBoxes;
    };
    const Case cases[] = {
        {"opens a page", u"https://brimvale.invalid/", SEE_MASK_FLAG_NO_UI, TRUE, 42, 0, 0},
        {"missing, silently", Win("gone.txt"), SEE_MASK_FLAG_NO_UI, FALSE, SE_ERR_FNF, ERROR_FILE_NOT_FOUND, 0},
        {"missing, told", Win("gone.txt"), SEE_MASK_DEFAULT, FALSE, SE_ERR_FNF, ERROR_FILE_NOT_FOUND, 1},
        {"a Windows program", Win("setup.exe"), SEE_MASK_FLAG_NO_UI, FALSE, SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION, 0},
    };
    // "MZ" gives an .exe that exists, so its failure comes from the missing association and not
    // from a missing file.
    testsupport::WriteFile(folder_ / "setup.exe", "MZ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A reset and a queued OK before each case let MessageBoxes() count this call's boxes, and
        // any box shown has its answer ready.
        TestDriver::Reset();
        TestDriver::QueueMessageBoxAnswer(IDOK);
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = c.mask;
        info.lpVerb = u"open";
        info.lpFile = c.file.c_str();
        info.nShow = SW_SHOWMAXIMIZED;
        // Clearing the last error first means a matching code can only come from this call.
        SetLastError(0);
        EXPECT_EQ(ShellExecuteExW(&info), c.result);
        // On success only the above-32 rule is checked, not an exact value.
        if (c.result)
            EXPECT_GT(reinterpret_cast<INT_PTR>(info.hInstApp), 32);
        else
            EXPECT_EQ(reinterpret_cast<INT_PTR>(info.hInstApp), c.instance);
        if (!c.result) {
            EXPECT_EQ(GetLastError(), c.error);
        }
        // SEE_MASK_FLAG_NO_UI must suppress the error box that SEE_MASK_DEFAULT shows for the same
        // missing file.
        EXPECT_EQ(TestDriver::MessageBoxes().size(), c.messageBoxes);
    }
    SHELLEXECUTEINFOW wrong{};
    // A cbSize 4 bytes short of the structure must be refused with ERROR_INVALID_PARAMETER.
    wrong.cbSize = sizeof wrong - 4;
    wrong.lpFile = u"https://brimvale.invalid/";
    EXPECT_FALSE(ShellExecuteExW(&wrong));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}
