/*
 * Keeps the XP one-pixel border, but takes its face and edge colours from the 2003 set.
 */
#include "toolkit/FrameSkin2003.h"

#include "toolkit/Skin2003.h"

CTkFrameSkin2003::CTkFrameSkin2003(CTkSkin2003* skin)
    : CTkFrameSkinXP(skin)
{
}

COLORREF CTkFrameSkin2003::GetFaceColor() { return m_pSkin->GetDockBackgroundColor(); }

COLORREF CTkFrameSkin2003::GetEdgeColor() { return m_pSkin->GetTabBorderColor(); }
