#include "engine/CdBurn.h"

#include "platform/com/CDBurn.h"
#include "platform/user/UserTypes.h"
#include "platform/user/WindowTree.h"

bool StartCdBurning(HWND owner)
{
    // The worker thread may not have entered COM yet; it leaves again if it entered here.
    HRESULT entered = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ICDBurn* burner = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_CDBurn, nullptr, CLSCTX_INPROC_SERVER, ICDBurn::Iid,
                                  reinterpret_cast<void**>(&burner));
    bool started = false;
    if (SUCCEEDED(hr) && burner) {
        HWND mainWindow = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
        started = SUCCEEDED(burner->Burn(mainWindow));
        burner->Release();
    }
    if (SUCCEEDED(entered))
        CoUninitialize();
    return started;
}
