#pragma once
// How a resizable dialog's controls follow its client edges. Each control has one anchor per
// direction: its far edge keeps its margin to the client edge (it stretches), keeps its extent,
// moves with the client edge keeping its extent (the bottom-right buttons), or keeps its distance
// to the near edge of another control (given by that control's id).

#include <vector>

#include "platform/base/WinTypes.h"

class CRgn;
class CWnd;

constexpr int AnchorMargin = -1;
constexpr int AnchorExtent = -2;
constexpr int AnchorFarEdge = -3;

constexpr int AnchorHorizontal = 0;
constexpr int AnchorVertical = 1;

// The far edge's new coordinate: margin: clientEdge - recorded; extent: origin + recorded; another
// control: that control's left or top in dialog client coordinates - recorded.
int AnchorControl(CWnd* dialog, int direction, int anchor, int recorded, int origin, int clientEdge);

// The control's rectangle in the dialog's client coordinates, inset by 2 on every side, into
// region; false (region untouched) when the dialog has no such control.
bool GetControlRegion(CWnd* dialog, int controlId, CRgn* region);

struct AnchoredControl {
    int id;
    int horizontal;
    int vertical;
};

// One dialog class's table and the values recorded from its template. The values are the class's,
// shared by its instances, and recorded again by every dialog that opens.
class ControlAnchors {
public:
    explicit ControlAnchors(std::vector<AnchoredControl> table);

    // Left, top and each direction's margin or extent, from the controls where they stand now.
    void Record(CWnd* dialog);
    // Places every control for the dialog's client size without repainting, then repaints once.
    void Move(CWnd* dialog) const;

private:
    struct Recorded {
        bool present = false;
        int left = 0, top = 0, horizontal = 0, vertical = 0;
    };
    std::vector<AnchoredControl> m_table;
    std::vector<Recorded> m_recorded;
};
