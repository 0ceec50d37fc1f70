#include "platform/user/Backend.h"

#include <atomic>

namespace platform::ui {
namespace {
std::atomic<Backend*> installed{nullptr};
std::atomic<Backend*> fallback{nullptr};

// Until a screen registers, the window system runs on one that shows nothing, as the offscreen
// screen does.
class NoScreen final : public Backend {
public:
    const char* Name() const override { return "offscreen"; }
};
} // namespace

Backend& CurrentBackend()
{
    if (Backend* backend = installed.load())
        return *backend;
    if (Backend* backend = fallback.load())
        return *backend;
    static auto* none = new NoScreen;
    return *none;
}

void SetBackend(Backend* backend) { installed = backend; }

void SetDefaultBackend(Backend* backend) { fallback = backend; }

} // namespace platform::ui
