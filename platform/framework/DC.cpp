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

BOOL CDC::Attach(HDC dc) { return ThreadDcMap().Attach(this, dc); }

HDC CDC::Detach() { return ThreadDcMap().Detach(this); }
