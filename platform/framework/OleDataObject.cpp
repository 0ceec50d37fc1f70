/*
 * Wraps an IDataObject and releases it only when it was attached with autoRelease. It reads data
 * as an HGLOBAL by default, and GetGlobalData returns a global handle that the caller owns.
 */
#include "platform/framework/OleDataObject.h"

#include <cstring>

#include "platform/base/GlobalMemory.h"

namespace {
FORMATETC GlobalFormat(CLIPFORMAT format, const FORMATETC* given)
{
    // A FORMATETC from the caller is used as given; otherwise the request is the content aspect,
    // any index (-1) and an HGLOBAL medium for the format.
    return given ? *given : FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}
} // namespace

void COleDataObject::Attach(IDataObject* dataObject, BOOL autoRelease)
{
    // Whatever was held before is released first, following its own autoRelease setting.
    Release();
    m_lpDataObject = dataObject;
    m_bAutoRelease = autoRelease;
}

IDataObject* COleDataObject::Detach()
{
    IDataObject* dataObject = m_lpDataObject;
    // Detach hands the pointer over without releasing it, whatever autoRelease was.
    m_lpDataObject = nullptr;
    return dataObject;
}

void COleDataObject::Release()
{
    if (m_lpDataObject && m_bAutoRelease)
        m_lpDataObject->Release();
    m_lpDataObject = nullptr;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format, FORMATETC* formatEtc)
{
    if (!m_lpDataObject)
        return FALSE;
    FORMATETC asked = GlobalFormat(format, formatEtc);
    return m_lpDataObject->QueryGetData(&asked) == S_OK;
}

BOOL COleDataObject::GetData(CLIPFORMAT format, STGMEDIUM* medium, FORMATETC* formatEtc)
{
    if (!m_lpDataObject || !medium)
        return FALSE;
    FORMATETC asked = GlobalFormat(format, formatEtc);
    *medium = STGMEDIUM{};
    return SUCCEEDED(m_lpDataObject->GetData(&asked, medium)) ? TRUE : FALSE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format, FORMATETC* formatEtc)
{
    STGMEDIUM medium{};
    if (!GetData(format, &medium, formatEtc))
        return nullptr;
    // A medium of any other type is released, and null is returned.
    if (medium.tymed != TYMED_HGLOBAL) {
        ReleaseStgMedium(&medium);
        return nullptr;
    }
    // A block someone else still owns is copied, so the caller may always free what it gets.
    if (medium.pUnkForRelease) {
        SIZE_T size = GlobalSize(medium.hGlobal);
        HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
        // If the allocation fails, null is returned; a block of zero size is returned empty, with
        // nothing copied.
        if (copy && size) {
            std::memcpy(GlobalLock(copy), GlobalLock(medium.hGlobal), size);
            GlobalUnlock(copy);
            GlobalUnlock(medium.hGlobal);
        }
        ReleaseStgMedium(&medium);
        return copy;
    }
    // With no pUnkForRelease the handle is passed straight through, and the caller becomes its
    // owner.
    return medium.hGlobal;
}
