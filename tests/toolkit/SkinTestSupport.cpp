/*
 * Implements the helpers the skin tests share. The fixture's SetUp installs the drawing layer,
 * resets the test driver and applies its profile; TearDown destroys every top-level window, drains
 * all queued messages and resets again. Canvas keeps a compatible bitmap selected into its own
 * memory DC from construction to destruction, and Save turns those pixels into a DibSurface that
 * is compared with a kept reference. The free functions read back window or composed-screen
 * pixels, create plain windows, build a two-image list, fill tab controls, and put a Look in force
 * by setting visual styles before selecting the skin set.
 */
#include "tests/toolkit/SkinTestSupport.h"

#include <cstdio>

#include "platform/controls/TabControlCodes.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PngFiles.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowSurfaces.h"
#include "tests/support/SnapshotReference.h"
#include "toolkit/SkinnedApp.h"

namespace skintest {

void SkinTest::SetUp()
{
    // The drawing layer and a clean driver must be in place before Apply, so the profile's colours
    // and themes reach a fresh environment.
    platform::ui::InstallDrawing();
    platform::ui::TestDriver::Reset();
    Apply();
}

void SkinTest::TearDown()
{
    // Destroying the top-level windows first lets their children go with them. The pump then runs
    // whatever that destruction queued.
    for (HWND hwnd : platform::ui::TestDriver::TopLevelWindows())
        DestroyWindow(hwnd);
    platform::ui::TestDriver::PumpUntilIdle();
    MSG msg;
    // Any message still queued after the pump is removed unhandled, so none can leak into the next
    // test.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    // Temporary CWnd wrappers made during the test point at windows that no longer exist, so they
    // are dropped before the driver and environment are reset.
    CWnd::DeleteTempMap();
    platform::ui::TestDriver::Reset();
    platform::ui::ResetEnvironment();
}

Canvas::Canvas(int width, int height, COLORREF fill) : m_width(width), m_height(height)
{
    HDC screen = ::GetDC(nullptr);
    // The DC and bitmap are made compatible with the screen DC, which is released as soon as both
    // exist.
    m_dc.Attach(::CreateCompatibleDC(screen));
    m_bitmap = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(nullptr, screen);
    // The previous bitmap is kept in m_old so the destructor can select it back before deleting
    // m_bitmap; a bitmap still selected into a DC would not be freed.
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
            // COLORREF keeps red in the low byte, and the surface row takes it in bits 16 to 23,
            // so red and blue trade places: RGB(255, 0, 0), which is 0x0000FF, is stored as
            // 0xFF0000.
            picture.Row(y)[x] = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
        }
    testsupport::ExpectSameAsReference(picture, "toolkit", name);
}

std::string Rgb(COLORREF colour)
{
    char text[32];
    // Formats the colour as decimal red, green and blue, so RGB(200, 0, 0) gives "200,0,0". Test
    // failures therefore print readable channels rather than a packed number.
    std::snprintf(text, sizeof text, "%u,%u,%u", static_cast<unsigned>(colour & 0xFF),
        static_cast<unsigned>(colour >> 8 & 0xFF), static_cast<unsigned>(colour >> 16 & 0xFF));
    return text;
}

COLORREF ScreenPixel(HWND hwnd, int x, int y)
{
    HDC dc = ::GetDC(hwnd);
    // The top byte is masked off so the result compares equal to plain RGB values.
    COLORREF c = ::GetPixel(dc, x, y) & 0xFFFFFF;
    ::ReleaseDC(hwnd, dc);
    return c;
}

std::unique_ptr<platform::ui::DibSurface> ScreenArea(const RECT& area)
{
    // The screen is composed once, then cut to the area. Points the composed surface does not
    // contain come out as 0, which is black.
    auto shown = platform::ui::ComposeScreen();
    auto picture = std::make_unique<platform::ui::DibSurface>(area.right - area.left, area.bottom - area.top);
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x)
            picture->Row(y)[x] =
                shown->Contains(area.left + x, area.top + y) ? shown->At(area.left + x, area.top + y) & 0xFFFFFF : 0;
    return picture;
}

HWND CreatePlainWindow(DWORD style, const RECT& rect, HWND parent)
{
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = &DefWindowProcW;
    cls.lpszClassName = u"SkinTestPlain";
    // The registration result is not checked, so creation goes ahead whether or not this call is
    // the one that registered the class.
    RegisterClassExW(&cls);
    return CreateWindowExW(0, u"SkinTestPlain", u"", style, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
}

HIMAGELIST TwoImages()
{
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2);
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 32, 16);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    // One 32 x 16 strip holds both 16 x 16 cells: a red square at 2..14 in the first cell and a
    // green one at 18..30 in the second, each inside a two-pixel magenta margin.
    RECT all{0, 0, 32, 16}, one{2, 2, 14, 14}, two{18, 2, 30, 14};
    HBRUSH magenta = ::CreateSolidBrush(RGB(255, 0, 255)), red = ::CreateSolidBrush(RGB(200, 0, 0)),
           green = ::CreateSolidBrush(RGB(0, 150, 0));
    ::FillRect(dc, &all, magenta);
    ::FillRect(dc, &one, red);
    ::FillRect(dc, &two, green);
    ::SelectObject(dc, old);
    // Magenta is the mask colour, so the margins become transparent. The bitmap was deselected
    // from the memory DC just before this call.
    ImageList_AddMasked(images, bitmap, RGB(255, 0, 255));
    for (HBRUSH b : {magenta, red, green})
        ::DeleteObject(b);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return images;
}

void InsertTabs(HWND tabs, std::initializer_list<const char16_t*> names, bool withImages)
{
    int index = 0;
    for (const char16_t* name : names) {
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = const_cast<LPWSTR>(name);
        // Images alternate 0, 1, 0, 1 by position; -1 asks for no image.
        item.iImage = withImages ? index % 2 : -1;
        ::SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(index++), reinterpret_cast<LPARAM>(&item));
    }
}

bool SelectLook(CTkSkinnedApp& app, platform::ui::EnvironmentProfile& environment, const Look& look)
{
    // Visual styles are put in force before the skin set is chosen, so the set is selected under
    // the look's theme state.
    environment.themesActive = look.themed;
    platform::ui::SetEnvironment(environment);
    return app.SelectSkin(look.set) != FALSE;
}

} // namespace skintest
