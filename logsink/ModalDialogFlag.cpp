#include "logsink/ModalDialogFlag.h"

#include "platform/user/User.h"

std::atomic<int> ModalDialogFlag{0};

namespace {
// Both touched by the user-interface thread only.
int handlerDepth = 0;
HWND deferredClose = nullptr;

void PostDeferredClose()
{
    if (handlerDepth > 0 || IsModalDialogOpen() || !deferredClose)
        return;
    HWND window = deferredClose;
    deferredClose = nullptr;
    // A window gone meanwhile takes the post as nothing.
    PostMessageW(window, WM_CLOSE, 0, 0);
}
} // namespace

ModalDialogGuard::~ModalDialogGuard()
{
    --ModalDialogFlag;
    PostDeferredClose();
}

WindowHandlerScope::WindowHandlerScope() { ++handlerDepth; }

WindowHandlerScope::~WindowHandlerScope()
{
    --handlerDepth;
    PostDeferredClose();
}

bool DeferCloseWhileBusy(HWND window)
{
    if (handlerDepth <= 1 && !IsModalDialogOpen())
        return false;
    deferredClose = window;
    return true;
}
