#pragma once
// What the log window tests share: a clean window system per test with the test menu as the
// program's resources, a host window, the log's font and a reader of client pixels.

#include <gtest/gtest.h>

#include <string>

#include "platform/framework/Wnd.h"
#include "platform/gdi/GdiTypes.h"

namespace logwindowtest {

class LogWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A visible popup at (40, 40) whose client area is width x height; the one made before goes.
    CWnd& Host(int width, int height);
    // "Tahoma", 12 units high, as the log bar makes it; deleted with the test.
    HFONT LogFont();

private:
    CWnd m_host;
    HFONT m_font = nullptr;
};

// A client pixel as the window shows it now.
COLORREF ClientPixel(HWND hwnd, int x, int y);
// Saves the window as <build>/snapshots/logwindow/<name>.png and compares it with its reference.
void ExpectLooksLikeReference(HWND hwnd, const std::string& name);

} // namespace logwindowtest
