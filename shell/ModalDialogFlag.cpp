/*
 * Defines the shared atomic ModalDialogFlag, which starts at zero.
 */
#include "shell/ModalDialogFlag.h"

std::atomic<int> ModalDialogFlag{0};
