#pragma once
// The one lock and the one wake-up of the window system. StateLock() guards the window table,
// every queue, the input state and the wait objects; it is recursive so helpers can nest, and no
// window, hook or timer procedure is ever called while it is held. Any change a waiting thread
// might be waiting for ends with WakeWaiters().

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace platform::ui {

using SteadyClock = std::chrono::steady_clock;

std::recursive_mutex& StateLock();
using StateGuard = std::lock_guard<std::recursive_mutex>;

void WakeWaiters();

struct WaitCheck {
    bool ready = false;
    // When nothing is ready yet: the moment something will be (a timer), if any.
    std::optional<SteadyClock::time_point> wakeAt;
};
// Calls check() until it reports ready or the deadline passes; true when ready.
bool WaitUntil(const std::function<WaitCheck()>& check, std::optional<SteadyClock::time_point> deadline);

std::optional<SteadyClock::time_point> DeadlineAfter(unsigned long milliseconds); // none for INFINITE

} // namespace platform::ui
