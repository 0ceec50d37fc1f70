#pragma once
// Registers the dialogs that answer a waiting restore or synchronisation worker (the choice among
// earlier backups, the restore review and the synchronisation review) with the view's questions.

void RegisterQuestionDialogs();
// Leaves every question to be answered as Cancel again.
void UnregisterQuestionDialogs();
