#include "tests/toolkit/SkinTestSupport.h"

#include <cstdio>

#include "platform/display/TestDriver.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PngFiles.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/support/SnapshotReference.h"

namespace skintest {

void SkinTest::SetUp()
{
    platform::ui::InstallDrawing();
    platform::ui::TestDriver::Reset();
    Apply();
}

void SkinTest::TearDown()
{
    for (HWND hwnd : platform::ui::TestDriver::TopLevelWindows())
        DestroyWindow(hwnd);
    platform::ui::TestDriver::PumpUntilIdle();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    CWnd::DeleteTempMap();
    platform::ui::TestDriver::Reset();
    platform::ui::ResetEnvironment();
}

Canvas::Canvas(int width, int height, COLORREF fill) : m_width(width), m_height(height)
{
    HDC screen = ::GetDC(nullptr);
    m_dc.Attach(::CreateCompatibleDC(screen));
    m_bitmap = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(nullptr, screen);
    m_old = ::SelectObject(m_dc.GetSafeHdc(), m_bitmap);
    RECT all{0, 0, width, height};
    m_dc.FillSolidRect(&all, fill);
}

Canvas::~Canvas()
{
    ::SelectObject(m_dc.GetSafeHdc(), m_old);
    ::DeleteObject(m_bitmap);
    ::DeleteDC(m_dc.Detach());
}

void Canvas::Save(const std::string& name)
{
    platform::ui::DibSurface picture(m_width, m_height);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            COLORREF c = Pixel(x, y);
            picture.Row(y)[x] = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
        }
    testsupport::ExpectSameAsReference(picture, "toolkit", name);
}

std::string Rgb(COLORREF colour)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u,%u,%u", static_cast<unsigned>(colour & 0xFF),
        static_cast<unsigned>(colour >> 8 & 0xFF), static_cast<unsigned>(colour >> 16 & 0xFF));
    return text;
}

HWND CreatePlainWindow(DWORD style, const RECT& rect, HWND parent)
{
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = &DefWindowProcW;
    cls.lpszClassName = u"SkinTestPlain";
    RegisterClassExW(&cls);
    return CreateWindowExW(0, u"SkinTestPlain", u"", style, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
}

} // namespace skintest
