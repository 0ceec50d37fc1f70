#pragma once
// NM_CUSTOMDRAW as every control that offers it runs it: one pass per painting, with a prepaint
// stage for the whole control, an item prepaint and postpaint per part when the parent asks for
// items (CDRF_NOTIFYITEMDRAW), and a postpaint at the end when asked (CDRF_NOTIFYPOSTPAINT).
// CDRF_SKIPDEFAULT leaves that stage's drawing to the parent; CDRF_NEWFONT says the parent put
// a font in the context for the item, which is taken back when the item ends.

#include "platform/controls/Controls.h"

namespace platform::ui {

class CustomDrawPass {
public:
    // `record` is the control's own record when it is a larger one starting with NMCUSTOMDRAW
    // (the toolbar's); null uses a plain one.
    CustomDrawPass(HWND control, HDC dc, const RECT& client, NMCUSTOMDRAW* record = nullptr);
    CustomDrawPass(const CustomDrawPass&) = delete;
    CustomDrawPass& operator=(const CustomDrawPass&) = delete;
    ~CustomDrawPass();

    // The prepaint stage; false when the control draws nothing itself.
    bool Begin();
    // An item's prepaint, when the parent asked for items; false when the control skips drawing it.
    bool BeginItem(DWORD_PTR item, const RECT& rect, UINT state, LPARAM itemParam = 0);
    // The item's postpaint when asked, and the context as it was before the item.
    void EndItem();
    // The postpaint stage when asked.
    void End();

    LRESULT PassAnswer() const { return passAnswer; }
    LRESULT ItemAnswer() const { return itemAnswer; }
    NMCUSTOMDRAW& Record() { return *record; }

private:
    LRESULT Send(DWORD stage);

    HWND control;
    NMCUSTOMDRAW own{};
    NMCUSTOMDRAW* record;
    RECT client;
    LRESULT passAnswer = CDRF_DODEFAULT;
    LRESULT itemAnswer = CDRF_DODEFAULT;
    int savedItemDC = 0;
    bool inItem = false;
    bool ended = false;
};

} // namespace platform::ui
