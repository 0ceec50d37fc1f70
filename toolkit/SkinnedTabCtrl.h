#pragma once
// The skinned tab control: a tab control whose paint, frame paint and scroll-arrow paint go to
// the tab skin of the current skin set (else to a Classic skin of its own). Its arrow-window
// object subclasses the control's "msctls_updown32" child on the first skinned paint.

#include <memory>

#include "platform/framework/Wnd.h"

class CTkTabSkin;
class CTkTabSkinClassic;
class CTkSkinnedTabCtrl;

class CTkTabArrowWnd : public CWnd {
    DECLARE_DYNAMIC(CTkTabArrowWnd)

public:
    CTkSkinnedTabCtrl* m_pTab = nullptr;
    void OnPaint();

protected:
    DECLARE_MESSAGE_MAP()
};

class CTkSkinnedTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTkSkinnedTabCtrl)

public:
    CTkSkinnedTabCtrl();
    ~CTkSkinnedTabCtrl() override;
    CTkTabSkin* GetTabSkin();
    // The control's "msctls_updown32" child, or null.
    HWND FindScrollArrows() const;
    // Subclasses the arrows once, so their paint comes to the skin.
    void SubclassScrollArrows();
    CTkTabArrowWnd& ArrowWindow() { return m_arrows; }
    // Lets the control or the arrows paint themselves.
    void DefaultPaint() { Default(); }

    void OnPaint();
    LRESULT OnNcPaintMessage(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC* dc);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CTkTabArrowWnd m_arrows;
    std::unique_ptr<CTkTabSkinClassic> OwnSkin;
};

// A tab control that hosts views; the XP skins frame its page rectangle instead of the
// control's display area.
class CTk3DTabViewContainer : public CTkSkinnedTabCtrl {
    DECLARE_DYNAMIC(CTk3DTabViewContainer)

public:
    RECT m_rectPage{};
    virtual void GetPageRect(RECT& rect) const { rect = m_rectPage; }
};
