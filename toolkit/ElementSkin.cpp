#include "toolkit/ElementSkin.h"

#include "toolkit/SkinnedApp.h"

CTkSkin* TkGetCurrentSkin()
{
    CWinApp* app = AfxGetApp();
    // A run-time class test, so an application derived from the skinned one qualifies too.
    if (!app || !app->IsKindOf(RUNTIME_CLASS(CTkSkinnedApp)))
        return nullptr;
    return static_cast<CTkSkinnedApp*>(app)->GetCurrentSkin();
}
