// Ids of the toolbar tests' resources.
#define ID_TASK_NEW 32811
#define ID_TASK_RUN 32812
#define ID_TASK_RESTORE 32813
#define ID_TASK_STOP 32814
#define ID_TASK_MORE 32815
#define ID_TASK_WHOLE 32816
#define ID_TASK_UNNAMED 32817
#define IDC_TASK_COMBO 32820
#define IDR_TEST_MENU 140
