#pragma once
// The system cursors as 32x32 pictures with their masks and hot spots: the classic arrow,
// I-beam, hourglass, cross, up arrow, the size arrows, the hand, the "no" sign and the arrow with
// a small hourglass. Each is made once and shared; they are never destroyed.

#include "platform/user/UserTypes.h"

namespace platform::ui {
// Null for an id that names no system cursor.
HCURSOR StockCursor(ULONG_PTR id);
} // namespace platform::ui
