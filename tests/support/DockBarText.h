#pragma once
// A dock bar's row list as text for tests: bar ids, "|" for a row's end, "p<id>" for the place
// kept by a hidden bar; "none" without that dock bar.

#include <string>

#include "platform/framework/DockBar.h"
#include "platform/framework/FrameWnd.h"

namespace testsupport {

// firstEntry 1 leaves out the list's leading null entry.
inline std::string DockBarText(CFrameWnd* frame, UINT dockBarId, INT_PTR firstEntry)
{
    auto* dockBar = dynamic_cast<CDockBar*>(frame->GetControlBar(dockBarId));
    if (!dockBar)
        return "none";
    std::string text;
    for (INT_PTR i = firstEntry; i < dockBar->m_arrBars.GetSize(); ++i) {
        void* entry = dockBar->m_arrBars[i];
        if (!text.empty())
            text += " ";
        if (!entry)
            text += "|";
        else if (platform::IsBarPlaceholder(entry))
            text += "p" + std::to_string(reinterpret_cast<UINT_PTR>(entry));
        else
            text += std::to_string(static_cast<CControlBar*>(entry)->GetDlgCtrlID());
    }
    return text;
}

} // namespace testsupport
