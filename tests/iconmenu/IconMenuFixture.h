#pragma once
// The icon-menu tests' fixture: the test menu and toolbar as the program's resources, a chosen
// system (version, classic theme), and helpers that draw items onto a bitmap.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/IconMenu.h"
#include "platform/base/WinTypes.h"

namespace icontest {

enum class Look { Classic, XP };

class IconMenuTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Windows 2000 (classic look) or Windows XP with a theme (XP look).
    void UseLook(Look look);
    // A menu loaded from resource 128 with the images of toolbar 139.
    std::unique_ptr<CIconMenu> LoadMainMenu(bool withImages = true);
    static CIconMenu* SubMenu(CIconMenu& menu, int position);
    static CIconMenuData* DataOf(CIconMenu& menu, UINT id);
};

// A 32-bit bitmap in a DC, filled with a colour no look uses.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    COLORREF Pixel(int x, int y) const;
    void Fill(COLORREF colour);
    // Saved for a person to look at and compared with the kept reference.
    void Save(const std::string& name) const;

private:
    HGDIOBJ old_ = nullptr;
};

// Draws one item of `menu` into `rect` with the given state bits.
void DrawMenuItem(CIconMenu& menu, int position, HDC dc, RECT rect, UINT state);
// Draws the whole popup as the menu window would: a raised border, items measured and stacked.
// Answers the popup's size; the item at `selected` is drawn selected (-1: none).
SIZE DrawPopup(CIconMenu& menu, HDC dc, int x, int y, int selected);

} // namespace icontest
