#pragma once
// An array of untyped pointers. It owns nothing: removing an element leaves what it points at.

#include "platform/framework/Array.h"

class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};
