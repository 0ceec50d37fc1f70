#pragma once
// Accelerator tables: keystrokes that stand for commands. A table comes from an ACCELERATORS
// resource (8-byte entries, 0x80 on the last) or from an array; TranslateAcceleratorW turns a
// matching key message into WM_COMMAND (high word 1) or, for a system-menu item, WM_SYSCOMMAND.

#include <cstddef>

#include "platform/user/UserTypes.h"

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
using LPACCEL = ACCEL*;

// Tables loaded from a module live as long as the program; loading the same resource again gives
// the same handle.
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
HACCEL CreateAcceleratorTableW(LPACCEL entries, int count);
// Only tables made by CreateAcceleratorTableW are freed; FALSE for an unknown handle.
BOOL DestroyAcceleratorTable(HACCEL table);
// With a null buffer, the number of entries; else copies at most `count` entries.
int CopyAcceleratorTableW(HACCEL table, LPACCEL entries, int count);
// TRUE when the message matched an entry (the keystroke is then used up, even when the command is
// not sent because its menu item is greyed or disabled).
int TranslateAcceleratorW(HWND hwnd, HACCEL table, LPMSG msg);

namespace platform::ui {
// A table from resource bytes of known size; entries past the size or after the end mark are not
// read. Null when no whole entry is there.
HACCEL LoadAcceleratorTemplate(const void* bytes, std::size_t size);
} // namespace platform::ui
