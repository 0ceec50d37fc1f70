/*
 * Keeps at most one splash window per process in the static c_pSplashWnd. ShowSplashScreen makes
 * it on the heap, sizes it to the bitmap, centres it on the frame and sets shownOnce so it never
 * comes back. The window deletes itself in PostNcDestroy, and its destructor clears the static
 * pointer. It closes on its own timer, or when the application routes key and button presses
 * through PreTranslateAppMessage. HideSplashScreen then repaints the main window and runs the
 * closed handler.
 */
#include "shell/mainframe/SplashWnd.h"

#include <utility>

#include "platform/framework/DC.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/WindowDCs.h"
#include "platform/user/User.h"

IMPLEMENT_DYNAMIC(CSplashWnd, CWnd)

CSplashWnd* CSplashWnd::c_pSplashWnd = nullptr;
BOOL CSplashWnd::c_bShowSplashWnd = FALSE;

namespace {
constexpr UINT SplashBitmapId = 108;
constexpr UINT_PTR SplashTimer = 1;
constexpr UINT SplashMilliseconds = 3000;

bool shownOnce = false;
std::function<void()> closedHandler;

LPCWSTR SplashWindowClass()
{
    // Registration runs on the first call only; later calls just return the class name.
    static const bool registered = [] {
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        info.lpfnWndProc = &DefWindowProcW;
        info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        info.lpszClassName = u"BrimvaleSplash";
        RegisterClassExW(&info);
        return true;
    }();
    (void)registered;
    return u"BrimvaleSplash";
}
} // namespace

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CSplashWnd::CSplashWnd() = default;

CSplashWnd::~CSplashWnd()
{
    // The pointer is cleared only when this object is the registered splash, which lets
    // ShowSplashScreen tell afterwards whether the object was already deleted.
    if (c_pSplashWnd == this)
        c_pSplashWnd = nullptr;
}

void CSplashWnd::EnableSplash(BOOL enable) { c_bShowSplashWnd = enable; }

bool CSplashWnd::IsShown() { return shownOnce; }

void CSplashWnd::SetClosedHandler(std::function<void()> handler) { closedHandler = std::move(handler); }

void CSplashWnd::Reset()
{
    if (c_pSplashWnd && c_pSplashWnd->m_hWnd)
        c_pSplashWnd->DestroyWindow();
    c_pSplashWnd = nullptr;
    c_bShowSplashWnd = FALSE;
    shownOnce = false;
    closedHandler = nullptr;
}

void CSplashWnd::ShowSplashScreen(CWnd* frame)
{
    // Shown at most once, so the start-up task is handed on at most once.
    if (!c_bShowSplashWnd || c_pSplashWnd || shownOnce)
        return;
    auto* splash = new CSplashWnd;
    splash->m_pFrame = frame;
    // Set before creation: if the window is made and then destroyed, PostNcDestroy deletes the
    // object and its destructor clears this pointer.
    c_pSplashWnd = splash;
    if (!splash->m_bitmap.LoadBitmap(SplashBitmapId) || !splash->CreateSplash(frame)) {
        if (c_pSplashWnd == splash) // a window that was made deleted its object already
            delete splash;
        return;
    }
    shownOnce = true;
    RECT frameRect{};
    ::GetWindowRect(frame->m_hWnd, &frameRect);
    RECT own{};
    splash->GetWindowRect(&own);
    // Centres on the frame's window rectangle in screen coordinates. A frame from 100 to 900 and a
    // 400-wide splash give x = 500 - 200 = 300.
    int x = (frameRect.left + frameRect.right) / 2 - (own.right - own.left) / 2;
    int y = (frameRect.top + frameRect.bottom) / 2 - (own.bottom - own.top) / 2;
    splash->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Paints the bitmap now rather than waiting for the message loop.
    splash->UpdateWindow();
}

BOOL CSplashWnd::CreateSplash(CWnd* owner)
{
    BITMAP info{};
    m_bitmap.GetBitmap(&info);
    return CreateEx(0, SplashWindowClass(), nullptr, WS_POPUP | WS_VISIBLE, 0, 0, info.bmWidth, info.bmHeight,
                    owner ? owner->m_hWnd : nullptr, nullptr);
}

BOOL CSplashWnd::PreTranslateAppMessage(MSG* msg)
{
    if (!c_pSplashWnd || !msg)
        return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        HideSplashScreen();
        return TRUE;
    default:
        return FALSE;
    }
}

void CSplashWnd::HideSplashScreen()
{
    // After the first call destroys the window the pointer is null, so the repaint and the handler
    // run once per splash.
    if (!c_pSplashWnd)
        return;
    // The object deletes itself after its last message, which clears the pointer.
    c_pSplashWnd->DestroyWindow();
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
        app->m_pMainWnd->UpdateWindow();
    if (closedHandler)
        closedHandler();
}

int CSplashWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // The timer dies with the window, so a splash closed early by a key press gets no late
    // OnTimer.
    SetTimer(SplashTimer, SplashMilliseconds);
    return 0;
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    BITMAP info{};
    m_bitmap.GetBitmap(&info);
    CBitmap* old = memory.SelectObject(&m_bitmap);
    dc.BitBlt(0, 0, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void CSplashWnd::OnTimer(UINT_PTR) { HideSplashScreen(); }

void CSplashWnd::PostNcDestroy() { delete this; }
