#pragma once
// An array of object pointers. It owns nothing: removing an element leaves the object alone.

#include "platform/framework/Array.h"

class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_DYNAMIC(CObArray)
};
