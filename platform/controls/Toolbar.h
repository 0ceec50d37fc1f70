#pragma once
// The toolbar ("ToolbarWindow32"): a row (or rows, by the WRAP bits) of buttons with images from
// up to three image lists and texts under or beside them, checks and groups, drop-down arrows,
// hot tracking on flat bars, an insert mark, tips by command id, its customise dialog and its
// buttons kept in the registry.

#include <optional>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"

namespace platform::ui {

struct ToolbarButton {
    TBBUTTON record{};
    std::u16string text; // what iString named when the button was given
    int width = 0;       // TBIF_SIZE; 0 takes the bar's
};

struct ToolbarState {
    std::vector<ToolbarButton> buttons;
    std::vector<std::u16string> strings; // TB_ADDSTRINGW's pool
    HIMAGELIST images = nullptr;
    HIMAGELIST hotImages = nullptr;
    HIMAGELIST disabledImages = nullptr;
    HIMAGELIST ownImages = nullptr; // made for TB_ADDBITMAP, destroyed with the bar
    SIZE bitmapSize{16, 15};
    SIZE padding{7, 6};
    SIZE explicitSize{0, 0}; // TB_SETBUTTONSIZE; 0 follows the images and texts
    int minWidth = 0;
    int maxWidth = 0; // 0: no limit
    int maxTextRows = 1;
    int indent = 0;
    DWORD extendedStyle = 0;
    HWND tooltips = nullptr;
    HWND notify = nullptr; // TB_SETPARENT; null is the parent
    int hot = -1;
    int pressed = -1;       // the button held down by the mouse
    bool pressedInside = false;
    bool dropDownOpen = false;
    TBINSERTMARK insertMark{-1, 0};
    HFONT ownFont = nullptr;
    UINT structSize = sizeof(TBBUTTON);
    std::vector<int> toolIds; // the tips' tools, one per button with a command id
    // Laid out by ToolbarLayout: one rectangle per button (empty when hidden), the rows.
    std::vector<RECT> rects;
    int rows = 1;
    SIZE buttonSize{23, 21};
    SIZE total{0, 0};
    int textRows = 0;
};

constexpr int ToolbarDropDownArrowWidth = 14;
constexpr int ToolbarDefaultSeparator = 8;

// The button size from the images, the texts and the width range; then each button's place.
void ToolbarLayout(HWND hwnd, ToolbarState& state);
// The font the bar writes with.
HFONT ToolbarFont(HWND hwnd, const ToolbarState& state);
// Whether the button shows a text, and the arrow part of a drop-down button (empty when none).
bool ToolbarShowsText(HWND hwnd, const ToolbarState& state, const ToolbarButton& button);
RECT ToolbarArrowRect(const ToolbarState& state, int index);
bool ToolbarDrawsArrows(const ToolbarState& state);

// WM_NOTIFY to the window the bar reports to (TB_SETPARENT's, else its parent), header filled.
LRESULT ToolbarNotify(HWND toolbar, UINT code, NMHDR* header);

// The customise dialog's controls.
enum ToolbarCustomizeItem : int {
    CustomizeAvailableList = 201,
    CustomizeCurrentList = 202,
    CustomizeAddButton = 203,
    CustomizeRemoveButton = 204,
    CustomizeResetButton = 206,
    CustomizeMoveUpButton = 207,
    CustomizeMoveDownButton = 208,
};

// TB_CUSTOMIZE's dialog: runs modally over the bar's parent and changes the bar through its messages.
void RunToolbarCustomize(HWND toolbar);

// The record TB_SAVERESTOREW keeps: the buttons with their images, states, styles, ids and texts.
std::vector<BYTE> WriteToolbarRecord(const std::vector<ToolbarButton>& buttons);
// Nothing for a short, foreign or damaged record.
std::optional<std::vector<ToolbarButton>> ReadToolbarRecord(const BYTE* data, std::size_t size);

LRESULT ToolbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform::ui
