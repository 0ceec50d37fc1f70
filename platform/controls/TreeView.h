#pragma once
// The tree view's items and the layout its painter and hit tests share. The window class is
// registered by RegisterTreeViewClass (Controls.h).

#include <string>

#include "platform/controls/Controls.h"

namespace platform::ui {

struct TreeNode {
    HTREEITEM handle = nullptr; // never reused, so a stale handle finds nothing
    TreeNode* parent = nullptr; // null for the root's children
    TreeNode* first = nullptr;
    TreeNode* last = nullptr;
    TreeNode* next = nullptr;
    TreeNode* prev = nullptr;
    std::u16string text;
    int image = 0;
    int selectedImage = 0;
    UINT state = 0; // TVIS_*
    int children = 0; // cChildren as given, when childrenSet
    bool childrenSet = false;
    LPARAM lParam = 0;
    bool deleting = false; // unlinked, waiting for its TVN_DELETEITEMW
    // Layout, valid while layoutGeneration matches the tree's.
    unsigned layoutGeneration = 0;
    int row = -1;
    int level = 0;
    int textWidth = -1; // measured on first need, -1 after the text or font changed

    // The button shows while the item has children, or says it has (cChildren).
    bool HasButton() const { return childrenSet ? children != 0 : first != nullptr; }
    bool Expanded() const { return (state & TVIS_EXPANDED) != 0; }
};

// Sizes every row is laid out with.
struct TreeMetrics {
    int itemHeight = 16;
    int indent = 19;
    int imageWidth = 0; // 0 without a normal image list
    int imageHeight = 0;
    int stateWidth = 0; // 0 without a state image list
    int scrollX = 0; // pixels scrolled to the right
    DWORD style = 0;
};

// One row's parts in client x coordinates, left to right.
struct TreeRowParts {
    int indentLeft; // the row's indent starts here (its ancestors' columns)
    int buttonLeft; // the item's own line-and-button column, buttonRight - indent when it has none
    int buttonRight; // state image, icon and label follow
    int stateRight;
    int iconRight;
    int labelRight; // the label is [iconRight, labelRight)
};
// The column the root items' buttons stand in, present with TVS_LINESATROOT.
bool HasRootColumn(DWORD style);
TreeRowParts RowParts(const TreeNode& node, const TreeMetrics& metrics);

} // namespace platform::ui
