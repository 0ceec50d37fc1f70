#pragma once
// The "ScrollBar" class: a scroll bar as a child window (SBS_HORZ or SBS_VERT) that reports to its
// parent with WM_HSCROLL or WM_VSCROLL, the control's handle in lParam.

#include "platform/user/UserTypes.h"

namespace platform::ui {
LRESULT CALLBACK ScrollBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
} // namespace platform::ui
