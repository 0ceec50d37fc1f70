/*
 * Builds owner-drawn menus in which every item's item data is a heap CIconMenuData holding its
 * text, flags, id and image index, kept in m_Items in menu order. LoadMenu turns a menu resource
 * into a tree of CIconMenu objects. The sub-menus are owned through m_SubMenus, and their popup
 * handles are recorded in a process-wide list that IsOwnedMenuHandle consults. LoadToolbar,
 * AppendOwnerDrawItem and UpdateCommandItems attach images from toolbar resources by counting
 * buttons. ResyncItemData rebuilds m_Items when the real menu has drifted from it. The OS version
 * and theme tests are cached in file statics until ForgetSystemFacts clears them.
 */
#include "controls/IconMenu.h"

#include <algorithm>
#include <cwctype>

#include "controls/IconMenuImages.h"
#include "controls/MenuTemplateReader.h"
#include "platform/base/CodePages.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/base/ResourceModule.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/SystemFonts.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/registry/Registry.h"
#include "platform/user/Menus.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowTree.h"

IMPLEMENT_DYNAMIC(CIconMenu, CMenu)

namespace {

// Menus live on the user-interface thread; these process-wide lists are only touched there.
std::vector<HMENU>& OwnedMenuHandles()
{
    // AppendOwnerDrawItem adds every popup handle here, and ForgetHandle takes it out again when
    // the owning menu destroys its items.
    static std::vector<HMENU> handles;
    return handles;
}

void ForgetHandle(HMENU menu)
{
    auto& handles = OwnedMenuHandles();
    // The erase-remove pattern removes every copy of the handle, so appending the same handle
    // twice still leaves no trace.
    handles.erase(std::remove(handles.begin(), handles.end(), menu), handles.end());
}

// A value of -1 marks a result not yet computed. GetWinVersionCode and IsClassicTheme fill these
// in, and ForgetSystemFacts resets them.
int VersionCode = -1;
int ClassicTheme = -1;

// The command ids of a toolbar resource, 0 for a separator; false when there is none.
bool ReadToolbarButtons(UINT toolbarId, std::vector<UINT>& ids)
{
    // The resource is read as little-endian 16-bit words: word 0 must be 1, the word at byte 6
    // holds the count, and ids start at byte 8. The loop bound stops at the resource's end. With
    // size 12, ids are read at bytes 8 and 10, and the third would need byte 13, so reading stops
    // even if the count says more.
    ids.clear();
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(toolbarId), RT_TOOLBAR);
    if (!found)
        return false;
    auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    DWORD size = SizeofResource(nullptr, found);
    auto word = [&](DWORD at) { return static_cast<UINT>(bytes[at] | (bytes[at + 1] << 8)); };
    if (!bytes || size < 8 || word(0) != 1)
        return false;
    UINT count = word(6);
    for (UINT i = 0; i < count && 8 + 2 * i + 1 < size; ++i)
        ids.push_back(word(8 + 2 * i));
    return true;
}

} // namespace

// Measuring and drawing take a DC of the main window, or of the desktop when there is none.
HWND IconMenuMeasureWindow()
{
    // Checks for the application object before asking it for its main window, so this also works
    // when no application object exists.
    CWnd* main = AfxGetApp() ? AfxGetMainWnd() : nullptr;
    return main && main->GetSafeHwnd() ? main->GetSafeHwnd() : GetDesktopWindow();
}

HFONT CreateMenuFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    // Returns null when the metrics query fails; AlignAccelerators then measures with whatever
    // font the DC already has.
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        return nullptr;
    return CreateFontIndirectW(&metrics.lfMenuFont);
}

CIconMenuData::~CIconMenuData()
{
    // Item data owns m_OwnImages; UpdateCommandItems destroys and clears it before giving the item
    // a shared image instead.
    if (m_OwnImages)
        ImageList_Destroy(m_OwnImages);
}

void CIconMenuData::SetText(const CString& text)
{
    m_Text = text;
    // Any text change resets m_Reserved1, m_Reserved2 and m_Reserved3 to -1, together.
    m_Reserved1 = m_Reserved2 = m_Reserved3 = -1;
}

CIconMenu::~CIconMenu() { DestroyMenu(); }

// Maps the version query to a small code and caches it. Non-NT platforms give 0 below major
// version 4, 3 for 4.10, 4 for 4.90 and 2 otherwise. NT gives 5 for major version 4, 6 for 5.0 and
// 7 for 5.1. A failed query or any other NT version gives 1, which HasNewShell treats like the old
// shell.
int CIconMenu::GetWinVersionCode()
{
    if (VersionCode >= 0)
        return VersionCode;
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExW(&info))
        return VersionCode = 1;
    if (info.dwPlatformId != VER_PLATFORM_WIN32_NT) {
        if (info.dwMajorVersion < 4)
            VersionCode = 0;
        else if (info.dwMajorVersion == 4 && info.dwMinorVersion == 10)
            VersionCode = 3;
        else if (info.dwMajorVersion == 4 && info.dwMinorVersion == 90)
            VersionCode = 4;
        else
            VersionCode = 2;
    } else if (info.dwMajorVersion == 4) {
        VersionCode = 5;
    } else if (info.dwMajorVersion == 5 && info.dwMinorVersion == 0) {
        VersionCode = 6;
    } else if (info.dwMajorVersion == 5 && info.dwMinorVersion == 1) {
        VersionCode = 7;
    } else {
        VersionCode = 1;
    }
    return VersionCode;
}

bool CIconMenu::IsClassicTheme()
{
    if (ClassicTheme >= 0)
        return ClassicTheme != 0;
    // The cache is set to false before the registry is read, so a missing key stays cached as
    // false until ForgetSystemFacts.
    ClassicTheme = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Microsoft\\Plus!\\Themes\\Current", 0, KEY_READ, &key) != 0)
        return false;
    WCHAR value[131]{};
    // The buffer holds 131 WCHARs but the query is allowed only 260 bytes (130 WCHARs), so the
    // zero-initialised last element always terminates the text.
    DWORD bytes = 260;
    DWORD type = 0;
    if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(value), &bytes) == 0) {
        CString text(value);
        CString ending(u"windows classic.theme");
        text.MakeLower();
        // The check is case-insensitive because the text is lowered first; the length test keeps
        // Right from being asked for more than the text holds.
        ClassicTheme = text.GetLength() >= ending.GetLength() && text.Right(ending.GetLength()) == ending;
    }
    RegCloseKey(key);
    return ClassicTheme != 0;
}

void CIconMenu::ForgetSystemFacts()
{
    VersionCode = -1;
    ClassicTheme = -1;
}

bool CIconMenu::IsThemedXP() { return GetWinVersionCode() == 7 && !IsClassicTheme(); }

// The flag picked for the current look must equal exactly 1; any other value counts as not using
// the XP style.
bool CIconMenu::UsesXPStyle() { return (IsThemedXP() ? ThemedXPStyleFlag : OtherXPStyleFlag) == 1; }

bool CIconMenu::HasNewShell() { return GetWinVersionCode() > 1; }

// The gap widens from 4 to 7 only when both the XP style and DerivedImagesFlag apply.
int CIconMenu::ImageGap() { return UsesXPStyle() && DerivedImagesFlag ? 7 : 4; }

// A factor outside (0, 1], NaN included, returns the colour unchanged. Otherwise each channel
// moves toward 255 and is truncated: a channel of 100 with factor 0.5 becomes 100 + 0.5 × 155 =
// 177.5, stored as 177.
COLORREF CIconMenu::BlendToWhite(COLORREF colour, double factor)
{
    if (!(factor > 0 && factor <= 1))
        return colour;
    auto blend = [&](int c) { return static_cast<BYTE>(c + factor * (255 - c)); };
    return RGB(blend(GetRValue(colour)), blend(GetGValue(colour)), blend(GetBValue(colour)));
}

COLORREF CIconMenu::BlendToBlack(COLORREF colour, double factor)
{
    if (!(factor > 0 && factor <= 1))
        return colour;
    // Each channel is scaled down by the factor and truncated: a channel of 200 with factor 0.25
    // becomes 150, and factor 1 gives black.
    auto blend = [&](int c) { return static_cast<BYTE>(c - factor * c); };
    return RGB(blend(GetRValue(colour)), blend(GetGValue(colour)), blend(GetBValue(colour)));
}

// length counts WCHARs, and the source is converted up to its terminator. The first output
// character is cleared before converting, so a failed conversion still leaves an empty string in
// the buffer while null is returned.
LPWSTR CIconMenu::AnsiToWide(LPWSTR wide, const char* text, int length, UINT codePage)
{
    if (!wide || !text)
        return nullptr;
    if (length > 0)
        wide[0] = 0;
    if (length <= 0 || MultiByteToWideChar(codePage, 0, text, -1, wide, length) == 0)
        return nullptr;
    return wide;
}

bool CIconMenu::IsOwnedMenuHandle(HMENU menu)
{
    const auto& handles = OwnedMenuHandles();
    // A null handle is never reported as owned, even if a null handle was somehow recorded.
    return menu && std::find(handles.begin(), handles.end(), menu) != handles.end();
}

BOOL CIconMenu::LoadMenu(UINT resourceId) { return LoadMenu(MAKEINTRESOURCEW(resourceId)); }

// Replaces any existing menu with one built from the template items, in order. A stack tracks the
// open levels, and an item with endsLevel marks its level complete. When that item is itself a
// popup, the new sub-menu is pushed above the completed level, so popCompleted stops at the
// sub-menu and the parent closes only after it. Each level that pops has its accelerators aligned.
// Popups share this menu's check images, with SharedCheckImages set so DestroyMenu leaves them to
// the top menu.
BOOL CIconMenu::LoadMenu(LPCWSTR name)
{
    HRSRC found = FindResourceW(nullptr, name, RT_MENU);
    if (!found)
        return FALSE;
    auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    DWORD size = SizeofResource(nullptr, found);
    DestroyMenu();
    if (!CreateMenu())
        return FALSE;
    std::vector<MenuTemplateItem> items;
    ReadMenuTemplate(bytes, size, items);

    struct Level {
        CIconMenu* menu;
        bool complete;
    };
    std::vector<Level> stack{{this, false}};
    auto popCompleted = [&] {
        while (!stack.empty() && stack.back().complete) {
            stack.back().menu->AlignAccelerators();
            stack.pop_back();
        }
    };
    for (const MenuTemplateItem& item : items) {
        // Once the top level has been popped, any items still left in the template are ignored.
        if (stack.empty())
            break;
        CIconMenu* top = stack.back().menu;
        if (item.endsLevel)
            stack.back().complete = true;
        if (item.flags & MF_POPUP) {
            auto* sub = new CIconMenu;
            sub->m_CheckImages = m_CheckImages;
            sub->SharedCheckImages = true;
            sub->m_CheckImageIds[0] = m_CheckImageIds[0];
            sub->m_CheckImageIds[1] = m_CheckImageIds[1];
            sub->CreatePopupMenu();
            m_SubMenus.push_back(sub);
            top->AppendOwnerDrawItem(item.text, item.flags, reinterpret_cast<UINT_PTR>(sub->m_hMenu), -1);
            stack.push_back({sub, false});
        } else {
            top->AppendOwnerDrawItem(item.text, item.flags, item.id, -1);
        }
        popCompleted();
    }
    // A template without its last MF_END still ends: the levels left open are closed as they are.
    for (auto& level : stack)
        level.complete = true;
    popCompleted();
    // The top level is rewritten as plain text after all owner-draw items exist, so only sub-menus
    // stay owner-drawn.
    RewriteTopLevelAsText();
    return TRUE;
}

// Finds each position's data: a popup by matching its handle stored in m_Id, and a plain item by
// the same index in m_Items. Each found item is turned back into a string item with its text,
// keeping only its grayed, disabled and checked state. Separators and positions with no data are
// left owner-drawn.
void CIconMenu::RewriteTopLevelAsText()
{
    int count = ::GetMenuItemCount(m_hMenu);
    for (int position = 0; position < count; ++position) {
        HMENU sub = ::GetSubMenu(m_hMenu, position);
        CIconMenuData* data = nullptr;
        for (INT_PTR i = 0; i < m_Items.GetSize() && !data; ++i) {
            CIconMenuData* candidate = m_Items[i];
            if (sub ? candidate->m_Id == reinterpret_cast<UINT_PTR>(sub)
                    : position == i && !(candidate->m_Flags & MF_POPUP))
                data = candidate;
        }
        if (!data)
            continue;
        UINT state = data->m_Flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        if (sub)
            ::ModifyMenuW(m_hMenu, position, MF_BYPOSITION | MF_POPUP | state, reinterpret_cast<UINT_PTR>(sub),
                          data->m_Text);
        else if (!(data->m_Flags & MF_SEPARATOR))
            ::ModifyMenuW(m_hMenu, position, MF_BYPOSITION | MF_STRING | state, data->m_Id, data->m_Text);
    }
}

BOOL CIconMenu::AppendOwnerDrawItem(LPCWSTR text, UINT flags, UINT_PTR id, int image)
{
    // An id of 0 always makes a separator, discarding every incoming flag except MF_BYPOSITION.
    if (id == 0)
        flags = MF_SEPARATOR | MF_OWNERDRAW | (flags & MF_BYPOSITION);
    else
        flags |= MF_OWNERDRAW;
    if (flags & MF_POPUP) {
        OwnedMenuHandles().push_back(reinterpret_cast<HMENU>(id));
        m_SubMenuHandles.push_back(reinterpret_cast<HMENU>(id));
    }
    auto* data = new CIconMenuData;
    data->SetText(text ? CString(text) : CString());
    data->m_Flags = flags;
    data->m_Id = id;
    m_Items.Add(data);
    // A negative image looks the command up in the shared image ids, and its position there
    // becomes the index; no match gives -1.
    if (image < 0) {
        const auto& ids = SharedImageIds();
        auto at = std::find(ids.begin(), ids.end(), static_cast<UINT>(id));
        data->m_ImageIndex = at == ids.end() ? -1 : static_cast<int>(at - ids.begin());
    } else {
        // Otherwise image names a toolbar resource, and the command's image number counts the
        // non-separator buttons before it. Buttons {10, 0, 11, 12} with id 12 give number 2.
        std::vector<UINT> buttons;
        if (ReadToolbarButtons(static_cast<UINT>(image), buttons)) {
            int number = 0;
            for (UINT button : buttons) {
                if (button == 0)
                    continue;
                if (button == id) {
                    HIMAGELIST list = ImageList_Create(MenuImageWidth, MenuImageHeight, ILC_COLORDDB | ILC_MASK, 1, 1);
                    if (LoadBitmapImages(list, static_cast<UINT>(image)))
                        data->m_ImageIndex = AddSharedImage(list, number, static_cast<UINT>(id));
                    ImageList_Destroy(list);
                    break;
                }
                ++number;
            }
        }
    }
    // The data pointer goes in as the item's item data, which is how owner-draw messages can reach
    // the CIconMenuData.
    BOOL appended = ::AppendMenuW(m_hMenu, flags, id, reinterpret_cast<LPCWSTR>(data));
    if (TopLevelAsText)
        RewriteTopLevelAsText();
    return appended;
}

// Searches depth-first through popups, reaching each sub-menu through the permanent handle map.
// The sub != this test stops a popup that maps back to this menu from recursing forever.
// Separators never match.
void CIconMenu::FindCommandItems(UINT id, std::vector<std::pair<CIconMenu*, CIconMenuData*>>& found)
{
    for (INT_PTR i = 0; i < m_Items.GetSize(); ++i) {
        CIconMenuData* data = m_Items[i];
        if (data->m_Flags & MF_POPUP) {
            auto* sub = dynamic_cast<CIconMenu*>(CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(data->m_Id)));
            if (sub && sub != this)
                sub->FindCommandItems(id, found);
        } else if (!(data->m_Flags & MF_SEPARATOR) && data->m_Id == id) {
            found.emplace_back(this, data);
        }
    }
}

bool CIconMenu::HasCommand(UINT id)
{
    std::vector<std::pair<CIconMenu*, CIconMenuData*>> found;
    FindCommandItems(id, found);
    return !found.empty();
}

BOOL CIconMenu::UpdateCommandItems(LPCWSTR text, UINT id, HIMAGELIST images, int imageIndex)
{
    std::vector<std::pair<CIconMenu*, CIconMenuData*>> found;
    FindCommandItems(id, found);
    // When no item has the command, a new data entry is added to this menu's m_Items and updated
    // like any match.
    if (found.empty()) {
        auto* data = new CIconMenuData;
        m_Items.Add(data);
        found.emplace_back(this, data);
    }
    BOOL modified = FALSE;
    for (auto& [menu, data] : found) {
        if (text)
            data->SetText(text);
        data->m_Reserved1 = data->m_Reserved2 = -1;
        if (images) {
            if (data->m_OwnImages)
                ImageList_Destroy(data->m_OwnImages);
            data->m_OwnImages = nullptr;
            data->m_ImageIndex = AddSharedImage(images, imageIndex, id);
        }
        // MF_BYPOSITION is cleared because the ModifyMenuW below locates the item by its command
        // id.
        data->m_Flags = (data->m_Flags & ~MF_BYPOSITION) | MF_OWNERDRAW;
        data->m_Id = id;
        // Each match is changed in the menu that holds it: by command, the first match alone would be found twice.
        modified = ::ModifyMenuW(menu->m_hMenu, id, data->m_Flags, id, reinterpret_cast<LPCWSTR>(data));
    }
    return modified;
}

// Only commands already present somewhere in the menu tree get an image. The image list is loaded
// once and destroyed after all updates.
BOOL CIconMenu::LoadToolbar(UINT toolbarId)
{
    std::vector<UINT> buttons;
    if (!ReadToolbarButtons(toolbarId, buttons))
        return FALSE;
    HIMAGELIST list = ImageList_Create(MenuImageWidth, MenuImageHeight, ILC_COLORDDB | ILC_MASK, 1, 1);
    if (!list)
        return FALSE;
    if (!LoadBitmapImages(list, toolbarId)) {
        ImageList_Destroy(list);
        return FALSE;
    }
    // Separators take no image, so a button's image number counts the buttons before it.
    int number = 0;
    for (UINT id : buttons) {
        if (id == 0)
            continue;
        if (HasCommand(id))
            UpdateCommandItems(nullptr, id, list, number);
        ++number;
    }
    ImageList_Destroy(list);
    return TRUE;
}

// Answers a menu-character message with MNC_EXECUTE and the index of the first item whose lowered
// text contains "&" plus the lowered character. Pressing 'F' looks for "&f", which matches
// "&File". m_Items is resynced first when its count differs from the real menu's, so the index
// lines up with a position.
LRESULT CIconMenu::AnswerMenuChar(UINT character, UINT flags, CMenu* menu)
{
    auto* iconMenu = dynamic_cast<CIconMenu*>(menu);
    if (!iconMenu || !(flags & MF_POPUP))
        return 0;
    CString key(u"&");
    key += static_cast<WCHAR>(std::towlower(static_cast<wint_t>(character)));
    if (static_cast<INT_PTR>(::GetMenuItemCount(iconMenu->m_hMenu)) != iconMenu->m_Items.GetSize())
        iconMenu->ResyncItemData();
    for (INT_PTR i = 0; i < iconMenu->m_Items.GetSize(); ++i) {
        CString text = iconMenu->m_Items[i]->m_Text;
        text.MakeLower();
        if (text.Find(key) >= 0)
            return MAKELRESULT(static_cast<WORD>(i), MNC_EXECUTE);
    }
    return 0;
}

// Rebuilds m_Items to match the menu's current positions. Each position claims the first unclaimed
// data of the same kind and id, marked through InUse. Positions with no such data get new data,
// and every item is rewritten as owner-draw with its data. Data that nobody claimed is deleted,
// and m_Items is refilled in position order.
void CIconMenu::ResyncItemData()
{
    for (INT_PTR i = 0; i < m_Items.GetSize(); ++i)
        m_Items[i]->InUse = 0;
    auto takeUnused = [&](auto matches) -> CIconMenuData* {
        for (INT_PTR i = 0; i < m_Items.GetSize(); ++i) {
            if (!m_Items[i]->InUse && matches(m_Items[i])) {
                m_Items[i]->InUse = 1;
                return m_Items[i];
            }
        }
        return nullptr;
    };
    std::vector<CIconMenuData*> fresh;
    int count = ::GetMenuItemCount(m_hMenu);
    for (int position = 0; position < count; ++position) {
        // Labels are read into 256 WCHARs, so longer ones come back truncated.
        WCHAR buffer[256]{};
        ::GetMenuStringW(m_hMenu, position, buffer, 256, MF_BYPOSITION);
        CString text(buffer);
        UINT state = ::GetMenuState(m_hMenu, position, MF_BYPOSITION);
        HMENU sub = ::GetSubMenu(m_hMenu, position);
        CIconMenuData* data = nullptr;
        if (sub) {
            auto handle = reinterpret_cast<UINT_PTR>(sub);
            data = takeUnused([&](CIconMenuData* d) { return (d->m_Flags & MF_POPUP) && d->m_Id == handle; });
            if (data) {
                // An empty string read from the menu keeps the stored text rather than wiping it.
                if (!text.IsEmpty())
                    data->SetText(text);
            } else {
                data = new CIconMenuData;
                data->InUse = 1;
                data->SetText(text);
                data->m_Flags = MF_BYPOSITION | MF_POPUP | MF_OWNERDRAW;
                data->m_Id = handle;
                ::ModifyMenuW(m_hMenu, position, data->m_Flags, handle, reinterpret_cast<LPCWSTR>(data));
            }
        } else if (state & MF_SEPARATOR) {
            data = takeUnused([](CIconMenuData* d) { return d->m_Id == 0; });
            if (!data) {
                data = new CIconMenuData;
                data->InUse = 1;
            }
            data->m_Flags = MF_SEPARATOR | MF_OWNERDRAW | MF_BYPOSITION;
            data->m_Id = 0;
            ::ModifyMenuW(m_hMenu, position, data->m_Flags, 0, reinterpret_cast<LPCWSTR>(data));
        } else {
            UINT id = ::GetMenuItemID(m_hMenu, position);
            data = takeUnused([&](CIconMenuData* d) { return !(d->m_Flags & (MF_POPUP | MF_SEPARATOR)) && d->m_Id == id; });
            if (!data) {
                data = new CIconMenuData;
                data->InUse = 1;
            }
            if (!text.IsEmpty())
                data->SetText(text);
            // Only the state bits listed here survive into the rebuilt flags.
            UINT kept = state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBREAK | MF_MENUBARBREAK);
            data->m_Flags = kept | MF_BYPOSITION | MF_OWNERDRAW;
            data->m_Id = id;
            ::ModifyMenuW(m_hMenu, position, data->m_Flags, id, reinterpret_cast<LPCWSTR>(data));
        }
        fresh.push_back(data);
    }
    for (INT_PTR i = 0; i < m_Items.GetSize(); ++i) {
        if (!m_Items[i]->InUse && std::find(fresh.begin(), fresh.end(), m_Items[i]) == fresh.end())
            delete m_Items[i];
    }
    m_Items.RemoveAll();
    for (CIconMenuData* data : fresh)
        m_Items.Add(data);
}

void CIconMenu::AlignAccelerators()
{
    // In the XP style, alignment runs only when both AcceleratorSpacingFlag and
    // AcceleratorPaddingFlag are set.
    if (UsesXPStyle() && !(AcceleratorSpacingFlag && AcceleratorPaddingFlag))
        return;
    HWND window = IconMenuMeasureWindow();
    HDC dc = GetDC(window);
    HFONT font = CreateMenuFont();
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    auto measure = [&](const CString& text) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text, text.GetLength(), &size);
        return size.cx;
    };
    LONG widest = 0;
    for (INT_PTR i = 0; i < m_Items.GetSize(); ++i) {
        const CString& text = m_Items[i]->m_Text;
        int tab = text.Find(u'\t');
        // Each label is measured with one trailing space, which makes the widest label plus a
        // space the target width.
        widest = std::max(widest, measure((tab >= 0 ? text.Left(tab) : text) + u" "));
    }
    for (INT_PTR i = 0; i < m_Items.GetSize(); ++i) {
        const CString& text = m_Items[i]->m_Text;
        int tab = text.Find(u'\t');
        if (tab < 0)
            continue;
        CString before = text.Left(tab);
        LONG width = measure(before);
        // Spaces are added until the label reaches the target. With a target of 40 and a 30-pixel
        // label in a font whose space is 4 pixels wide, it grows to 34, 38 and then 42: three
        // spaces.
        while (width < widest) {
            LONG wider = measure(before + u" ");
            // A font whose blank has no width would never reach the mark.
            if (wider <= width)
                break;
            before += u' ';
            width = wider;
        }
        m_Items[i]->SetText(before + text.Mid(tab));
    }
    if (oldFont)
        SelectObject(dc, oldFont);
    if (font)
        DeleteObject(font);
    ReleaseDC(window, dc);
}

// The recorded popup handles are forgotten first, then each sub-menu object frees its item data,
// lets go of its handle and is deleted. After that this menu's own items are freed, and the check
// images are destroyed unless they are shared.
BOOL CIconMenu::DestroyMenu()
{
    for (HMENU sub : m_SubMenuHandles)
        ForgetHandle(sub);
    m_SubMenuHandles.clear();
    if (m_hMenu)
        ForgetHandle(m_hMenu);
    // The sub-menus' handles go with this menu's handle; their objects only let go of them.
    for (CIconMenu* sub : m_SubMenus) {
        sub->DestroyItems();
        sub->Detach();
        delete sub;
    }
    m_SubMenus.clear();
    DestroyItems();
    if (m_CheckImages && !SharedCheckImages)
        ImageList_Destroy(m_CheckImages);
    m_CheckImages = nullptr;
    return CMenu::DestroyMenu();
}

// Frees every item's data and forgets the popup handles recorded for this menu, but leaves the
// menu handle itself alone.
void CIconMenu::DestroyItems()
{
    for (HMENU sub : m_SubMenuHandles)
        ForgetHandle(sub);
    m_SubMenuHandles.clear();
    for (INT_PTR i = 0; i < m_Items.GetSize(); ++i)
        delete m_Items[i];
    m_Items.RemoveAll();
}
