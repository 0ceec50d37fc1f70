#pragma once
// The open dialog's own drawing: the "Up One Level" button, a folder with an arrow pointing up.

#include "platform/gdi/GdiTypes.h"

namespace platform {

void PaintUpButton(HDC dc, RECT rect, UINT itemState);

} // namespace platform
