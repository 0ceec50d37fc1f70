#pragma once
// A drop source that asks its owner window for every answer, by the private drag messages
// (toolkit/DragRecords.h); unanswered, the framework's drop source decides.

#include "platform/framework/OleDropSource.h"

class CTkSHBDropSource : public COleDropSource {
public:
    // The owner sets itself each time it hands the source out.
    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    CWnd* GetOwner() const { return m_pOwner; }

    SCODE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    SCODE GiveFeedback(DROPEFFECT effect) override;
    BOOL OnBeginDrag(CWnd* wnd) override;

private:
    CWnd* m_pOwner = nullptr;
};
