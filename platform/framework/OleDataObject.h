#pragma once
// The receiving side of drag data: wraps the IDataObject a drop target is handed and reads its
// HGLOBAL blocks by clipboard format.

#include "platform/user/OleDragDrop.h"

class COleDataObject {
public:
    COleDataObject() = default;
    ~COleDataObject() { Release(); }
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    void Attach(IDataObject* dataObject, BOOL autoRelease = TRUE);
    IDataObject* Detach();
    void Release();
    BOOL IsDataAvailable(CLIPFORMAT format, FORMATETC* formatEtc = nullptr);
    // A block of the caller's own (GlobalFree it), exactly as large as the data; null without the format.
    HGLOBAL GetGlobalData(CLIPFORMAT format, FORMATETC* formatEtc = nullptr);
    BOOL GetData(CLIPFORMAT format, STGMEDIUM* medium, FORMATETC* formatEtc = nullptr);

    IDataObject* m_lpDataObject = nullptr;
    BOOL m_bAutoRelease = TRUE;
};
