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
class CTkSkinXP;
class CTkSkin2003;
class CTkSkinnedApp;
struct TkCustomButtonDescriptor;
struct TkToolbarCustomDraw;
struct TkToolbarNotify;
