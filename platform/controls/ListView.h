#pragma once
// The list view ("SysListView32"): in report view rows of items with sub-item texts under a
// header child, selection and focus states, sorting by the program's callback, owner-drawn or
// custom-drawn rows, and the notifications of clicks, keys, state changes and deletions; in the
// icon, small icon and list views items placed on a grid or where the program puts them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/controls/IncrementalSearch.h"

namespace platform::ui {

struct ListViewItem {
    std::uint64_t id = 0; // stays the item's while it lives; positions change
    std::vector<std::u16string> texts; // by sub-item
    UINT state = 0;
    LPARAM lParam = 0;
    int image = -1;
    int indent = 0;
    bool dying = false; // its LVN_DELETEITEM is being sent
    POINT position{}; // in list coordinates, when the program placed it in an icon view
    bool placed = false; // else it sits in its grid cell
    SIZE label{}; // measured label, valid while labelGeneration matches the list's
    unsigned labelGeneration = 0;
};

struct ListViewColumn {
    int width = 0;
    int fmt = LVCFMT_LEFT;
    int subItem = 0;
    int image = -1;
    std::u16string text;
};

struct ListViewState {
    std::vector<std::unique_ptr<ListViewItem>> items;
    IncrementalSearch search; // the letters typed to find an item
    std::vector<ListViewColumn> columns;
    std::uint64_t nextId = 1;
    HWND header = nullptr;
    HFONT ownFont = nullptr;
    DWORD extendedStyle = 0;
    HIMAGELIST normalImages = nullptr;
    HIMAGELIST smallImages = nullptr;
    HIMAGELIST stateImages = nullptr;
    COLORREF backColor = CLR_DEFAULT;
    COLORREF textColor = CLR_DEFAULT;
    COLORREF textBackColor = CLR_DEFAULT;
    int fontHeight = 0; // of the list's font, 0 until measured
    int rowHeight = 0; // fixed when owner-drawn: the parent's WM_MEASUREITEM answer
    int top = 0; // first visible row
    bool clickPending = false; // NM_CLICK goes on the release of a press inside the control
    bool rightClickPending = false;
    // Icon views: the scroll offset, the measuring generation and the widest label it found.
    POINT origin{};
    unsigned layoutGeneration = 1;
    int widestLabel = -1;
    int hotItem = -1;
    HWND editor = nullptr; // the label editor while one runs
    std::uint64_t editedId = 0;
    bool endingEdit = false;
};

LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::ui
