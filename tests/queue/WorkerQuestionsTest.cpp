/*
 * Checks the three worker-question answer routines against scripted dialogs. Play stands in for
 * each registered dialog: it records ModalDialogFlag while it is open, then returns the scripted
 * end code and choice, or throws. A table of cases sets the shared globals to sentinels and
 * registers or clears the dialogs. It then answers question 111, 112 or 115 and compares the
 * resulting globals, the cancel line in the log and the modal flag.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/BackupTask.h"
#include "engine/RestoreItems.h"
#include "engine/RunGlobals.h"
#include "logsink/LogSink.h"
#include "logsink/ModalDialogFlag.h"
#include "platform/user/UserTypes.h"
#include "shell/taskview/WorkerQuestions.h"

namespace {

// What the registered dialog does when opened: its end code, the chosen backup, or a throw.
struct DialogScript {
    int result = IDOK;
    int chosen = 0;
    bool throws = false;
    int flagSeen = -1; // ModalDialogFlag while the dialog was open
};
DialogScript script;

int Play(int& chosen)
{
    // The flag is recorded before any throw, so cases with a throwing dialog still see it as 1.
    script.flagSeen = ModalDialogFlag;
    // The choice is written even when the dialog then throws; the "throws after choosing" case
    // expects -1, so the answer discards it.
    chosen = script.chosen;
    if (script.throws)
        throw std::runtime_error("dialog failed");
    return script.result;
}
// This dialog has no choice to report, so Play's choice goes into a local that is dropped.
int RestoreFiles(std::vector<RestoreFileEntry>&) { int chosen; return Play(chosen); }
int SelectBackup(const std::vector<PreviousBackup>&, int& chosen) { return Play(chosen); }
int SyncReview(const WCHAR*, const WCHAR*, std::vector<SyncItem>&) { int chosen; return Play(chosen); }

struct QuestionCase {
    const char* name;
    int question; // 111, 112 or 115
    bool registered;
    DialogScript dialog;
    // Expected values of the globals after the answer runs.
    int restoreProceed, chosenIndex, abortRequested;
    bool syncConfirmed, cancelLogged;
};

class WorkerQuestions : public testing::Test {
protected:
    void TearDown() override
    {
        SetRestoreFilesDialog(nullptr);
        SetSelectBackupDialog(nullptr);
        SetSyncReviewDialog(nullptr);
        PreviousBackupsToChoose = nullptr;
    }
};

TEST_F(WorkerQuestions, AnswersFollowTheDialogAndAnythingButOkCancels)
{
    std::vector<PreviousBackup> backups(3);
    // For example, "backup OK without a choice" gets IDOK with choice -1, yet the run is stopped:
    // RestoreProceed 0, AbortRequested 1, and the cancel line is logged.
    const QuestionCase cases[] = {
        {"files OK", 111, true, {IDOK}, 1, -7, 0, false, false},
        {"files Cancel", 111, true, {IDCANCEL}, 0, -7, 0, false, true},
        {"files dialog throws", 111, true, {IDOK, 0, true}, 0, -7, 0, false, true},
        {"files unregistered", 111, false, {}, 0, -7, 0, false, true},
        {"backup OK with a choice", 112, true, {IDOK, 2}, 1, 2, 0, false, false},
        {"backup OK without a choice", 112, true, {IDOK, -1}, 0, -1, 1, false, true},
        {"backup Cancel", 112, true, {IDCANCEL, 1}, 0, 1, 1, false, true},
        {"backup dialog throws after choosing", 112, true, {IDOK, 1, true}, 0, -1, 1, false, true},
        {"backup unregistered", 112, false, {}, 0, -1, 1, false, true},
        {"sync OK", 115, true, {IDOK}, 1, -7, 0, true, false},
        {"sync Cancel", 115, true, {IDCANCEL}, 1, -7, 0, false, false},
        {"sync dialog throws", 115, true, {IDOK, 0, true}, 1, -7, 0, false, false},
        {"sync unregistered", 115, false, {}, 1, -7, 0, false, false},
    };
    for (const QuestionCase& c : cases) {
        script = c.dialog;
        RestoreProceed = 1;
        // The value -7 is a sentinel; cases that expect -7 show that the answer left the index
        // alone.
        ChosenBackupIndex = -7;
        AbortRequested = 0;
        SyncConfirmed = true;
        PreviousBackupsToChoose = &backups;
        SetRestoreFilesDialog(c.registered ? RestoreFiles : nullptr);
        SetSelectBackupDialog(c.registered ? SelectBackup : nullptr);
        SetSyncReviewDialog(c.registered ? SyncReview : nullptr);
        // Questions other than 115 do not touch SyncConfirmed, so it starts at the expected value;
        // sync cases start from true.
        if (c.question != 115)
            SyncConfirmed = c.syncConfirmed;
        shell::LogCapture log;
        switch (c.question) {
        case 111: AnswerRestoreSelectFiles(); break;
        case 112: AnswerRestoreSelectBackup(); break;
        case 115: AnswerSyncConfirmChanges(); break;
        }
        EXPECT_EQ(RestoreProceed, c.restoreProceed) << c.name;
        EXPECT_EQ(ChosenBackupIndex, c.chosenIndex) << c.name;
        EXPECT_EQ(AbortRequested, c.abortRequested) << c.name;
        EXPECT_EQ(SyncConfirmed, c.syncConfirmed) << c.name;
        EXPECT_EQ(log.Contains(u"  Restore canceled by user"), c.cancelLogged) << c.name;
        if (c.registered) {
            EXPECT_EQ(script.flagSeen, 1) << c.name;
        }
        // The flag is back to 0 even after a dialog threw.
        EXPECT_EQ(ModalDialogFlag, 0) << c.name;
    }
}

TEST_F(WorkerQuestions, ModalFlagCountsNestedDialogs)
{
    {
        // The outer guard already counts one dialog, so the scripted dialog sees the flag at 2.
        ModalDialogGuard messageBox;
        script = {IDOK, 0};
        SetSyncReviewDialog(SyncReview);
        AnswerSyncConfirmChanges();
        EXPECT_EQ(script.flagSeen, 2);
        // The inner dialog closing leaves the outer one counted.
        EXPECT_TRUE(IsModalDialogOpen());
    }
    // The guard's scope has ended, which lowers the count to zero.
    EXPECT_FALSE(IsModalDialogOpen());
}

} // namespace
