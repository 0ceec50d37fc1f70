// Resource ids of the new-task wizard and its pages.
#pragma once

// Dialogs
#define IDD_BACKUP_WIZ_MAIN 130
#define IDD_BACKUP_WIZ_SET_MODE 133
#define IDD_PROMT_FILES_SELECT 164

// Bitmaps
#define IDB_SOURCE_LIST_IMAGES 133
#define IDB_SET_MODE_PICTURE 140
#define IDB_WIZARD_PICTURE 141

// Controls of the wizard pages
#define IDC_WIZ_PREVIOUS 1003
#define IDC_WIZ_NEXT 1002
#define IDC_WIZ_PICTURE 1108
#define IDC_TASK_NAME 1012
#define IDC_SOURCE_TREE 1008
#define IDC_SOURCE_LIST 1038
#define IDC_ADD_SOURCE 1037
#define IDC_REMOVE_SOURCE 1039
#define IDC_DESKTOP_ICON 1077

// The task-type chooser
#define IDC_TYPE_BACKUP 1025
#define IDC_TYPE_RESTORE 1026
#define IDC_TYPE_SYNC 1027
#define IDC_TYPE_DESCRIPTION 1102

// The Promt files dialog
#define IDC_PROMT_LIST 1103
#define IDC_PROMT_AUTO_FIND 1004
#define IDC_PROMT_ADD_MANUALLY 1005
#define IDC_PROMT_ADD 1104
