// Resource ids of the main frame, the task view and the log window.
#pragma once

// Menus, toolbars, bitmaps and icons.
#define IDR_MAINFRAME 128
#define IDR_TRAYMENU 137
#define IDR_MENUIMAGES 139
#define IDR_TREEMENU 158
#define IDB_SPLASH 108
#define IDB_TOOLBAR 154
#define IDB_TOOLBAR_HOT 155
#define IDI_BUSY0 130
#define IDI_BUSY1 131
#define IDI_BUSY2 132
#define IDI_BUSY3 133
#define IDI_BUSY4 134
#define IDI_BUSY5 135
#define IDI_BUSY6 136
#define IDI_BUSY7 137
#define IDI_BUSY8 138
#define IDI_BUSY9 139
#define IDI_BUSY10 140

// Status bar panes.
#define ID_INDICATOR_QUEUE 109

// The framework's commands the program's menus carry.
#define ID_FILE_NEW 57600
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_HELP_FINDER 57667
#define ID_VIEW_TOOLBAR 59392
#define ID_VIEW_STATUS_BAR 59393

// The program's commands.
#define ID_TASK_DELETE 32771
#define ID_TASK_START 32774
#define ID_TASK_STOP 32775
#define ID_TASK_START_ALL 32776
#define ID_TASK_RESTORE 32777
#define ID_GROUP_NEW 32778
#define ID_TASK_MODIFY 32780
#define ID_VIEW_MIN_TO_TRAY 32783
#define ID_TRAY_SHOW 32784
#define ID_TASK_ESTIMATE 32787
#define ID_SHUTDOWN_WHEN_COMPLETE 32789
#define ID_OPTIONS_SOUNDS 32791
#define ID_LOG_CLEAR 32793
#define ID_LOG_COPY 32794
#define ID_OPTIONS_DEFAULT_FOLDER 32795
#define ID_VIEW_LOG_WINDOW 32796
#define ID_EXPLORE_FOLDER 32800
#define ID_OPTIONS_SMTP 32802
// The shutdown countdown at the end of the run queue.
#define IDD_SHUTDOWN_WAIT 151

// The task tree: its images and the group-name dialog.
#define IDB_TREE_IMAGES 130
#define IDD_ENTER_GROUP_NAME 136
#define IDC_GROUP_NAME 1012
