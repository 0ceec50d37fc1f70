#pragma once
// The classic look of menus: popup frames and items, the menu bar in a window's non-client area.
// Owner-drawn items are measured and drawn by their owner (WM_MEASUREITEM, WM_DRAWITEM).

#include <vector>

#include "platform/user/UserTypes.h"

namespace platform::ui {

// The width of a popup's frame on every side.
int PopupFrameWidth();
// Measures a popup's items (asking the owner for owner-drawn ones not yet measured) and keeps
// the layout in the menu; answers the popup window's size.
SIZE LayoutPopup(HMENU menu, HWND owner);
// The item under a point of the popup's client area; -1 for none.
int PopupItemAt(HMENU menu, POINT client);
void PaintPopupFrame(HWND popup, HDC windowDC);
// Draws the items that meet the clip rectangle (client coordinates; all when null).
void PaintPopupItems(HMENU menu, HDC dc, const RECT* clip);

// The menu bar of a top-level window: its rectangle and its items' rectangles, in window
// coordinates; false when the window has no menu bar.
bool MenuBarLayout(HWND hwnd, RECT* bar, std::vector<RECT>* items);
void PaintMenuBar(HWND hwnd, HDC windowDC, const RECT& bar);

} // namespace platform::ui
