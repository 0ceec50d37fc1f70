/*
 * Tracks COM initialisation per thread with a nesting count and a model, plus a process-wide count
 * of threads in the multithreaded apartment. Object creation checks that state before handing the
 * request to the class table. CoInitializeEx and CoUninitialize must pair: only the first
 * successful call in a thread sets the model, and only the last matching uninitialise releases it.
 */
#include "platform/com/ComBase.h"

#include <atomic>

#include "platform/com/ComClassTable.h"

namespace {

// Per thread: how many successful initialisations are open, and in which model.
thread_local int threadInitCount = 0;
thread_local DWORD threadModel = COINIT_MULTITHREADED;
// Threads that hold the multithreaded apartment; other threads may use it implicitly. Atomic:
// every thread of the process reads it.
std::atomic<int> multithreadedThreads{0};

bool CanCreateObjects()
{
    return threadInitCount > 0 || multithreadedThreads.load() > 0;
}

} // namespace

HRESULT CoInitializeEx(LPVOID, DWORD coInit)
{
    // Only the apartment-threaded bit chooses the model and other flags are ignored, so 0x2 | 0x4
    // still means apartment-threaded.
    const DWORD model = (coInit & COINIT_APARTMENTTHREADED) ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED;
    if (threadInitCount > 0) {
        if (model != threadModel)
            return RPC_E_CHANGED_MODE;
        ++threadInitCount;
        return S_FALSE;
    }
    threadModel = model;
    threadInitCount = 1;
    if (model == COINIT_MULTITHREADED)
        ++multithreadedThreads;
    return S_OK;
}

HRESULT CoInitialize(LPVOID reserved)
{
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize()
{
    if (threadInitCount == 0)
        return;
    // A thread leaves the process count only when its outermost multithreaded initialisation ends.
    // This matches the single increment made by its first call.
    if (--threadInitCount == 0 && threadModel == COINIT_MULTITHREADED)
        --multithreadedThreads;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD, REFIID riid, LPVOID* object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (!CanCreateObjects())
        return CO_E_NOTINITIALIZED;
    const platform::ComClassEntry* entry = platform::FindComClass(clsid);
    if (entry == nullptr || !entry->isInstalled())
        return REGDB_E_CLASSNOTREG;
    // Aggregation is refused only after the class is found and installed, so an unknown class
    // reports REGDB_E_CLASSNOTREG even when an outer object is passed.
    if (outer != nullptr)
        return CLASS_E_NOAGGREGATION;
    return entry->create(riid, object);
}

HRESULT CLSIDFromProgID(LPCWSTR progId, LPCLSID clsid)
{
    if (progId == nullptr || clsid == nullptr)
        return E_INVALIDARG;
    const platform::ComClassEntry* entry = platform::FindComClassByProgId(progId);
    if (entry == nullptr || !entry->isInstalled())
        return CO_E_CLASSSTRING;
    *clsid = entry->clsid;
    return S_OK;
}
