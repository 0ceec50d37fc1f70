#include "platform/display/OffscreenBackend.h"

namespace platform::ui {

OffscreenBackend& TheOffscreenBackend()
{
    static auto* backend = [] {
        auto* screen = new OffscreenBackend;
        SetDefaultBackend(screen);
        return screen;
    }();
    return *backend;
}

namespace {
// A program that links this screen runs on it from the start.
[[maybe_unused]] const bool registered = (TheOffscreenBackend(), true);
} // namespace

} // namespace platform::ui
