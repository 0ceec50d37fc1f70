#include "platform/framework/WaitCursor.h"

#include "platform/user/Input.h"

namespace {
// The waits open on this thread and the cursor the first one replaced.
thread_local int waitCount = 0;
thread_local HCURSOR cursorBefore = nullptr;
} // namespace

CWaitCursor::CWaitCursor()
{
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    if (waitCount++ == 0)
        cursorBefore = previous;
}

CWaitCursor::~CWaitCursor()
{
    if (--waitCount == 0)
        SetCursor(cursorBefore);
}

void CWaitCursor::Restore()
{
    if (waitCount > 0)
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}
