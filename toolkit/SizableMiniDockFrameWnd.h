#pragma once
// The floating frame of the toolkit's bars: the framework's mini dock frame made resizable, its
// system menu trimmed for sizeable bars, its non-client area drawn by the current mini-frame
// skin, caption drags handed to the contained bar's own drag and resizes kept as the bar's
// floating size. One process-wide mouse hook lets a skin clear a hot close box once the pointer
// has left its frame.

#include <memory>

#include "platform/framework/MiniDockFrameWnd.h"
#include "toolkit/Forward.h"

// The text "&Hide" that a floating size bar's system menu shows for SC_CLOSE.
constexpr UINT IDS_TK_HIDE_BAR = 61457;

class CTkSizableMiniDockFrameWnd : public CMiniDockFrameWnd {
    DECLARE_DYNCREATE(CTkSizableMiniDockFrameWnd)

public:
    // MenuState values.
    static constexpr int MenuUndecided = 0;
    static constexpr int MenuOrdinary = 1;
    static constexpr int MenuSizeBar = 2;

    CTkSizableMiniDockFrameWnd();
    ~CTkSizableMiniDockFrameWnd() override;

    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    BOOL PaintNonClient(HDC windowDC, BOOL active) override;

    // The current set's mini-frame skin, else the frame's own Classic one.
    CTkMiniFrameSkin* GetMiniFrameSkin();
    // Decides MenuState once (the first call with a bar in the frame) and answers it.
    int TrimSystemMenu();

    // The frame's inherited activation handling, for the Classic skin's rule.
    LRESULT DefaultNcActivate(BOOL active);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The frames alive, and so whether the hover hook is in place.
    static int LiveFrameCount();
    static BOOL IsHoverHookInstalled();

    // A close is being handled.
    BOOL Closing = FALSE;
    int MenuState = MenuUndecided;
    std::unique_ptr<CTkMiniFrameSkinClassic> OwnSkin;

private:
    LRESULT OnSize(int cx, int cy);
    LRESULT OnClose();
    LRESULT OnNcLButtonDown(WPARAM hit, LPARAM point);
    LRESULT OnMouseActivate(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
    LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    // The contained view bar, or null.
    CTkSizeViewBar* GetViewBar() const;
    // Sends 0x80B6 to the contained view bar.
    void NotifyViewBar(WPARAM active);

    BOOL m_bHooked = FALSE;
};
