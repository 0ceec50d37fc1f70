#pragma once
// Files dropped from the desktop: a window that accepts files (WS_EX_ACCEPTFILES, set by
// DragAcceptFiles or at creation) gets WM_DROPFILES with an HDROP, a global memory block holding
// a DROPFILES header and the paths as a double-zero list, which the receiver reads and frees.

#include <string>
#include <vector>

#include "platform/user/UserTypes.h"

struct HDROP__;
using HDROP = HDROP__*;

struct DROPFILES {
    DWORD pFiles; // offset of the file list from the start of the block
    POINT pt;     // the drop point, in the target's client coordinates
    BOOL fNC;     // the point lies in the non-client area
    BOOL fWide;   // the list is UTF-16 (else ANSI)
};

void DragAcceptFiles(HWND hwnd, BOOL fAccept);
// 0xFFFFFFFF: the number of files; a null buffer: the length of file iFile; else copies at most
// cch - 1 characters and the terminator and returns the number of characters copied.
UINT DragQueryFileW(HDROP hDrop, UINT iFile, LPWSTR lpszFile, UINT cch);
// The drop point in client coordinates; TRUE when it lies in the client area.
BOOL DragQueryPoint(HDROP hDrop, LPPOINT lppt);
void DragFinish(HDROP hDrop);

namespace platform::ui {

// The window that takes files dropped at a screen point: the window under it or its nearest
// ancestor that accepts files; null when none does.
HWND FileDropTargetAt(POINT screen);
// Whether the top-level window or a window inside it accepts files.
bool HoldsFileDropTarget(HWND topLevel);
// Posts WM_DROPFILES with the Windows paths to FileDropTargetAt(screen); false when no window
// takes them (or the list is empty), and then nothing is posted.
bool DropFilesAt(POINT screen, const std::vector<std::u16string>& paths);

// A screen that announces drop targets to other programs (the X11 one) learns when a top-level
// window starts or stops holding one.
class DropTargetHost {
public:
    virtual ~DropTargetHost() = default;
    virtual void DropTargetsChanged(HWND topLevel, bool holdsTarget) = 0;
};
void SetDropTargetHost(DropTargetHost* host);

} // namespace platform::ui
