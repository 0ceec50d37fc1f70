#pragma once
// The window inside a docked view bar that hosts the document's view and passes mouse and
// activation on to the bar.

#include "platform/framework/Wnd.h"

class CTkSizeViewBar;

// The wrapper's window class.
constexpr const char16_t* TK_WRAPPER_CLASS = u"MDIChildWndDockWrapper";

class CTkSizeBarWrapper : public CWnd {
    DECLARE_DYNAMIC(CTkSizeBarWrapper)

public:
    CTkSizeBarWrapper() = default;

    // Made over the bar's client area with the bar's title, its non-client state active.
    BOOL CreateIn(CTkSizeViewBar* bar);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CTkSizeViewBar* Bar = nullptr;
    CWnd* View = nullptr;
    BOOL Destroying = FALSE;
};
