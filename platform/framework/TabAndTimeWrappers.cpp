/*
 * Runtime class records for the four control wrappers, all based on CControlWnd.
 */
#include "platform/framework/TabAndTimeWrappers.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CControlWnd)
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CControlWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CControlWnd)
IMPLEMENT_DYNAMIC(CToolBarCtrl, CControlWnd)
