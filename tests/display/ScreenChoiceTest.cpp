#include <gtest/gtest.h>

#include "platform/display/OffscreenBackend.h"
#include "platform/user/Backend.h"
#include "platform/user/MessageBox.h"

using platform::ui::Backend;
using platform::ui::CurrentBackend;
using platform::ui::SetBackend;
using platform::ui::TheOffscreenBackend;

namespace {
class CountingScreen final : public Backend {
public:
    const char* Name() const override { return "counting"; }
    void Beep(UINT) override { ++beeps; }
    int beeps = 0;
};
} // namespace

// The window system reaches the offscreen screen before anyone has asked for it by name, so its
// counts hold everything a program did from its start.
TEST(ScreenChoice, TheOffscreenScreenServesFromTheStart)
{
    Backend* first = &CurrentBackend();
    EXPECT_EQ(first, static_cast<Backend*>(&TheOffscreenBackend()));
    EXPECT_STREQ(first->Name(), "offscreen");
}

TEST(ScreenChoice, AnInstalledScreenTakesOverAndRemovingItGoesBackToOffscreen)
{
    CountingScreen mine;
    int offscreenBeeps = TheOffscreenBackend().beeps;
    SetBackend(&mine);
    EXPECT_TRUE(MessageBeep(0));
    EXPECT_EQ(mine.beeps, 1);
    EXPECT_EQ(TheOffscreenBackend().beeps, offscreenBeeps);
    SetBackend(nullptr);
    EXPECT_TRUE(MessageBeep(0));
    EXPECT_EQ(mine.beeps, 1);
    EXPECT_EQ(TheOffscreenBackend().beeps, offscreenBeeps + 1);
    EXPECT_STREQ(CurrentBackend().Name(), "offscreen");
}
