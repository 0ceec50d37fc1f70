#pragma once
// Draws the tree view's visible rows in the classic look: dotted lines, plus and minus boxes,
// images, labels with the selection or drop highlight and the focus rectangle.

#include <vector>

#include "platform/controls/TreeView.h"

namespace platform::ui {

struct TreeLook {
    bool focused = false;
    COLORREF background = 0;
    COLORREF text = 0;
    COLORREF line = 0;
    HFONT font = nullptr;
    HIMAGELIST images = nullptr;
    HIMAGELIST stateImages = nullptr;
    const TreeNode* dropTarget = nullptr;
};

// Paints rows[topRow...] that meet the paint rectangle (client coordinates); nothing else is
// looked at, so a paint costs the same whatever the item count.
void PaintTree(HDC dc, const RECT& client, const RECT& paint, const std::vector<TreeNode*>& rows, int topRow,
    const TreeMetrics& metrics, const TreeLook& look);

} // namespace platform::ui
