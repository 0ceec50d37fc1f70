#pragma once
// Small helpers the FTP tests share.

#include <filesystem>
#include <string>

#include "platform/base/Utf.h"
#include "platform/inet/WinInet.h"
#include "tests/support/TestSupport.h"

namespace ftptest {

using testsupport::WinPath;

inline std::u16string Wide(const std::string& text) { return platform::ToUtf16(text); }

// Short process-wide time-outs for the tests that wait on a silent server; undone on scope exit.
class ShortTimeouts {
public:
    explicit ShortTimeouts(DWORD milliseconds)
    {
        for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT})
            InternetSetOptionW(nullptr, option, &milliseconds, sizeof milliseconds);
    }
    ~ShortTimeouts()
    {
        DWORD standard = 0;
        for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT})
            InternetSetOptionW(nullptr, option, &standard, sizeof standard);
    }
};

} // namespace ftptest
