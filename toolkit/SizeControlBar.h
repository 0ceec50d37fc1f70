#pragma once
// A sizeable docking bar: a control bar holding a child window, with one size per docking state
// (floating, along a top or bottom side, along a left or right side), a caption with close and
// maximise buttons drawn by the dock-bar skin while docked, a caption drag of its own, and a
// context menu for docking, hiding and floating as an MDI child.

#include <cstddef>
#include <memory>

#include "platform/framework/ControlBar.h"
#include "platform/framework/Geometry.h"
#include "toolkit/ToolkitMessages.h"

class CTkDockbarSkin;
class CTkSizeDockBar;
class CFrameWnd;

// Commands of the bar's context menu.
constexpr UINT ID_TK_SIZEBAR_TOGGLE_DOCKING = 26431;
constexpr UINT ID_TK_SIZEBAR_HIDE = 26432;
constexpr UINT ID_TK_SIZEBAR_FLOAT_MDI = 26433;
// The status text shown while a bar that may dock on all sides is dragged.
constexpr UINT IDS_TK_SIZEBAR_DRAG_HINT = 26430;
// A menu handle in lParam: the bar appends its context-menu items to it.
constexpr UINT WM_TK_SIZEBAR_FILL_MENU = 0x80CC;
// The bar has just been floated: its floating frame trims its system menu.
constexpr UINT WM_TK_SIZEBAR_FLOATED = 0x80CD;
// Asked of the main window: non-zero lets a docked bar run its own caption drag.
constexpr UINT WM_TK_QUERY_CAPTION_DRAG = WM_TK_QUERY_OWN_DRAG;

// BarFlags.
constexpr DWORD TKSCB_DELETE_ON_CLOSE = 0x01;
constexpr DWORD TKSCB_REGISTERED = 0x02;
constexpr DWORD TKSCB_CONTEXT_MENU = 0x04;
constexpr DWORD TKSCB_MDI_FLOAT_COMMAND = 0x10;
constexpr DWORD TKSCB_NO_CAPTION = 0x20;
constexpr DWORD TKSCB_NO_CLOSE = 0x40;
constexpr DWORD TKSCB_NO_MAXIMIZE = 0x80;
constexpr DWORD TKSCB_NO_CAPTION_TEXT = 0x100;
constexpr DWORD TKSCB_SYSTEM_CAPTION_COLOURS = 0x200;

// PressedButton.
constexpr int TKSCB_PRESSED_NONE = -1;
constexpr int TKSCB_PRESSED_MAXIMIZE = -2;
constexpr int TKSCB_PRESSED_CLOSE = -3;

class CTkSizeControlBar : public CControlBar {
    DECLARE_DYNAMIC(CTkSizeControlBar)

public:
    // 0x01 and 0x02 let the toolkit delete the bar, so they hold only for a bar made with new; a
    // bar made any other way (a member of another object, on the stack) loses both.
    explicit CTkSizeControlBar(DWORD barFlags = 0);
    ~CTkSizeControlBar() override;
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;

    BOOL Create(CWnd* parent, LPCWSTR title, UINT id, DWORD style, const RECT& rect);
    // The frame's default rectangle (CW_USEDEFAULT, CW_USEDEFAULT, 0, 0) means the lower right
    // half-width, quarter-height part of the parent's client area.
    BOOL Create(LPCWSTR className, LPCWSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                void* context = nullptr) override;
    void EnableDocking(DWORD dockStyle);

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void SetActive(BOOL active, BOOL deactivateOthers);
    // Docked on a size dock bar without tabs, with another bar in its row.
    virtual BOOL CanMaximize();
    virtual void DoNcPaint();
    // bit 0 of changes: the size changed; bit 1: the floating state changed.
    virtual void OnSizeChanged(int cx, int cy, BOOL floating, UINT changes);
    virtual void DrawCaption(CDC* dc);
    virtual void DrawCloseButton(CDC* dc);
    virtual void DrawResizeButton(CDC* dc);
    void ShowBar(BOOL show);

    // Destroys the registered bars of a frame and deletes the ones whose windows are gone.
    static void DestroyRegisteredBars(CFrameWnd* frame);
    // The registered bars in construction order (for tests and the MDI frames).
    static int RegisteredBarCount();

    CTkDockbarSkin* GetDockbarSkin();
    // The size dock bar the bar is docked on, or null.
    CTkSizeDockBar* GetSizeDockBar() const;
    BOOL IsHorzDocked() const;
    BOOL HasCaption() const { return (BarFlags & TKSCB_NO_CAPTION) == 0; }

    // The docking state sizes, in pixels.
    CSize FloatSize{0, 0};
    CSize HorzDockSize{0, 0};
    CSize VertDockSize{0, 0};
    CSize SavedRowSize{0, 0};
    DWORD SavedDockStyle = 0;
    DWORD BarFlags = 0;
    int LastCx = 0xFFFF;
    int LastCy = 0xFFFF;
    int LastFloating = 3;
    BOOL Tracking = FALSE;
    BOOL DragPending = FALSE;
    int TabIndex = -1;
    // In client coordinates (in the non-client caption), laid out by the skin.
    CRect CaptionRect;
    CRect CloseButtonRect;
    CRect MaxButtonRect;
    int DragOffsetX = 0;
    int DragOffsetY = 0;
    BOOL HasGripper = FALSE;
    BOOL DrawClientFrame = FALSE;
    int PressedButton = TKSCB_PRESSED_NONE;
    BOOL Maximized = FALSE;
    BOOL Active = FALSE;
    int DragStartX = 0;
    int DragStartY = 0;
    std::unique_ptr<CTkDockbarSkin> OwnSkin;
    // The rectangle's size at creation: what a saved layout gives the bar back.
    CSize CreationSize{0, 0};
    void RestoreCreationSizes();

    // The grip point inside the floating frame for a caption drag pressed at `point` (client).
    void ComputeGripOffset(CPoint point);
    // Appends the context menu's items to a menu.
    void FillContextMenu(HMENU menu);
    void OnToggleDocking();
    void OnHide();
    void OnFloatAsMdiChild();
    // Whether the bar floats as an MDI child (in a CTkMDIFloatWnd).
    BOOL IsFloatingInMdiChild() const;

protected:
    LRESULT OnCaptionMouse(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    void OnPositionChanged();
    void RedrawButtons();
    // The close and maximise buttons the bar's flags allow.
    void DrawCaptionButtons(CDC* dc);
    void RedrawCaptionArea(const CRect& rect);
};
