/*
 * Keeps one crontab line per prefix that runs the job runner every minute. SetLine reads the
 * crontab through "crontab -l", builds the wanted line or none, merges it with MergeCrontab, and
 * writes back through "crontab -" only when the text changed. The line is recognized by its ending
 * tag, so JobRunnerCrontabLine and MergeCrontab both build that tag through TagFor and must agree.
 */
#include "platform/com/Crontab.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/Prefix.h"

namespace platform {
namespace {

// The trailing space separates the marker from the prefix that TagFor appends.
constexpr char Tag[] = "# brimvale-job-runner ";

// Single quotes for the shell; cron itself turns an unescaped % into a line break.
std::string Quote(const std::string& text)
{
    // Each quote closes the quoting, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char ch : text) {
        if (ch == '\'')
            out += "'\\''";
        else
            out += ch;
    }
    return out + "'";
}

// Puts a backslash before each %, so "/a%b" becomes "/a\%b".
std::string EscapePercent(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        if (ch == '%')
            out += '\\';
        out += ch;
    }
    return out;
}

// The prefix in the tag is escaped the same way as in the written line, so the suffix MergeCrontab
// looks for is the text actually stored.
std::string TagFor(const std::filesystem::path& prefix) { return Tag + EscapePercent(prefix.string()); }

bool ReadCrontab(std::string& text)
{
    // "crontab -l" fails when the user has no crontab yet: that is an empty one.
    FILE* pipe = popen("crontab -l 2>/dev/null", "r");
    // Only a failure to start the pipe is an error; text is appended to, not replaced.
    if (!pipe)
        return false;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    pclose(pipe);
    return true;
}

bool WriteCrontab(const std::string& text)
{
    // Replaces the user's whole crontab with text. Success needs every byte written and an exit
    // status of 0, so a killed crontab or a failed pclose counts as failure.
    FILE* pipe = popen("crontab - 2>/dev/null", "w");
    if (!pipe)
        return false;
    bool ok = fwrite(text.data(), 1, text.size(), pipe) == text.size();
    int status = pclose(pipe);
    return ok && status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool SetLine(bool present)
{
    // Disabled counts as success and nothing is read or written.
    if (CrontabDisabled())
        return true;
    std::string crontab;
    if (!ReadCrontab(crontab))
        return false;
    std::filesystem::path prefix = PrefixRoot();
    std::string line = present ? JobRunnerCrontabLine(JobRunnerPath(), prefix) : std::string();
    std::string merged = MergeCrontab(crontab, prefix, line);
    // Writing is skipped when the merge changed nothing, for example when installing an identical
    // line that is already there.
    return merged == crontab || WriteCrontab(merged);
}

} // namespace

bool CrontabDisabled()
{
    const char* value = std::getenv("BRIMVALE_NO_CRONTAB");
    // Unset, empty and "0" leave the crontab in use; any other value, such as "1", disables it.
    return value && *value && std::strcmp(value, "0") != 0;
}

std::filesystem::path JobRunnerPath()
{
    // An empty BRIMVALE_JOB_RUNNER is ignored.
    if (const char* runner = std::getenv("BRIMVALE_JOB_RUNNER"); runner && *runner)
        return runner;
    std::error_code ec;
    // If the link cannot be read, self is empty and the result is the bare relative name
    // "brimvale-jobrun".
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path() / "brimvale-jobrun";
}

std::string JobRunnerCrontabLine(const std::filesystem::path& runner, const std::filesystem::path& prefix)
{
    return "* * * * * BRIMVALE_PREFIX=" + EscapePercent(Quote(prefix.string())) + " " +
           EscapePercent(Quote(runner.string())) + " " + TagFor(prefix);
}

// Matches lines by their ending tag. The first tagged line is replaced in place, later tagged
// lines are dropped, and line is appended when none was found. Every output line ends in '\n':
// "A\nX# tag\nB" with a new line L gives "A\nL\nB\n".
std::string MergeCrontab(const std::string& crontab, const std::filesystem::path& prefix, const std::string& line)
{
    const std::string tag = TagFor(prefix);
    std::string out;
    bool placed = false;
    size_t start = 0;
    while (start < crontab.size()) {
        size_t end = crontab.find('\n', start);
        std::string current = crontab.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? crontab.size() : end + 1;
        if (current.size() >= tag.size() && current.compare(current.size() - tag.size(), tag.size(), tag) == 0) {
            if (!placed && !line.empty())
                out += line + '\n';
            placed = true;
            continue;
        }
        out += current + '\n';
    }
    if (!placed && !line.empty())
        out += line + '\n';
    return out;
}

bool InstallJobRunnerLine() { return SetLine(true); }
bool RemoveJobRunnerLine() { return SetLine(false); }

} // namespace platform
