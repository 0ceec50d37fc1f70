#include "toolkit/SizeViewBar.h"

IMPLEMENT_DYNAMIC(CTkSizeViewBar, CTkSizeControlBar)

CTkSizeViewBar::CTkSizeViewBar() = default;

CTkSizeViewBar::~CTkSizeViewBar() = default;
