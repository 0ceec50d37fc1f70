#pragma once
// The toolkit's toolbar: the framework's tool bar with flat and cool looks for each version of
// the common controls, per-state colours, button texts from the command ids, a range of button
// widths, a caption icon, custom buttons (child controls on the bar that turn into plain buttons
// where they cannot be shown), customisation through its own menu, its settings kept in the
// profile, and all look-dependent drawing through an exchangeable toolbar skin.

#include <memory>

#include "platform/framework/Geometry.h"
#include "platform/framework/Map.h"
#include "platform/framework/ToolBar.h"
#include "toolkit/CustomButton.h"
#include "toolkit/SHBDropSource.h"
#include "toolkit/SHBDropTarget.h"

// The thin base: creation always aligns the bar on top, and a bar style change notifies the bar.
class CMFCToolBar : public CToolBar {
    DECLARE_DYNAMIC(CMFCToolBar)

public:
    using CToolBar::Create;
    BOOL CreateEx(CWnd* parent, DWORD controlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect borders = CRect(0, 0, 0, 0),
                  UINT id = AFX_IDW_TOOLBAR) override;
    void SetBarStyle(DWORD style) override;
};

using CTkCustomButtonMap = CMap<int, int, TkCustomButtonDescriptor, const TkCustomButtonDescriptor&>;

class CTkCoolToolBar : public CMFCToolBar {
    DECLARE_DYNAMIC(CTkCoolToolBar)

public:
    CTkCoolToolBar();
    ~CTkCoolToolBar() override;

    // The common controls' version (major in the high word), probed once per process.
    static DWORD ComCtlVersion();
    // Forgets the probed version, so the next bar probes again (tests change the library).
    static void ResetComCtlVersion();

    // Added operations, in the order other bars and skins may override them.
    virtual BOOL IsCustomizable(BOOL advanced) const;
    virtual BOOL SaveBarSettings(LPCWSTR section, LPCWSTR name, BOOL properties);
    virtual BOOL LoadBarSettings(LPCWSTR section, LPCWSTR name, BOOL properties);
    virtual void ShowCustomizeMenu(int index, int x, int y);
    // The customise menu for the button at `index`, for the caller to destroy.
    HMENU BuildCustomizeMenu(int index);
    virtual CTkSHBDropSource* GetDropSource();
    virtual CTkSHBDropTarget* GetDropTarget();
    virtual CSize ComputeLayout(DWORD mode, int length);
    virtual CSize MeasureButtons(TBBUTTON* buttons, int count);
    virtual int WrapButtons(TBBUTTON* buttons, int count, int width);
    virtual void FitButtons(TBBUTTON* buttons, int count, int length, BOOL vertical);
    void DrawGripper(CDC* dc, const CRect& rect) override;
    virtual void DrawSeparator(CDC* dc, const CRect& rect);
    virtual void DrawCaptionIcon(CDC* dc, CRect& rect);
    virtual void DrawDragFrame(CDC* dc, const CRect& rect);
    // Extension hooks for derived bars: the first adds margins inside the bar (given an empty
    // rectangle and 2 across, 0 along a side), the second paints after the caption icon.
    virtual void ExtensionMargins(CRect& margins, int orientation) { (void)margins, (void)orientation; }
    virtual void ExtensionPaint(CDC* dc, CRect& rect) { (void)dc, (void)rect; }
    virtual void OnFloatingChanged(BOOL floating);
    virtual void OnDockSideChanged(DWORD style);
    virtual void PaintNonClientBackground();
    void CalcInsideRect(CRect& rect, BOOL horz) const override;
    virtual LRESULT OnDragEnter(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnDragOver(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnDragLeave(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnDrop(WPARAM wParam, LPARAM lParam);
    virtual BOOL DeleteButton(int index);

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    void DrawBorders(CDC* dc, CRect& rect) override;

    using CMFCToolBar::Create;
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, UINT id = AFX_IDW_TOOLBAR) override;
    void EnableBarDocking(DWORD dockStyle, int flag);
    void SetButtonWidthRange(int minWidth, int maxWidth);
    void UpdateSizes();
    void SetButtonTextsFromIds(UINT firstId, UINT lastId, int type);
    // Shows `text` on the button at `index`; an empty one leaves the button without text.
    void SetShownText(int index, const CString& text);
    BOOL IsDropDownArrow() const;
    void SetDropDownArrow(BOOL on);
    void SetCustomizable(BOOL customizable, BOOL advanced);
    void SetButtonState(UINT id, UINT state);
    // The skin the bar draws with: the skinned application's current one, else the bar's own Classic skin.
    CTkToolbarSkin* GetToolbarSkin();
    void SetGrabOffset(int x, int y);
    int FindCustomButtonIndex(UINT controlId) const;
    BOOL IsCustomButtonControl(UINT controlId) const;
    CWnd* GetCustomButtonWindow(int index) const;
    BOOL IsCustomButton(int index) const;
    BOOL InsertCustomButton(int index, int tableIndex, DWORD style, LPCWSTR className, LPCWSTR windowName,
                            DWORD exStyle);
    void Relayout(BOOL recalcFrame, BOOL resize);
    void PlaceCustomButton(int index);
    void PlaceCustomButtons(int first, int last);
    // Selects the button for customisation (-1: none); returns the one selected before.
    int SetCustomizedButton(int index);
    // Sends the bar's owner an event; true when the owner handled it.
    BOOL NotifyOwner(int event, int value);
    // The ids the customisation dialog offers (the image of an entry is its position).
    void SetCustomizationIds(const UINT* ids, int count);

    // Registers a custom-button object for every bar of the process under its control id.
    static BOOL RegisterCustomButton(const TkCustomButtonDescriptor& descriptor);
    // Forgets every registered custom button (the objects are the registrant's).
    static void ResetCustomButtons();

    // The width of a drop-down arrow, "Marlett"'s "6" at the menu-check height.
    static int MeasureDropDownWidth();

    int DropDownWidth = 0;
    int TextType = 3;
    BOOL Cool = FALSE;
    BOOL Separator = TRUE;
    BOOL DropDownArrow = FALSE;
    int Indent = 0;
    int MinButtonsWidth = -1;
    int MaxButtonsWidth = -1;
    COLORREF DefaultTextColor = CLR_DEFAULT;
    COLORREF HotTextColor = CLR_DEFAULT;
    COLORREF SelectedTextColor = CLR_DEFAULT;
    COLORREF CheckedTextColor = CLR_DEFAULT;
    COLORREF DefaultBkColor = CLR_DEFAULT;
    COLORREF HotBkColor = CLR_DEFAULT;
    COLORREF SelectedBkColor = CLR_DEFAULT;
    COLORREF CheckedBkColor = CLR_DEFAULT;
    COLORREF DefaultBorderColor = CLR_DEFAULT;
    COLORREF HotBorderColor = CLR_DEFAULT;
    COLORREF SelectedBorderColor = CLR_DEFAULT;
    COLORREF CheckedBorderColor = CLR_DEFAULT;
    int LastFloating = 3;
    int LastDockSide = -1;
    HICON CaptionIcon = nullptr;
    CRect CaptionIconRect;
    int CustomizedButton = -1;
    BOOL AdvancedCustomizable = FALSE;
    BOOL Customizing = FALSE;
    HWND NotifyWindow = nullptr;
    int DropTargetRegistered = 0;
    BOOL DragInProgress = FALSE;
    int DropIndex = -1;
    int BarDockingFlag = 0;
    BOOL FloatDragging = FALSE;
    const UINT* CustomizationIds = nullptr;
    int CustomizationIdCount = 0;
    CMap<const WCHAR*, const WCHAR*, HBITMAP, HBITMAP> Bitmaps;
    CMap<const WCHAR*, const WCHAR*, HIMAGELIST, HIMAGELIST> ImageLists;
    CMap<int, int, CString, const CString&> HiddenTexts;
    CTkCustomButtonMap CustomButtons;
    BOOL NoRelayout = FALSE;
    BOOL InFrameRecalc = FALSE;
    UINT PendingWork = 0;
    BOOL AllowDrag = TRUE;
    int DropDownItem = -1;
    int DropDownItem2 = -1;
    CPoint GrabOffset;
    // The command of the button being dragged in customisation: the Office skins draw it empty.
    int DraggedCommand = -1;

    static constexpr UINT PendingRelayout = 1;
    static constexpr UINT PendingPlaceCustomButtons = 2;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    LRESULT OnInsertButton(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnDeleteButton(WPARAM wParam, LPARAM lParam);
    LRESULT OnMoveButton(WPARAM wParam, LPARAM lParam);
    void OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    void OnNcPaintMessage();
    LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);
    void OnCustomizeCommand(UINT id);
    BOOL OnGetButtonInfo(NMTOOLBARW* info);
    void RepaintButton(int index);
    int ButtonCount() const;
    int ButtonWidthFor(const TBBUTTON& button, int index);
    void StopFloatDrag();
    // The index under a client point in customisation: a button's, a custom button's, else -1.
    int CustomizeHitTest(CPoint point) const;

    std::unique_ptr<CTkToolbarSkinClassic> OwnSkin;
    CTkSHBDropSource DropSource;
    CTkSHBDropTarget DropTarget;
};
