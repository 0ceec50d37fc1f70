#pragma once
// A menu whose items are owner-drawn so that each command shows the image of the toolbar button
// with the same command id, in the classic look or the XP look.

#include <vector>

#include "platform/base/CString.h"
#include "platform/framework/Menu.h"
#include "platform/framework/PtrArray.h"
#include "platform/framework/TypedPtrArray.h"
#include "platform/gdi/GdiTypes.h"

// One item of a CIconMenu; owned by the menu that lists it.
class CIconMenuData {
public:
    CIconMenuData() = default;
    ~CIconMenuData();
    CIconMenuData(const CIconMenuData&) = delete;
    CIconMenuData& operator=(const CIconMenuData&) = delete;

    void SetText(const CString& text);
    const CString& GetText() const { return m_Text; }
    bool HasImage() const { return m_OwnImages != nullptr || m_ImageIndex >= 0; }

    CString m_Text;
    int m_Reserved1 = -1;
    int m_Reserved2 = -1;
    int m_ImageIndex = -1; // into CIconMenu's shared images
    int m_Reserved3 = -1;
    UINT m_Flags = 0;
    UINT_PTR m_Id = 0; // for a popup item, the sub-menu handle
    int InUse = 0;
    HIMAGELIST m_OwnImages = nullptr;
    int m_Reserved4 = 0;
};

class CIconMenu : public CMenu {
    DECLARE_DYNAMIC(CIconMenu)

public:
    CIconMenu() = default;
    ~CIconMenu() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;
    BOOL LoadMenu(UINT resourceId) override;
    virtual BOOL LoadMenu(LPCWSTR name);
    BOOL DestroyMenu() override;

    BOOL LoadToolbar(UINT toolbarId);
    BOOL AppendOwnerDrawItem(LPCWSTR text, UINT flags, UINT_PTR id, int image);
    BOOL UpdateCommandItems(LPCWSTR text, UINT id, HIMAGELIST images, int imageIndex);
    bool LoadBitmapImages(HIMAGELIST list, UINT_PTR resource);
    void ResyncItemData();
    void AlignAccelerators();

    static bool IsOwnedMenuHandle(HMENU menu);
    static bool IsOwnedMenuHandle(const CMenu* menu) { return menu && IsOwnedMenuHandle(menu->m_hMenu); }
    static LRESULT AnswerMenuChar(UINT character, UINT flags, CMenu* menu);

    static int GetWinVersionCode();
    static bool IsClassicTheme();
    static bool IsThemedXP();
    static bool UsesXPStyle();
    static bool HasNewShell();
    // Forgets the system facts kept for the process, so they are read again (the environment changed).
    static void ForgetSystemFacts();
    static COLORREF BlendToWhite(COLORREF colour, double factor);
    static COLORREF BlendToBlack(COLORREF colour, double factor);
    static LPWSTR AnsiToWide(LPWSTR wide, const char* text, int length, UINT codePage);

    static HIMAGELIST SharedImages();
    static int AddSharedImage(HIMAGELIST list, int index, UINT id);
    static const std::vector<UINT>& SharedImageIds();
    // Drops the shared images: those made in one look lack the other look's variants. Only while
    // no icon menu draws.
    static void ForgetSharedImages();
    // The image column gap: wider in the XP look with derived variants.
    static int ImageGap();

    static constexpr int MenuImageWidth = 16;
    static constexpr int MenuImageHeight = 15;
    static inline int ThemedXPStyleFlag = 1;
    static inline int DerivedImagesFlag = 1;
    static inline int AcceleratorSpacingFlag = 1;
    static inline int AcceleratorPaddingFlag = 1;
    static inline int OtherXPStyleFlag = 0;

    INT_PTR GetItemDataCount() const { return m_Items.GetSize(); }
    CIconMenuData* GetItemData(INT_PTR index) const { return m_Items.GetAt(index); }

    CTypedPtrArray<CPtrArray, CIconMenuData*> m_Items;
    std::vector<HMENU> m_SubMenuHandles;
    COLORREF m_BitmapBackground = RGB(192, 192, 192);
    bool UseBitmapBackground = false;
    int m_Reserved = 0;
    HIMAGELIST m_CheckImages = nullptr;
    bool SharedCheckImages = false;
    int m_CheckImageIds[2] = {-1, -1};
    bool ImagesAreIcons = false;
    bool TopLevelAsText = false;

private:
    void DrawItemClassic(LPDRAWITEMSTRUCT item);
    void DrawItemXP(LPDRAWITEMSTRUCT item);
    void RewriteTopLevelAsText();
    void DestroyItems();
    // Every item with this command id in this menu and its sub-menus, each with the menu holding it.
    void FindCommandItems(UINT id, std::vector<std::pair<CIconMenu*, CIconMenuData*>>& found);
    bool HasCommand(UINT id);
    std::vector<CIconMenu*> m_SubMenus; // created while loading, deleted with this menu
};
