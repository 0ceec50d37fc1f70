// Resource ids of the restore wizard's two steps and of the chooser among earlier backups.
#pragma once

// Templates.
#define IDD_RESTORE_WIZ_1 134
#define IDD_RESTORE_WIZ_2 135
#define IDD_SEL_RESTORED_BACKUP 144

// Step 1: the two ways to look for task files, the tasks found, Next.
#define IDC_RWIZ_BROWSE_LOCAL 1013
#define IDC_RWIZ_BROWSE_FTP 1014
#define IDC_RWIZ_TASKS 1074
#define IDC_RWIZ_NEXT 1002
#define IDC_RWIZ_PICTURE 1108

// Step 2: the task's items and where each is restored, Finish.
#define IDC_RWIZ_ITEMS 1059
#define IDC_RWIZ_FINISH 1002

// The chooser's list of earlier backups.
#define IDC_SELBACKUP_LIST 1080
