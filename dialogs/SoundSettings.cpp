/*
 * Reads and writes each event's sound switch and sound file in the profile's "Main" section, under
 * value names built from the event number, and plays an event's file through them.
 */
#include "dialogs/SoundSettings.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/desktop/PlaySound.h"
#include "platform/registry/Profile.h"

namespace {

constexpr const WCHAR* Section = u"Main";

// Formats the ASCII pattern with the event number, so ("SndItem%dPlay", 3) gives "SndItem3Play",
// then widens it one unit at a time; the 32-byte buffer cuts anything longer.
std::u16string ValueName(const char* pattern, int event)
{
    char narrow[32];
    std::snprintf(narrow, sizeof narrow, pattern, event);
    return std::u16string(narrow, narrow + std::char_traits<char>::length(narrow));
}

} // namespace

bool IsSoundEnabled(int event)
{
    // A missing value counts as enabled.
    return platform::GetProfileIntW(Section, ValueName("SndItem%dPlay", event).c_str(), 1) != 0;
}

void SetSoundEnabled(int event, bool enabled)
{
    platform::WriteProfileIntW(Section, ValueName("SndItem%dPlay", event).c_str(), enabled ? 1 : 0);
}

const WCHAR* GetSoundFile(int event)
{
    // One buffer per thread: the worker and the user-interface thread may both ask at once.
    thread_local WCHAR buffer[MAX_PATH];
    std::u16string path = platform::GetProfileStringW(Section, ValueName("SndItem%dFile", event).c_str(), u"");
    // A stored path longer than 259 units is cut, so the terminator always fits.
    size_t length = std::min<size_t>(path.size(), MAX_PATH - 1);
    std::copy_n(path.begin(), length, buffer);
    buffer[length] = 0;
    return buffer;
}

void SetSoundFile(int event, const WCHAR* path)
{
    platform::WriteProfileStringW(Section, ValueName("SndItem%dFile", event).c_str(), path ? path : u"");
}

void PlayEventSound(int event)
{
    if (!IsSoundEnabled(event))
        return;
    const WCHAR* file = GetSoundFile(event);
    // An empty file name plays nothing; SND_ASYNC makes the call return at once.
    if (file[0] != 0)
        PlaySoundW(file, nullptr, SND_ASYNC);
}
