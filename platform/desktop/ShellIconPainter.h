#pragma once
// The shell's icons drawn in the classic look: folders, drives by type, the desktop's own items
// and a few kinds of file, at 16 or 32 pixels.

#include "platform/gdi/GdiTypes.h"

namespace platform {

enum class ShellIconKind {
    Document, // index 0 of the system image list: any file of no known kind
    Folder,
    OpenFolder,
    FixedDrive,
    RemovableDrive,
    CdDrive,
    NetworkDrive,
    Desktop,
    MyDocuments,
    MyComputer,
    TextFile,
    Program,
    Archive,
    Sound,
    Picture,
    WebPage,
    Count
};

// Draws the icon into the size by size square at (0, 0) of dc; what it leaves untouched keeps
// the colour the caller filled it with (the mask colour).
void PaintShellIcon(HDC dc, ShellIconKind kind, int size);

} // namespace platform
