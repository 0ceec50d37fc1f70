#include "dialogs/QuestionDialogs.h"

#include "dialogs/SyncFoldersDlg.h"
#include "dialogs/SelRestoredBackupDlg.h"
#include "shell/WorkerQuestions.h"

void RegisterQuestionDialogs()
{
    SetSyncReviewDialog(ShowSyncReview);
    SetSelectBackupDialog(ChooseRestoredBackup);
}
