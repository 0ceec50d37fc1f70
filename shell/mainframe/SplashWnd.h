#pragma once
// The splash: bitmap 108 centred on the main frame from its first show for three seconds, or until
// the first key or mouse-button press, which it takes for itself. When it closes, the frame is
// repainted and the start-up task is handed on (the application says how).

#include <functional>

#include "platform/framework/GdiObjects.h"
#include "platform/framework/Wnd.h"

class CSplashWnd : public CWnd {
    DECLARE_DYNAMIC(CSplashWnd)

public:
    CSplashWnd();
    ~CSplashWnd() override;

    static void EnableSplash(BOOL enable);
    // At the frame's first show: nothing when disabled, already shown, or bitmap 108 is missing.
    static void ShowSplashScreen(CWnd* frame);
    // True when it took the message (the eight key and button presses while the splash lives).
    static BOOL PreTranslateAppMessage(MSG* msg);
    static void HideSplashScreen();
    // Whether a splash was shown in this process: only then does its closing hand the start-up
    // task on, at most once.
    static bool IsShown();
    // Runs when the splash closes, after the frame's repaint; the application starts its
    // start-up task there.
    static void SetClosedHandler(std::function<void()> handler);
    // Forgets the process-wide state (tests start each case afresh).
    static void Reset();

    static CSplashWnd* c_pSplashWnd;
    static BOOL c_bShowSplashWnd;

    CBitmap m_bitmap;
    CWnd* m_pFrame = nullptr;

protected:
    BOOL CreateSplash(CWnd* owner);
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()
};
