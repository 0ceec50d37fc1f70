#pragma once
// Splitting a command line into arguments with the shell's rules for quotes and backslashes.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

// The arguments of cmdLine as one local memory block (free it with LocalFree): an array of
// *numArgs pointers to terminated texts. The first argument, the program, ends at the next blank
// or, when it starts with a quote, at the next quote. In the others a blank outside quotes ends
// the argument, a quote switches quoting on or off, two quotes inside quotes give one quote and
// end the quoting, 2n backslashes before a quote give n backslashes and the quote still counts,
// 2n+1 give n backslashes and a literal quote; other backslashes are ordinary. Null with
// ERROR_INVALID_PARAMETER when numArgs is null.
LPWSTR* CommandLineToArgvW(LPCWSTR cmdLine, int* numArgs);

// The process's command line: the program's path, then each argument written so that
// CommandLineToArgvW gives it back unchanged (the host hands arguments over already split).
// Read once from the process's own arguments unless SetProcessArguments came first.
LPCWSTR GetCommandLineW();

namespace platform {
void SetProcessArguments(const std::vector<std::string>& arguments);
// One argument in the form CommandLineToArgvW reads back as the same text.
std::u16string QuoteCommandLineArgument(std::u16string_view argument);
} // namespace platform
