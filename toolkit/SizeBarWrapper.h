#pragma once
// The window inside a docked view bar that hosts the document's view and passes mouse and
// activation on to the bar.

#include "platform/framework/Wnd.h"

class CTkSizeViewBar;

class CTkSizeBarWrapper : public CWnd {
    DECLARE_DYNAMIC(CTkSizeBarWrapper)

public:
    CTkSizeBarWrapper() = default;

    CTkSizeViewBar* Bar = nullptr;
    CWnd* View = nullptr;
    BOOL Destroying = FALSE;
};
