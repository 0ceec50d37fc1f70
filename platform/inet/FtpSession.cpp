/*
 * Runs an FTP client over one control socket. Commands go out as CRLF-terminated lines, and
 * replies come back through an FtpReplyReader, each one recorded as the last response. Every
 * transfer switches the session to binary once, then opens a DataChannel by PASV or PORT. It sends
 * the command, streams the data, closes the channel and reads the server's final reply. Connection
 * faults drop the session, whereas server refusals leave it open with
 * ERROR_INTERNET_EXTENDED_ERROR. Calls made before Open, or after a drop, fail in SendLine or
 * ReadReply with ERROR_INTERNET_CONNECTION_ABORTED.
 */
#include "platform/inet/FtpSession.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/files/PathResolver.h"
#include "platform/inet/FtpDataListener.h"
#include "platform/inet/FtpReplyReader.h"
#include "platform/inet/WinInet.h"
#include "platform/net/HostSockets.h"
#include "platform/net/Sockets.h"

namespace platform::inet {
namespace {

// Size of each read from the local file or from the data connection during a transfer.
constexpr std::size_t TransferBufferSize = 256 * 1024;

bool Fail(DWORD code)
{
    SetLastError(code);
    return false;
}

// A connection that is lost or times out leaves the control stream in an unknown state.
DWORD ErrorFromSocket(int socketError)
{
    switch (socketError) {
    case WSAETIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case WSAECONNRESET: return ERROR_INTERNET_CONNECTION_RESET;
    default: return ERROR_INTERNET_CONNECTION_ABORTED;
    }
}

// Clamps to INT_MAX, so a DWORD above it does not turn negative when passed to the hostnet calls,
// which take an int.
int TimeoutArgument(DWORD milliseconds) { return milliseconds > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(milliseconds); }

void SetSocketTimeout(SOCKET s, int option, DWORD milliseconds)
{
    // Passes the time-out as a DWORD of milliseconds for SO_SNDTIMEO or SO_RCVTIMEO.
    setsockopt(s, SOL_SOCKET, option, reinterpret_cast<const char*>(&milliseconds), sizeof milliseconds);
}

// The connection a transfer runs over: a sockets-layer socket (passive mode) or the descriptor
// accepted from the server (active mode).
class DataChannel {
public:
    ~DataChannel() { Close(); }

    // Passive mode fills socket and active mode fills fd. Close releases whichever is set and may
    // be repeated.
    SOCKET socket = INVALID_SOCKET;
    int fd = -1;
    int receiveTimeoutMs = 0;
    int sendTimeoutMs = 0;

    // Returns the bytes read, 0 at the end of the data, or a negative count with error set. The
    // passive socket relies on SO_RCVTIMEO from ConnectSocket for its time-out, and the descriptor
    // relies on receiveTimeoutMs.
    long Receive(char* buffer, std::size_t length, int& error)
    {
        if (fd >= 0)
            return platform::hostnet::ReceiveSome(fd, buffer, length, false, receiveTimeoutMs, error);
        int got = recv(socket, buffer, static_cast<int>(length), 0);
        if (got < 0)
            error = WSAGetLastError();
        return got;
    }

    bool Send(const char* data, std::size_t length, int& error)
    {
        // On the descriptor, hostnet::SendAll sends the whole buffer within sendTimeoutMs; on the
        // passive socket, the time-out comes from SO_SNDTIMEO.
        if (fd >= 0)
            return platform::hostnet::SendAll(fd, data, length, sendTimeoutMs, error) >= 0;
        if (send(socket, data, static_cast<int>(length), 0) < 0) {
            error = WSAGetLastError();
            return false;
        }
        return true;
    }

    void Close()
    {
        if (fd >= 0)
            platform::hostnet::CloseSocket(fd);
        if (socket != INVALID_SOCKET)
            closesocket(socket);
        fd = -1;
        socket = INVALID_SOCKET;
    }
};

// Used to refuse user names, passwords and paths containing CR or LF, which would end the command
// line early and start another.
bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// "227 Entering Passive Mode (h1,h2,h3,h4,p1,p2)": the six numbers after the code.
bool ParsePassiveReply(const std::string& text, WORD& port)
{
    // Without a parenthesis, the numbers are looked for after the three-digit code.
    std::size_t start = text.find('(');
    if (start == std::string::npos)
        start = 3;
    else
        ++start;
    unsigned values[6] = {};
    int count = 0;
    std::size_t i = start;
    while (i < text.size() && (text[i] < '0' || text[i] > '9'))
        ++i;
    while (count < 6 && i < text.size()) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        unsigned value = 0;
        int digits = 0;
        // Each number may have at most four digits, and anything over 255 is rejected. Example:
        // "(10,0,0,1,195,80)" gives port 195 * 256 + 80 = 50000; the four address numbers are
        // checked but not used.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 4) {
            value = value * 10 + (text[i] - '0');
            ++i;
            ++digits;
        }
        if (value > 255)
            return false;
        values[count++] = value;
        if (count < 6) {
            if (i >= text.size() || text[i] != ',')
                return false;
            ++i;
        }
    }
    if (count != 6)
        return false;
    port = static_cast<WORD>(values[4] * 256 + values[5]);
    // Port 0 is refused as a data port.
    return port != 0;
}

// The folder named in a 257 reply: the text between the first quote and its closing quote,
// with doubled quotes standing for one.
bool ParseDirectoryReply(const std::string& text, std::string& directory)
{
    // Example: the reply 257 "/a ""b""" is current yields /a "b", while a reply with no closing
    // quote fails.
    std::size_t open = text.find('"');
    if (open == std::string::npos)
        return false;
    directory.clear();
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
                directory += '"';
                ++i;
                continue;
            }
            return true;
        }
        directory += text[i];
    }
    return false;
}

} // namespace

// Per-session state: the control socket, the resolved server address, the transfer mode, the
// time-outs, and the reader holding reply bytes not yet taken.
struct FtpSession::Impl {
    SOCKET control = INVALID_SOCKET;
    ULONG serverAddress = 0; // network order
    bool passive = false;
    bool binary = false;
    Timeouts timeouts{DefaultTimeoutMs, DefaultTimeoutMs, DefaultTimeoutMs};
    FtpReplyReader reader;

    ~Impl() { Drop(); }

    bool IsOpen() const { return control != INVALID_SOCKET; }

    void Drop()
    {
        if (control != INVALID_SOCKET)
            closesocket(control);
        control = INVALID_SOCKET;
        // A fresh reader, so bytes left over from the dropped connection are never read as replies
        // on the next one.
        reader = FtpReplyReader();
        binary = false;
    }

    // Loses the session for a fault of the connection itself.
    bool Lost(DWORD code)
    {
        Drop();
        return Fail(code);
    }

    // Stores the code and text, converted to UTF-16, as the session's last response.
    static void Remember(const FtpReply& reply) { SetLastResponse(static_cast<DWORD>(reply.code), ToUtf16(reply.text)); }

    // A refusal by the server: its reply is the error's text.
    static bool Refused(const FtpReply& reply)
    {
        Remember(reply);
        return Fail(ERROR_INTERNET_EXTENDED_ERROR);
    }

    bool ReadReply(FtpReply& reply)
    {
        if (!IsOpen())
            return Fail(ERROR_INTERNET_CONNECTION_ABORTED);
        char buffer[4096];
        for (;;) {
            // Buffered bytes are tried before reading, since one recv may have brought more than
            // one reply.
            switch (reader.Next(reply)) {
            case FtpReplyReader::Result::Complete:
                Remember(reply);
                return true;
            case FtpReplyReader::Result::Malformed:
                return Lost(ERROR_INTERNET_CONNECTION_ABORTED);
            case FtpReplyReader::Result::NeedMore:
                break;
            }
            int got = recv(control, buffer, sizeof buffer, 0);
            if (got < 0)
                return Lost(ErrorFromSocket(WSAGetLastError()));
            // A zero-byte recv means the server closed the connection.
            if (got == 0)
                return Lost(ERROR_INTERNET_CONNECTION_ABORTED);
            reader.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
    }

    // The final reply of a command, passing over preliminary ones.
    bool ReadFinalReply(FtpReply& reply)
    {
        // 1xx replies are preliminary, so reading goes on until a code of 200 or more arrives.
        do {
            if (!ReadReply(reply))
                return false;
        } while (reply.code < 200);
        return true;
    }

    bool SendLine(const std::string& line)
    {
        if (!IsOpen())
            return Fail(ERROR_INTERNET_CONNECTION_ABORTED);
        std::string bytes = line + "\r\n";
        // A send failure is a fault of the connection itself, so the session is dropped rather
        // than the call just failing.
        if (send(control, bytes.data(), static_cast<int>(bytes.size()), 0) < 0)
            return Lost(ErrorFromSocket(WSAGetLastError()));
        return true;
    }

    bool Command(const std::string& line, FtpReply& reply) { return SendLine(line) && ReadFinalReply(reply); }

    // A command that must succeed with a 2xx reply.
    bool Simple(const std::string& line, FtpReply& reply)
    {
        if (!Command(line, reply))
            return false;
        // Any code of 300 or more counts as a refusal, 3xx included.
        return reply.code < 300 ? true : Refused(reply);
    }

    bool Open(const std::string& host, WORD port, const std::string& user, const std::string& password)
    {
        // These checks run before any network activity: an empty host reports a name that cannot
        // be resolved, and a line break in the user or password reports a login failure.
        if (host.empty() || HasLineBreak(user) || HasLineBreak(password))
            return Fail(host.empty() ? ERROR_INTERNET_NAME_NOT_RESOLVED : ERROR_INTERNET_LOGIN_FAILURE);
        // A dotted IPv4 address is used as it is; any other text is resolved by name, and its
        // first IPv4 address is taken.
        ULONG address = inet_addr(host.c_str());
        if (address == INADDR_NONE) {
            hostent* entry = gethostbyname(host.c_str());
            if (!entry || !entry->h_addr_list || !entry->h_addr_list[0])
                return Fail(ERROR_INTERNET_NAME_NOT_RESOLVED);
            std::memcpy(&address, entry->h_addr_list[0], sizeof address);
        }
        serverAddress = address;

        control = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (control == INVALID_SOCKET)
            return Fail(ERROR_INTERNET_CANNOT_CONNECT);
        if (!ConnectSocket(control, port))
            return false;

        FtpReply reply;
        if (!ReadFinalReply(reply))
            return false;
        // 220 is the greeting; any other code closes the socket and reports the server's reply.
        if (reply.code != 220) {
            Drop();
            return Refused(reply);
        }
        return Login(user, password);
    }

    bool ConnectSocket(SOCKET s, WORD port)
    {
        // The send time-out bounds the connect.
        SetSocketTimeout(s, SO_SNDTIMEO, timeouts.connectMs);
        sockaddr_in target{};
        target.sin_family = AF_INET;
        // serverAddress is already in network order, from inet_addr or the host entry, so only the
        // port needs htons.
        target.sin_port = htons(port);
        target.sin_addr.s_addr = serverAddress;
        if (connect(s, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
            DWORD code = WSAGetLastError() == WSAETIMEDOUT ? ERROR_INTERNET_TIMEOUT : ERROR_INTERNET_CANNOT_CONNECT;
            // A failure on the control socket loses the session. A data socket belongs to its
            // DataChannel, which closes it.
            if (s == control)
                return Lost(code);
            return Fail(code);
        }
        // After the connect, the send and receive time-outs govern the socket's traffic.
        SetSocketTimeout(s, SO_SNDTIMEO, timeouts.sendMs);
        SetSocketTimeout(s, SO_RCVTIMEO, timeouts.receiveMs);
        return true;
    }

    bool Login(const std::string& user, const std::string& password)
    {
        // WinInet logs in as anonymous when no user is given.
        bool anonymous = user.empty();
        std::string name = anonymous ? "anonymous" : user;
        std::string secret = anonymous && password.empty() ? "guest@" : password;
        FtpReply reply;
        if (!Command("USER " + name, reply))
            return false;
        // 331 asks for a password and 332 for an account, and both are answered with PASS. A 230
        // or 202 straight after USER skips PASS.
        if (reply.code == 331 || reply.code == 332) {
            if (!Command("PASS " + secret, reply))
                return false;
        }
        if (reply.code == 230 || reply.code == 202)
            return true;
        Drop();
        Remember(reply);
        // 530, or 332 after the password, is a login failure; any other code is reported as the
        // server's own error. Either way the session has been dropped.
        return Fail(reply.code == 530 || reply.code == 332 ? ERROR_INTERNET_LOGIN_FAILURE : ERROR_INTERNET_EXTENDED_ERROR);
    }

    bool EnsureBinary()
    {
        if (binary)
            return true;
        FtpReply reply;
        if (!Simple("TYPE I", reply))
            return false;
        binary = true;
        return true;
    }

    // Opens the data connection and starts the transfer command; on success the server has
    // answered with its preliminary reply and the channel is connected.
    bool StartTransfer(const std::string& command, DataChannel& channel)
    {
        if (!EnsureBinary())
            return false;
        FtpReply reply;
        FtpDataListener listener;
        // The time-outs are copied for the descriptor path; the passive socket gets its own
        // through ConnectSocket.
        channel.receiveTimeoutMs = TimeoutArgument(timeouts.receiveMs);
        channel.sendTimeoutMs = TimeoutArgument(timeouts.sendMs);
        if (passive) {
            if (!Simple("PASV", reply))
                return false;
            WORD port = 0;
            // A PASV answered with a 2xx other than 227, or with unreadable numbers, is reported
            // as a refusal.
            if (reply.code != 227 || !ParsePassiveReply(reply.text, port))
                return Refused(reply);
            // The data connection goes to the server we logged in to, whatever address the
            // reply names: a reply must not send our data to a third host.
            channel.socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
            if (channel.socket == INVALID_SOCKET)
                return Fail(ERROR_INTERNET_CANNOT_CONNECT);
            if (!ConnectSocket(channel.socket, port))
                return false;
        } else {
            int error = 0;
            if (!listener.Listen(serverAddress, error))
                return Fail(ERROR_INTERNET_CANNOT_CONNECT);
            ULONG address = ntohl(listener.Address());
            WORD port = ntohs(listener.Port());
            char text[64];
            std::snprintf(text, sizeof text, "PORT %u,%u,%u,%u,%u,%u", (address >> 24) & 0xFF, (address >> 16) & 0xFF,
                          (address >> 8) & 0xFF, address & 0xFF, port >> 8, port & 0xFF);
            if (!Simple(text, reply))
                return false;
        }
        // Only one reply is read here. A preliminary 1xx means the data connection is coming, and
        // the final reply is left for FinishTransfer.
        if (!SendLine(command) || !ReadReply(reply))
            return false;
        if (reply.code >= 300)
            return Refused(reply);
        if (reply.code >= 200) {
            // Done without a data connection: nothing was sent (an empty listing on some servers).
            Remember(reply);
            channel.Close();
            return Fail(ERROR_FTP_DROPPED);
        }
        // In active mode the server connects only after the command, so the accept waits until the
        // 1xx has arrived. The listening socket itself closes when this function returns, while
        // the accepted descriptor stays with the channel.
        if (!passive) {
            int error = 0;
            channel.fd = listener.Accept(TimeoutArgument(timeouts.receiveMs), error);
            if (channel.fd < 0)
                return Lost(ErrorFromSocket(error));
        }
        return true;
    }

    // After the data connection is closed: the server's word on the transfer.
    bool FinishTransfer()
    {
        FtpReply reply;
        if (!ReadFinalReply(reply))
            return false;
        // A code of 300 or more means the server did not accept the transfer as complete.
        return reply.code < 300 ? true : Refused(reply);
    }

    // Runs a download command and hands each chunk to sink. Sink returns false to stop, after
    // setting the last error itself.
    bool Receive(const std::string& command, const std::function<bool(const char*, std::size_t)>& sink)
    {
        DataChannel channel;
        if (!StartTransfer(command, channel))
            return false;
        std::vector<char> buffer(TransferBufferSize);
        for (;;) {
            int error = 0;
            // Reading continues until the server closes the data connection, which marks the end
            // of the data.
            long got = channel.Receive(buffer.data(), buffer.size(), error);
            if (got < 0)
                return Lost(ErrorFromSocket(error));
            if (got == 0)
                break;
            if (!sink(buffer.data(), static_cast<std::size_t>(got))) {
                // The local side failed (disk full): the transfer cannot go on.
                DWORD code = GetLastError();
                // The channel is closed and the final reply read so the control stream stays in
                // step for later commands; the outcome of that reply is not used.
                channel.Close();
                FtpReply reply;
                ReadFinalReply(reply);
                return Fail(code);
            }
        }
        // The server has closed its side (a zero-byte read), and the channel is closed before the
        // final reply is read.
        channel.Close();
        return FinishTransfer();
    }
};

FtpSession::FtpSession() : impl(std::make_unique<Impl>()) { }

FtpSession::~FtpSession() { Close(); }

bool FtpSession::Open(const std::u16string& host, WORD port, const std::u16string& user,
                      const std::u16string& password, bool passive, const Timeouts& timeouts)
{
    // Any previous connection is closed first, so one FtpSession holds at most one control
    // connection.
    Close();
    if (IsOffline())
        return Fail(ERROR_INTERNET_OFFLINE);
    impl->passive = passive;
    impl->timeouts = timeouts;
    // Strings go onto the wire as UTF-8, and port 0 means the default FTP port.
    return impl->Open(ToUtf8(host), port == 0 ? INTERNET_DEFAULT_FTP_PORT : port, ToUtf8(user), ToUtf8(password));
}

void FtpSession::Close()
{
    if (!impl->IsOpen())
        return;
    // A polite goodbye; the answer is not awaited, so a silent server cannot hold the caller.
    impl->SendLine("QUIT");
    impl->Drop();
}

bool FtpSession::IsOpen() const { return impl->IsOpen(); }

bool FtpSession::GetCurrentDirectory(std::u16string& directory)
{
    FtpReply reply;
    if (!impl->Simple("PWD", reply))
        return false;
    std::string text;
    // PWD must succeed with a 2xx reply containing a quoted folder; a reply without one is
    // reported as a refusal.
    if (!ParseDirectoryReply(reply.text, text))
        return Impl::Refused(reply);
    directory = ToUtf16(text);
    return true;
}

// Converts a path to UTF-8 for a command, refusing it with ERROR_INVALID_PARAMETER when it holds
// CR or LF.
static bool PathArgument(const std::u16string& path, std::string& argument)
{
    argument = ToUtf8(path);
    if (HasLineBreak(argument))
        return Fail(ERROR_INVALID_PARAMETER);
    return true;
}

bool FtpSession::SetCurrentDirectory(const std::u16string& directory)
{
    std::string argument;
    FtpReply reply;
    return PathArgument(directory, argument) && impl->Simple("CWD " + argument, reply);
}

bool FtpSession::CreateDirectory(const std::u16string& directory)
{
    std::string argument;
    FtpReply reply;
    return PathArgument(directory, argument) && impl->Simple("MKD " + argument, reply);
}

bool FtpSession::PutFile(const std::u16string& localPath, const std::u16string& remotePath)
{
    std::string argument;
    if (!PathArgument(remotePath, argument))
        return false;
    auto hostPath = platform::ResolvePath(localPath.c_str());
    // When ResolvePath gives nothing, false is returned and no error is set here.
    if (!hostPath)
        return false;
    std::FILE* file = std::fopen(hostPath->c_str(), "rb");
    // A file that exists but cannot be opened is reported as access denied.
    if (!file)
        return Fail(std::filesystem::exists(*hostPath) ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);

    DataChannel channel;
    // The local file is opened before the transfer starts, so a missing file fails before any
    // command is sent.
    if (!impl->StartTransfer("STOR " + argument, channel))
        return false;
    std::vector<char> buffer(TransferBufferSize);
    for (;;) {
        std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
        if (got > 0) {
            int error = 0;
            if (!channel.Send(buffer.data(), got, error))
                return impl->Lost(ErrorFromSocket(error));
        }
        // A short read means either end of file or an error. An empty file therefore sends no data
        // and just closes the channel.
        if (got < buffer.size()) {
            if (std::ferror(file)) {
                // The server must not keep a cut file as if it were whole; dropping the
                // connection makes it report the transfer as aborted.
                impl->Drop();
                return Fail(ERROR_READ_FAULT);
            }
            break;
        }
    }
    // Closing the data connection tells the server the file is complete, after which it sends its
    // final reply.
    channel.Close();
    return impl->FinishTransfer();
}

bool FtpSession::GetFile(const std::u16string& remotePath, const std::u16string& localPath, bool failIfExists)
{
    std::string argument;
    if (!PathArgument(remotePath, argument))
        return false;
    auto hostPath = platform::ResolvePath(localPath.c_str());
    if (!hostPath)
        return false;
    std::error_code ignored;
    // The existence check happens before the transfer; a file that appears later is still replaced
    // by the rename.
    if (failIfExists && std::filesystem::exists(*hostPath, ignored))
        return Fail(ERROR_FILE_EXISTS);
    if (std::filesystem::is_directory(*hostPath, ignored))
        return Fail(ERROR_ACCESS_DENIED);

    // The whole file arrives in a temporary file beside the target first.
    std::string pattern = (hostPath->parent_path() / ("." + hostPath->filename().string() + ".XXXXXX")).string();
    int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
        return Fail(std::filesystem::is_directory(hostPath->parent_path(), ignored) ? ERROR_ACCESS_DENIED
                                                                                   : ERROR_PATH_NOT_FOUND);
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (!file) {
        std::remove(pattern.c_str());
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    bool ok = impl->Receive("RETR " + argument, [file](const char* data, std::size_t length) {
        if (std::fwrite(data, 1, length, file) == length)
            return true;
        SetLastError(ERROR_DISK_FULL);
        return false;
    });
    // Captured before fclose; an fclose failure replaces it only when the transfer itself had
    // succeeded.
    DWORD error = GetLastError();
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = ERROR_DISK_FULL;
    }
    if (ok) {
        // mkstemp's owner-only mode is widened to owner read-write plus group and others read
        // before the file takes the target's name.
        std::filesystem::permissions(pattern, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                  std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                     ignored);
        // The rename replaces an existing target in one step, so the target holds either its old
        // content or the whole new file. A failed rename is reported as access denied.
        std::filesystem::rename(pattern, *hostPath, ignored);
        if (ignored) {
            ok = false;
            error = ERROR_ACCESS_DENIED;
        }
    }
    if (!ok) {
        // On any failure the temporary file is removed and the target is left as it was.
        std::remove(pattern.c_str());
        return Fail(error);
    }
    return true;
}

bool FtpSession::List(const std::u16string& path, std::vector<FtpListEntry>& entries)
{
    std::string argument;
    if (!PathArgument(path, argument))
        return false;
    std::string listing;
    // An empty path sends a bare LIST, which lists the server's current folder.
    bool ok = impl->Receive(argument.empty() ? "LIST" : "LIST " + argument, [&listing](const char* data, std::size_t length) {
        // A listing is text of modest size; a server streaming without end is cut off.
        if (listing.size() + length > 64 * 1024 * 1024) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return false;
        }
        listing.append(data, length);
        return true;
    });
    if (!ok) {
        // An empty folder answered without a data connection is an empty listing.
        if (GetLastError() == ERROR_FTP_DROPPED && LastResponseCode() < 300) {
            entries.clear();
            return true;
        }
        return false;
    }
    // The whole listing is gathered first and parsed once, since a line can be split across two
    // reads.
    entries = ParseFtpListing(listing);
    return true;
}

} // namespace platform::inet
