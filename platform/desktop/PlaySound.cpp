/*
 * PlaySoundW checks a request, can log it, and plays a WAV file by starting aplay as a child
 * process. The child's id is kept in `playing` under soundLock, and a new sound or a purge sends
 * that child SIGTERM. A synchronous call waits in the caller's thread, while SND_ASYNC hands the
 * wait to a detached thread. WaitForEnd clears `playing` before reaping, so a stop never signals a
 * reused id. Any exception becomes FALSE.
 */
#include "platform/desktop/PlaySound.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/Utf.h"
#include "platform/com/HostProcess.h"
#include "platform/desktop/WaveFile.h"
#include "platform/files/PathResolver.h"

namespace {

std::mutex soundLock; // guards playing
pid_t playing = -1;   // the aplay of the sound heard now; -1 when none

// Waits for the child's end without reaping it, so its id stays ours until `playing` no longer
// names it; a stop between the two cannot signal another process that got the same id.
void WaitForEnd(pid_t child)
{
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    {
        std::lock_guard guard(soundLock);
        if (playing == child)
            playing = -1;
    }
    platform::WaitHostProgram(child);
}

// Only sends SIGTERM and does not wait. The child's own waiter clears `playing`. Holding the lock
// keeps WaitForEnd from reaping the id between the check and the kill.
void StopPlaying()
{
    std::lock_guard guard(soundLock);
    if (playing > 0)
        kill(playing, SIGTERM);
}

// Appends one line per call, for example SND_ASYNC|SND_FILENAME (0x20001) with "a.wav" writes
// "20001 a.wav".
bool Record(const char* log, LPCWSTR name, DWORD flags)
{
    std::ofstream out(log, std::ios::app);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(flags));
    out << hex << ' ' << (name ? platform::ToUtf8(name) : std::string("-")) << '\n';
    return static_cast<bool>(out);
}

// The file must open and its size must be known before the WAV header check reads through the
// callback below.
bool PlayableFile(const std::filesystem::path& host)
{
    std::ifstream in(host, std::ios::binary);
    std::error_code ec;
    auto size = std::filesystem::file_size(host, ec);
    if (!in || ec)
        return false;
    return platform::IsPlayablePcmWave(
        [&in](std::uint64_t offset, void* buffer, std::size_t count) -> std::size_t {
            // A read that ran past the end sets eofbit and failbit, and seekg fails while they are
            // set, so the flags are cleared before each seek.
            in.clear();
            in.seekg(static_cast<std::streamoff>(offset));
            in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
            // This can be shorter than count at the end of the file.
            return static_cast<std::size_t>(in.gcount());
        },
        size);
}

BOOL Play(LPCWSTR pszSound, HMODULE hmod, DWORD flags)
{
    const char* log = std::getenv("BRIMVALE_SOUND_LOG");
    // An empty variable counts as unset.
    bool recording = log && *log;
    // The call is logged before any check, so rejected calls are recorded too.
    if (recording)
        Record(log, pszSound, flags);
    if (!pszSound || (flags & SND_PURGE)) {
        StopPlaying();
        return TRUE;
    }
    if (hmod || (flags & (SND_MEMORY | SND_ALIAS)) || !*pszSound)
        return FALSE;
    auto host = platform::ResolvePath(pszSound);
    if (!host || !std::filesystem::is_regular_file(*host) || !PlayableFile(*host))
        return FALSE;
    // In log mode the file checks still decide the result, but nothing plays and the current sound
    // is not stopped.
    if (recording)
        return TRUE;
    if (!platform::FindOnPath("aplay"))
        return FALSE;
    // SND_NOSTOP refuses rather than interrupting a sound that is still playing.
    if (flags & SND_NOSTOP) {
        std::lock_guard guard(soundLock);
        if (playing > 0)
            return FALSE;
    }
    StopPlaying();
    std::vector<std::string> argv{"aplay", "-q"};
    if (const char* device = std::getenv("BRIMVALE_SOUND_DEVICE"); device && *device) {
        argv.push_back("-D");
        argv.push_back(device);
    }
    // "--" keeps a path that begins with '-' from being read as an option.
    argv.push_back("--");
    argv.push_back(host->string());
    pid_t child;
    {
        // The child is started and recorded under one lock, so another thread's StopPlaying sees
        // either no child or this one.
        std::lock_guard guard(soundLock);
        child = platform::StartHostProgram(argv);
        if (child < 0)
            return FALSE;
        playing = child;
    }
    // The detached thread owns the reap, so the caller gets TRUE even if aplay fails later.
    if (flags & SND_ASYNC) {
        std::thread(WaitForEnd, child).detach();
        return TRUE;
    }
    // This returns TRUE whatever aplay's exit status is.
    WaitForEnd(child);
    return TRUE;
}

} // namespace

BOOL PlaySoundW(LPCWSTR pszSound, HMODULE hmod, DWORD fdwSound)
{
    try {
        return Play(pszSound, hmod, fdwSound);
    } catch (...) {
        return FALSE;
    }
}
