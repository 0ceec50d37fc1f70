#pragma once
// The operating system's CD burning after a backup into the burning staging folder.

#include "platform/base/WinTypes.h"

// Creates the system's CD burning object and asks it to burn the staging folder, with the main
// window (the root of owner) as the owner of its wizard. Nothing happens when the object cannot
// be created. Returns whether burning was started.
bool StartCdBurning(HWND owner);
