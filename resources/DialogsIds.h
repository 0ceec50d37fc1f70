// Resource ids of the restore, synchronisation, task settings and program settings dialogs.
#pragma once
