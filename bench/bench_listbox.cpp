// An owner-drawn list box holding 1,000, 10,000 and 100,000 lines (the log window's case): the
// time to add one line, make it the top index and repaint, which should not grow with the
// number of lines. Prints the time per line at each size and the ratio of the largest size to
// the smallest (about 1.0 is the goal).
// Usage: bench_listbox [lines added per size] (default 2000).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/BenchSupport.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/controls/Controls.h"
#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

namespace {

// Draws each line as the log does: a background, coloured text, the focus rectangle.
LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MEASUREITEM) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 14;
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (d->itemID == static_cast<UINT>(-1) || d->itemAction == ODA_FOCUS) {
            DrawFocusRect(d->hDC, &d->rcItem);
            return TRUE;
        }
        char16_t text[256];
        LRESULT length = SendMessageW(d->hwndItem, LB_GETTEXT, d->itemID, reinterpret_cast<LPARAM>(text));
        FillRect(d->hDC, &d->rcItem, GetSysColorBrush((d->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        SetBkMode(d->hDC, TRANSPARENT);
        SetTextColor(d->hDC, RGB(0, 0, 128));
        TextOutW(d->hDC, d->rcItem.left + 2, d->rcItem.top, text, static_cast<int>(std::max<LRESULT>(length, 0)));
        return TRUE;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

double SecondsPerLine(int lines, int added)
{
    HWND owner = CreateWindowExW(0, u"BenchListOwner", u"", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, u"ListBox", u"",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL, 0, 0,
        640, 480, owner, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < lines; ++i)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"  Copying C:\\Documents and Settings\\User\\My Documents\\file.txt"));
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    platform::ui::TestDriver::PumpUntilIdle();
    double seconds = benchsupport::TimeOf([&] {
        for (int i = 0; i < added; ++i) {
            LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"12/01/2026 10:00:00: Task completed"));
            SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(at), 0);
            UpdateWindow(list);
        }
    });
    DestroyWindow(owner);
    return seconds / added;
}

} // namespace

int main(int argc, char** argv)
{
    int added = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    platform::ui::InstallDrawing();
    platform::ui::RegisterListBoxClass();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = u"BenchListOwner";
    RegisterClassExW(&wc);
    auto profile = platform::ui::DefaultEnvironment();
    profile.listBoxCapacity = 200000;
    platform::ui::SetEnvironment(profile);
    double first = 0, last = 0;
    for (int lines : {1000, 10000, 100000}) {
        double perLine = SecondsPerLine(lines, added);
        std::printf("list box of %6d lines: add, scroll to and repaint one line: %8.1f us\n", lines, perLine * 1e6);
        if (lines == 1000)
            first = perLine;
        last = perLine;
    }
    std::printf("ratio 100000 / 1000 lines: %.2f (goal: about 1.0)\n", first > 0 ? last / first : 0.0);
    return 0;
}
