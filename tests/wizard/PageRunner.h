#pragma once
// Runs a dialog modally through a script of steps, one per idle modal loop in turn (a nested
// dialog takes the next step); a dialog still open after them is cancelled. Steps left over are
// dropped, so the next dialog starts with its own script; the message boxes shown are kept.

#include <functional>
#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/framework/Dialog.h"
#include "platform/user/DialogCodes.h"
#include "platform/user/User.h"

namespace wizardtest {

struct ModalRun {
    INT_PTR result = 0;
    // "text / caption" of each message box, in order.
    std::vector<std::u16string> messages;
};

inline ModalRun RunModal(CDialog& dialog, std::vector<std::function<void(HWND)>> steps)
{
    using platform::ui::TestDriver;
    TestDriver::Reset();
    TestDriver::SetMessageBoxHandler([](const platform::ui::MessageBoxRecord&) { return IDOK; });
    for (auto& step : steps)
        TestDriver::QueueModalStep(std::move(step));
    for (int i = 0; i < 3; ++i)
        TestDriver::QueueModalStep([](HWND d) { SendMessageW(d, WM_COMMAND, IDCANCEL, 0); });
    ModalRun run;
    run.result = dialog.DoModal();
    for (const auto& box : TestDriver::MessageBoxes())
        run.messages.push_back(box.text + u" / " + box.caption);
    TestDriver::Reset();
    TestDriver::SetMessageBoxHandler([](const platform::ui::MessageBoxRecord&) { return IDOK; });
    return run;
}

} // namespace wizardtest
