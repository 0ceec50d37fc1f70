#pragma once
// Shutting the computer down: ExitWindowsEx asks systemd-logind on the system bus, without any
// password prompt, and returns without waiting, so the caller saves its data first. Tests set
// BRIMVALE_SYSTEM_BUS to the address of a private bus, which is then used instead of the system's.

#include "platform/base/WinTypes.h"

constexpr UINT EWX_LOGOFF = 0x00000000;
constexpr UINT EWX_SHUTDOWN = 0x00000001;
constexpr UINT EWX_REBOOT = 0x00000002;
constexpr UINT EWX_FORCE = 0x00000004;
constexpr UINT EWX_POWEROFF = 0x00000008;
constexpr UINT EWX_FORCEIFHUNG = 0x00000010;

constexpr DWORD SHTDN_REASON_MAJOR_APPLICATION = 0x00040000;

// EWX_SHUTDOWN (or EWX_POWEROFF), with or without the force flags: TRUE when the login manager
// accepted the power-off. FALSE with ERROR_PRIVILEGE_NOT_HELD when it says "no" or "challenge" or
// refuses access; ERROR_NOT_SUPPORTED when there is no bus or no login manager on it, and for
// log-off and reboot.
BOOL ExitWindowsEx(UINT uFlags, DWORD dwReason);
