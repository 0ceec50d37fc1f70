/*
 * The Classic frame skin draws and adds no border, and uses the system button face and shadow
 * colours.
 */
#include "toolkit/FrameSkinClassic.h"

#include "platform/user/User.h"

void CTkFrameSkinClassic::DrawFrameBorder(CWnd*) { }

void CTkFrameSkinClassic::InflateBorder(CRect&) { }

COLORREF CTkFrameSkinClassic::GetFaceColor() { return ::GetSysColor(COLOR_BTNFACE); }

COLORREF CTkFrameSkinClassic::GetEdgeColor() { return ::GetSysColor(COLOR_BTNSHADOW); }
