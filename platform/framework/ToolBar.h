#pragma once
// The frame's tool bar: a control bar over the toolbar control ("ToolbarWindow32"), its buttons
// and images loaded from a toolbar record and the bitmap of the same id. The bar lays the buttons
// out itself (one row docked on top or bottom, one column on a side, wrapped to a width when
// floating) by setting the buttons' wrap bits, and keeps them current at idle like menu items.

#include <map>
#include <string>

#include "platform/controls/Controls.h"
#include "platform/framework/ControlBar.h"

// Button styles as the bar reads them: the control's state byte in the high word with the enabled
// bit turned round into a disabled flag, the control's style in the low word.
constexpr UINT TBBS_BUTTON = TBSTYLE_BUTTON;
constexpr UINT TBBS_SEPARATOR = TBSTYLE_SEP;
constexpr UINT TBBS_CHECKBOX = TBSTYLE_CHECK;
constexpr UINT TBBS_GROUP = TBSTYLE_GROUP;
constexpr UINT TBBS_CHECKGROUP = TBSTYLE_CHECKGROUP;
constexpr UINT TBBS_AUTOSIZE = TBSTYLE_AUTOSIZE;
constexpr UINT TBBS_CHECKED = MAKELONG(0, TBSTATE_CHECKED);
constexpr UINT TBBS_PRESSED = MAKELONG(0, TBSTATE_PRESSED);
constexpr UINT TBBS_DISABLED = MAKELONG(0, TBSTATE_ENABLED);
constexpr UINT TBBS_INDETERMINATE = MAKELONG(0, TBSTATE_INDETERMINATE);
constexpr UINT TBBS_HIDDEN = MAKELONG(0, TBSTATE_HIDDEN);
constexpr UINT TBBS_WRAPPED = MAKELONG(0, TBSTATE_WRAP);

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)

public:
    CToolBar();
    ~CToolBar() override;
    using CControlBar::Create;

    virtual BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    // `controlStyle` goes to the control (TBSTYLE_FLAT, TBSTYLE_LIST, ...); `borders` are the bar's gaps.
    virtual BOOL CreateEx(CWnd* parent, DWORD controlStyle = TBSTYLE_FLAT,
                          DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect borders = CRect(0, 0, 0, 0),
                          UINT id = AFX_IDW_TOOLBAR);

    // The toolbar record `id` gives the buttons and sizes, the bitmap `id` their images.
    BOOL LoadToolBar(UINT id);
    BOOL LoadToolBar(LPCWSTR name);
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCWSTR name);
    // Button and image sizes; the button must be at least the image plus 7 by 6.
    void SetSizes(SIZE button, SIZE image);
    void SetHeight(int height);
    // One button per id, images in order; ID_SEPARATOR (0) makes a separator. Null ids: `count`
    // empty separators to fill with SetButtonInfo.
    BOOL SetButtons(const UINT* ids, int count);

    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    CString GetButtonText(int index) const;
    // The text goes into the control's string pool once however many buttons show it.
    BOOL SetButtonText(int index, LPCWSTR text);

    HWND GetToolBarCtrl() const { return m_hWnd; }
    // The control's record of its buttons under `key`\`subKey`, value `valueName`.
    BOOL SaveState(HKEY key, LPCWSTR subKey, LPCWSTR valueName);
    BOOL RestoreState(HKEY key, LPCWSTR subKey, LPCWSTR valueName);

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override;
    void OnBarStyleChange(DWORD oldStyle, DWORD newStyle) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // A button as the bar sees it (the enabled bit read as a disabled flag) and its write: nothing
    // when the button is unchanged, else the button is replaced in the control unseen.
    void _GetButton(int index, TBBUTTON* button) const;
    void _SetButton(int index, const TBBUTTON* button);

    SIZE m_sizeButton{23, 22};
    SIZE m_sizeImage{16, 15};
    // Set when buttons or sizes changed: the next paint (or measure) lays the bar out first.
    BOOL m_bDelayedButtonLayout = TRUE;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);

private:
    // Sets the wrap bits for a row length and returns the bar's size; `commit` writes them.
    CSize CalcLayout(DWORD mode, int length);
    CSize WrapButtons(int width, bool vertical, bool commit);
    int ButtonWidth(int index) const;
    int ButtonCount() const;
    void Layout();
    void NcCalcSize(NCCALCSIZE_PARAMS* params);
    void NcPaint();

    std::map<std::u16string, int> m_strings; // texts already in the control's pool

    DECLARE_MESSAGE_MAP()
};
