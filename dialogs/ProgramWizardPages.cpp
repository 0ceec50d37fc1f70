/*
 * Builds each page of the new-task wizard from the program's own dialog class, one factory method
 * per page interface, and hands each new page to the caller through a unique_ptr that owns it.
 */
#include "dialogs/ProgramWizardPages.h"

#include "dialogs/BackupWizMainDlg.h"

std::unique_ptr<SourcesWizardPage> ProgramWizardPages::MakeSourcesPage() { return std::make_unique<CBackupWizMainDlg>(); }

#include "dialogs/BackupWizDlg1.h"

std::unique_ptr<DestinationWizardPage> ProgramWizardPages::MakeDestinationPage() { return std::make_unique<CBackupWizDlg1>(); }

#include "dialogs/BackupWizDlg2.h"

std::unique_ptr<ScheduleWizardPage> ProgramWizardPages::MakeSchedulePage() { return std::make_unique<CBackupWizDlg2>(); }

#include "dialogs/BackupWizDlg3.h"

std::unique_ptr<MethodWizardPage> ProgramWizardPages::MakeMethodPage() { return std::make_unique<CBackupWizDlg3>(); }

#include "dialogs/SyncWizDlg0.h"

// Like the methods above, this never returns null, because make_unique throws when it cannot
// allocate.
std::unique_ptr<SyncTaskWizardPage> ProgramWizardPages::MakeSyncTaskPage() { return std::make_unique<CSyncWizDlg0>(); }

#include "dialogs/SyncWizDlg1.h"

std::unique_ptr<SyncFoldersWizardPage> ProgramWizardPages::MakeSyncFoldersPage() { return std::make_unique<CSyncWizDlg1>(); }

#include "dialogs/RestoreWizDlg1.h"

std::unique_ptr<RestoreLocationWizardPage> ProgramWizardPages::MakeRestoreLocationPage() { return std::make_unique<CRestoreWizDlg1>(); }

#include "dialogs/RestoreWizDlg2.h"

std::unique_ptr<RestoreTaskWizardPage> ProgramWizardPages::MakeRestoreTaskPage() { return std::make_unique<CRestoreWizDlg2>(); }
