#pragma once
// Registers the program-settings dialogs with the commands of the view and the frame, and the
// task settings dialog as the task list's editor (the view's "Modify task/group settings...").

void RegisterSettingsDialogs();
// The commands open nothing again.
void UnregisterSettingsDialogs();
