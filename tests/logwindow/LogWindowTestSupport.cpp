/*
 * Supplies the shared log-window fixture and pixel helpers. SetUp installs the test resources,
 * drawing and control classes and resets the test driver. TearDown destroys every top-level
 * window, handles the resulting messages, drops temporary window wrappers and the font, and resets
 * the driver again. Host and LogFont hand out per-test objects the fixture owns.
 */
#include "tests/logwindow/LogWindowTestSupport.h"

#include "LogWindowTestResources.h"
#include "platform/base/ResourceModule.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Clipboard.h"
#include "platform/user/Snapshot.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/support/SnapshotReference.h"

namespace logwindowtest {

using platform::ui::TestDriver;

void LogWindowTest::SetUp()
{
    platform::SetProgramResourceModule(LogWindowTestResources());
    platform::ui::InstallDrawing();
    platform::EnsureControlClasses();
    TestDriver::Reset();
}

void LogWindowTest::TearDown()
{
    for (HWND hwnd : TestDriver::TopLevelWindows())
        DestroyWindow(hwnd);
    TestDriver::PumpUntilIdle();
    // The temporary wrappers are dropped only after the destroy messages have been handled.
    CWnd::DeleteTempMap();
    if (m_font)
        DeleteObject(m_font);
    TestDriver::Reset();
}

CWnd& LogWindowTest::Host(int width, int height)
{
    // A test that goes through several cases starts each on a fresh host.
    if (m_host.m_hWnd)
        m_host.DestroyWindow();
    // EXPECT rather than ASSERT because the function must still return the host reference.
    EXPECT_TRUE(m_host.CreateEx(0, nullptr, u"Log", WS_POPUP | WS_VISIBLE, 40, 40, width, height, nullptr, nullptr));
    return m_host;
}

HFONT LogWindowTest::LogFont()
{
    if (!m_font) {
        LOGFONTW font{};
        font.lfHeight = 12;
        std::u16string face = u"Tahoma";
        // Copies the name without a terminator; the zero-initialised LOGFONTW supplies it.
        face.copy(font.lfFaceName, face.size());
        m_font = CreateFontIndirectW(&font);
    }
    return m_font;
}

COLORREF ClientPixel(HWND hwnd, int x, int y)
{
    // Pending paints are handled first so the pixel read shows what the window shows now.
    TestDriver::PumpUntilIdle();
    HDC dc = GetDC(hwnd);
    COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return colour;
}

void ExpectLooksLikeReference(HWND hwnd, const std::string& name)
{
    TestDriver::PumpUntilIdle();
    auto picture = platform::ui::WindowImage(hwnd);
    ASSERT_TRUE(picture) << name;
    testsupport::ExpectSameAsReference(*picture, "logwindow", name);
}

} // namespace logwindowtest
