#pragma once
// The argument a scheduled job or a desktop shortcut starts the program with: a slash and the
// task's name in double quotes, quoted so that the start-up's splitter (the shell's rules) gives
// back the slash and the name whole, blanks, quotes and backslashes included.

#include "platform/base/CString.h"

CString FormatTaskArgument(const WCHAR* taskName);
