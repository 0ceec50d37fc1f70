/*
 * Plugs the restore review, sync review and backup chooser into the worker's question hooks, and
 * unregistering clears all three hooks.
 */
#include "dialogs/QuestionDialogs.h"

#include "dialogs/RestoreDlg.h"
#include "dialogs/SyncFoldersDlg.h"
#include "dialogs/SelRestoredBackupDlg.h"
#include "shell/WorkerQuestions.h"

void RegisterQuestionDialogs()
{
    SetRestoreFilesDialog(RunRestoreDialog);
    SetSyncReviewDialog(ShowSyncReview);
    SetSelectBackupDialog(ChooseRestoredBackup);
}

void UnregisterQuestionDialogs()
{
    SetRestoreFilesDialog(nullptr);
    SetSyncReviewDialog(nullptr);
    SetSelectBackupDialog(nullptr);
}
