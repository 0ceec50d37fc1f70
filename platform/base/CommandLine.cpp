/*
 * Splits and builds Windows-style command lines. CommandLineToArgvW parses a UTF-16 line with
 * SplitArguments and packs the result into one LocalAlloc block, while QuoteCommandLineArgument
 * quotes an argument so that SplitArguments reads it back unchanged. GetCommandLineW returns a
 * process-wide line guarded by a mutex: the one from SetProcessArguments if that ran first,
 * otherwise one built once from /proc/self/cmdline.
 */
#include "platform/base/CommandLine.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/LocalMemory.h"
#include "platform/base/Utf.h"

namespace {

bool IsBlank(WCHAR ch) { return ch == u' ' || ch == u'\t'; }

std::vector<std::u16string> SplitArguments(const WCHAR* text)
{
    std::vector<std::u16string> args;
    const WCHAR* p = text;

    // The program's own path: no escapes, as paths end in backslashes often enough.
    std::u16string program;
    // A quoted path runs to the next quote, an unquoted one to the first blank.
    if (*p == u'"') {
        ++p;
        while (*p && *p != u'"')
            program += *p++;
        if (*p == u'"')
            ++p;
    } else {
        while (*p && !IsBlank(*p))
            program += *p++;
    }
    args.push_back(program);

    for (;;) {
        while (IsBlank(*p))
            ++p;
        if (!*p)
            break;
        std::u16string arg;
        bool quoted = false;
        while (*p && (quoted || !IsBlank(*p))) {
            if (*p == u'\\') {
                size_t slashes = 0;
                while (*p == u'\\') {
                    ++slashes;
                    ++p;
                }
                // Backslashes count only before a quote: 2n give n and the quote still toggles
                // quoting, 2n+1 give n and a literal quote; e.g. three backslashes and a quote
                // give one backslash and a quote.
                if (*p == u'"') {
                    arg.append(slashes / 2, u'\\');
                    if (slashes % 2) {
                        arg += u'"';
                        ++p;
                    }
                } else {
                    arg.append(slashes, u'\\');
                }
            } else if (*p == u'"') {
                ++p;
                // Inside a quoted part, a doubled quote gives one literal quote and also ends the
                // quoted part.
                if (quoted && *p == u'"') {
                    arg += u'"';
                    ++p;
                }
                quoted = !quoted;
            } else {
                arg += *p++;
            }
        }
        args.push_back(arg);
    }
    return args;
}

} // namespace

LPWSTR* CommandLineToArgvW(LPCWSTR cmdLine, int* numArgs)
{
    if (!numArgs) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A null or empty line still yields one empty program argument, so numArgs becomes 1.
    std::vector<std::u16string> args = SplitArguments(cmdLine ? cmdLine : u"");

    // One block: the pointer array, then the texts it points into.
    size_t bytes = sizeof(LPWSTR) * (args.size() + 1);
    for (const auto& arg : args)
        bytes += (arg.size() + 1) * sizeof(WCHAR);
    // LPTR zero-fills the block; on failure numArgs is left unchanged.
    auto* block = static_cast<LPWSTR*>(LocalAlloc(LPTR, bytes));
    if (!block)
        return nullptr;
    // The texts start right after the pointer array and its null entry.
    auto* text = reinterpret_cast<WCHAR*>(block + args.size() + 1);
    for (size_t i = 0; i < args.size(); ++i) {
        block[i] = text;
        std::memcpy(text, args[i].data(), args[i].size() * sizeof(WCHAR));
        text += args[i].size();
        *text++ = 0;
    }
    block[args.size()] = nullptr;
    *numArgs = static_cast<int>(args.size());
    return block;
}

namespace {
std::mutex commandLineMutex; // guards commandLine
std::u16string commandLine;
bool commandLineSet = false;

std::u16string JoinArguments(const std::vector<std::string>& arguments)
{
    std::u16string line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::u16string argument = platform::ToUtf16(arguments[i]);
        if (i == 0) {
            // The program's path is read up to the next quote, without escapes.
            line += argument.find_first_of(u" \t") == std::u16string::npos && !argument.empty()
                ? argument
                : u"\"" + argument + u"\"";
            continue;
        }
        line += u' ';
        line += platform::QuoteCommandLineArgument(argument);
    }
    return line;
}

std::vector<std::string> OwnArguments()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        arguments.push_back(bytes.substr(start, end - start));
        // A trailing NUL moves start to the size, so no empty final argument is added; an empty
        // argument in the middle is kept.
        start = end + 1;
    }
    return arguments;
}
} // namespace

namespace platform {

std::u16string QuoteCommandLineArgument(std::u16string_view argument)
{
    // A non-empty argument without blanks or quotes passes unchanged; an empty one becomes a pair
    // of quotes.
    if (!argument.empty() && argument.find_first_of(u" \t\"") == std::u16string_view::npos)
        return std::u16string(argument);
    std::u16string quoted = u"\"";
    std::size_t slashes = 0;
    for (WCHAR ch : argument) {
        if (ch == u'\\') {
            ++slashes;
            quoted += ch;
            continue;
        }
        // say "hi" becomes "say \"hi\"".
        if (ch == u'"')
            quoted.append(slashes + 1, u'\\'); // the backslashes before it doubled, and one for the quote
        slashes = 0;
        quoted += ch;
    }
    quoted.append(slashes, u'\\'); // so the closing quote stays a quote
    quoted += u'"';
    return quoted;
}

void SetProcessArguments(const std::vector<std::string>& arguments)
{
    std::lock_guard lock(commandLineMutex);
    commandLine = JoinArguments(arguments);
    commandLineSet = true;
}

} // namespace platform

LPCWSTR GetCommandLineW()
{
    std::lock_guard lock(commandLineMutex);
    // Built lazily on the first call when SetProcessArguments has not run.
    if (!commandLineSet) {
        commandLine = JoinArguments(OwnArguments());
        commandLineSet = true;
    }
    // The pointer refers to the shared string, so it stays valid only until SetProcessArguments
    // replaces it.
    return commandLine.c_str();
}
