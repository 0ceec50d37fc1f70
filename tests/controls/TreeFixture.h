#pragma once
// A tree view inside a parent that records what the tree tells it (WM_NOTIFY with the tree's
// records copied, WM_CONTEXTMENU) and lets a test answer any notification.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"

namespace treetest {

struct Heard {
    UINT message; // WM_NOTIFY or WM_CONTEXTMENU
    UINT code; // the notification code
    UINT action;
    HTREEITEM oldItem;
    HTREEITEM newItem;
    LPARAM newParam;
    POINT point; // ptDrag, or WM_CONTEXTMENU's screen point
};

using Answer = std::function<std::optional<LRESULT>(HWND tree, NMHDR& header)>;

class TreeFixture {
public:
    explicit TreeFixture(DWORD style, SIZE size = SIZE{200, 160});
    ~TreeFixture();
    TreeFixture(const TreeFixture&) = delete;
    TreeFixture& operator=(const TreeFixture&) = delete;

    HTREEITEM Add(HTREEITEM parent, const char16_t* text, HTREEITEM after = TVI_LAST, LPARAM param = 0, int image = -2);
    std::u16string Text(HTREEITEM item) const;
    UINT State(HTREEITEM item) const;
    HTREEITEM Next(UINT how, HTREEITEM from = nullptr) const;
    std::vector<std::u16string> Children(HTREEITEM parent) const; // texts in order
    RECT LabelRect(HTREEITEM item) const;
    POINT LabelCentre(HTREEITEM item) const; // screen coordinates
    // Codes of the notifications heard, in order (WM_CONTEXTMENU as the code 0).
    std::vector<UINT> Codes() const;
    std::vector<Heard> HeardOf(UINT code) const;

    HWND parent = nullptr;
    HWND tree = nullptr;
    std::vector<Heard> heard;
    Answer answer;
};

HFONT DialogFont();
// Saves <build>/snapshots/controls/<name>.png after the window has painted.
void Snapshot(HWND hwnd, const std::string& name);

} // namespace treetest
