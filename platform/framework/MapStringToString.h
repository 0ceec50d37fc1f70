#pragma once
// A map from text to text (keys: case matters), with CMap's rules and order.

#include "platform/framework/Map.h"

class CMapStringToString : public CMap<CString, LPCWSTR, CString, LPCWSTR> {
    DECLARE_DYNAMIC(CMapStringToString)

public:
    using CMap::CMap;
};
