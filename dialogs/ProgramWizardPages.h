#pragma once
// The pages the program has for the new-task wizard; a page not built yet comes back null, and
// the chain that reaches it ends without a task.

#include "dialogs/WizardPages.h"

class ProgramWizardPages : public WizardPageFactory {
public:
    std::unique_ptr<SourcesWizardPage> MakeSourcesPage() override;
    std::unique_ptr<DestinationWizardPage> MakeDestinationPage() override;
    std::unique_ptr<MethodWizardPage> MakeMethodPage() override;
    std::unique_ptr<ScheduleWizardPage> MakeSchedulePage() override;
    std::unique_ptr<RestoreLocationWizardPage> MakeRestoreLocationPage() override;
    std::unique_ptr<RestoreTaskWizardPage> MakeRestoreTaskPage() override;
    std::unique_ptr<SyncTaskWizardPage> MakeSyncTaskPage() override;
    std::unique_ptr<SyncFoldersWizardPage> MakeSyncFoldersPage() override;
};
