#pragma once
// The process-wide table of registered custom buttons, which the bars' saved settings carry.

#include <vector>

#include "toolkit/CoolToolBar.h"

namespace tk {
// By control id.
CTkCustomButtonMap& CustomButtonTable();
// The registered ids in registration order (InsertCustomButton's table index).
const std::vector<int>& RegisteredCustomButtonIds();
} // namespace tk
