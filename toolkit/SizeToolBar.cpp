/*
 * Registers the size tool bar's class record as a kind of size control bar.
 */
#include "toolkit/SizeToolBar.h"

IMPLEMENT_DYNAMIC(CTkSizeToolBar, CTkSizeControlBar)
