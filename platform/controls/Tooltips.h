#pragma once
// Tooltips ("tooltips_class32"): tools are windows or rectangles of a window; the mouse messages
// that reach the tools (relayed by the program, or seen by subclassing the tool's window) start
// a timer, and after the initial delay the tip shows its text below the pointer until a click,
// the pointer leaving the tool, or the automatic pop. A tool's text may be asked of its window
// each time (TTN_NEEDTEXTW); with a maximum width the text wraps into several lines.

#include <string>
#include <vector>

#include "platform/controls/Controls.h"

namespace platform::ui {

struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE instance = nullptr;
    UINT resourceId = 0; // a string resource of `instance` when not 0
    bool callback = false;
    std::u16string text;
    LPARAM lParam = 0;
};

struct TooltipState {
    std::vector<Tool> tools;
    bool active = true;
    int maxWidth = -1;
    int initialDelay = -1; // -1: the automatic delays
    int autopopDelay = -1;
    int reshowDelay = -1;
    COLORREF backColor = CLR_DEFAULT;
    COLORREF textColor = CLR_DEFAULT;
    int current = -1; // the tool under the pointer
    bool shown = false;
    bool clicked = false; // a click hides the tip until the pointer moves to another tool
    bool waiting = false; // the initial (or reshow) delay is running
    std::u16string shownText;
    HFONT ownFont = nullptr;
};

LRESULT TooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::ui
