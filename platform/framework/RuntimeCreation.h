#pragma once
// Making an object from its class record when only objects of one kind will do.

#include "platform/base/Object.h"

namespace platform {

// A new object of the record's class, or null when the class cannot be made or is not a Kind.
template <class Kind>
Kind* CreateObjectOf(CRuntimeClass* runtimeClass)
{
    CObject* made = runtimeClass ? runtimeClass->CreateObject() : nullptr;
    auto* kind = dynamic_cast<Kind*>(made);
    if (!kind)
        delete made;
    return kind;
}

} // namespace platform
