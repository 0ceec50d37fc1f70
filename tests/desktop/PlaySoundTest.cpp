/*
 * Checks the desktop PlaySoundW and the WAVE check behind it. A local builder writes RIFF WAVE
 * files byte by byte, with fields that can make the stated data size or bytes per second disagree
 * with the real content, and the first test runs IsPlayablePcmWave over good and broken files. The
 * fixture writes sample files into a scratch folder, saves PATH, and can put a shell script named
 * aplay ahead of it; TearDown stops any sound and restores PATH. The later tests read what that
 * script records to check the call log, the player's arguments, that a new asynchronous sound or a
 * null call ends the running player, and that a waiting call returns only after the player ends.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/desktop/PlaySound.h"
#include "platform/desktop/WaveFile.h"
#include "platform/display/TestDriver.h"
#include "tests/support/TestSupport.h"

using platform::ui::TestDriver;

namespace {

// Appends v little-endian, low byte first: 0x1234 becomes the bytes 0x34 then 0x12.
void Put16(std::string& out, std::uint16_t v) { out += static_cast<char>(v & 0xFF), out += static_cast<char>(v >> 8); }
// Writes the low 16 bits before the high 16 bits, so 0x00010002 becomes 02 00 01 00, the byte
// order RIFF uses.
void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// One WAVE file for Wave to build; the defaults give 16-bit mono samples at 8000 frames per second
// with 800 frames, and the cases below override single fields with designated initializers.
struct WaveShape {
    // Format tag as written into the fmt chunk; 1 marks plain PCM.
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    std::uint32_t frames = 800;
    std::int64_t dataSizeLie = 0;      // added to the data chunk's stated size
    std::int64_t bytesPerSecondLie = 0; // added to the stated bytes per second
};

// Lays out the RIFF header, a 16-byte fmt chunk, an odd-sized LIST chunk and a zero-filled data
// chunk. With the defaults: block align 1*16/8 = 2, bytes per second 8000*2 = 16000, data 800*2 =
// 1600 bytes, body 48 + 1600 = 1648 bytes, file 1656 bytes.
std::string Wave(const WaveShape& shape)
{
    // Block align is bytes per frame: 2 channels of 8 bits give 2, one 24-bit channel gives 3, and
    // zero channels give 0 and therefore an empty data chunk.
    std::uint16_t align = static_cast<std::uint16_t>(shape.channels * shape.bits / 8);
    std::string fmt;
    Put16(fmt, shape.tag);
    Put16(fmt, shape.channels);
    Put32(fmt, shape.rate);
    // The lie is added after the product, so bytesPerSecondLie = 2 states 16002 instead of 16000
    // for the defaults.
    Put32(fmt, static_cast<std::uint32_t>(shape.rate * align + shape.bytesPerSecondLie));
    Put16(fmt, align);
    Put16(fmt, shape.bits);
    std::string data(static_cast<std::size_t>(shape.frames) * align, '\0');
    std::string body = "WAVEfmt ";
    Put32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt + "LIST";
    // The stated size 3 is odd, so a reader must skip 3 bytes plus one pad byte to land on "data".
    Put32(body, 3);
    body += std::string("abc\0", 4) + "data"; // an odd chunk with its pad byte before the samples
    // The lie is added before the 32-bit cast; 1600 + 0xFFFF0000 still fits in 32 bits and states
    // a size far past the file's end.
    Put32(body, static_cast<std::uint32_t>(data.size() + shape.dataSizeLie));
    body += data;
    std::string file = "RIFF";
    // The RIFF size counts everything after the size field, which is the whole body starting at
    // "WAVE".
    Put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

} // namespace

TEST(WaveCheck, PassesPlainPcmOnly)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool playable;
    };
    // Cutting the default file to 60 bytes keeps every header, since the samples start at offset
    // 56, but only 4 of the 1600 stated sample bytes.
    std::string truncated = Wave({});
    truncated.resize(60);
    const Case cases[] = {
        {"16-bit mono", Wave({}), true},
        {"8-bit stereo", Wave({.channels = 2, .bits = 8}), true},
        {"24-bit", Wave({.rate = 44100, .bits = 24}), true},
        {"floating point samples", Wave({.tag = 3, .bits = 32}), false},
        {"compressed samples", Wave({.tag = 0x55}), false},
        {"data larger than the file", Wave({.dataSizeLie = 1}), false},
        {"data size near 4 GiB", Wave({.dataSizeLie = 0xFFFF0000}), false},
        {"bytes per second that disagree", Wave({.bytesPerSecondLie = 2}), false},
        {"no channels", Wave({.channels = 0}), false},
        {"no samples", Wave({.frames = 0}), false},
        {"cut short", truncated, false},
        {"empty", "", false},
        {"text", "RIFF but not really a wave file at all", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::IsPlayablePcmWave(c.bytes), c.playable);
    }
}

namespace {

// Sounds go to a stand-in player on the path that writes its arguments and process id and then
// plays for a while (sleeps), so starting, waiting and stopping can be watched.
class Sounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ding.wav is playable PCM, float.wav has floating-point samples and empty.wav has no
        // bytes, covering the accept and reject paths.
        folder_ = testsupport::ScratchFolder("sounds");
        testsupport::WriteFile(folder_ / "ding.wav", Wave({}));
        testsupport::WriteFile(folder_ / "float.wav", Wave({.tag = 3, .bits = 32}));
        testsupport::WriteFile(folder_ / "empty.wav", "");
        bin_ = testsupport::ScratchFolder("bin");
        record_ = testsupport::ScratchFolder("record");
        // PATH is saved so tests can change it and TearDown can put it back; an unset PATH is
        // saved as empty.
        path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    }
    void TearDown() override
    {
        // A null sound stops any asynchronous player still sleeping, so it cannot outlive the test
        // or write into the next test's record.
        PlaySoundW(nullptr, nullptr, 0);
        setenv("PATH", path_.c_str(), 1);
        unsetenv("BRIMVALE_SOUND_LOG");
    }
    void UsePlayerThatPlaysFor(const char* seconds)
    {
        // The script writes its own pid ($$), then its arguments joined by '|', sleeps, and writes
        // the done file only if the sleep ran to its end, so a killed player leaves no done file.
        testsupport::WriteFile(bin_ / "aplay", "#!/bin/sh\necho $$ > \"" + record_.string() + "/pid\"\nprintf '%s|' \"$@\" > \""
                                                   + record_.string() + "/args\"\nsleep " + seconds + "\necho done > \""
                                                   + record_.string() + "/done\"\n");
        chmod((bin_ / "aplay").c_str(), 0755);
        // Putting the script's folder first makes this aplay win over any installed one.
        setenv("PATH", (bin_.string() + ":" + path_).c_str(), 1);
    }
    pid_t PlayerPid()
    {
        pid_t pid = 0;
        // Pumps until the pid file holds a positive number; a file read while still empty gives
        // atoi 0, so the loop keeps waiting instead of returning 0.
        TestDriver::PumpUntil([&] {
            auto file = record_ / "pid";
            if (std::filesystem::exists(file))
                pid = std::atoi(testsupport::ReadFile(file).c_str());
            return pid > 0;
        });
        return pid;
    }
    std::u16string Win(const char* name) const { return testsupport::WinPath(folder_ / name); }

    std::filesystem::path folder_, bin_, record_;
    std::string path_;
};

// kill with signal 0 sends nothing and only reports whether the process still exists, so this
// pumps until the player is gone and returns PumpUntil's result.
bool Ends(pid_t pid) { return TestDriver::PumpUntil([&] { return kill(pid, 0) != 0; }); }

} // namespace

TEST_F(Sounds, CallsAreRecordedAndOnlyPcmWaveFilesPlay)
{
    // With the log variable set, every call, failed ones included, adds a line of its flags in
    // hex, a space, and the sound name or "-" for null.
    auto log = record_ / "sounds.txt";
    setenv("BRIMVALE_SOUND_LOG", log.c_str(), 1);
    struct Case {
        const char* name;
        std::u16string sound;
        bool null;
        DWORD flags;
        BOOL result;
    };
    const Case cases[] = {
        {"asynchronous", Win("ding.wav"), false, SND_ASYNC, TRUE},
        {"waiting", Win("ding.wav"), false, SND_SYNC, TRUE},
        {"stop", u"", true, 0, TRUE},
        {"empty name", u"", false, SND_ASYNC, FALSE},
        {"missing file", Win("none.wav"), false, SND_ASYNC, FALSE},
        {"empty file", Win("empty.wav"), false, SND_ASYNC, FALSE},
        {"not PCM", Win("float.wav"), false, SND_ASYNC, FALSE},
        {"a folder", testsupport::WinPath(folder_), false, SND_ASYNC, FALSE},
    };
    std::string expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaySoundW(c.null ? nullptr : c.sound.c_str(), nullptr, c.flags), c.result);
        char flags[16];
        // "%lx " formats the flags as lowercase hex followed by the space the log uses; 16 bytes
        // hold any 32-bit value.
        snprintf(flags, sizeof flags, "%lx ", static_cast<unsigned long>(c.flags));
        expected += flags;
        // A null sound is logged as "-", which keeps it apart from the empty name in the next
        // case.
        expected += c.null ? "-" : std::string(c.sound.begin(), c.sound.end());
        expected += "\n";
    }
    // Comparing the whole log at once also checks the order of the calls and that each wrote
    // exactly one line.
    EXPECT_EQ(testsupport::ReadFile(log), expected);
}

TEST_F(Sounds, AsynchronousSoundsAreStoppedByTheNextAndByNull)
{
    UsePlayerThatPlaysFor("30");
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(PlaySoundW(Win("ding.wav").c_str(), nullptr, SND_ASYNC));
    // Though the player sleeps 30 seconds, an asynchronous call must return at once; 5 seconds
    // leaves slack for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    pid_t first = PlayerPid();
    ASSERT_GT(first, 0);
    // The player gets the host path of the Windows name after "--", so a name starting with a dash
    // cannot pass as an option.
    EXPECT_EQ(testsupport::ReadFile(record_ / "args"), "-q|-D|null|--|" + (folder_ / "ding.wav").string() + "|");
    // Removing the pid file makes the next PlayerPid wait for the second player's id instead of
    // reading the first one's again.
    std::filesystem::remove(record_ / "pid");
    ASSERT_TRUE(PlaySoundW(Win("ding.wav").c_str(), nullptr, SND_ASYNC));
    EXPECT_TRUE(Ends(first));
    pid_t second = PlayerPid();
    ASSERT_GT(second, 0);
    EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));
    EXPECT_TRUE(Ends(second));
    // Neither player ran its 30 seconds, so neither wrote done.
    EXPECT_FALSE(std::filesystem::exists(record_ / "done"));
}

TEST_F(Sounds, AWaitingCallReturnsWhenTheSoundHasEnded)
{
    UsePlayerThatPlaysFor("0.3");
    ASSERT_TRUE(PlaySoundW(Win("ding.wav").c_str(), nullptr, SND_SYNC));
    // The player sleeps 0.3 seconds before writing done, so the file exists only if the waiting
    // call returned after the player ended.
    EXPECT_TRUE(std::filesystem::exists(record_ / "done"));
}

TEST_F(Sounds, PlayThroughAplayOnTheNullDevice)
{
    // The real aplay runs here, and the device variable must name the null device so nothing is
    // heard.
    ASSERT_STREQ(std::getenv("BRIMVALE_SOUND_DEVICE"), "null");
    EXPECT_TRUE(PlaySoundW(Win("ding.wav").c_str(), nullptr, SND_SYNC));
    EXPECT_TRUE(PlaySoundW(Win("ding.wav").c_str(), nullptr, SND_ASYNC));
    EXPECT_FALSE(PlaySoundW(Win("float.wav").c_str(), nullptr, SND_SYNC));
    setenv("PATH", testsupport::ScratchFolder("empty-path").c_str(), 1);
    // With an empty folder as PATH no aplay is found, and the asynchronous call reports that
    // failure itself.
    EXPECT_FALSE(PlaySoundW(Win("ding.wav").c_str(), nullptr, SND_ASYNC));
}
