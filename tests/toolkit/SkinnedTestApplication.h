#pragma once
// The skinned test application: a frame of a CTkSkinnedApp with the cool toolbar, a skinned tab
// control as its view (more tabs than fit, with images, so its arrows show) and a skinned status
// bar with a stretching pane, a progress pane with its percent, a bitmap pane and the key
// indicators, and a popup menu to open over it. Tests switch its skin and look at the whole window.

#include <memory>
#include <vector>

#include "platform/framework/FrameWnd.h"
#include "platform/gdi/ImageList.h"
#include "toolkit/BitmapMenu.h"
#include "toolkit/SkinnedStatusBar.h"
#include "toolkit/SkinnedTabCtrl.h"

class CTkCoolToolBar;
class CWinApp;

namespace skinapp {

// The bar's per-pane records filled as the bar's own creation of panes would.
class AppStatusBar : public SkinnedStatusBar {
public:
    void SetBitmap(int pane, TkPaneBitmap* record) { Slot(m_paneBitmaps, pane) = record; }
    void SetProgress(int pane, TkPaneProgress* record) { Slot(m_paneProgress, pane) = record; }
    void SetFont(int pane, HFONT font) { Slot(m_paneFonts, pane) = font; }
    // Panes of the given ids, text widths and styles, laid out at once.
    void SetPanes(const std::vector<UINT>& ids, const std::vector<int>& widths, const std::vector<UINT>& styles);

private:
    template <class T> T& Slot(std::vector<T>& items, int pane)
    {
        if (items.size() <= static_cast<std::size_t>(pane))
            items.resize(static_cast<std::size_t>(pane) + 1);
        return items[static_cast<std::size_t>(pane)];
    }
};

// A bitmap of the given size: the left column in the transparent colour, the left half blue,
// the right half red; the caller deletes it.
HBITMAP MakePaneBitmap(int width, int height, COLORREF transparent);

// The application's popup menu: an image, accelerators, a check, a disabled item, a rarely used
// item between rules, a separator, a sub-menu and the expand arrow.
class AppMenu : public CTkBitmapMenu {
public:
    explicit AppMenu(HIMAGELIST images);
    CTkBitmapMenu recent;
};

class SkinnedTestApplication {
public:
    // The frame is made the application's main window, so a skin switch lays it out again.
    SkinnedTestApplication(CWinApp& app, CFrameWnd* frame, CTkCoolToolBar* toolbar);
    ~SkinnedTestApplication();
    SkinnedTestApplication(const SkinnedTestApplication&) = delete;
    SkinnedTestApplication& operator=(const SkinnedTestApplication&) = delete;

    CFrameWnd* frame;
    CTkCoolToolBar* toolbar;
    AppStatusBar statusBar;
    CTkSkinnedTabCtrl tabs;
    TkPaneProgress progress;
    TkPaneBitmap bitmap;
    // The popup menus' owner: it enables every item, where the frame would disable commands it
    // cannot route.
    CWnd menuOwner;
    HIMAGELIST Images() const { return m_images; }

private:
    CWinApp& m_app;
    HIMAGELIST m_images = nullptr;
};

} // namespace skinapp
