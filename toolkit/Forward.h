#pragma once
// The toolkit's classes by name, for headers that only pass them around.

class CTkCoolToolBar;
class CTkMenuBar;
class CTkToolbarSkin;
class CTkToolbarSkinClassic;
class CTkToolbarSkinXP;
class CTkToolbarSkin2003;
class CTkCustomButton;
class CTkSkin;
class CTkSkinClassic;
class CTkSkinXP;
class CTkSkin2003;
class CTkSkinnedApp;
class CTkUxTheme;
struct TkCustomButtonDescriptor;
struct TkToolbarCustomDraw;
struct TkToolbarNotify;

// The element skins of the other kinds of toolkit element.
class CTkMenuSkin;
class CTkDockbarSkin;
class CTkTabSkin;
class CTkShortcutBarSkin;
class CTkShortcutBarSkinClassic;
class CTkShortcutBarSkinXP;
class CTkShortcutBarSkin2003;
class CTkMiniFrameSkin;
class CTkStatusbarSkin;
class CTkFrameSkin;

// The owner-drawn menus and the menu-bar button's window.
class CTkBitmapMenu;
class CTkMenuBarButtonWnd;
class CTkMenuSkinClassic;
class CTkMenuSkinXP;
class CTkMenuSkin2003;
struct TkMenuRecord;
struct TkPopupRecord;

class CTkSHBDropSource;
class CTkSHBDropTarget;

// The docking bars and their frames.
class CTkSizeControlBar;
class CTkSizeDockBar;
class CTkSizeToolBar;
class CTkSizeViewBar;
class CTkDragDockContext;
class CTkSizeBarTabStrip;
class CTkSizableMiniDockFrameWnd;
class CTkMDIFrameWndSizeDock;
class CTkMiniFrameSkinClassic;
class CTkMiniFrameSkinXP;
class CTkDockbarSkinClassic;
class CTkDockbarSkinXP;
class CTkDockbarSkin2003;
class CTkFrameSkinClassic;
class CTkFrameSkinXP;
class CTkFrameSkin2003;
