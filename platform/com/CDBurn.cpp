/*
 * Supplies a CD burning object with no recorder: it reports no drive letter and no recordable
 * drive, and every Burn fails with E_FAIL. Each Burn owner window is appended to one process-wide
 * list. CdBurnRequests copies that list out and ClearCdBurnRequests empties it, all under the same
 * mutex.
 */
#include "platform/com/CDBurn.h"

#include <mutex>
#include <new>

#include "platform/base/LastError.h"
#include "platform/com/ComObject.h"

namespace platform {
namespace {

std::mutex requestsMutex;
std::vector<HWND> requests; // guarded by requestsMutex

class CDBurnObject final : public ComObject<ICDBurn> {
public:
    HRESULT GetRecorderDriveLetter(LPWSTR drive, UINT units) override
    {
        if (drive != nullptr && units > 0)
            drive[0] = 0;
        return E_FAIL;
    }
    HRESULT Burn(HWND owner) override
    {
        std::lock_guard lock(requestsMutex);
        requests.push_back(owner);
        return E_FAIL;
    }
    HRESULT HasRecordableDrive(BOOL* hasRecorder) override
    {
        if (hasRecorder == nullptr)
            return E_POINTER;
        *hasRecorder = FALSE;
        return S_OK;
    }
};

} // namespace

HRESULT CreateCDBurn(REFIID riid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    auto* burner = new (std::nothrow) CDBurnObject;
    if (burner == nullptr)
        return E_OUTOFMEMORY;
    // The new object starts with one reference, and QueryInterface adds one on success. Release
    // then drops the creation reference, which leaves the caller holding the only one, or deletes
    // the object when the interface is not offered.
    HRESULT hr = burner->QueryInterface(riid, object);
    burner->Release();
    return hr;
}

bool IsCDBurnInstalled() { return true; }

std::vector<HWND> CdBurnRequests()
{
    std::lock_guard lock(requestsMutex);
    // Returns a copy made under the lock, so the caller can read it while other threads keep
    // calling Burn.
    return requests;
}

void ClearCdBurnRequests()
{
    std::lock_guard lock(requestsMutex);
    requests.clear();
}

} // namespace platform
