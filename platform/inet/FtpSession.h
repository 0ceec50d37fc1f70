#pragma once
// One logged-in FTP control connection with WinInet's behaviour: login at open (an empty user
// is anonymous), PWD, CWD, MKD, binary STOR and RETR, LIST, over active (PORT) or passive (PASV)
// data connections. Every call that fails sets the WinInet error code (SetLastError) and keeps
// the server's last reply for InternetGetLastResponseInfoW. A time-out, a dropped connection or
// a reply that is not FTP closes the session; later calls fail at once.

#include <memory>
#include <string>

#include "platform/base/WinTypes.h"
#include "platform/inet/FtpListParser.h"
#include "platform/inet/InternetState.h"

namespace platform::inet {

class FtpSession {
public:
    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // Port 0 means 21.
    bool Open(const std::u16string& host, WORD port, const std::u16string& user, const std::u16string& password,
              bool passive, const Timeouts& timeouts);
    void Close();
    bool IsOpen() const;

    bool GetCurrentDirectory(std::u16string& directory);
    bool SetCurrentDirectory(const std::u16string& directory);
    bool CreateDirectory(const std::u16string& directory);
    // Local paths are Windows paths. A download replaces the local file only once the whole file
    // has arrived; a failed one leaves nothing behind.
    bool PutFile(const std::u16string& localPath, const std::u16string& remotePath);
    bool GetFile(const std::u16string& remotePath, const std::u16string& localPath, bool failIfExists);
    // LIST of the path (the current directory when empty), parsed.
    bool List(const std::u16string& path, std::vector<FtpListEntry>& entries);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace platform::inet
