/*
 * A parent window for edit tests, built per test by a gtest fixture. SetUp registers the edit
 * class and the parent class, creates a visible parent and makes it active, then pumps until idle.
 * Controls made through MakeControl get the fixture's own dialog font. The parent's procedure
 * reaches the running fixture through the static current_ pointer and appends control WM_COMMAND
 * codes and colour requests to one list, which the query methods filter by sender. TearDown
 * destroys the window before releasing the font and brush.
 */
#pragma once
// A parent window for controls under test: it records the notifications (WM_COMMAND) and colour
// requests (WM_CTLCOLOR*) its children send, can answer those with a brush of its own, and gives
// every control the dialog font.

#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

namespace controlstest {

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
        info.lpszClassName = u"ControlsTestParent";
        RegisterClassExW(&info);
        // Set before the parent is created so messages sent during creation already reach this
        // fixture; only one fixture can be current at a time.
        current_ = this;
        font_ = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"MS Sans Serif");
        parent_ = CreateWindowExW(0, u"ControlsTestParent", u"Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 420, 320,
            nullptr, nullptr, nullptr, nullptr);
        SetActiveWindow(parent_);
        platform::ui::TestDriver::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The window and its controls are destroyed and pumped first, so no control still holds
        // the font or brush when they are deleted below.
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
        // The style is passed through unchanged, so callers must include WS_CHILD themselves.
        HWND hwnd = CreateWindowExW(exStyle, cls, text, style, rect.left, rect.top, rect.right - rect.left,
            rect.bottom - rect.top, parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        EXPECT_TRUE(hwnd);
        // TRUE asks the control to redraw with the new font at once.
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
        // A previous brush is deleted before being replaced; TearDown deletes the last one.
        if (brush_)
            DeleteObject(brush_);
        brush_ = CreateSolidBrush(colour);
    }

private:
    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        ControlsFixture* self = current_;
        // A zero lParam means the command did not come from a control, so it is not recorded.
        if (self && message == WM_COMMAND && lParam)
            self->received_.push_back({reinterpret_cast<HWND>(lParam), message, HIWORD(static_cast<DWORD>(wParam))});
        if (self && (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORSCROLLBAR)) {
            self->received_.push_back({reinterpret_cast<HWND>(lParam), message, 0});
            // Returns brush_ as it is; before AnswerColour is called that is null.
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
