#include "toolkit/SizeBarWrapper.h"

IMPLEMENT_DYNAMIC(CTkSizeBarWrapper, CWnd)
