/*
 * Builds the skinned test application around a frame and toolbar that the caller supplies. The
 * constructor makes the frame the main window, replaces its view with a subclassed tab control
 * holding eight imaged tabs, and creates a status bar. The bar's bitmap and progress records are
 * attached before its panes are laid out, and the frame's layout then sizes the bar before its
 * panes are laid out again. The destructor clears the main-window link only if the link still
 * points at this frame, destroys the windows it made, then frees the image list and the pane
 * bitmap, which the tabs and the bar used.
 */
#include "tests/toolkit/SkinnedTestApplication.h"

#include "platform/controls/Controls.h"
#include "platform/controls/ProgressBarCodes.h"
#include "platform/controls/TabControlCodes.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "tests/toolkit/data/ToolbarIds.h"
#include "toolkit/CoolToolBar.h"

namespace skinapp {

void AppStatusBar::SetPanes(const std::vector<UINT>& ids, const std::vector<int>& widths, const std::vector<UINT>& styles)
{
    // SetIndicators makes one pane per id. Each pane then gets its id, style and width from the
    // same index, so widths and styles must be at least as long as ids.
    SetIndicators(ids.data(), static_cast<int>(ids.size()));
    for (std::size_t i = 0; i < ids.size(); ++i)
        SetPaneInfo(static_cast<int>(i), ids[i], styles[i], widths[i]);
    // The panes are laid out once, after all of them are set, rather than after each SetPaneInfo.
    UpdatePanes(TRUE, TRUE);
}

HBITMAP MakePaneBitmap(int width, int height, COLORREF transparent)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    // Column 0 is the transparent colour, columns below width / 2 are blue and the rest red. With
    // width 14, column 0 is transparent, columns 1 to 6 are blue and columns 7 to 13 are red.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ::SetPixel(dc, x, y, x == 0 ? transparent : (x < width / 2 ? RGB(0, 0, 255) : RGB(255, 0, 0)));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

AppMenu::AppMenu(HIMAGELIST images)
{
    // The menu and its sub-menu share one image list, so image indexes 0 and 1 mean the same
    // pictures in both.
    SetImageList(images);
    recent.SetImageList(images);
    recent.AppendItem(501, u"Documents");
    recent.AppendItem(502, u"Pictures");
    AppendItem(ID_TASK_NEW, u"&Open\tCtrl+O", 0);
    AppendItem(ID_TASK_RUN, u"&Save\tCtrl+S");
    AppendSeparator();
    AppendCheckItem(ID_TASK_RESTORE, u"Show &toolbar", 1, TRUE);
    AppendItem(ID_TASK_STOP, u"&Restore", 0, 0, MF_GRAYED);
    AppendItem(ID_TASK_MORE, u"Verify archive", -1, TKMS_RARE | TKMS_RULEABOVE | TKMS_RULEBELOW);
    AppendPopup(recent, u"Recent &folders");
    AppendItem(ID_TASK_WHOLE, u"E&xit\tAlt+F4");
    // The expand item is appended last, after the item that opens the sub-menu and after Exit.
    AppendExpandItem(ID_TASK_UNNAMED);
}

SkinnedTestApplication::SkinnedTestApplication(CWinApp& app, CFrameWnd* frame, CTkCoolToolBar* toolbar)
    : frame(frame), toolbar(toolbar), m_app(app)
{
    // A 14 x 10 bitmap with alignment code 3 and green as its transparent colour; it is deleted in
    // the destructor.
    bitmap = TkPaneBitmap{MakePaneBitmap(14, 10, RGB(0, 255, 0)), 14, 10, 3, RGB(0, 255, 0)};
    progress.showPercent = TRUE;
    // The frame is made the main window, so a skin switch lays it out again.
    m_app.m_pMainWnd = frame;
    frame->SetWindowText(u"Skinned application");

    // The view: a tab control over the frame's client area, with more tabs than fit.
    if (CWnd* view = frame->GetDlgItem(AFX_IDW_PANE_FIRST))
        view->DestroyWindow();
    // The tab and progress window classes must be registered before either control is created.
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&init);
    HWND tabWindow = ::CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 100, 100,
        frame->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)), nullptr, nullptr);
    m_images = skintest::TwoImages();
    ::SendMessageW(tabWindow, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images));
    skintest::InsertTabs(tabWindow,
        {u"General", u"Sources", u"Destination", u"Schedule", u"Filters", u"Compression", u"Mail", u"Reports"}, true);
    ::SendMessageW(tabWindow, TCM_SETCURSEL, 1, 0);
    // Subclassing happens after the tabs and the selection are in place, so the skinned control
    // takes over a fully filled tab control.
    tabs.SubclassWindow(tabWindow);

    statusBar.Create(frame);
    // The records are attached before SetPanes, so the first layout finds the bitmap on pane 2 and
    // the progress record on pane 1.
    statusBar.SetBitmap(2, &bitmap);
    statusBar.SetProgress(1, &progress);
    // The last pane keeps the others clear of the grip.
    statusBar.SetPanes({0, 0, 0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, 0}, {90, 80, 24, 30, 30, 12},
        {TKSBPS_STRETCH, TKSBPS_PROGRESS, 0, 0, 0, 0});
    statusBar.SetPaneText(0, u"Ready");
    statusBar.SetPaneText(1, u"42%");
    statusBar.SetPaneText(3, u"CAP");
    statusBar.SetPaneText(4, u"NUM");
    // RecalcLayout gives the bar its real width. The second UpdatePanes lays the panes out at that
    // width, which is when the progress pane can get room for its control.
    frame->RecalcLayout();
    statusBar.UpdatePanes(TRUE, TRUE);
    // The progress control exists only if a layout found room for it, so the position is set only
    // when the handle is there.
    if (progress.progress)
        ::SendMessageW(progress.progress, PBM_SETPOS, 42, 0);
    // A hidden 1 x 1 popup that owns the popup menus.
    menuOwner.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
}

SkinnedTestApplication::~SkinnedTestApplication()
{
    // The main-window link is cleared only if it still points at this frame.
    if (m_app.m_pMainWnd == frame)
        m_app.m_pMainWnd = nullptr;
    if (menuOwner.m_hWnd)
        menuOwner.DestroyWindow();
    if (tabs.m_hWnd)
        tabs.DestroyWindow();
    if (statusBar.m_hWnd)
        statusBar.DestroyWindow();
    // The image list is destroyed only after the tab control that displays it is gone.
    if (m_images)
        ImageList_Destroy(m_images);
    ::DeleteObject(bitmap.bitmap);
}

} // namespace skinapp
