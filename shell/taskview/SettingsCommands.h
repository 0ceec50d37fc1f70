#pragma once
// The program-settings dialogs that the view's and the frame's commands open (sounds, mail
// server, default backup folder). They live above the shell and register here; a command whose
// dialog is not registered does nothing.

#include "platform/base/WinTypes.h"

class CWnd;

enum class SettingsDialog { Sounds, Smtp, DefaultFolder };

// Opens the dialog modally over parent and returns the code it ended with.
using SettingsDialogFunction = INT_PTR (*)(CWnd* parent);

// Null unregisters.
void SetSettingsDialog(SettingsDialog which, SettingsDialogFunction open);
// IDCANCEL when none is registered. Holds ModalDialogFlag while the dialog is open.
INT_PTR OpenSettingsDialog(SettingsDialog which, CWnd* parent);
