/*
 * Connects the concrete dialog classes to the shell's settings commands and to the task list's
 * editor, and disconnects them all again.
 */
#include "shell/taskview/SettingsDialogs.h"

#include "dialogs/SMTPPropertiesDlg.h"
#include "dialogs/SelectDefFolderDlg.h"
#include "dialogs/SoundThemesDlg.h"
#include "dialogs/TaskPropertiesDlg.h"
#include "engine/BackupTasksList.h"
#include "shell/taskview/SettingsCommands.h"

namespace {

// Each instantiation is a plain function that matches SettingsDialogFunction, which lets a dialog
// class be stored as a pointer.
template <class Dialog>
INT_PTR OpenDialog(CWnd* parent)
{
    Dialog dialog(parent);
    return dialog.DoModal();
}

} // namespace

void RegisterSettingsDialogs()
{
    SetSettingsDialog(SettingsDialog::Sounds, &OpenDialog<CSoundThemesDlg>);
    SetSettingsDialog(SettingsDialog::Smtp, &OpenDialog<CSMTPPropertiesDlg>);
    SetSettingsDialog(SettingsDialog::DefaultFolder, &OpenDialog<CSelectDefFolderDlg>);
    // The task settings dialog becomes the editor that EditTaskSettings calls.
    SetTaskSettingsEditor(&EditTaskProperties);
}

void UnregisterSettingsDialogs()
{
    SetSettingsDialog(SettingsDialog::Sounds, nullptr);
    SetSettingsDialog(SettingsDialog::Smtp, nullptr);
    SetSettingsDialog(SettingsDialog::DefaultFolder, nullptr);
    SetTaskSettingsEditor(nullptr);
}
