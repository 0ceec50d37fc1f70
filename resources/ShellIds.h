// Resource ids of the main frame, the task view and the log window.
#pragma once
