#pragma once
// A size bar kind that row layout treats as a plain bar: no gap after it, no weight in a row's
// signature. Only its class record exists so far.

#include "toolkit/SizeControlBar.h"

class CTkSizeToolBar : public CTkSizeControlBar {
    DECLARE_DYNAMIC(CTkSizeToolBar)

public:
    explicit CTkSizeToolBar(DWORD barFlags = 0) : CTkSizeControlBar(barFlags) {}
};
