#pragma once
// Opening a link's target: the shell's "open", else the command registered for ".htm" pages.

#include "platform/base/WinTypes.h"

// What GotoURL asks of the system; tests put a recorder in its place.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // The shell's answer: above 32 when the target opened.
    virtual INT_PTR ShellOpen(LPCWSTR target, int showCommand) = 0;
    // True when the program of the command line started.
    virtual bool RunCommandLine(LPCWSTR commandLine, int showCommand) = 0;
};

// The launcher in use (the system's unless a test set another); null puts the system's back.
UrlLauncher& CurrentUrlLauncher();
void SetUrlLauncher(UrlLauncher* launcher);

// "APP:" targets name commands of the host application, which has none: false.
BOOL GotoURL(LPCWSTR target, int showCommand);
