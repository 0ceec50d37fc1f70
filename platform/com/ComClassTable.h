#pragma once
// The classes CoCreateInstance can serve: one entry per class the layer implements. A facility
// that adds a class adds its entry in ComClassTable.cpp.

#include "platform/com/ComBase.h"

namespace platform {

struct ComClassEntry {
    CLSID clsid;
    const WCHAR* progId;
    // Whether the product that owns the class is installed now (its ProgID resolves, it can be created).
    bool (*isInstalled)();
    // Creates a new object and hands out the requested interface (refcount 1 on success).
    HRESULT (*create)(REFIID riid, void** object);
};

const ComClassEntry* FindComClass(REFCLSID clsid);
const ComClassEntry* FindComClassByProgId(const WCHAR* progId);

} // namespace platform
