#pragma once
// The application object of a program that wants skinned toolkit elements. It owns the three
// skin sets ("Classic", "Office XP", "Office 2003") by name and makes one of them current; every
// toolkit window asks for its element skin at each drawing (TkGetElementSkin), so a switch shows
// at once.

#include <vector>

#include "platform/framework/MapStringToPtr.h"
#include "platform/framework/WinApp.h"
#include "toolkit/Forward.h"

class CTkSkinnedApp : public CWinApp {
    DECLARE_DYNCREATE(CTkSkinnedApp)

public:
    CTkSkinnedApp();
    ~CTkSkinnedApp() override;

    // Enters the set under its name. A set already held under that name stays owned by the
    // application and is deleted with the others; it stops being current.
    void AddSkin(CTkSkin* skin);
    // Exact, case-sensitive name. Unknown: no current set (each window falls back to its own
    // Classic skin) and 0; known: the set becomes current, the main window's floating frames
    // and then its own tree are laid out again, and 1.
    BOOL SelectSkin(LPCWSTR name);
    CTkSkin* GetCurrentSkin() const { return m_pCurrentSkin; }
    int GetCurrentSkinType() const { return m_nCurrentSkinType; }

    // Depth first, parent before children: WM_SIZE (unless maximised), the frame recomputed,
    // everything redrawn now.
    static void RelayoutWindowTree(HWND window);
    // The toolkit's floating mini frames that descend from the main window.
    static void RelayoutFloatingFrames(HWND mainWindow);

private:
    int m_nCurrentSkinType = 0;
    CMapStringToPtr m_skins{10};
    CTkSkin* m_pCurrentSkin = nullptr;
    // Sets replaced under their name by AddSkin: still ours to delete.
    std::vector<CTkSkin*> m_replaced;
};
