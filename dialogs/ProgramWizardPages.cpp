#include "dialogs/ProgramWizardPages.h"

#include "dialogs/BackupWizMainDlg.h"

std::unique_ptr<SourcesWizardPage> ProgramWizardPages::MakeSourcesPage() { return std::make_unique<CBackupWizMainDlg>(); }
