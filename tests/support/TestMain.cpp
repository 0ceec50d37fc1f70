/*
 * Gives each gtest test its own temporary area, and leaves most of its environment under the
 * test's control. Before each test a listener creates a fresh folder under TMPDIR (or /tmp),
 * points the prefix, system bus, sound device and time zone variables at test-owned values and
 * fixes the clock. After a passing test it deletes that folder; otherwise it prints where the
 * folder was kept. Prefix and ScratchFolder resolve against currentArea, so they only make sense
 * once OnTestStart has run. The remaining functions are small file, shell and path helpers, and
 * main, which registers the listener.
 */
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "platform/base/Clock.h"
#include "platform/base/Utf.h"

namespace testsupport {
namespace {
// Set by OnTestStart and read by Prefix, ScratchFolder and OnTestEnd; it is empty before the first
// test starts, so a call made then yields a path relative to the working directory.
std::filesystem::path currentArea;

// Gives every test a prefix, a time zone and a clock of its own, and removes them after a pass.
class IsolationListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset; mkdtemp replaces the trailing XXXXXX in place, so
        // afterwards pattern holds the created folder's path.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/brimvale-test-XXXXXX";
        // Without this folder every later path would be wrong, so the whole run stops.
        if (!mkdtemp(pattern.data()))
            std::abort();
        currentArea = pattern;
        std::filesystem::create_directories(currentArea / "prefix");
        setenv("BRIMVALE_PREFIX", (currentArea / "prefix").c_str(), 1);
        setenv("BRIMVALE_NO_CRONTAB", "1", 1);
        // Never the machine's power state or sound card: no bus answers here, sounds play nowhere.
        setenv("BRIMVALE_SYSTEM_BUS", ("unix:path=" + (currentArea / "no-system-bus").string()).c_str(), 1);
        setenv("BRIMVALE_SOUND_DEVICE", "null", 1);
        setenv("TZ", "UTC", 1);
        // tzset makes the C library reread TZ now, so local-time conversions in this process use
        // UTC from this test on.
        tzset();
        // Every test starts at the same tick count, converted from TestStartUnixSeconds.
        platform::ClockSetFixed(TestStartTicks());
    }
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        // Only a passed result deletes the area; a failure, or BRIMVALE_KEEP_TEST_FILES set to any
        // value, keeps it. The error_code form keeps a file that cannot be removed from throwing.
        if (info.result() && info.result()->Passed() && !std::getenv("BRIMVALE_KEEP_TEST_FILES")) {
            std::error_code ec;
            std::filesystem::remove_all(currentArea, ec);
        } else {
            std::fprintf(stderr, "test files kept in %s\n", currentArea.c_str());
        }
    }
};
} // namespace

std::int64_t TestStartTicks() { return platform::UnixSecondsToTicks(TestStartUnixSeconds); }

std::filesystem::path Prefix() { return currentArea / "prefix"; }

std::filesystem::path ScratchFolder(const std::string& name)
{
    // Removing first means a second call with the same name in one test returns an empty folder
    // and drops what the first call left there.
    auto folder = currentArea / "scratch" / name;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string DebianPython() { return "/usr/bin/python3"; }

int RunCommand(const std::string& command, std::string* output)
{
    // The shell runs the command; 2>&1 folds its error stream into the captured text.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    std::string text;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    int status = pclose(pipe);
    if (output)
        *output = text;
    // A command ended by a signal gives -1 instead of an exit code, as does a failed popen, which
    // leaves output untouched.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // Missing parent folders are created first, so a deep path can be written in one call; an
    // existing file is truncated.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A missing or unreadable file gives an empty string, not an error.
    text << in.rdbuf();
    return text.str();
}

std::u16string WinPath(const std::filesystem::path& hostPath)
{
    // Adds drive Z: and turns each slash into a backslash, so /tmp/x becomes Z:\tmp\x.
    std::u16string text = u"Z:" + platform::ToUtf16(hostPath.string());
    for (auto& c : text)
        if (c == u'/')
            c = u'\\';
    return text;
}

} // namespace testsupport

// The listener is appended after InitGoogleTest, and gtest takes ownership of it and deletes it.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::IsolationListener);
    return RUN_ALL_TESTS();
}
