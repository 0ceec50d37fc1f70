#pragma once
// Process-wide state behind InternetSetOptionW and the per-thread last response, shared by the
// FTP classes of this library.

#include <string>

#include "platform/base/WinTypes.h"

namespace platform::inet {

// Time-outs in milliseconds for connecting, receiving and sending.
struct Timeouts {
    DWORD connectMs;
    DWORD receiveMs;
    DWORD sendMs;
};

constexpr DWORD DefaultTimeoutMs = 60'000;

bool IsOffline();
Timeouts CurrentTimeouts();

// The last reply a server gave on this thread, for InternetGetLastResponseInfoW and the texts
// of extended errors.
void SetLastResponse(DWORD code, const std::u16string& text);
const std::u16string& LastResponseText();
DWORD LastResponseCode();

} // namespace platform::inet
