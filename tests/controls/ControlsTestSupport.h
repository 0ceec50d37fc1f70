#pragma once
// What the control tests share. Each kind of parent window records what its controls tell it:
// - a host (MakeHost) keeps scroll reports, owner drawing and notifications and lets a test answer
//   custom drawing: the common controls' tests;
// - the button parent (MakeParent(width, height)) keeps WM_COMMAND, owner drawing with the font
//   selected at the time and the colour messages, and may answer those: buttons and statics;
// - the list parent (MakeParent(rect, answer)) keeps WM_COMMAND and the owner-draw records, and
//   lets a test answer any message: list and combo boxes;
// - ControlsFixture, a fixture whose parent keeps WM_COMMAND and colour requests: edits.
// Also the dialog font, pixel reads, key presses and snapshots under <build>/snapshots/controls.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

namespace controlstest {

struct Scroll {
    UINT message; // WM_HSCROLL or WM_VSCROLL
    WORD code;
    WORD position;
    HWND from;
};

struct CustomDrawCall {
    DWORD stage;
    DWORD_PTR item;
    UINT state;
};

struct Host {
    HWND hwnd = nullptr;
    std::vector<Scroll> scrolls;
    std::vector<CustomDrawCall> customDraws;
    std::vector<DRAWITEMSTRUCT> drawItems;
    std::vector<UINT> notifyCodes;
    // The row height given to owner-drawn controls asking WM_MEASUREITEM; 0 leaves theirs.
    UINT measureHeight = 0;
    std::vector<MEASUREITEMSTRUCT> measures;
    // Draws owner-drawn items after they are recorded; unset draws nothing.
    std::function<void(const DRAWITEMSTRUCT&)> drawItem;
    // Answers NM_CUSTOMDRAW; unset answers CDRF_DODEFAULT.
    std::function<LRESULT(NMCUSTOMDRAW&)> customDraw;
    // Answers any other WM_NOTIFY; unset answers 0.
    std::function<LRESULT(NMHDR&)> notify;
};

// Installs drawing and registers the common controls.
void Start();
// Installs drawing, registers the standard controls and the button and list parents, and empties
// their records.
void StartStandardControls();
// "MS Sans Serif" 8 point, the dialogs' font.
HFONT DialogFont();
// Destroys every host made so far, with its controls.
void DestroyHosts();

// Tests of controls start the controls and leave no window behind.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { DestroyHosts(); }
};
// A visible top-level window of the given style and screen rectangle, hosting controls.
Host& MakeHost(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT rect = {40, 40, 360, 240});
HWND MakeControl(Host& host, LPCWSTR className, DWORD style, RECT rect, int id = 100, DWORD exStyle = 0);
// Saves the window (with its frame) and returns where.
// When tests/controls/snapshots/<name>.png exists the picture is compared with it pixel for pixel;
// a difference is a failure with <name>-diff.png beside the snapshot (differing pixels red).
// BRIMVALE_UPDATE_SNAPSHOTS=1 writes the reference instead.
std::string Snapshot(HWND hwnd, const std::string& name);
// A snapshot whose reference must exist.
void ExpectSameAsReference(HWND hwnd, const std::string& name);
// The colour of a client pixel as it is on the screen.
COLORREF ClientPixel(HWND hwnd, int x, int y);
// `count` pictures of `size` pixels: yellow, green, blue and red squares in turn, framed in black on
// a masked ground.
HIMAGELIST MakeSquareImages(int size, int count);

// The button parent.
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

ParentRecord& Record();
// A visible top-level parent with the button face as its background.
HWND MakeParent(int width, int height);
HWND MakeControl(const char16_t* className, const char16_t* text, DWORD style, HWND parent, RECT rect, int id,
    DWORD exStyle = 0);
TEXTMETRICW DialogFontMetrics();
std::vector<WORD> CodesFrom(HWND control);

// The window's pixels as they are on its surface now (after pumping).
std::shared_ptr<platform::ui::DibSurface> Pixels(HWND hwnd);
COLORREF PixelAt(const platform::ui::DibSurface& image, int x, int y);
int CountColour(const platform::ui::DibSurface& image, COLORREF colour, RECT area);

// The list parent.
struct Notice {
    UINT message; // WM_COMMAND, WM_DRAWITEM, WM_MEASUREITEM, WM_DELETEITEM
    int id;
    WORD code; // WM_COMMAND's notification
    HWND from;
    UINT itemId; // owner-draw records
    UINT action;
    UINT state;
};

// A visible top-level parent whose procedure records notices; `answer` may reply to any message.
HWND MakeParent(RECT rect, std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer = nullptr);
HWND MakeControl(const char16_t* className, DWORD style, HWND parent, RECT rect, int id, DWORD exStyle = 0);
// Sends the dialogs' font to the control.
void UseDialogFont(HWND control);

std::vector<Notice> Notices();
void ClearNotices();
// The notification codes a control sent in WM_COMMAND, in order.
std::vector<WORD> Codes(HWND control);

// Every item a list holds (LB_GETTEXT), one of them, and the selected ones (LB_GETSEL).
std::vector<std::u16string> ListTexts(HWND list);
std::u16string ListText(HWND list, int index);
std::vector<int> Selected(HWND list);

// One key press with modifiers: the keys before the last are held while the last is pressed (a
// capital letter is typed as its character); then the loop runs until idle.
void PressKeys(const std::vector<int>& keys);

// The same without running the loop first: the window as it is on its surface now.
void SnapshotNow(HWND hwnd, const std::string& name);
// Saves an area of the screen, which shows popups (a dropped list) over their owners, as
// <build>/snapshots/controls/<name>.png.
void SnapshotScreenArea(RECT area, const std::string& name);

// The edits' fixture.
struct Received {
    HWND from;
    UINT message;
    WORD code;
};

class ControlsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ui::InstallDrawing();
        platform::ui::TestDriver::Reset();
        platform::ui::RegisterEditClass();
        WNDCLASSEXW info{};
        info.cbSize = sizeof(info);
        info.lpfnWndProc = ParentProc;
        info.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
        info.lpszClassName = u"ControlsFixtureParent";
        RegisterClassExW(&info);
        current_ = this;
        font_ = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"MS Sans Serif");
        parent_ = CreateWindowExW(0, u"ControlsFixtureParent", u"Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 420, 320,
            nullptr, nullptr, nullptr, nullptr);
        SetActiveWindow(parent_);
        platform::ui::TestDriver::PumpUntilIdle();
    }
    void TearDown() override
    {
        DestroyWindow(parent_);
        platform::ui::TestDriver::PumpUntilIdle();
        DeleteObject(font_);
        if (brush_)
            DeleteObject(brush_);
        current_ = nullptr;
        platform::ui::TestDriver::Reset();
    }

    HWND MakeControl(const char16_t* cls, DWORD style, const char16_t* text, RECT rect, int id, DWORD exStyle = 0)
    {
        HWND hwnd = CreateWindowExW(exStyle, cls, text, style, rect.left, rect.top, rect.right - rect.left,
            rect.bottom - rect.top, parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        EXPECT_TRUE(hwnd);
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
        return hwnd;
    }
    HWND Parent() const { return parent_; }

    void ClearNotifications() { received_.clear(); }
    int Notifications(HWND from, WORD code) const
    {
        int n = 0;
        for (const Received& r : received_)
            n += r.from == from && r.message == WM_COMMAND && r.code == code;
        return n;
    }
    std::vector<WORD> NotificationCodes(HWND from) const
    {
        std::vector<WORD> codes;
        for (const Received& r : received_)
            if (r.from == from && r.message == WM_COMMAND)
                codes.push_back(r.code);
        return codes;
    }
    std::vector<UINT> ColourAsks(HWND from) const
    {
        std::vector<UINT> asks;
        for (const Received& r : received_)
            if (r.from == from && r.message != WM_COMMAND)
                asks.push_back(r.message);
        return asks;
    }
    // From now on the parent answers colour requests with a brush of this colour.
    void AnswerColour(COLORREF colour)
    {
        if (brush_)
            DeleteObject(brush_);
        brush_ = CreateSolidBrush(colour);
    }

private:
    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        ControlsFixture* self = current_;
        if (self && message == WM_COMMAND && lParam)
            self->received_.push_back({reinterpret_cast<HWND>(lParam), message, HIWORD(static_cast<DWORD>(wParam))});
        if (self && (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORSCROLLBAR)) {
            self->received_.push_back({reinterpret_cast<HWND>(lParam), message, 0});
            return reinterpret_cast<LRESULT>(self->brush_);
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    static inline ControlsFixture* current_ = nullptr;
    HWND parent_ = nullptr;
    HFONT font_ = nullptr;
    HBRUSH brush_ = nullptr;
    std::vector<Received> received_;
};

} // namespace controlstest
