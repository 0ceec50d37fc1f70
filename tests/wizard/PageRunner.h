#pragma once
// Runs a dialog modally through a script of steps, one per idle modal loop in turn (a nested
// dialog takes the next step); a dialog still open after them is cancelled. Steps left over are
// dropped, so the next dialog starts with its own script; the message boxes shown are kept.

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/framework/Dialog.h"
#include "platform/user/DialogCodes.h"
#include "platform/user/Dialogs.h"
#include "platform/user/User.h"
#include "tests/wizard/WizardTestSupport.h"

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

// Pictures of a page at its template size and enlarged by 200 x 100: <name>-template, <name>-enlarged.
inline void SaveTemplateAndEnlarged(HWND page, const std::string& name)
{
    SaveSnapshot(page, name + "-template");
    RECT window;
    GetWindowRect(page, &window);
    SetWindowPos(page, nullptr, 0, 0, window.right - window.left + 200, window.bottom - window.top + 100,
        SWP_NOMOVE | SWP_NOZORDER);
    SaveSnapshot(page, name + "-enlarged");
}

// A dialog's control, as the user would work it.
inline void ClickItem(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
inline void SetItemText(HWND dialog, int id, const WCHAR* text) { SetDlgItemTextW(dialog, id, text); }
inline std::u16string ItemText(HWND dialog, int id) { return platform::ui::TestDriver::Text(GetDlgItem(dialog, id)); }

// A table case's test name from its description: letters and digits kept, the rest '_'.
struct CaseName {
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    }
};

} // namespace wizardtest
