#include "platform/framework/DC.h"

#include "platform/framework/HandleMap.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {
using DcMap = platform::HandleMap<CDC, HDC, &CDC::m_hDC>;
DcMap& ThreadDcMap()
{
    thread_local DcMap map;
    return map;
}
} // namespace

CDC* CDC::FromHandle(HDC dc) { return ThreadDcMap().FromHandle(dc); }

void CDC::DeleteTempMap() { ThreadDcMap().DeleteTemporaries(); }

BOOL CDC::Attach(HDC dc)
{
    if (!dc || m_hDC)
        return FALSE;
    m_hDC = dc;
    ThreadDcMap().SetPermanent(dc, this);
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    if (dc)
        ThreadDcMap().RemoveHandle(dc);
    m_hDC = nullptr;
    return dc;
}
