#pragma once
// The hourglass for the life of an object: nested ones keep it until the outermost ends, which
// puts back the cursor that was showing before. Restore shows it again after something (a
// message box) changed the cursor.

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
