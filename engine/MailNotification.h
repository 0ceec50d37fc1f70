#pragma once
// A short failure notice mailed with the program's mail settings, read afresh for every notice.
// The outcome goes to the log only; a failed notice changes nothing else.

#include "platform/base/WinTypes.h"

void SendMailNotification(LPCWSTR recipient, LPCWSTR subject, LPCWSTR body);
