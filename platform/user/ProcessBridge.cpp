/*
 * Lets processes of one user reach each other's top-level windows over Unix stream sockets, one
 * per process, named by pid in a runtime folder that processes of the same prefix share.
 * EnsureBridgeListening opens this process's socket with an accept thread, and each connection
 * gets its own thread that reads request frames, carries them out with Serve against local windows
 * and writes the replies. FindForeignWindow asks the other sockets in turn and records the first
 * match as a local foreign window holding the socket path and the remote handle.
 * ForeignShowWindow, ForeignSetForeground, ForeignQuery and ForeignSendMessage then send requests
 * about that record.
 */
#include "platform/user/ProcessBridge.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "platform/base/Prefix.h"
#include "platform/base/Utf.h"
#include "platform/user/BridgeProtocol.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowTable.h"
#include "platform/user/WindowTree.h"

namespace platform::ui {
namespace {
// The limit applies to each wait for data, not to a whole request, so a slow peer can take longer
// in total.
constexpr int RequestTimeoutMs = 5000;

std::mutex listenLock; // guards listeningPath
// Empty until the first successful listen. Afterwards it names the socket that the exit handler
// removes.
std::string listeningPath;

// A path that does not fit sun_path together with its terminator is refused rather than cut short,
// since a shortened path would name a different socket.
bool MakeAddress(const std::filesystem::path& path, sockaddr_un& address)
{
    std::string text = path.string();
    if (text.size() >= sizeof(address.sun_path))
        return false;
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// Waits for the socket to be ready; timeoutMs < 0 waits without end.
bool WaitReady(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;) {
        // An interrupting signal restarts the wait with the full timeout. The result is false on a
        // timeout (n is 0), a poll error, or when only other bits such as POLLHUP come back.
        int n = poll(&p, 1, timeoutMs);
        if (n < 0 && errno == EINTR)
            continue;
        return n > 0 && (p.revents & events);
    }
}

// Fails on a timeout, an error, or the peer closing (recv returns 0) before size bytes arrive;
// whatever was read stays in data.
bool ReadExactly(int fd, std::uint8_t* data, std::size_t size, int timeoutMs)
{
    std::size_t done = 0;
    while (done < size) {
        if (!WaitReady(fd, POLLIN, timeoutMs))
            return false;
        ssize_t n = recv(fd, data + done, size - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising
        // SIGPIPE. send has no timeout of its own.
        ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads one frame: the header, then exactly the payload it announces.
bool ReadFrame(int fd, std::vector<std::uint8_t>& frame, int timeoutMs)
{
    frame.assign(BridgeHeaderSize, 0);
    if (!ReadExactly(fd, frame.data(), BridgeHeaderSize, timeoutMs))
        return false;
    // An unusable header yields no length, and the frame is dropped without reading further.
    // Otherwise the buffer grows to header plus payload before the payload is read into place.
    auto length = BridgePayloadLength(frame.data(), frame.size());
    if (!length)
        return false;
    frame.resize(BridgeHeaderSize + *length);
    return ReadExactly(fd, frame.data() + BridgeHeaderSize, *length, timeoutMs);
}

// The request's 64-bit number is taken as a handle of this process. Only a local, non-foreign
// top-level window is accepted, so a peer cannot reach child windows or windows this process
// adopted from others.
HWND LocalTopLevel(std::uint64_t handle)
{
    HWND hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    return window && !window->foreign && IsTopLevel(*window) ? hwnd : nullptr;
}

BridgeReply Serve(const BridgeRequest& request)
{
    BridgeReply reply;
    // Find searches this process's windows and needs no handle. A value of 0 means no match; for a
    // match, text carries its caption.
    if (request.op == BridgeOp::Find) {
        HWND found = FindWindowExW(nullptr, nullptr, request.hasClass ? request.className.c_str() : nullptr,
            request.hasName ? request.windowName.c_str() : nullptr);
        reply.value = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(found));
        if (found) {
            StateGuard guard(StateLock());
            if (Window* window = LookupWindow(found))
                reply.text = window->text;
        }
        return reply;
    }
    HWND hwnd = LocalTopLevel(request.handle);
    if (!hwnd) {
        // Status 1 means an unknown or unsuitable handle, and 2 an op that Serve does not handle.
        // The callers here treat any non-zero status as failure.
        reply.status = 1;
        return reply;
    }
    switch (request.op) {
    case BridgeOp::Show:
        reply.value = ShowWindow(hwnd, static_cast<int>(request.argument));
        break;
    case BridgeOp::Foreground:
        reply.value = SetForegroundWindow(hwnd);
        break;
    case BridgeOp::Query:
        // A query kind that matches neither visible nor iconic is answered with TRUE.
        reply.value = request.argument == static_cast<std::int64_t>(BridgeQuery::Visible) ? IsWindowVisible(hwnd)
            : request.argument == static_cast<std::int64_t>(BridgeQuery::Iconic)         ? IsIconic(hwnd)
                                                                                          : TRUE;
        break;
    case BridgeOp::CopyData: {
        // Two zero bytes follow the block, so a handler that reads it as text cannot run past it.
        std::vector<std::uint8_t> block(request.bytes);
        std::size_t size = block.size();
        block.push_back(0);
        block.push_back(0);
        // cbData is the size as sent, without the two zero bytes.
        COPYDATASTRUCT data{static_cast<ULONG_PTR>(request.dwData), static_cast<DWORD>(size), block.data()};
        // The sender's window belongs to another process, so the receiver is not given it.
        reply.value = SendMessageW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        break;
    }
    default:
        reply.status = 2;
        break;
    }
    return reply;
}

// One connection may carry several requests in turn. It ends on an idle timeout, a closed peer, an
// undecodable request or a failed write, and the descriptor is closed in each case.
void ServeConnection(int fd)
{
    std::vector<std::uint8_t> frame;
    while (ReadFrame(fd, frame, RequestTimeoutMs)) {
        auto request = DecodeBridgeRequest(frame.data(), frame.size());
        if (!request)
            break;
        if (!WriteAll(fd, EncodeBridgeReply(Serve(*request))))
            break;
    }
    close(fd);
}

// Registered with atexit once, it removes the socket that was listened on last.
void RemoveSocketAtExit()
{
    std::lock_guard guard(listenLock);
    if (!listeningPath.empty())
        unlink(listeningPath.c_str());
}

// A runtime folder someone else made (in a shared /tmp) is not used: its sockets could be anyone's.
bool IsOwnFolder(const std::filesystem::path& folder)
{
    struct stat info;
    // lstat does not follow links, so a symbolic link in place of the folder fails the directory
    // test.
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

// The default folder lies in a folder of the user's under /tmp, which must be ours as well:
// whoever owns it could put another folder in the place of ours.
bool FolderIsOurs(const std::filesystem::path& folder)
{
    if (!IsOwnFolder(folder))
        return false;
    const char* own = std::getenv("BRIMVALE_RUNTIME_DIR");
    // A folder named by the environment variable is accepted without its parent being checked.
    return (own && *own) || IsOwnFolder(folder.parent_path());
}

// Lock held.
void Listen(const std::filesystem::path& path)
{
    // Errors from create_directories are ignored. The ownership check that follows also rejects a
    // folder that already existed and belongs to another user.
    std::error_code ec;
    auto folder = path.parent_path();
    std::filesystem::create_directories(folder, ec);
    if (!FolderIsOurs(folder))
        return;
    // Narrows the folder, and in the default layout its per-user parent as well, to the owner.
    chmod(folder.c_str(), 0700);
    if (const char* own = std::getenv("BRIMVALE_RUNTIME_DIR"); !own || !*own)
        chmod(folder.parent_path().c_str(), 0700);
    sockaddr_un address;
    if (!MakeAddress(path, address))
        return;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    unlink(path.c_str()); // a socket of an earlier process with our pid is dead
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return;
    }
    // Once bound, the socket file is narrowed to owner read and write.
    chmod(path.c_str(), 0600);
    // The exit handler is registered only on the first listen; later listens only change the path
    // it removes.
    if (listeningPath.empty())
        std::atexit(RemoveSocketAtExit);
    listeningPath = path.string();
    // The accept loop retries after a signal or an aborted connection and ends on any other error.
    // Each client gets its own detached thread, so one slow request does not hold up the others.
    std::thread([fd] {
        for (;;) {
            int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                return;
            }
            std::thread(ServeConnection, client).detach();
        }
    }).detach();
}

// One request to one process; none when it cannot be reached or answers nonsense.
std::optional<BridgeReply> Ask(const std::string& socketPath, const BridgeRequest& request, int timeoutMs, bool* refused = nullptr)
{
    sockaddr_un address;
    if (!MakeAddress(socketPath, address))
        return std::nullopt;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    // refused is set only here: true for ECONNREFUSED, false for any other connect error, such as
    // a missing file.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (refused)
            *refused = errno == ECONNREFUSED;
        close(fd);
        return std::nullopt;
    }
    std::optional<BridgeReply> reply;
    std::vector<std::uint8_t> frame;
    // The timeout governs only the wait for the reply. No reply results when the write fails, the
    // read times out or the reply does not decode.
    if (WriteAll(fd, EncodeBridgeRequest(request)) && ReadFrame(fd, frame, timeoutMs))
        reply = DecodeBridgeReply(frame.data(), frame.size());
    close(fd);
    return reply;
}

// A copy of a foreign record's socket path and of the other process's handle, so the socket
// traffic runs without the state lock.
struct ForeignTarget {
    std::string socket;
    std::uint64_t handle = 0;
};

// None for an unknown handle or a window of this process.
std::optional<ForeignTarget> TargetOf(HWND hwnd)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    if (!window || !window->foreign)
        return std::nullopt;
    return ForeignTarget{window->foreignSocket, window->foreignHandle};
}

// Keeps one local record per socket and remote handle: a window found again keeps its local handle
// and takes the new caption. A new record is marked alive, parented to the desktop and given its
// handle by AddWindow.
HWND AdoptForeign(const std::string& socket, std::uint64_t handle, const std::u16string& caption)
{
    StateGuard guard(StateLock());
    for (HWND hwnd : AllWindows())
        if (Window* w = LookupWindow(hwnd); w && w->foreign && w->foreignSocket == socket && w->foreignHandle == handle) {
            w->text = caption;
            return hwnd;
        }
    auto window = std::make_shared<Window>();
    window->foreign = true;
    window->foreignSocket = socket;
    window->foreignHandle = handle;
    window->text = caption;
    window->state = WindowState::Alive;
    window->parent = DesktopHandle();
    return AddWindow(window);
}
} // namespace

std::filesystem::path RuntimeFolder()
{
    // When the environment variable is set and non-empty, it names the folder verbatim.
    if (const char* own = std::getenv("BRIMVALE_RUNTIME_DIR"); own && *own)
        return own;
    // Not $XDG_RUNTIME_DIR: a scheduled job has none, and its start must find the desktop's
    // window. One folder per user and prefix, named by a hash so socket paths stay short.
    std::error_code ec;
    // The canonical root makes different spellings of one prefix share a folder. On error, the
    // prefix path is hashed uncanonicalized instead.
    std::filesystem::path prefix = std::filesystem::weakly_canonical(PrefixRoot(), ec);
    if (ec)
        prefix = PrefixPath();
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : prefix.string()) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Room for 16 hex digits and the terminator.
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    // The folder is /tmp, then a folder per uid, then the 16-digit hash of the prefix.
    return std::filesystem::path("/tmp") / ("brimvale-backup-" + std::to_string(getuid())) / name;
}

void EnsureBridgeListening()
{
    // Listening again when the runtime folder has changed (tests give each case its own).
    auto path = RuntimeFolder() / (std::to_string(getpid()) + ".sock");
    // The folder is worked out before the lock is taken. It listens again when the path differs or
    // the socket file is gone, since a peer removes sockets that refuse connections.
    std::lock_guard guard(listenLock);
    if (listeningPath != path.string() || !std::filesystem::exists(path))
        Listen(path);
}

HWND FindForeignWindow(LPCWSTR className, LPCWSTR windowName)
{
    BridgeRequest request;
    request.op = BridgeOp::Find;
    if (className) {
        if (IS_INTRESOURCE(className))
            return nullptr; // atoms are private to a process
        request.hasClass = true;
        request.className = className;
    }
    if (windowName) {
        request.hasName = true;
        request.windowName = windowName;
    }
    std::error_code ec;
    // Nothing is asked when the runtime folder fails the ownership checks.
    if (!FolderIsOurs(RuntimeFolder()))
        return nullptr;
    std::string own = std::to_string(getpid()) + ".sock";
    std::vector<std::filesystem::path> sockets;
    for (auto& entry : std::filesystem::directory_iterator(RuntimeFolder(), ec)) {
        auto name = entry.path().filename().string();
        // Keeps every entry ending in .sock whose name is longer than the suffix, except this
        // process's own.
        if (name.size() > 5 && name.ends_with(".sock") && name != own)
            sockets.push_back(entry.path());
    }
    // Sorting gives the same order on every call, compared as text: "1234.sock" comes before
    // "987.sock". The first process that answers with a non-zero handle wins.
    std::sort(sockets.begin(), sockets.end());
    // Each peer may take up to the timeout for each wait, so several unresponsive peers add up.
    for (auto& path : sockets) {
        bool refused = false;
        auto reply = Ask(path.string(), request, RequestTimeoutMs, &refused);
        if (refused) {
            // Nobody listens: the process that made it is gone.
            unlink(path.c_str());
            continue;
        }
        // A non-zero status or a zero value moves the search on to the next socket.
        if (reply && reply->status == 0 && reply->value)
            return AdoptForeign(path.string(), static_cast<std::uint64_t>(reply->value), reply->text);
    }
    return nullptr;
}

// TRUE only when the peer replies with status 0 and a non-zero value. For Show, that value is the
// peer's ShowWindow result, so a zero result there also gives FALSE. A window that is not foreign,
// or an unreachable peer, gives FALSE.
BOOL ForeignShowWindow(HWND hwnd, int command)
{
    auto target = TargetOf(hwnd);
    if (!target)
        return FALSE;
    BridgeRequest request;
    request.op = BridgeOp::Show;
    request.handle = target->handle;
    request.argument = command;
    auto reply = Ask(target->socket, request, RequestTimeoutMs);
    return reply && reply->status == 0 && reply->value ? TRUE : FALSE;
}

BOOL ForeignSetForeground(HWND hwnd)
{
    auto target = TargetOf(hwnd);
    if (!target)
        return FALSE;
    BridgeRequest request;
    request.op = BridgeOp::Foreground;
    request.handle = target->handle;
    auto reply = Ask(target->socket, request, RequestTimeoutMs);
    return reply && reply->status == 0 && reply->value ? TRUE : FALSE;
}

// kind travels as the query number; Serve answers TRUE for kinds it does not know.
BOOL ForeignQuery(HWND hwnd, ForeignQueryKind kind)
{
    auto target = TargetOf(hwnd);
    if (!target)
        return FALSE;
    BridgeRequest request;
    request.op = BridgeOp::Query;
    request.handle = target->handle;
    request.argument = static_cast<std::int64_t>(kind);
    auto reply = Ask(target->socket, request, RequestTimeoutMs);
    return reply && reply->status == 0 && reply->value ? TRUE : FALSE;
}

// Returns false for a window that is not foreign and when a forwarded message gets no reply;
// otherwise it returns true with *result set. For a foreign window, every message other than
// WM_COPYDATA ends here with result 0.
bool ForeignSendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs, LRESULT* result)
{
    *result = 0;
    auto target = TargetOf(hwnd);
    if (!target || message != WM_COPYDATA)
        return target.has_value();
    auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    BridgeRequest request;
    request.op = BridgeOp::CopyData;
    request.handle = target->handle;
    // wParam travels with the request, although Serve gives the receiver 0.
    request.wParam = wParam;
    // A null COPYDATASTRUCT sends an empty block with dwData 0.
    if (data) {
        // A block over the limit, or a non-zero size with no data, is not sent, and the call still
        // returns true with result 0. The limit keeps the block 64 bytes under BridgeMaxPayload.
        if (data->cbData > BridgeMaxPayload - 64 || (data->cbData && !data->lpData))
            return true;
        request.dwData = data->dwData;
        auto* bytes = static_cast<const std::uint8_t*>(data->lpData);
        request.bytes.assign(bytes, bytes + data->cbData);
    }
    // INFINITE becomes -1, which makes the wait for the reply unbounded.
    auto reply = Ask(target->socket, request, timeoutMs == INFINITE ? -1 : static_cast<int>(timeoutMs));
    if (!reply)
        return false;
    *result = static_cast<LRESULT>(reply->value);
    return true;
}

} // namespace platform::ui
