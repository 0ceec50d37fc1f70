/*
 * Tests WM_COPYDATA across processes through a socket bridge kept in a runtime folder that an
 * environment variable names. Creating a main window publishes a socket named after the process
 * ID. The main test runs this same binary again, filtered to SecondInstance, which finds the
 * window by caption and sends it the argument. The test keeps pumping messages so the delivery
 * lands on the UI thread. Other tests write raw frames to the socket to check that bad ones are
 * dropped and the window survives, and they also test encoding, decoding and a runtime folder
 * owned by someone else.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/base/Utf.h"
#include "platform/display/TestDriver.h"
#include "platform/user/BridgeProtocol.h"
#include "platform/user/ProcessBridge.h"
#include "tests/support/TestSupport.h"
#include "tests/user/UiTestSupport.h"

using namespace uitest;
using platform::ui::TestDriver;

namespace {
// Both processes use this tag, and the window records it so the test can check that it arrived
// unchanged.
constexpr ULONG_PTR StartTaskTag = 746;
const char16_t MainCaption[] = u"Brimvale Backup Pro";

struct Received {
    ULONG_PTR tag = 0;
    DWORD size = 0;
    std::vector<std::uint8_t> bytes;
    std::u16string text; // read the way the program reads it: up to the first zero
    DWORD thread = 0;
};

// The first instance's main window: hidden, as when it sits in the tray, and answering WM_COPYDATA.
HWND MakeMainWindow(std::vector<Received>& received)
{
    // The window is made without WS_VISIBLE, so it starts hidden. The procedure returns 1 for
    // WM_COPYDATA, which the sender sees as the result of SendMessage.
    return Make(WS_OVERLAPPEDWINDOW, nullptr, {100, 100, 500, 400}, MainCaption,
        [&received](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
            if (m != WM_COPYDATA)
                return std::nullopt;
            auto* data = reinterpret_cast<COPYDATASTRUCT*>(l);
            Received r;
            r.tag = data->dwData;
            r.size = data->cbData;
            auto* bytes = static_cast<const std::uint8_t*>(data->lpData);
            r.bytes.assign(bytes, bytes + data->cbData);
            for (auto* p = static_cast<const char16_t*>(data->lpData); *p; ++p)
                r.text.push_back(*p);
            r.thread = GetCurrentThreadId();
            received.push_back(r);
            return 1;
        });
}

std::string SelfPath()
{
    char path[4096];
    // readlink does not write a terminator, so the length n is used. On failure the result is an
    // empty string.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return std::string(path, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Leaves a socket file nobody listens on, as a process that died would.
void LeaveStaleSocket(const std::filesystem::path& path)
{
    // bind creates the socket file, and closing without listen leaves the file behind, so any
    // connect to it fails.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    close(fd);
}

int Connect(const std::filesystem::path& path)
{
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Sends bytes and reads until the other side closes or answers; true when an answer came.
bool Exchange(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes, bool waitForAnswer,
    std::vector<std::uint8_t>* answer = nullptr)
{
    int fd = Connect(path);
    if (fd < 0)
        return false;
    // MSG_NOSIGNAL turns a peer that already closed into a failed send, not a SIGPIPE. Shutting
    // the write side tells the other end the request is complete, and the read loop then runs
    // until end of stream.
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    bool answered = false;
    if (waitForAnswer) {
        shutdown(fd, SHUT_WR);
        std::uint8_t buffer[256];
        ssize_t n;
        while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) {
            answered = true;
            if (answer)
                answer->insert(answer->end(), buffer, buffer + n);
        }
    }
    close(fd);
    return answered;
}

std::vector<std::uint8_t> CopyFrame(std::uint64_t handle, const std::vector<std::uint8_t>& block)
{
    platform::ui::BridgeRequest request;
    request.op = platform::ui::BridgeOp::CopyData;
    request.handle = handle;
    request.dwData = StartTaskTag;
    request.bytes = block;
    return platform::ui::EncodeBridgeRequest(request);
}

HANDLE StartCommand(const std::string& command, std::atomic<int>& status, std::atomic<bool>& done)
{
    struct Job {
        std::string command;
        std::atomic<int>* status;
        std::atomic<bool>* done;
    };
    // The Job is allocated on the heap and taken over by the thread's unique_ptr, so it is freed
    // however the command ends. done is set last, after status is stored.
    auto* job = new Job{command, &status, &done};
    return CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
        std::unique_ptr<Job> job(static_cast<Job*>(p));
        std::string output;
        *job->status = testsupport::RunCommand(job->command, &output);
        if (*job->status != 0)
            std::fprintf(stderr, "%s\n", output.c_str());
        *job->done = true;
        return 0;
    }, job, 0, nullptr);
}
} // namespace

// Run by the test below as a second process; skipped when run on its own.
TEST(SecondInstance, HandsItsArgumentToTheFirst)
{
    const char* argument = std::getenv("BRIMVALE_SECOND_INSTANCE_ARG");
    if (!argument)
        GTEST_SKIP() << "only run as the second process of CopyDataBetweenProcesses";
    HWND first = FindWindowW(nullptr, MainCaption);
    ASSERT_TRUE(first);
    WCHAR caption[64];
    // 19 is the number of characters in the caption.
    EXPECT_EQ(GetWindowTextW(first, caption, 64), 19);
    // A hidden window is shown first, then either restored if minimised or brought to the
    // foreground.
    if (!IsWindowVisible(first))
        ShowWindow(first, SW_SHOW);
    if (IsIconic(first))
        ShowWindow(first, SW_RESTORE);
    else
        SetForegroundWindow(first);
    // 260 WCHARs are zeroed, and at most 259 are copied, so the text always keeps a terminator.
    // cbData is sizeof field, which is 520 bytes.
    WCHAR field[260] = {};
    std::u16string text = platform::ToUtf16(argument);
    text.copy(field, std::min<std::size_t>(text.size(), 259));
    COPYDATASTRUCT data{StartTaskTag, sizeof field, field};
    EXPECT_EQ(SendMessageW(first, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 1);
    EXPECT_EQ(FindWindowW(nullptr, u"No such caption"), nullptr);
}

TEST(CopyDataBetweenProcesses, SecondProcessHandsOverItsArgumentAndTheFirstShowsItself)
{
    auto runtime = testsupport::ScratchFolder("run");
    setenv("BRIMVALE_RUNTIME_DIR", runtime.c_str(), 1);
    LeaveStaleSocket(runtime / "1.sock");
    ASSERT_TRUE(std::filesystem::exists(runtime / "1.sock"));
    std::vector<Received> received;
    HWND main = MakeMainWindow(received);
    ASSERT_FALSE(IsWindowVisible(main));
    ASSERT_TRUE(std::filesystem::exists(runtime / (std::to_string(getpid()) + ".sock")));

    std::atomic<int> status{-1};
    std::atomic<bool> done{false};
    HANDLE child = StartCommand("BRIMVALE_SECOND_INSTANCE_ARG='/Daily backup' '" + SelfPath()
            + "' --gtest_filter=SecondInstance.HandsItsArgumentToTheFirst",
        status, done);
    // This thread keeps pumping until the child ends, so the child's SendMessage can be handled
    // here. A status of 0 means the child's test passed.
    EXPECT_TRUE(TestDriver::PumpUntil([&] { return done.load(); }, 60000));
    WaitForSingleObject(child, 5000);
    CloseHandle(child);
    EXPECT_EQ(status.load(), 0);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].tag, StartTaskTag);
    EXPECT_EQ(received[0].size, 520u);
    EXPECT_EQ(received[0].text, u"/Daily backup");
    EXPECT_EQ(received[0].thread, GetCurrentThreadId()) << "handled on the user-interface thread";
    // "/Daily backup" is 13 characters, or 26 bytes, so every byte from offset 26 to 520 must be
    // zero.
    EXPECT_TRUE(std::all_of(received[0].bytes.begin() + 26, received[0].bytes.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_FALSE(std::filesystem::exists(runtime / "1.sock")) << "the dead process's socket is cleared away";
    DestroyWindow(main);
    unsetenv("BRIMVALE_RUNTIME_DIR");
}

TEST(CopyDataBetweenProcesses, BrokenRequestsAreIgnoredAndTheFirstProcessCarriesOn)
{
    auto runtime = testsupport::ScratchFolder("run");
    setenv("BRIMVALE_RUNTIME_DIR", runtime.c_str(), 1);
    std::vector<Received> received;
    HWND main = MakeMainWindow(received);
    auto socketPath = runtime / (std::to_string(getpid()) + ".sock");
    auto handle = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(main));

    // '/' and 'X' at even offsets with zero high bytes make the UTF-16 text "/X" inside the zeroed
    // 520-byte block.
    std::vector<std::uint8_t> field(520, 0);
    field[0] = '/';
    field[2] = 'X';
    auto valid = CopyFrame(handle, field);
    std::atomic<int> answered{0};
    std::atomic<bool> done{false};
    std::vector<std::uint8_t> unterminatedAnswer;
    struct Plan {
        std::vector<std::uint8_t> bytes;
        bool expectAnswer;
    };
    std::vector<Plan> plans;
    plans.push_back({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false}); // not one of ours
    plans.push_back({std::vector<std::uint8_t>(valid.begin(), valid.begin() + 100), false}); // sender died mid-request
    auto wrongCount = valid;
    wrongCount[16 + 24] = 0x58; // the block claims 600 bytes, 520 follow
    wrongCount[16 + 25] = 0x02;
    plans.push_back({wrongCount, false});
    auto unknownOp = valid;
    unknownOp[4] = 9;
    plans.push_back({unknownOp, false});
    auto hugeHeader = valid;
    hugeHeader[10] = 0x7F; // a payload far beyond the limit
    plans.push_back({hugeHeader, false});
    // The handle is off by 4, so it names no window: the bridge answers, but nothing is delivered.
    plans.push_back({CopyFrame(handle + 4, field), true}); // no such window: answered, nothing delivered
    struct Context {
        std::vector<Plan>* plans;
        std::filesystem::path path;
        std::uint64_t handle;
        std::vector<std::uint8_t> valid;
        std::atomic<int>* answered;
        std::vector<std::uint8_t>* unterminated;
        std::atomic<bool>* done;
    } context{&plans, socketPath, handle, valid, &answered, &unterminatedAnswer, &done};
    // answered counts the plans whose outcome matched their expectation. The test needs it to
    // equal plans.size(), meaning each broken frame got no answer and only the unknown window did.
    HANDLE worker = CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
        auto* c = static_cast<Context*>(p);
        for (auto& plan : *c->plans)
            if (Exchange(c->path, plan.bytes, true) == plan.expectAnswer)
                ++*c->answered;
        // A sender that goes away without waiting for the answer.
        Exchange(c->path, c->valid, false);
        // A text without its terminator.
        Exchange(c->path, CopyFrame(c->handle, {'a', 0, 'b', 0, 'c', 0}), true, c->unterminated);
        *c->done = true;
        return 0;
    }, &context, 0, nullptr);
    EXPECT_TRUE(TestDriver::PumpUntil([&] { return done.load(); }, 60000));
    // Two deliveries are expected: the frame from the sender that did not wait, and the
    // unterminated text.
    EXPECT_TRUE(TestDriver::PumpUntil([&] { return received.size() >= 2; }, 10000));
    WaitForSingleObject(worker, 5000);
    CloseHandle(worker);
    EXPECT_EQ(answered.load(), static_cast<int>(plans.size()));
    ASSERT_EQ(received.size(), 2u);
    // The two good requests came on separate connections, in either order.
    std::sort(received.begin(), received.end(), [](const Received& a, const Received& b) { return a.size < b.size; });
    EXPECT_EQ(received[0].size, 6u);
    EXPECT_EQ(received[0].text, u"abc") << "read up to the guard after the block, not beyond";
    EXPECT_EQ(received[1].size, 520u);
    EXPECT_EQ(received[1].text, u"/X");
    auto reply = platform::ui::DecodeBridgeReply(unterminatedAnswer.data(), unterminatedAnswer.size());
    ASSERT_TRUE(reply);
    // The reply carries the window procedure's return value of 1.
    EXPECT_EQ(reply->value, 1);
    EXPECT_TRUE(IsWindow(main));
    DestroyWindow(main);
    unsetenv("BRIMVALE_RUNTIME_DIR");
}

TEST(CopyDataProtocol, FramesRoundTripAndMalformedOnesAreRefused)
{
    using namespace platform::ui;
    BridgeRequest find;
    find.op = BridgeOp::Find;
    find.hasName = true;
    find.windowName = MainCaption;
    auto bytes = EncodeBridgeRequest(find);
    auto back = DecodeBridgeRequest(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->windowName, MainCaption);
    EXPECT_FALSE(back->hasClass);
    // Every proper prefix of a valid frame must be refused, and so must a frame with one byte too
    // many.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(DecodeBridgeRequest(bytes.data(), cut)) << cut;
    auto extra = bytes;
    extra.push_back(0);
    EXPECT_FALSE(DecodeBridgeRequest(extra.data(), extra.size()));
    auto flags = bytes;
    flags[16] = 0; // says no name, yet carries one
    EXPECT_FALSE(DecodeBridgeRequest(flags.data(), flags.size()));
    BridgeReply reply{0, 42, u"caption"};
    auto replyBytes = EncodeBridgeReply(reply);
    auto replyBack = DecodeBridgeReply(replyBytes.data(), replyBytes.size());
    ASSERT_TRUE(replyBack);
    EXPECT_EQ(replyBack->value, 42);
    EXPECT_EQ(replyBack->text, u"caption");
}

TEST(CopyDataBetweenProcesses, ARuntimeFolderOfAnotherUserIsNotUsed)
{
    auto runtime = testsupport::ScratchFolder("run");
    // Giving the folder to another user ID needs privilege, so without it the test is skipped.
    if (chown(runtime.c_str(), getuid() + 1, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "needs the right to give a folder away";
    setenv("BRIMVALE_RUNTIME_DIR", runtime.c_str(), 1);
    std::vector<Received> received;
    HWND main = MakeMainWindow(received);
    // No socket is created in a folder this user does not own, and FindForeignWindow finds no
    // window through it.
    EXPECT_FALSE(std::filesystem::exists(runtime / (std::to_string(getpid()) + ".sock")));
    EXPECT_EQ(platform::ui::FindForeignWindow(nullptr, MainCaption), nullptr);
    DestroyWindow(main);
    unsetenv("BRIMVALE_RUNTIME_DIR");
}
