#include "tests/controls/ControlsTestSupport.h"

#include "tests/support/SnapshotReference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>

#include "platform/display/TestDriver.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/PngFiles.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Snapshot.h"
#include "platform/user/WindowDC.h"
#include "tests/support/SnapshotReference.h"
#include "tests/user/UiTestSupport.h"

namespace controlstest {
namespace {
std::deque<Host> hosts; // stable addresses for the handlers that capture them
} // namespace

void Start()
{
    platform::ui::InstallDrawing();
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS |
        ICC_TAB_CLASSES | ICC_DATE_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&init));
}

void DestroyHosts()
{
    for (Host& host : hosts)
        if (IsWindow(host.hwnd))
            DestroyWindow(host.hwnd);
    hosts.clear();
}

Host& MakeHost(DWORD style, RECT rect)
{
    Host& host = hosts.emplace_back();
    Host* h = &host;
    host.hwnd = uitest::Make(style, nullptr, rect, u"Controls", [h](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        switch (message) {
        case WM_HSCROLL:
        case WM_VSCROLL:
            h->scrolls.push_back({message, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
            return 0;
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (h->measureHeight)
                measure->itemHeight = h->measureHeight;
            h->measures.push_back(*measure);
            return TRUE;
        }
        case WM_DRAWITEM:
            h->drawItems.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            if (h->drawItem)
                h->drawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            h->notifyCodes.push_back(header->code);
            if (header->code == NM_CUSTOMDRAW) {
                auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
                h->customDraws.push_back({draw->dwDrawStage, draw->dwItemSpec, draw->uItemState});
                return h->customDraw ? h->customDraw(*draw) : CDRF_DODEFAULT;
            }
            return h->notify ? h->notify(*header) : 0;
        }
        default:
            return std::nullopt;
        }
    });
    EXPECT_NE(host.hwnd, nullptr);
    return host;
}

HWND MakeControl(Host& host, LPCWSTR className, DWORD style, RECT r, int id, DWORD exStyle)
{
    HWND hwnd = CreateWindowExW(exStyle, className, u"", style | WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
        r.bottom - r.top, host.hwnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
}

std::string Snapshot(HWND hwnd, const std::string& name)
{
    platform::ui::TestDriver::PumpUntilIdle();
    std::filesystem::path folder = BRIMVALE_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    std::filesystem::path file = folder / (name + ".png");
    EXPECT_TRUE(platform::ui::SnapshotWindow(hwnd, file)) << file;
    testsupport::CompareWithReferenceIfKept(file, "controls", name);
    return file.string();
}

void ExpectSameAsReference(HWND hwnd, const std::string& name)
{
    Snapshot(hwnd, name);
    auto reference = std::filesystem::path(BRIMVALE_SOURCE_DIR) / "tests/controls/snapshots" / (name + ".png");
    const char* update = std::getenv("BRIMVALE_UPDATE_SNAPSHOTS");
    EXPECT_TRUE((update && std::string(update) == "1") || std::filesystem::exists(reference))
        << "no reference " << reference << " (BRIMVALE_UPDATE_SNAPSHOTS=1 writes it)";
}

COLORREF ClientPixel(HWND hwnd, int x, int y)
{
    HDC dc = GetDC(hwnd);
    COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return colour;
}

HIMAGELIST MakeSquareImages(int size, int count)
{
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, count, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, size * count, size);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, size * count, size};
    HBRUSH mask = CreateSolidBrush(RGB(1, 2, 3));
    FillRect(dc, &all, mask);
    DeleteObject(mask);
    COLORREF colours[] = {RGB(255, 204, 0), RGB(0, 160, 0), RGB(0, 0, 200), RGB(200, 0, 0)};
    for (int i = 0; i < count; ++i) {
        RECT r{i * size + 2, 2, i * size + size - 2, size - 2};
        HBRUSH fill = CreateSolidBrush(colours[i % 4]);
        FillRect(dc, &r, fill);
        DeleteObject(fill);
        HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
        FrameRect(dc, &r, frame);
        DeleteObject(frame);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    ImageList_AddMasked(list, bitmap, RGB(1, 2, 3));
    DeleteObject(bitmap);
    return list;
}

} // namespace controlstest
