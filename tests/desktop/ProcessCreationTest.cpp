/*
 * Checks that CreateProcessW and WinExec start host programs and report failures. The fixture
 * writes an executable shell script whose name holds a space; it appends each argument it gets to
 * a record file and exits with its first argument when that is a number. Tests put that script's
 * quoted Windows path on a command line, run it, and compare the record with the arguments that
 * Windows command-line splitting should give.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/base/LastError.h"
#include "platform/desktop/ProcessCreation.h"
#include "platform/display/TestDriver.h"
#include "platform/user/Threads.h"
#include "tests/support/TestSupport.h"

using platform::ui::TestDriver;

namespace {

// A host program that writes each argument it gets on a line of its own, in brackets, and ends
// with the exit code its first argument names when that is a number.
class StartedPrograms : public ::testing::Test {
protected:
    void SetUp() override
    {
        bin_ = testsupport::ScratchFolder("bin");
        record_ = testsupport::ScratchFolder("record") / "args.txt";
        // ">>" appends, so the record collects every argument of every run in order.
        testsupport::WriteFile(bin_ / "echo args", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"" + record_.string()
                                                      + "\"; done\ncase \"$1\" in [0-9]*) exit \"$1\";; esac\nexit 0\n");
        chmod((bin_ / "echo args").c_str(), 0755);
        testsupport::WriteFile(bin_ / "plain.txt", "not a program");
    }
    // The quotes keep "echo args" one token despite its space.
    std::u16string Program() const { return u"\"" + testsupport::WinPath(bin_ / "echo args") + u"\""; }
    // A missing record reads as empty, which means the script never got an argument.
    std::string Recorded() const { return std::filesystem::exists(record_) ? testsupport::ReadFile(record_) : std::string(); }

    std::filesystem::path bin_;
    std::filesystem::path record_;
};

} // namespace

TEST_F(StartedPrograms, ArgumentsReachTheProgramAsData)
{
    // Splitting gives 7, two words, and quote"d from the escaped quote, while ;rm$HOME and `id`
    // must arrive literally, so no shell expands them.
    std::u16string line = Program() + u" 7 \"two words\" ;rm$HOME `id` \"quote\\\"d\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // data() gives the writable buffer CreateProcessW takes; with no application name the program
    // is the line's first token.
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &code));
    // The script exits with its first argument, 7.
    EXPECT_EQ(code, 7u);
    EXPECT_TRUE(CloseHandle(process.hThread));
    EXPECT_TRUE(CloseHandle(process.hProcess));
    EXPECT_EQ(Recorded(), "[7]\n[two words]\n[;rm$HOME]\n[`id`]\n[quote\"d]\n");
}

TEST_F(StartedPrograms, WinExecStartsAndReportsWhatIsWrong)
{
    struct Case {
        const char* name;
        std::string line;
        UINT result; // 33: started
    };
    // Writes the host path under drive Z with backslashes and quotes it because of the space:
    // "/tmp/x" becomes "\"Z:\\tmp\\x\"".
    auto narrow = [](const std::filesystem::path& host) {
        std::string path = "Z:" + host.string();
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return "\"" + path + "\"";
    };
    std::string program = narrow(bin_ / "echo args");
    const Case cases[] = {
        {"a program by its path", program + " one", 33},
        {"a program on the host's path", "true", 33},
        {"a missing file", "\"Z:\\no\\such\\program\" x", ERROR_FILE_NOT_FOUND},
        {"a file that cannot run", narrow(bin_ / "plain.txt"), ERROR_BAD_FORMAT},
        {"a name nowhere on the path", "brimvale-no-such-program", ERROR_FILE_NOT_FOUND},
        {"an empty line", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WinExec(c.line.c_str(), SW_SHOWNORMAL), c.result);
    }
    // WinExec does not wait, so this pumps until the script's single run has recorded "one"; no
    // other case starts the script.
    EXPECT_TRUE(TestDriver::PumpUntil([&] { return Recorded() == "[one]\n"; }));
}

TEST_F(StartedPrograms, AFolderToStartInMustExist)
{
    std::u16string line = Program() + u" x";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // A start folder that does not exist makes the call fail with ERROR_DIRECTORY.
    EXPECT_FALSE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, u"Z:\\no\\such\\folder", &startup,
                                &process));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    std::u16string here = testsupport::WinPath(bin_);
    // The same structures are reused; this call fills process with new handles, which are closed
    // below.
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, here.c_str(), &startup, &process));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}
