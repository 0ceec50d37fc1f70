#pragma once
// Reads a menu template (RT_MENU) item by item for the icon menus, which build their own tree.
// Reading never leaves the bytes it is given: a text without its terminator ends the template
// there, and a template whose last level lacks MF_END ends with its data.

#include <cstddef>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct MenuTemplateItem {
    UINT flags = 0; // the template's flags without MF_END
    UINT id = 0;    // 0 for a popup (its sub-menu follows as the next level)
    CString text;
    int level = 0;      // 0 for the top level, one more per enclosing popup
    bool endsLevel = false;
};

// The items in template order; false when the header is unusable (too short, offset past the end).
bool ReadMenuTemplate(const BYTE* bytes, std::size_t size, std::vector<MenuTemplateItem>& items);
