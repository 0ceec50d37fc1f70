#pragma once
// Kernel objects behind HANDLEs: files, finds, threads, events, processes. Every layer that hands
// out a HANDLE derives its object from KernelObject, so one CloseHandle serves them all.

#include <atomic>

#include "platform/base/WinTypes.h"

namespace platform {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Objects that can be waited on (threads, events, processes) override these.
    virtual bool IsWaitable() const { return false; }

    void AddRef() { ++references; }
    void Release()
    {
        if (--references == 0)
            delete this;
    }

private:
    std::atomic<int> references{1};
};

inline HANDLE ToHandle(KernelObject* object) { return static_cast<HANDLE>(object); }
// The object behind a handle when it is of type T, else null (null and INVALID_HANDLE_VALUE too).
template <typename T> T* FromHandle(HANDLE handle)
{
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    return dynamic_cast<T*>(static_cast<KernelObject*>(handle));
}

} // namespace platform

// Releases the caller's reference; false with ERROR_INVALID_HANDLE for null or invalid handles.
BOOL CloseHandle(HANDLE handle);
