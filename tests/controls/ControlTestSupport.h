#pragma once
// A parent window for controls under test: it records what its controls tell it (WM_COMMAND,
// WM_DRAWITEM with the font selected at the time, the colour messages) and may answer the colour
// messages with a brush of its own. Also the dialog font, pixel reads and the snapshot folder.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/user/User.h"

namespace controltest {

struct Notification {
    int id;
    WORD code;
    HWND control;
};

struct DrawItemRecord {
    DRAWITEMSTRUCT item;
    HFONT font; // selected into the item's context when it arrived
};

struct ParentRecord {
    std::vector<Notification> notifications;
    std::vector<DrawItemRecord> drawItems;
    std::vector<UINT> colourMessages;
    std::vector<POINT> clicks; // WM_LBUTTONDOWN on the parent itself
    HBRUSH answerBrush = nullptr; // answered to every colour message when set
    COLORREF answerTextColour = CLR_INVALID;
};

// Registers the controls and the parent class, installs drawing and resets the record.
void SetupControls();
ParentRecord& Record();
// A visible top-level parent with the button face as its background.
HWND MakeParent(int width, int height);
HWND MakeControl(const char16_t* className, const char16_t* text, DWORD style, HWND parent, RECT rect, int id,
    DWORD exStyle = 0);
// "MS Sans Serif" 8 point, the dialogs' font.
HFONT DialogFont();
TEXTMETRICW DialogFontMetrics();
std::vector<WORD> CodesFrom(HWND control);

// The window's pixels as they are on its surface now (after pumping).
std::shared_ptr<platform::ui::DibSurface> Pixels(HWND hwnd);
COLORREF PixelAt(const platform::ui::DibSurface& image, int x, int y);
int CountColour(const platform::ui::DibSurface& image, COLORREF colour, RECT area);
// Saves <build>/snapshots/controls/<name>.png.
void Snapshot(HWND hwnd, const std::string& name);

} // namespace controltest
