/*
 * Checks that each test starts at the same fixed clock value in its own prefix and that the clock
 * moves only when advanced; also checks that UTF-8 and UTF-16 conversion round-trips surrogate
 * pairs and turns broken input into the replacement character.
 */
#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Prefix.h"
#include "platform/base/Utf.h"
#include "tests/support/TestSupport.h"

TEST(TestIsolation, EveryTestStartsAtTheFixedTimeInItsOwnPrefix)
{
    EXPECT_EQ(platform::ClockNow(), testsupport::TestStartTicks());
    EXPECT_EQ(platform::PrefixRoot(), testsupport::Prefix());
    platform::ClockAdvance(platform::TicksPerSecond);
    EXPECT_EQ(platform::ClockNow(), testsupport::TestStartTicks() + platform::TicksPerSecond);
}

TEST(Utf, RoundTripsSurrogatePairsAndReplacesBrokenInput)
{
    std::u16string text = u"a\u00e9\u20ac\U0001F600";
    EXPECT_EQ(platform::ToUtf16(platform::ToUtf8(text)), text);
    EXPECT_EQ(platform::ToUtf16("\xC3"), u"\uFFFD");
    EXPECT_EQ(platform::ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}
