#pragma once
// The scroll-bar control as scrolling handlers receive it.

#include "platform/framework/Wnd.h"

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)

public:
    CScrollBar() = default;
};
