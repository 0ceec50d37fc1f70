#pragma once
// The virtual screen: shows nothing, counts what a person would have seen or heard.

#include <atomic>

#include "platform/user/Backend.h"

namespace platform::ui {

class OffscreenBackend final : public Backend {
public:
    const char* Name() const override { return "offscreen"; }
    void CursorChanged(HCURSOR cursor) override { lastCursor = cursor; }
    void Beep(UINT type) override
    {
        ++beeps;
        lastBeep = type;
    }

    std::atomic<int> beeps{0};
    std::atomic<UINT> lastBeep{0};
    std::atomic<HCURSOR> lastCursor{nullptr};
};

OffscreenBackend& TheOffscreenBackend();

} // namespace platform::ui
