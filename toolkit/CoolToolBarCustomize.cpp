// Customising the cool toolbar: the right-button menu on a selected button, its commands, and the
// buttons the control's customisation dialog offers.

#include <algorithm>

#include "platform/framework/WinApp.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "toolkit/CoolToolBar.h"
#include "toolkit/ResourceText.h"
#include "toolkit/ToolkitMessages.h"

namespace {

bool IsSeparatorButton(const TBBUTTON& button) { return (button.fsStyle & TBSTYLE_SEP) != 0; }

// Loads the resource string with this id into an empty string and returns it; the success result
// of LoadResourceText is not checked, so the text is whatever that call leaves behind.
CString MenuText(UINT id)
{
    CString text;
    tk::LoadResourceText(id, text);
    return text;
}

} // namespace

// Builds the customisation popup for the button at index, and the caller must destroy it. The menu
// is null only when CreatePopupMenu fails. It always holds Delete and Customize. The image-only
// and image-and-text pair is added only for an existing button that is neither a separator nor a
// custom button. Separator before and after are greyed where a plain separator already stands or
// where the bar ends.
HMENU CTkCoolToolBar::BuildCustomizeMenu(int index)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    int count = ButtonCount();
    TBBUTTON button{};
    // An index out of range, or a failed TB_GETBUTTON, leaves exists false and button zeroed, so
    // the text items are left out.
    bool exists = index >= 0 && index < count &&
                  SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
    AppendMenuW(menu, MF_STRING, ID_TK_DELETE_BUTTON, MenuText(IDS_TK_DELETE_BUTTON));
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, ID_TK_CUSTOMIZE, MenuText(IDS_TK_CUSTOMIZE));
    if (exists && !IsSeparatorButton(button) && !IsCustomButton(index)) {
        // Image only is checked when no text shows. Image and text is checked only when text shows
        // and the button has a bitmap (iBitmap not -1), so both can be unchecked.
        bool showsText = !GetButtonText(index).IsEmpty();
        AppendMenuW(menu, MF_STRING | (showsText ? 0 : MF_CHECKED), ID_TK_IMAGE_ONLY, MenuText(IDS_TK_IMAGE_ONLY));
        AppendMenuW(menu, MF_STRING | (showsText && button.iBitmap != -1 ? MF_CHECKED : 0), ID_TK_IMAGE_AND_TEXT,
                    MenuText(IDS_TK_IMAGE_AND_TEXT));
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // Custom buttons sit on separators, so a separator counts as plain only when no custom button
    // occupies it.
    auto plainSeparatorAt = [&](int at) {
        TBBUTTON other{};
        return at >= 0 && at < count &&
               SendMessage(TB_GETBUTTON, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&other)) &&
               IsSeparatorButton(other) && !IsCustomButton(at);
    };
    // For example, with count 5, index 0 greys the before item and index 4 greys the after item.
    // Index 2 with a plain separator at 1 greys the before item only.
    bool noBefore = index <= 0 || plainSeparatorAt(index - 1);
    bool noAfter = index >= count - 1 || plainSeparatorAt(index + 1);
    AppendMenuW(menu, MF_STRING | (noBefore ? MF_GRAYED : 0), ID_TK_SEPARATOR_BEFORE,
                MenuText(IDS_TK_SEPARATOR_BEFORE));
    AppendMenuW(menu, MF_STRING | (noAfter ? MF_GRAYED : 0), ID_TK_SEPARATOR_AFTER, MenuText(IDS_TK_SEPARATOR_AFTER));
    return menu;
}

// x and y are screen coordinates. Without TPM_RETURNCMD the chosen item arrives as a WM_COMMAND to
// this window, which WindowProc routes to OnCustomizeCommand; the menu is destroyed once tracking
// returns.
void CTkCoolToolBar::ShowCustomizeMenu(int index, int x, int y)
{
    HMENU menu = BuildCustomizeMenu(index);
    if (!menu)
        return;
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, x, y, 0, m_hWnd, nullptr);
    DestroyMenu(menu);
}

void CTkCoolToolBar::OnCustomizeCommand(UINT id)
{
    // A nonzero answer from NotifyOwner for this command and the selected button ends the handling
    // before the bar acts itself.
    if (NotifyOwner(static_cast<int>(id), CustomizedButton))
        return;
    int index = CustomizedButton;
    // Without a selected button there is nothing to act on.
    if (index < 0 || index >= ButtonCount())
        return;
    TBBUTTON button{};
    _GetButton(index, &button);
    switch (id) {
    case ID_TK_DELETE_BUTTON:
        // Sent to this window, so WindowProc hands it to OnDeleteButton rather than straight to
        // the control.
        SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index), 0);
        break;
    case ID_TK_IMAGE_ONLY: {
        CString text = GetButtonText(index);
        if (text.IsEmpty())
            break;
        // Kept by command id, so that image-and-text and SaveBarSettings can still find the text
        // after it is hidden.
        HiddenTexts.SetAt(button.idCommand, text);
        SetShownText(index, CString());
        Relayout(TRUE, TRUE);
        break;
    }
    case ID_TK_IMAGE_AND_TEXT: {
        if (!GetButtonText(index).IsEmpty())
            break;
        CString text;
        // With no remembered text, the command's resource string is used from its first newline
        // on; for example "Open a file\nOpen" gives "Open", and a string with no newline is used
        // whole.
        if (!HiddenTexts.Lookup(button.idCommand, text)) {
            CString full;
            if (tk::LoadResourceText(static_cast<UINT>(button.idCommand), full)) {
                int newline = full.Find(u'\n');
                text = newline >= 0 ? full.Mid(newline + 1) : full;
            }
        }
        if (text.IsEmpty())
            break;
        HiddenTexts.RemoveKey(button.idCommand);
        SetShownText(index, text);
        Relayout(TRUE, TRUE);
        break;
    }
    case ID_TK_SEPARATOR_BEFORE:
    case ID_TK_SEPARATOR_AFTER: {
        TBBUTTON separator{};
        separator.iBitmap = -1;
        separator.fsStyle = TBSTYLE_SEP;
        separator.iString = -1;
        // Before inserts at the button's own index and pushes it one place on; after inserts right
        // behind it.
        int at = id == ID_TK_SEPARATOR_BEFORE ? index : index + 1;
        // Goes through WindowProc to OnInsertButton, like the delete above.
        SendMessage(TB_INSERTBUTTONW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&separator));
        break;
    }
    default:
        break;
    }
}

// Answers the customisation dialog's request for item iItem with CustomizationIds[iItem], using
// the list position as the image index. A FALSE answer, past the end or with no list, tells the
// control there are no more buttons.
BOOL CTkCoolToolBar::OnGetButtonInfo(NMTOOLBARW* info)
{
    int i = info->iItem;
    if (i < 0 || i >= CustomizationIdCount || !CustomizationIds)
        return FALSE;
    UINT id = CustomizationIds[i];
    info->tbButton = TBBUTTON{};
    info->tbButton.iBitmap = i;
    info->tbButton.idCommand = static_cast<int>(id);
    info->tbButton.fsState = TBSTATE_ENABLED;
    info->tbButton.fsStyle = 0;
    info->tbButton.iString = -1;
    if (info->pszText && info->cchText > 0) {
        CString full;
        // This placeholder is kept when the id has no resource string, or one without a newline.
        CString text = u"???";
        if (tk::LoadResourceText(id, full) && full.Find(u'\n') >= 0)
            text = tk::ResourceTextAfterNewline(full);
        // The text is truncated to leave room for the terminator; for example, cchText 10 and a
        // 12-character text copy 9 characters plus the zero.
        int length = std::min(text.GetLength(), info->cchText - 1);
        std::copy(text.GetString(), text.GetString() + length, info->pszText);
        info->pszText[length] = 0;
    }
    return TRUE;
}
