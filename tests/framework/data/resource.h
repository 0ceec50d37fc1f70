// Ids of the framework tests' application.
#define IDR_MAINFRAME 128
#define ID_TEST_VIEW_ONLY 32801
#define ID_TEST_DOC_ONLY 32802
#define ID_TEST_FRAME_ONLY 32803
#define ID_TEST_APP_ONLY 32804
#define ID_TEST_NOBODY 32805
#define IDB_MAPPED 140
#define IDC_TIP_CHILD 2001
#define IDC_LONG_TIP_CHILD 2002
