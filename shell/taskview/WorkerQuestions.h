#pragma once
// The questions a waiting restore or synchronisation worker asks the user (commands 111, 112 and
// 115 sent to the view). The dialogs that ask them live above the shell and register here; until
// one is registered, or when it fails, its question is answered as Cancel, so nothing is
// restored or synchronised without the user's review.

#include <vector>

#include "platform/base/WinTypes.h"

struct RestoreFileEntry;
struct PreviousBackup;
struct SyncItem;

// Each opens its dialog modally and returns the code it ended with (IDOK, IDCANCEL, ...).
using RestoreFilesDialogFunction = int (*)(std::vector<RestoreFileEntry>& items);
// chosen: the index of the backup the user picked, -1 for none.
using SelectBackupDialogFunction = int (*)(const std::vector<PreviousBackup>& backups, int& chosen);
using SyncReviewDialogFunction = int (*)(const WCHAR* firstPath, const WCHAR* secondPath,
                                         std::vector<SyncItem>& items);

// Null unregisters.
void SetRestoreFilesDialog(RestoreFilesDialogFunction dialog);
void SetSelectBackupDialog(SelectBackupDialogFunction dialog);
void SetSyncReviewDialog(SyncReviewDialogFunction dialog);

// The view's handlers of the three questions, on the user-interface thread while the worker waits
// in its send. Each holds ModalDialogFlag while its dialog is open.
void AnswerRestoreSelectFiles();  // 111: RestoreProceed cleared on Cancel
void AnswerRestoreSelectBackup(); // 112: ChosenBackupIndex; Cancel or none sets AbortRequested
void AnswerSyncConfirmChanges();  // 115: SyncConfirmed exactly when the review ends with OK
