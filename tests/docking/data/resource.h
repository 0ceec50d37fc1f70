// Ids of the docking tests' resources.
#define ID_INDICATOR_QUEUE 109
#define ID_INDICATOR_SPEED 110
#define ID_TEST_BAR_COMMAND 32810
#define ID_TASK_NEW 32811
#define ID_TASK_RUN 32812
#define ID_TASK_RESTORE 32813
#define ID_TASK_STOP 32814
