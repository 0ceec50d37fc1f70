#pragma once
// The framework's root class and its run-time class records. They sit in base, not in the
// framework library, because the exceptions every layer throws are objects of this kind.
//
// A record is a constant: IMPLEMENT_DYNAMIC initialises it at compile time (constinit), so a
// record and its chain to the base class can be used by any global constructor, in any
// translation unit, before the rest of the program has been initialised.

#include "platform/base/WinTypes.h"

class CArchive;
class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF: not serialisable
    CObject* (*m_pfnCreateObject)(); // null unless the class is DYNCREATE
    CRuntimeClass* m_pBaseClass;

    // A new object of the class, or null when the class cannot be created by its record.
    CObject* CreateObject() const;
    // True for the class itself and for every class above it in the chain.
    BOOL IsDerivedFrom(const CRuntimeClass* baseClass) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;
    virtual void Serialize(CArchive& archive);

    static CRuntimeClass classCObject;

protected:
    CObject() = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                \
public:                                            \
    static CRuntimeClass class##class_name;        \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define BRIMVALE_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                          \
    constinit CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                             schema, create, RUNTIME_CLASS(base_class_name)};  \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    BRIMVALE_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                          \
    CObject* class_name::CreateObject() { return new class_name; }               \
    BRIMVALE_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, &class_name::CreateObject)
