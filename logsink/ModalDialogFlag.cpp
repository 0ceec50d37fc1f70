#include "logsink/ModalDialogFlag.h"

std::atomic<int> ModalDialogFlag{0};
