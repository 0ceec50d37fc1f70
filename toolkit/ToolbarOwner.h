#pragma once
// Where a toolkit bar's notifications go: the frame it sits in, the owner it was given.

#include "platform/controls/Controls.h"
#include "platform/framework/Forward.h"
#include "toolkit/Forward.h"

namespace tk {

// The nearest frame window above `window` (its parents only), or null.
CFrameWnd* ParentFrame(const CWnd* window);
// Offers a bar's custom drawing to its frame (the top-level parent while floating): true when the
// frame drew it, with the frame's answer in `result`.
bool OfferCustomDrawToFrame(CTkCoolToolBar* bar, NMTBCUSTOMDRAW* record, LRESULT* result);

} // namespace tk
