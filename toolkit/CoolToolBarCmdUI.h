#pragma once
// A button's command update on the cool toolbar: the state byte is written back only when it
// changes, so an idle update that changes nothing touches nothing.

#include "platform/framework/CmdUI.h"
#include "toolkit/Forward.h"

class CTkCoolToolBarCmdUI : public CCmdUI {
public:
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;

private:
    void WriteState(BYTE state);
};
