#include "dialogs/QuestionDialogs.h"

#include "dialogs/SyncFoldersDlg.h"
#include "shell/WorkerQuestions.h"

void RegisterQuestionDialogs()
{
    SetSyncReviewDialog(ShowSyncReview);
}
