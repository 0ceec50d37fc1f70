#pragma once
// A map from text (case matters) to untyped pointers, with CMap's rules and order.

#include "platform/framework/Map.h"

class CMapStringToPtr : public CMap<CString, LPCWSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)

public:
    using CMap::CMap;
};
