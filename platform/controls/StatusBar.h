#pragma once
// The status bar ("msctls_statusbar32"): panes up to right edges given by the program (-1 runs
// to the end), each with a text and a drawing kind, or one text in simple mode; a size grip
// while the parent can be sized; it places itself along its parent's bottom edge.

#include <string>
#include <vector>

#include "platform/controls/Controls.h"

namespace platform::ui {

struct StatusPane {
    std::u16string text;
    UINT kind = 0; // SBT_* bits
    LPARAM data = 0; // the owner-drawn pane's value
};

struct StatusBarState {
    std::vector<int> edges{-1};
    std::vector<StatusPane> panes{1};
    StatusPane simplePane;
    bool simple = false;
    int minHeight = 0;
    HFONT ownFont = nullptr;
};

// The borders the bar keeps: around the panes horizontally and vertically, and between panes.
constexpr int StatusHorizontalBorder = 0;
constexpr int StatusVerticalBorder = 2;
constexpr int StatusPaneGap = 2;

LRESULT StatusBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::ui
