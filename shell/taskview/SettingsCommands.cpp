/*
 * Keeps one opener per settings dialog in a table indexed by the enum, and opens a dialog only
 * when its opener is present.
 */
#include "shell/taskview/SettingsCommands.h"

#include "logsink/ModalDialogFlag.h"
#include "platform/user/UserTypes.h"

namespace {
// One slot for each SettingsDialog value, all null until registered.
SettingsDialogFunction openers[3] = {};
} // namespace

void SetSettingsDialog(SettingsDialog which, SettingsDialogFunction open)
{
    openers[static_cast<int>(which)] = open;
}

INT_PTR OpenSettingsDialog(SettingsDialog which, CWnd* parent)
{
    SettingsDialogFunction open = openers[static_cast<int>(which)];
    if (!open)
        return IDCANCEL;
    ModalDialogGuard modal;
    return open(parent);
}
