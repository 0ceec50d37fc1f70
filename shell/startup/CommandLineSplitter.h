#pragma once
// The start-up argument: how the process's command line splits into arguments, and how the one
// argument becomes a task's name. The first instance, the splash and the hand-over to a first
// instance all read the command line through here, so they agree on what the name is.

#include <vector>

#include "platform/base/CString.h"

class CommandLineSplitter {
public:
    // The arguments, the program's path first, by the platform's CommandLineToArgvW rules: the
    // scheduled jobs and desktop shortcuts write /"My task", which must stay one argument.
    static std::vector<CString> Split(LPCWSTR commandLine);
    // The process's own command line (GetCommandLineW).
    static std::vector<CString> Split();
};

// Removes the leading "/" characters, then the leading double quotes, then the trailing ones.
CString StripStartupArgument(LPCWSTR argument);

// The task name the command line asks for: the stripped argument when there is exactly one
// argument after the program's path, else the empty text (nothing to start).
CString StartupTaskName(const std::vector<CString>& arguments);
