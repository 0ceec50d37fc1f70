#pragma once
// The floating frame of the toolkit's bars: the framework's mini dock frame made resizable, its
// system menu trimmed for sizeable bars, its non-client area drawn by the current mini-frame
// skin, caption drags handed to the contained bar's own drag and resizes kept as the bar's
// floating size. One process-wide mouse hook lets a skin clear a hot close box once the pointer
// has left its frame.

#include <memory>

#include "platform/framework/MiniDockFrameWnd.h"
#include "toolkit/Forward.h"

// The command under which a floating size bar's system menu offers "&Hide" for SC_CLOSE.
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

    LRESULT OnCreateMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroyMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSizeMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcLButtonDownMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcLButtonUpMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcRButtonDownMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcMouseMoveMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcPaintMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcActivateMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCursorMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseActivateMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnActivateMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnParentNotifyMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSysCommandMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnWindowPosChangedMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnTrimSystemMenuMessage(WPARAM wParam, LPARAM lParam);

    // A close is being handled.
    BOOL Closing = FALSE;
    int MenuState = MenuUndecided;
    std::unique_ptr<CTkMiniFrameSkinClassic> OwnSkin;

    DECLARE_MESSAGE_MAP()
};
