// Resource ids of the restore review dialog.
#pragma once

#define IDD_RESTORE_DATA 141

// The wizard's picture at the left, the same bitmap the wizard pages show.
#define IDB_RESTORE_PICTURE 141
#define IDC_RESTORE_PICTURE 1108

#define IDC_RESTORE_LIST 1073
#define IDC_RESTORE_COUNT 1058
#define IDC_RESTORE_CHECK_ALL 1004
#define IDC_RESTORE_UNCHECK_ALL 1005
#define IDC_RESTORE_UNCHECK_IDENTICAL 1006
#define IDC_RESTORE_UNCHECK_NEWER 1007
#define IDC_RESTORE_REFRESH 1087
