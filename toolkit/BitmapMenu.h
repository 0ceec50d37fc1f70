#pragma once
// An owner-drawn popup menu whose items the menu skin of the current skin set draws (else a
// Classic menu skin of its own). While it is tracked, a creation hook subclasses every
// popup-menu window it opens, so the skin also draws their frames and shadows; the menu keeps a
// record of each such window.

#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/framework/Menu.h"
#include "toolkit/MenuSkin.h"

class CWnd;
class CTkMenuSkinClassic;

class CTkBitmapMenu : public CMenu {
    DECLARE_DYNAMIC(CTkBitmapMenu)

public:
    // An item as the menu keeps it; its owner-draw data points here.
    struct Item {
        CString text;          // label, then a tab and the accelerator
        int image = -1;        // in the menu's image list
        BOOL checkImage = FALSE; // the image stands for the check mark
        int selectedImage = -1;
        UINT look = 0;         // TKMS_RARE, TKMS_RULEABOVE, TKMS_RULEBELOW
        bool separator = false;
        bool expand = false;   // the arrow that shows the rarely used items
        bool glyph = false;    // drawn by the skin's glyph drawing
    };

    CTkBitmapMenu();
    ~CTkBitmapMenu() override;

    // Items, each owner-drawn; `flags` are the system's (MF_CHECKED, MF_GRAYED...).
    BOOL AppendItem(UINT id, LPCWSTR text, int image = -1, UINT look = 0, UINT flags = 0);
    BOOL AppendCheckItem(UINT id, LPCWSTR text, int checkImage, BOOL checked);
    BOOL AppendSeparator();
    BOOL AppendPopup(CTkBitmapMenu& popup, LPCWSTR text, int image = -1);
    BOOL AppendExpandItem(UINT id);
    BOOL AppendGlyphItem(UINT id, LPCWSTR text);
    const Item* GetItem(int position) const;

    void SetImageList(HIMAGELIST images) { m_images = images; }
    HIMAGELIST GetImageList() const { return m_images; }
    TkMenuRecord& GetMenuRecord() { return m_record; }
    // The record of one of its open popup windows, or null.
    TkPopupRecord* FindPopupRecord(HWND popup);
    void AddPopupRecord(HWND popup);
    void RemovePopupRecord(HWND popup);

    CTkMenuSkin* GetMenuSkin();

    // Tracks the menu with its popup windows subclassed; `button` is the menu-bar button that
    // opened it (screen coordinates), which the popup keeps clear and joins.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* button = nullptr);
    // The menu being tracked on this thread, or null.
    static CTkBitmapMenu* GetTrackedMenu();
    // The popup window's procedure before it was subclassed.
    static LRESULT CallPreviousProc(HWND popup, UINT message, WPARAM wParam, LPARAM lParam);
    // How many popup windows are subclassed now.
    static std::size_t SubclassedPopupCount();

    void MeasureItem(LPMEASUREITEMSTRUCT item) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

private:
    BOOL Append(UINT flags, UINT_PTR id, Item item);
    // Widest label and accelerator and the text height, in the menu font.
    void MeasureTexts();

    std::vector<std::unique_ptr<Item>> m_items;
    HIMAGELIST m_images = nullptr;
    TkMenuRecord m_record;
    bool m_measured = false;
    std::unique_ptr<CTkMenuSkinClassic> OwnSkin;
};
