/*
 * Frame painting does nothing here, and DrawCaption always reports failure.
 */
#include "platform/ui/NonClientPainter.h"

namespace platform::ui {
void PaintWindowFrame(HWND, bool) {}
} // namespace platform::ui

BOOL DrawCaption(HWND, HDC, const RECT*, UINT) { return FALSE; }
