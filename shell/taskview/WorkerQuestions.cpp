/*
 * Lets the view answer a waiting worker's three questions through dialogs registered from above.
 * Each registered pointer is kept atomically and read once per question inside AskModally, which
 * holds a ModalDialogGuard while the dialog is open and turns any exception into DialogFailed.
 * Each Answer function then turns the dialog's code into the engine's run globals, and anything
 * but IDOK counts as Cancel.
 */
#include "shell/taskview/WorkerQuestions.h"

#include <atomic>

#include "engine/BackupTask.h"
#include "engine/RestoreItems.h"
#include "engine/RunGlobals.h"
#include "logsink/LogSink.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/user/UserTypes.h"

namespace {

// Atomic, so a Set call and a question's read of the pointer need no lock between them.
std::atomic<RestoreFilesDialogFunction> restoreFilesDialog{nullptr};
std::atomic<SelectBackupDialogFunction> selectBackupDialog{nullptr};
std::atomic<SyncReviewDialogFunction> syncReviewDialog{nullptr};

// What AskModally returns when the dialog threw: the worker is waiting and gets a Cancel.
constexpr int DialogFailed = -1;

template <typename Open>
int AskModally(Open open)
{
    // The guard is made before the try, so it is released whether open returns or throws.
    ModalDialogGuard modal;
    try {
        return open();
    } catch (...) {
        return DialogFailed;
    }
}

} // namespace

void SetRestoreFilesDialog(RestoreFilesDialogFunction dialog) { restoreFilesDialog = dialog; }
void SetSelectBackupDialog(SelectBackupDialogFunction dialog) { selectBackupDialog = dialog; }
void SetSyncReviewDialog(SyncReviewDialogFunction dialog) { syncReviewDialog = dialog; }

void AnswerRestoreSelectFiles()
{
    int result = AskModally([] {
        // A local copy, so the pointer tested is the one called even if it is unregistered
        // meanwhile.
        RestoreFilesDialogFunction dialog = restoreFilesDialog;
        return dialog ? dialog(RestoreItemList) : IDCANCEL;
    });
    // IDCANCEL and DialogFailed (-1) both clear RestoreProceed, like any code but IDOK.
    if (result != IDOK) {
        LogPrint(u"  Restore canceled by user");
        RestoreProceed = 0;
    }
}

void AnswerRestoreSelectBackup()
{
    int chosen = -1;
    int result = AskModally([&chosen] {
        SelectBackupDialogFunction dialog = selectBackupDialog;
        const std::vector<PreviousBackup>* backups = PreviousBackupsToChoose;
        if (!dialog || !backups)
            return IDCANCEL;
        return dialog(*backups, chosen);
    });
    // A dialog that threw may have written chosen partway, so its pick is dropped.
    if (result == DialogFailed)
        chosen = -1;
    ChosenBackupIndex = chosen;
    // An OK with no backup picked still aborts.
    if (result != IDOK || chosen == -1) {
        LogPrint(u"  Restore canceled by user");
        AbortRequested = 1;
        RestoreProceed = 0;
    }
}

void AnswerSyncConfirmChanges()
{
    int result = AskModally([] {
        SyncReviewDialogFunction dialog = syncReviewDialog;
        return dialog ? dialog(SyncFirstPath, SyncSecondPath, SyncItemList) : IDCANCEL;
    });
    SyncConfirmed = result == IDOK;
}
