#pragma once
// IUnknown for the layer's own objects: QueryInterface over the interfaces the object lists, and
// a reference count that deletes the object when it reaches zero.

#include <atomic>
#include <type_traits>

#include "platform/com/ComBase.h"

namespace platform {

// The first interface also answers for IUnknown, and for IDispatch when it is a dispatch
// interface; every interface of Others answers for itself.
template <class Primary, class... Others>
class ComObject : public Primary, public Others... {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = Find(riid);
        if (*object == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override
    {
        ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~ComObject() = default;

private:
    void* Find(REFIID riid)
    {
        if (riid == IUnknown::Iid || riid == Primary::Iid)
            return static_cast<Primary*>(this);
        if constexpr (std::is_base_of_v<IDispatch, Primary>)
            if (riid == IDispatch::Iid)
                return static_cast<Primary*>(this);
        void* found = nullptr;
        ((found = found == nullptr && riid == Others::Iid ? static_cast<Others*>(this) : found), ...);
        return found;
    }

    // Objects of the multithreaded apartment may be handed between threads and released on any.
    std::atomic<ULONG> references{1};
};

} // namespace platform
