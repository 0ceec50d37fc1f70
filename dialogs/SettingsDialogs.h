#pragma once
// Registers the program-settings dialogs with the commands of the view and the frame.

void RegisterSettingsDialogs();
