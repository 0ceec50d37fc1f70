#pragma once
// The sounds of the program's events, kept in the profile's "Main" section: "SndItem%dPlay"
// (default 1) and "SndItem%dFile" (a .wav path, default empty). Events: 1 start-up, 2 new task,
// 3 task completed, 4 task failed, 5 shutdown countdown.

#include "platform/base/WinTypes.h"

bool IsSoundEnabled(int event);
void SetSoundEnabled(int event, bool enabled);
// The event's file, at most 259 units (a longer stored path is cut). The buffer belongs to the
// calling thread and is overwritten by its next call.
const WCHAR* GetSoundFile(int event);
void SetSoundFile(int event, const WCHAR* path);

// Plays the event's file asynchronously when its sound is enabled and a file is set.
void PlayEventSound(int event);
