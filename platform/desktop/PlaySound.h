#pragma once
// PlaySoundW for WAV files: the sound plays through aplay (alsa-utils) on the file's host path.
// Tests set BRIMVALE_SOUND_LOG to a host file: each call appends "<flags in hex> <name>" (or
// "<flags> -" for a null name) and nothing is played; BRIMVALE_SOUND_DEVICE names the ALSA
// device aplay plays on ("null" plays nowhere).

#include "platform/base/WinTypes.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_MEMORY = 0x0004;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_NOSTOP = 0x0010;
constexpr DWORD SND_PURGE = 0x0040;
constexpr DWORD SND_ALIAS = 0x00010000;
constexpr DWORD SND_FILENAME = 0x00020000;

// A null name stops the sound playing now. Otherwise the sound playing now stops first; with
// SND_ASYNC the call returns at once, else when the sound has ended. An empty name, a missing
// file, a file that is not a PCM WAV file or no aplay: FALSE, and nothing is heard (no default
// sound). Module handles, aliases and memory images are not supported (FALSE).
BOOL PlaySoundW(LPCWSTR pszSound, HMODULE hmod, DWORD fdwSound);
