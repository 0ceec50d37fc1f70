#pragma once
// ModalDialogFlag counts the program's open modal dialogs and message boxes; the tray menu stays
// away while it is above 0. A count, not a 0/1 flag, because a worker's question can open a dialog
// while a message box is already open, and the inner one closing must not clear the outer one.

#include <atomic>

extern std::atomic<int> ModalDialogFlag;

// "Set" in the old sense: at least one modal dialog is open.
inline bool IsModalDialogOpen() { return ModalDialogFlag.load() > 0; }

// Held by every modal dialog and message box of the program for as long as it is open; the count
// drops again on every way out, an exception included.
class ModalDialogGuard {
public:
    ModalDialogGuard() { ++ModalDialogFlag; }
    ~ModalDialogGuard() { --ModalDialogFlag; }
    ModalDialogGuard(const ModalDialogGuard&) = delete;
    ModalDialogGuard& operator=(const ModalDialogGuard&) = delete;
};
