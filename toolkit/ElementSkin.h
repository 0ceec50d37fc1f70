#pragma once
// The one rule by which a toolkit window finds its element skin: the current skin set's slot
// when the application object is a CTkSkinnedApp (or derives from it) with a set selected,
// otherwise the window's own Classic element skin, made on the first call and kept by the
// window (its OwnSkin member). A failed allocation gives null and is tried again next time.
//
//     CTkToolbarSkin* CTkCoolToolBar::GetToolbarSkin()
//     { return TkGetElementSkin(&CTkSkin::GetToolbarSkin, OwnSkin); }

#include <memory>
#include <new>

#include "toolkit/Skin.h"

// The current set of a skinned application, or null.
CTkSkin* TkGetCurrentSkin();

template <class Element, class OwnClassic>
Element* TkGetElementSkin(Element* (CTkSkin::*slot)() const, std::unique_ptr<OwnClassic>& ownSkin)
{
    if (CTkSkin* skin = TkGetCurrentSkin())
        return (skin->*slot)();
    if (!ownSkin)
        ownSkin.reset(new (std::nothrow) OwnClassic());
    return ownSkin.get();
}
