/*
 * Installs the three dialog functions that answer a worker's restore and synchronisation
 * questions, and removes them again with null.
 */
#include "shell/taskview/QuestionDialogs.h"

#include "dialogs/RestoreDlg.h"
#include "dialogs/SelRestoredBackupDlg.h"
#include "dialogs/SyncFoldersDlg.h"
#include "shell/taskview/WorkerQuestions.h"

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
