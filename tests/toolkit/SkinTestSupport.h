#pragma once
// What the skin tests share: a fixture with the drawing in place, a profile per test (colours,
// themes, libraries, versions), and an off-screen surface to draw on and read back.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/base/EnvironmentProfile.h"
#include "platform/framework/DC.h"
#include "platform/gdi/ImageList.h"
#include "toolkit/Forward.h"

namespace platform::ui {
class DibSurface;
}

namespace skintest {

class SkinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The profile the test runs with; Apply() puts changes in force.
    platform::ui::EnvironmentProfile profile = platform::ui::DefaultEnvironment();
    void Apply() { platform::ui::SetEnvironment(profile); }
    // The Luna look: visual styles on.
    void Themed(bool on = true)
    {
        profile.themesActive = on;
        Apply();
    }
};

// A memory DC over a 32-bit bitmap, filled with a colour; Pixel reads back red in the low byte.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 0, 255));
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    CDC* dc() { return &m_dc; }
    COLORREF Pixel(int x, int y) { return m_dc.GetPixel(x, y) & 0xFFFFFF; }
    HBITMAP Bitmap() const { return m_bitmap; }
    // Saves <build>/snapshots/toolkit/<name>.png and compares it with a kept reference.
    void Save(const std::string& name);

private:
    CDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    int m_width;
    int m_height;
};

std::string Rgb(COLORREF colour);
// The colour a window shows at a point of its client area.
COLORREF ScreenPixel(HWND hwnd, int x, int y);
// The screen as the windows compose it, cut to the area; what lies off the screen is black.
std::unique_ptr<platform::ui::DibSurface> ScreenArea(const RECT& area);
// A window of a plain class of the tests (default window procedure), in screen coordinates.
HWND CreatePlainWindow(DWORD style, const RECT& rect, HWND parent = nullptr);

// Two 16 x 16 images: a red square and a green one, each on a transparent magenta border; the
// caller destroys the list.
HIMAGELIST TwoImages();
// Appends the named tabs to a tab control; with images they take the two images in turn.
void InsertTabs(HWND tabs, std::initializer_list<const char16_t*> names, bool withImages);

// A look the skinned windows are shown in: a set's name, visual styles on or off, and the word
// its pictures are saved under.
struct Look {
    LPCWSTR set;
    bool themed;
    const char* name;
};
inline constexpr Look Looks[] = {{u"Classic", false, "classic"}, {u"Office XP", false, "officexp"},
    {u"Office 2003", false, "office2003"}, {u"Office 2003", true, "office2003-themed"}};
// Puts the look in force: visual styles as it says, then its set; false where the set is unknown.
bool SelectLook(CTkSkinnedApp& app, platform::ui::EnvironmentProfile& environment, const Look& look);

} // namespace skintest
