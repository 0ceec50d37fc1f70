#pragma once
// Ids of the task settings dialog, which hosts the wizard pages as its tabs.

#define IDD_TASK_PROPERTIES 146

#define IDC_TASK_SAVE 4
#define IDC_TASK_TABS 1083
