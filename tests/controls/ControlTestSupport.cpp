/*
 * Provides helpers shared by the control tests: a parent window class, window and font factories,
 * notification filtering, pixel reading and snapshots. The parent's window procedure records
 * WM_COMMAND notifications, owner-draw requests, colour messages and clicks into one file-level
 * ParentRecord. It can also answer colour messages with a text colour and brush set in that
 * record. SetupControls must run before any other helper: it registers the classes once per
 * process, installs drawing and resets the record. After that, MakeParent and MakeControl build
 * the windows, CodesFrom filters the recorded notifications by control, and the pixel and snapshot
 * helpers read back what was drawn.
 */
#include "tests/controls/ControlTestSupport.h"

#include <mutex>

#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/Snapshot.h"
#include "platform/user/WindowDC.h"
#include "tests/support/SnapshotReference.h"

namespace controltest {
namespace {

// Shared by every test in the process and reset only by SetupControls, so records pile up until
// that is called again.
ParentRecord record;

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // The low word is the control id, the high word is the notification code, and lParam is
        // the control's handle.
        record.notifications.push_back(
            {LOWORD(static_cast<DWORD_PTR>(wParam)), HIWORD(static_cast<DWORD_PTR>(wParam)), reinterpret_cast<HWND>(lParam)});
        return 0;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // The structure is copied together with the font currently selected in the DC, so tests
        // can check which font the control chose.
        record.drawItems.push_back({*item, static_cast<HFONT>(GetCurrentObject(item->hDC, OBJ_FONT))});
        // Something to see in the snapshot: a frame and the state as text.
        HBRUSH fill = CreateSolidBrush((item->itemState & ODS_SELECTED) ? RGB(0, 0, 128) : RGB(0, 128, 128));
        FillRect(item->hDC, &item->rcItem, fill);
        DeleteObject(fill);
        SetTextColor(item->hDC, RGB(255, 255, 255));
        SetBkMode(item->hDC, TRANSPARENT);
        std::u16string text = u"owner-drawn";
        if (item->itemState & ODS_SELECTED)
            text += u" selected";
        if (item->itemState & ODS_FOCUS)
            text += u" focus";
        if (item->itemState & ODS_DISABLED)
            text += u" disabled";
        RECT r = item->rcItem;
        DrawTextW(item->hDC, text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return TRUE;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        record.colourMessages.push_back(message);
        // CLR_INVALID means no text colour was requested, and a null brush leaves the answer to
        // DefWindowProcW.
        if (record.answerTextColour != CLR_INVALID)
            SetTextColor(reinterpret_cast<HDC>(wParam), record.answerTextColour);
        if (record.answerBrush)
            return reinterpret_cast<LRESULT>(record.answerBrush);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        // The signed macros keep the coordinates of clicks left of or above the client area
        // negative.
        record.clicks.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

void SetupControls()
{
    static std::once_flag once;
    // Classes are registered only once per process. InstallDrawing and the record reset run on
    // every call.
    std::call_once(once, [] {
        platform::ui::RegisterButtonClass();
        platform::ui::RegisterStaticClass();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ParentProc;
        // A system colour index plus one stands for that colour's brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
        wc.lpszClassName = u"ControlTestParent";
        RegisterClassExW(&wc);
    });
    platform::ui::InstallDrawing();
    record = ParentRecord{};
}

ParentRecord& Record() { return record; }

HWND MakeParent(int width, int height)
{
    // An unowned popup placed at the screen origin, pumped until idle so it is fully shown before
    // controls are added.
    HWND parent = CreateWindowExW(0, u"ControlTestParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
        nullptr, nullptr, nullptr);
    platform::ui::TestDriver::PumpUntilIdle();
    return parent;
}

HWND MakeControl(const char16_t* className, const char16_t* text, DWORD style, HWND parent, RECT r, int id,
    DWORD exStyle)
{
    // The id travels in the HMENU argument, as child windows require. The size is taken from the
    // rectangle's edges.
    HWND control = CreateWindowExW(exStyle, className, text, style | WS_CHILD, r.left, r.top, r.right - r.left,
        r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    // Every control gets the shared dialog font, set without a redraw.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont()), FALSE);
    return control;
}

HFONT DialogFont()
{
    // Created on the first call and then shared for the rest of the process. The negative height
    // asks for a character height of 11 logical units.
    static HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS Sans Serif");
    return font;
}

TEXTMETRICW DialogFontMetrics()
{
    TEXTMETRICW metrics{};
    // A memory DC is created only to measure the font, and the old font is restored before the DC
    // is deleted.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, DialogFont());
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    DeleteDC(dc);
    return metrics;
}

std::vector<WORD> CodesFrom(HWND control)
{
    std::vector<WORD> codes;
    for (const Notification& n : record.notifications)
        if (n.control == control)
            codes.push_back(n.code);
    return codes;
}

std::shared_ptr<platform::ui::DibSurface> Pixels(HWND hwnd)
{
    platform::ui::TestDriver::PumpUntilIdle();
    return platform::ui::WindowImage(hwnd);
}

COLORREF PixelAt(const platform::ui::DibSurface& image, int x, int y)
{
    // The pixel is masked to its low 24 bits before being converted to a COLORREF.
    return platform::ui::ColorFromPixel(image.At(x, y) & 0xFFFFFF);
}

int CountColour(const platform::ui::DibSurface& image, COLORREF colour, RECT area)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (image.Contains(x, y) && PixelAt(image, x, y) == colour)
                ++count;
    return count;
}

void Snapshot(HWND hwnd, const std::string& name)
{
    platform::ui::TestDriver::PumpUntilIdle();
    // The folder comes from the BRIMVALE_SNAPSHOT_DIR macro and is created if it is missing. The
    // written PNG is then passed to CompareWithReferenceIfKept under the "controls" group.
    std::filesystem::path folder = BRIMVALE_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    platform::ui::SnapshotWindow(hwnd, folder / (name + ".png"));
    testsupport::CompareWithReferenceIfKept(folder / (name + ".png"), "controls", name);
}

} // namespace controltest
