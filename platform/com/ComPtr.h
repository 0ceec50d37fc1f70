#pragma once
// _com_ptr_t: the compiler support smart pointer. It holds one reference; assigning a pointer
// of another interface queries for its own; a call through a null pointer raises
// _com_error(E_POINTER). Interfaces name their identifier as the static member Iid.

#include <memory>
#include <type_traits>

#include "platform/com/ComBase.h"
#include "platform/com/ComError.h"

template <class Interface>
class _com_ptr_t {
public:
    _com_ptr_t() = default;
    _com_ptr_t(std::nullptr_t) { } // NOLINT
    // Takes a new reference when addRef is true, else adopts the caller's.
    _com_ptr_t(Interface* p, bool addRef = true) : m_p(p) // NOLINT
    {
        if (m_p != nullptr && addRef)
            m_p->AddRef();
    }
    _com_ptr_t(const _com_ptr_t& other) : _com_ptr_t(other.m_p) { }
    _com_ptr_t(_com_ptr_t&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    // Another interface: queried; null when the object does not offer this one.
    template <class Other, class = std::enable_if_t<!std::is_same_v<Other, Interface>>>
    _com_ptr_t(const _com_ptr_t<Other>& other) // NOLINT
    {
        QueryFrom(other.GetInterfacePtr());
    }
    ~_com_ptr_t() { Release(); }

    _com_ptr_t& operator=(const _com_ptr_t& other)
    {
        if (this != std::addressof(other)) {
            if (other.m_p != nullptr)
                other.m_p->AddRef();
            Release();
            m_p = other.m_p;
        }
        return *this;
    }
    _com_ptr_t& operator=(_com_ptr_t&& other) noexcept
    {
        if (this != std::addressof(other)) {
            Release();
            m_p = other.m_p;
            other.m_p = nullptr;
        }
        return *this;
    }
    template <class Other, class = std::enable_if_t<!std::is_same_v<Other, Interface>>>
    _com_ptr_t& operator=(const _com_ptr_t<Other>& other)
    {
        Interface* previous = m_p;
        m_p = nullptr;
        QueryFrom(other.GetInterfacePtr());
        if (previous != nullptr)
            previous->Release();
        return *this;
    }

    HRESULT CreateInstance(REFCLSID clsid, IUnknown* outer = nullptr, DWORD clsContext = CLSCTX_ALL)
    {
        Release();
        return CoCreateInstance(clsid, outer, clsContext, Interface::Iid, reinterpret_cast<void**>(&m_p));
    }
    HRESULT CreateInstance(const WCHAR* progId, IUnknown* outer = nullptr, DWORD clsContext = CLSCTX_ALL)
    {
        CLSID clsid{};
        HRESULT hr = CLSIDFromProgID(progId, &clsid);
        if (FAILED(hr))
            return hr;
        return CreateInstance(clsid, outer, clsContext);
    }

    void Release()
    {
        if (m_p != nullptr) {
            Interface* p = m_p;
            m_p = nullptr;
            p->Release();
        }
    }
    void Attach(Interface* p)
    {
        Release();
        m_p = p;
    }
    Interface* Detach()
    {
        Interface* p = m_p;
        m_p = nullptr;
        return p;
    }

    Interface* GetInterfacePtr() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    Interface* operator->() const
    {
        if (m_p == nullptr)
            _com_issue_error(E_POINTER);
        return m_p;
    }
    Interface** operator&()
    {
        Release();
        return &m_p;
    }

private:
    void QueryFrom(IUnknown* source)
    {
        if (source != nullptr && FAILED(source->QueryInterface(Interface::Iid, reinterpret_cast<void**>(&m_p))))
            m_p = nullptr;
    }

    Interface* m_p = nullptr;
};

using IUnknownPtr = _com_ptr_t<IUnknown>;
using IDispatchPtr = _com_ptr_t<IDispatch>;
