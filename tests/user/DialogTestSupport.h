#pragma once
// Dialog templates written byte by byte in Windows' layouts, small stand-in controls that answer
// the dialog manager as push buttons, check boxes, radio buttons, edits, labels and a page
// container do, a pump that routes keys through IsDialogMessageW, and snapshots.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/user/User.h"

namespace dlgtest {

// Control kinds of the stand-in class "DlgTestControl", chosen by the button-type bits of the style.
constexpr DWORD PushButton = 0x0;
constexpr DWORD DefPushButton = 0x1;
constexpr DWORD CheckBox = 0x3;
constexpr DWORD GroupBox = 0x7;
constexpr DWORD RadioButton = 0x9;
constexpr DWORD OwnerDrawButton = 0xB;
constexpr DWORD Edit = 0xC;
constexpr DWORD Label = 0xD;
// Owner-drawn buttons keep their default state apart from the style, as a program's own do.
constexpr LONG_PTR OwnerDrawDefault = 0x100;

class TemplateBuilder {
public:
    // An extended template writes DLGTEMPLATEEX; a face writes DS_SETFONT.
    TemplateBuilder(DWORD style, short cx, short cy, std::u16string title = u"", bool extended = false,
        std::u16string face = u"MS Sans Serif", WORD points = 8);
    TemplateBuilder& At(short x, short y);
    TemplateBuilder& Item(std::u16string className, std::u16string text, DWORD id, DWORD style, short x, short y, short cx,
        short cy);
    // A stand-in control: WS_CHILD | WS_VISIBLE and the kind in the type bits.
    TemplateBuilder& Control(DWORD kind, std::u16string text, DWORD id, DWORD style, short x, short y, short cx, short cy);
    std::vector<BYTE> Bytes() const;

private:
    struct ItemRecord {
        std::u16string className;
        std::u16string text;
        DWORD id;
        DWORD style;
        short x, y, cx, cy;
    };
    DWORD style_;
    short x_ = 0, y_ = 0, cx_, cy_;
    std::u16string title_;
    bool extended_;
    std::u16string face_;
    WORD points_;
    std::vector<ItemRecord> items_;
};

void RegisterControls();
// Every WM_COMMAND a dialog made by these tests received, as (id, notification, control).
struct CommandRecord {
    HWND dialog;
    int id;
    int code;
    HWND control;
};
std::vector<CommandRecord>& Commands();
// The dialog procedure of these tests: records commands; EndDialog on nothing by default.
INT_PTR RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Reads and dispatches the thread's messages, routing them through IsDialogMessageW(dialog).
void PumpDialog(HWND dialog);
void PressKey(HWND dialog, int key, bool shift = false, bool alt = false);
int FocusId();
bool IsDefaultLook(HWND control);

// Each dialog test starts with no scripts, the stand-in controls registered and no commands
// recorded, and leaves no window behind.
struct DialogTestBase : ::testing::Test {
    void SetUp() override;
    void TearDown() override;
};

// Saves <build>/snapshots/user/<name>.png.
void Snapshot(HWND hwnd, const std::string& name);

} // namespace dlgtest
