// Ids of the resizable test dialog.
#pragma once
#define IDD_RESIZE_TEST 500
#define IDC_PICTURE 1108
#define IDC_NAME 1012
#define IDC_TREE 1008
#define IDC_LIST 1038
#define IDC_NEXT 1002
#define IDC_BROWSE 1013
#define IDC_PATH 1042
