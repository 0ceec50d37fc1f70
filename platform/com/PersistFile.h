#pragma once
// IPersistFile: an object that saves itself to a file (scheduled jobs, shell links).

#include "platform/com/ComBase.h"

struct IPersistFile : IUnknown {
    static constexpr IID Iid = {0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    // A null fileName saves to the object's own file; remember makes fileName the object's file.
    virtual HRESULT Save(LPCWSTR fileName, BOOL remember) = 0;

protected:
    ~IPersistFile() = default;
};
