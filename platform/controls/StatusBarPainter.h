#pragma once
// The classic status bar's look: the button face, each pane in a thin sunken border (raised for
// SBT_POPOUT, none for SBT_NOBORDERS) with its text in three tab-separated places (left, centre,
// right), and the size grip in the bottom-right corner.

#include <functional>

#include "platform/controls/StatusBar.h"

namespace platform::ui {

struct StatusBarLook {
    RECT client;
    std::vector<RECT> paneRects; // in order; simple mode has one
    std::vector<const StatusPane*> panes;
    HFONT font;
    bool grip;
    RECT gripRect;
};

// The part of a pane inside its border, where text and owner drawing go.
RECT StatusPaneInside(const RECT& pane);
// Owner-drawn panes are handed to `ownerDraw` with their number and inside rectangle.
void PaintStatusBar(HDC dc, const StatusBarLook& look, const std::function<void(int pane, const RECT& inside)>& ownerDraw);

} // namespace platform::ui
