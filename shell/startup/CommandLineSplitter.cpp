/*
 * Splits a command line by the platform's rules and turns the single start-up argument into a task
 * name by stripping slashes and quotes.
 */
#include "shell/startup/CommandLineSplitter.h"

#include "platform/base/CommandLine.h"
#include "platform/base/LocalMemory.h"

std::vector<CString> CommandLineSplitter::Split(LPCWSTR commandLine)
{
    std::vector<CString> arguments;
    int count = 0;
    LPWSTR* parts = CommandLineToArgvW(commandLine ? commandLine : u"", &count);
    if (!parts)
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments.emplace_back(parts[i]);
    // The array from CommandLineToArgvW is freed with LocalFree once its strings are copied.
    LocalFree(parts);
    return arguments;
}

std::vector<CString> CommandLineSplitter::Split() { return Split(GetCommandLineW()); }

CString StripStartupArgument(LPCWSTR argument)
{
    std::u16string_view text(argument ? argument : u"");
    // Slashes go first, so /"My task" becomes My task, while "/x" keeps its slash and becomes /x.
    while (!text.empty() && text.front() == u'/')
        text.remove_prefix(1);
    while (!text.empty() && text.front() == u'"')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u'"')
        text.remove_suffix(1);
    return CString(std::u16string(text));
}

CString StartupTaskName(const std::vector<CString>& arguments)
{
    if (arguments.size() != 2)
        return CString();
    return StripStartupArgument(arguments[1]);
}
