#pragma once
// What the Office toolbar skins share in drawing a button.

#include "platform/base/WinTypes.h"
#include "toolkit/Forward.h"

struct TBBUTTON;

namespace tk {

// How a button shows: checked under the mouse shows as pressed; pressed with the mouse
// elsewhere shows the bar's background.
enum class ButtonLook { Plain, Disabled, Hot, PressedHot, Checked, PressedAway };

ButtonLook ButtonLookOf(const TBBUTTON& button, BOOL hot);
BOOL IsMenuBar(CTkCoolToolBar* toolbar);
// The separate drop-down arrow's part: "Marlett"'s "6" at 8 points, plus 4.
int MarlettArrowWidth(HDC dc);
void DrawMarlettArrow(HDC dc, const RECT& part, COLORREF colour);
// The image's shape in one colour (the lifted image's shadow, a disabled image without a list).
void DrawMonoImage(HDC dc, HIMAGELIST list, int index, int x, int y, COLORREF colour);
void FrameSolid(HDC dc, const RECT& rect, COLORREF colour);

} // namespace tk
