// Ids of the docking tests' resources.
#define ID_INDICATOR_QUEUE 109
#define ID_INDICATOR_SPEED 110
#define ID_TEST_BAR_COMMAND 32810
