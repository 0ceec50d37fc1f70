/*
 * Reads the labels of the menu bar's own menu by position.
 */
#include "toolkit/MenuBar.h"

#include <vector>

#include "platform/framework/Menu.h"
#include "platform/user/Menus.h"

IMPLEMENT_DYNAMIC(CTkMenuBar, CTkCoolToolBar)

CString CTkMenuBar::GetMenuItemText(int position) const
{
    // A missing menu, a negative position or one past the item count all give an empty string.
    if (!m_hMenu || position < 0)
        return CString();
    // The menu stays the bar's: the wrapper only borrows the handle for the call.
    CMenu menu;
    menu.Attach(m_hMenu);
    CString text;
    if (position < ::GetMenuItemCount(m_hMenu)) {
        // A first call with no buffer returns the label length without the terminator, so the
        // buffer gets one more character. A length of 0 leaves the text empty.
        int length = menu.GetMenuString(static_cast<UINT>(position), nullptr, 0, MF_BYPOSITION);
        if (length > 0) {
            std::vector<WCHAR> buffer(static_cast<std::size_t>(length) + 1);
            menu.GetMenuString(static_cast<UINT>(position), buffer.data(), length + 1, MF_BYPOSITION);
            text = CString(buffer.data());
        }
    }
    menu.Detach();
    return text;
}
