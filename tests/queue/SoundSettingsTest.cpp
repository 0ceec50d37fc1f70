/*
 * Tests the per-event sound settings and the playing of event sounds. Each test sets the registry
 * key, then names a scratch log file in BRIMVALE_SOUND_LOG so that played sounds are written to
 * that file. The tests then check the enabled flags and file paths stored in the Main section, the
 * per-thread buffer that holds a cut-down stored path, and which events actually play.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "dialogs/SoundSettings.h"
#include "platform/registry/Profile.h"
#include "tests/support/TestSupport.h"

namespace {

class SoundSettings : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetRegistryKey(u"Quorvel");
        log_ = testsupport::ScratchFolder("sounds") / "sounds.txt";
        // The last argument 1 overwrites any path left in the variable by an earlier test.
        setenv("BRIMVALE_SOUND_LOG", log_.c_str(), 1);
    }
    void TearDown() override { unsetenv("BRIMVALE_SOUND_LOG"); }
    std::string Played() const
    {
        // No file means nothing has played yet, so an empty string stands for "no sounds".
        return std::filesystem::exists(log_) ? testsupport::ReadFile(log_) : std::string();
    }
    std::filesystem::path log_;
};

TEST_F(SoundSettings, EventsPlayByDefaultWithNoFileAndKeepWhatIsSet)
{
    for (int event = 1; event <= 5; ++event) {
        EXPECT_TRUE(IsSoundEnabled(event)) << event;
        EXPECT_EQ(std::u16string(GetSoundFile(event)), u"") << event;
    }
    SetSoundEnabled(4, false);
    SetSoundFile(3, u"C:\\sounds\\done.wav");
    EXPECT_FALSE(IsSoundEnabled(4));
    EXPECT_TRUE(IsSoundEnabled(3));
    EXPECT_EQ(std::u16string(GetSoundFile(3)), u"C:\\sounds\\done.wav");
    // The default of 7 proves that a value was really stored, because the stored 0 differs from
    // it.
    EXPECT_EQ(platform::GetProfileIntW(u"Main", u"SndItem4Play", 7), 0u);
    EXPECT_EQ(platform::GetProfileStringW(u"Main", u"SndItem3File"), u"C:\\sounds\\done.wav");
}

TEST_F(SoundSettings, LongStoredPathIsCutAndEachThreadHasItsBuffer)
{
    // This path has 3 + 400 + 4 = 407 characters, far more than fit in the buffer.
    std::u16string longPath = u"C:\\" + std::u16string(400, u'a') + u".wav";
    platform::WriteProfileStringW(u"Main", u"SndItem1File", longPath.c_str());
    SetSoundFile(2, u"C:\\two.wav");
    const WCHAR* mine = GetSoundFile(1);
    std::u16string other;
    // The other thread's call fills its own buffer, so `mine` still holds event 1's path when it
    // is checked afterwards.
    std::thread([&] { other = GetSoundFile(2); }).join();
    EXPECT_EQ(std::u16string(mine), longPath.substr(0, 259));
    EXPECT_EQ(other, u"C:\\two.wav");
}

TEST_F(SoundSettings, OnlyEnabledEventsWithAFilePlayAsynchronously)
{
    SetSoundFile(3, u"C:\\done.wav");
    SetSoundFile(4, u"C:\\failed.wav");
    SetSoundEnabled(4, false);
    PlayEventSound(3);
    // Only event 3 is both enabled and has a file, so the log gets exactly one line, with flags 1.
    PlayEventSound(4); // disabled
    PlayEventSound(5); // no file
    EXPECT_EQ(Played(), "1 C:\\done.wav\n");
}

} // namespace
