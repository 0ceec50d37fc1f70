/*
 * Chooses the screen backend: the one given to SetBackend if any, otherwise an offscreen backend
 * created on first use and never destroyed.
 */
#include "platform/ui/Backend.h"

#include <atomic>

#include "platform/ui/OffscreenBackend.h"

namespace platform::ui {
namespace {
std::atomic<Backend*> installed{nullptr};
} // namespace

OffscreenBackend& TheOffscreenBackend()
{
    static auto* backend = new OffscreenBackend;
    return *backend;
}

Backend& CurrentBackend()
{
    Backend* backend = installed.load();
    return backend ? *backend : TheOffscreenBackend();
}

void SetBackend(Backend* backend) { installed = backend; }

} // namespace platform::ui
