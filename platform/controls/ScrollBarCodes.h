#pragma once
// The scroll-bar control ("ScrollBar"). Its records, styles, messages and notifications, with Windows' values.

#include "platform/controls/CommonControls.h"

// Scroll-bar control styles.
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;
