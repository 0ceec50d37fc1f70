#include <gtest/gtest.h>

#include <sys/time.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/RunGlobals.h"
#include "engine/ZipCrypto.h"
#include "engine/ZipEntryPacker.h"
#include "engine/ZipFileList.h"
#include "logsink/LogSink.h"
#include "logsink/Progress.h"
#include "platform/base/Utf.h"
#include "tests/zip/ZipTestSupport.h"

namespace fs = std::filesystem;
using ziptest::WinPath;

namespace {

// The one-core writer (entries compressed on the run's own thread) and the writer with packing
// workers must leave the same archive, the same log and the same progress, whatever happens.
struct Outcome {
    bool result = false;
    std::string archive;
    std::vector<std::u16string> log;
    std::vector<std::u16string> progress;
    std::vector<std::string> outputFolder;
};

std::vector<std::u16string> ProgressOnly(const std::vector<std::u16string>& calls)
{
    std::vector<std::u16string> progress;
    for (const auto& call : calls)
        if (call.starts_with(u"Progress"))
            progress.push_back(call);
    return progress;
}

// Encryption headers are random; for comparing two archives both get the same bytes.
bool FixedBytes(std::uint8_t* bytes, std::size_t count)
{
    std::memset(bytes, 0x5A, count);
    return true;
}

class ZipParallelWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        AbortRequested = 0;
        zipcrypto::RandomBytes = FixedBytes;
        source = testsupport::ScratchFolder("source");
        output = testsupport::ScratchFolder("output");
        // Empty, small, large enough to leave memory for a spill file, and in between.
        File("empty.txt", "");
        File("notes.txt", ziptest::TextBytes(40000, 1));
        File("random.bin", ziptest::RandomBytes(3 << 20, 2));
        fs::create_directories(source / "folder");
        list.Add((WinPath(source / "folder") + u"\\").c_str(), u"Data\\folder\\", 0);
        File("folder/text.txt", ziptest::TextBytes(5 << 20, 3));
        for (int i = 0; i < 12; ++i)
            File("folder/small" + std::to_string(i) + ".txt", ziptest::TextBytes(static_cast<std::size_t>(i * 997), 4 + i));
        File("random-small.bin", ziptest::RandomBytes(70000, 20));
    }
    void TearDown() override
    {
        AbortRequested = 0;
        zipwriter::Workers = 0;
        zipcrypto::RandomBytes = realRandom;
    }

    void File(const std::string& name, const std::string& content)
    {
        testsupport::WriteFile(source / name, content);
        struct timeval times[2] = {{1700000001, 0}, {1700000001, 0}};
        utimes((source / name).c_str(), times);
        std::u16string entry = u"Data\\" + platform::ToUtf16(name);
        std::replace(entry.begin(), entry.end(), u'/', u'\\');
        list.Add(WinPath(source / name).c_str(), entry.c_str(), 0);
    }

    // One run with this many workers over an older archive at the target; `stopAt` presses Stop
    // once the progress reaches that row.
    Outcome Run(int workers, int level, const char16_t* password, int stopAt = -1)
    {
        testsupport::WriteFile(output / "backup.zip", "old archive bytes");
        zipwriter::Workers = workers;
        AbortRequested = 0;
        Outcome outcome;
        shell::LogCapture log;
        {
            shell::ProgressRecorder progress;
            std::u16string stopCall = u"ProgressSetPos(" + platform::ToUtf16(std::to_string(stopAt)) + u")";
            progress.onCall = [&](const std::u16string& call) {
                if (call == stopCall)
                    AbortRequested = 1;
            };
            outcome.result = list.AddFilesToZip(WinPath(output / "backup.zip").c_str(), level, password);
            outcome.progress = progress.Calls();
        }
        outcome.log = log.Lines();
        outcome.archive = testsupport::ReadFile(output / "backup.zip");
        for (const auto& entry : fs::directory_iterator(output))
            outcome.outputFolder.push_back(entry.path().filename().string());
        std::sort(outcome.outputFolder.begin(), outcome.outputFolder.end());
        return outcome;
    }

    void ExpectSame(const Outcome& serial, const Outcome& parallel, const std::string& what)
    {
        EXPECT_EQ(serial.result, parallel.result) << what;
        EXPECT_TRUE(serial.archive == parallel.archive) << what << ": the archives differ";
        EXPECT_EQ(serial.log, parallel.log) << what;
        EXPECT_EQ(serial.progress, parallel.progress) << what;
        EXPECT_EQ(serial.outputFolder, parallel.outputFolder) << what;
    }

    bool (*realRandom)(std::uint8_t*, std::size_t) = zipcrypto::RandomBytes;
    fs::path source;
    fs::path output;
    ZipFileList list;
};

TEST_F(ZipParallelWriter, ArchiveEqualsTheOneCoreArchiveByteForByte)
{
    struct Case {
        int level;
        const char16_t* password;
    } cases[] = {{6, u""}, {0, u""}, {1, u""}, {9, u""}, {6, u"secret"}, {0, u"secret"}};
    for (const auto& c : cases) {
        std::string what = "level " + std::to_string(c.level) + (*c.password ? " with password" : "");
        Outcome serial = Run(1, c.level, c.password);
        ASSERT_TRUE(serial.result) << what;
        EXPECT_EQ(serial.outputFolder, std::vector<std::string>{"backup.zip"}) << what;
        for (int workers : {2, 8})
            ExpectSame(serial, Run(workers, c.level, c.password), what + ", " + std::to_string(workers) + " workers");
    }
    // The archive is whole: Info-ZIP tests every entry.
    EXPECT_EQ(testsupport::RunCommand("unzip -tqq -P secret " + ziptest::Quote(output / "backup.zip")), 0);
}

// A source that cannot be opened, or opens and then fails to read, ends the archive at its row
// with the same log line, whichever core read it; the older archive stays, no temporary is left.
TEST_F(ZipParallelWriter, UnreadableSourceFailsTheRunAndKeepsTheOldArchive)
{
    std::u16string missing = WinPath(source / "missing.txt");
    struct Case {
        const char* what;
        int row;
        std::u16string path;
    } cases[] = {
        {"unreadable in the middle", 4, WinPath("/proc/self/mem")},
        {"missing in the middle", 6, missing},
        {"unreadable last", -1, WinPath("/proc/self/mem")},
    };
    for (const auto& c : cases) {
        for (const char16_t* password : {u"", u"pw"}) {
            ZipFileList saved = list;
            int row = c.row < 0 ? list.GetCount() : c.row;
            list.sources.insert(list.sources.begin() + row, CString(c.path.c_str()));
            list.names.insert(list.names.begin() + row, CString(u"Data\\unreadable"));
            list.deleteAfter.insert(list.deleteAfter.begin() + row, 0);
            std::string what = std::string(c.what) + (*password ? " with password" : "");
            Outcome serial = Run(1, 6, password);
            EXPECT_FALSE(serial.result) << what;
            EXPECT_EQ(serial.archive, "old archive bytes") << what;
            EXPECT_EQ(serial.outputFolder, std::vector<std::string>{"backup.zip"}) << what;
            ASSERT_FALSE(serial.log.empty()) << what;
            EXPECT_EQ(serial.log.back(), u"  Error: cannot add " + c.path + u" to zip") << what;
            ExpectSame(serial, Run(8, 6, password), what);
            list = saved;
        }
    }
}

// Stop is seen between files: nothing after the file in hand is written, the older archive
// stays, and the entries packed ahead (and their spill files) are dropped.
TEST_F(ZipParallelWriter, StopAtAnyRowKeepsTheOldArchive)
{
    for (int stopAt : {0, 2, 3, 9, list.GetCount() - 1}) {
        std::string what = "stop after row " + std::to_string(stopAt);
        Outcome serial = Run(1, 6, u"", stopAt);
        EXPECT_FALSE(serial.result) << what;
        EXPECT_EQ(serial.archive, "old archive bytes") << what;
        EXPECT_EQ(serial.outputFolder, std::vector<std::string>{"backup.zip"}) << what;
        EXPECT_TRUE(serial.log.empty()) << what;
        ASSERT_FALSE(serial.progress.empty());
        EXPECT_EQ(ProgressOnly(serial.progress).back(), u"ProgressSetPos(" + platform::ToUtf16(std::to_string(stopAt)) + u")");
        ExpectSame(serial, Run(8, 6, u"", stopAt), what);
    }
}

// A large entry far past the entries packed ahead is started early and waits, spilled, for its
// turn: the archive, log and progress stay those of the one-core writer, and a Stop before or
// after its turn leaves the old archive and no spill file.
TEST_F(ZipParallelWriter, LargeEntryFarAheadIsPackedEarlyWithTheSameOutcome)
{
    for (int i = 0; i < 150; ++i)
        File("many/file" + std::to_string(i) + ".txt", ziptest::TextBytes(static_cast<std::size_t>(50 + i * 13), 100 + i));
    File("many/large.txt", ziptest::TextBytes(6 << 20, 300));
    File("many/large.bin", ziptest::RandomBytes(5 << 20, 301));
    File("many/last.txt", ziptest::TextBytes(1000, 302));
    const int largeRow = list.GetCount() - 3;
    struct Case {
        const char16_t* password;
        int stopAt;
    } cases[] = {{u"", -1}, {u"secret", -1}, {u"", 20}, {u"", largeRow - 1}, {u"", largeRow + 1}};
    for (const auto& c : cases) {
        std::string what = std::string(*c.password ? "with password" : "plain") + ", stop after row " +
                           std::to_string(c.stopAt);
        Outcome serial = Run(1, 6, c.password, c.stopAt);
        EXPECT_EQ(serial.result, c.stopAt < 0) << what;
        EXPECT_EQ(serial.outputFolder, std::vector<std::string>{"backup.zip"}) << what;
        for (int workers : {2, 3})
            ExpectSame(serial, Run(workers, 6, c.password, c.stopAt), what + ", " + std::to_string(workers) + " workers");
    }
}

} // namespace

namespace {

std::size_t OpenFiles()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

} // namespace

// Entries packed ahead of the writer hold no file open while they wait, however many wait; each
// gives back every byte it kept, and one whose spill file was cut short fails instead.
TEST(ZipPackedEntry, WaitingEntriesHoldNoFileOpenAndReplayAllTheyKept)
{
    fs::path folder = testsupport::ScratchFolder("spill");
    std::string bytes = ziptest::RandomBytes(1536 * 1024, 7);
    auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (const char* name : {"first", "second"}) {
        // Whatever the file layer opens once for good (the folder watch) is open before the count.
        zipwriter::PackedEntry entry;
        entry.spillPath = WinPath(folder / name);
        ASSERT_TRUE(entry.Keep(data, bytes.size()));
        ASSERT_TRUE(entry.Replay([](const unsigned char*, std::size_t) { return true; }));
    }
    std::size_t before = OpenFiles();
    std::vector<std::unique_ptr<zipwriter::PackedEntry>> waiting;
    for (int i = 0; i < 40; ++i) {
        auto entry = std::make_unique<zipwriter::PackedEntry>();
        entry->spillPath = WinPath(folder / ("entry" + std::to_string(i)));
        ASSERT_TRUE(entry->Keep(data, 1000));
        ASSERT_TRUE(entry->Keep(data + 1000, bytes.size() - 1000));
        entry->Close();
        waiting.push_back(std::move(entry));
    }
    EXPECT_EQ(OpenFiles(), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 40);

    fs::resize_file(folder / "entry7", bytes.size() - 1);
    for (int i = 0; i < 40; ++i) {
        std::string replayed;
        bool whole = waiting[static_cast<std::size_t>(i)]->Replay([&](const unsigned char* data, std::size_t count) {
            replayed.append(reinterpret_cast<const char*>(data), count);
            return true;
        });
        EXPECT_EQ(whole, i != 7) << i;
        if (i != 7) {
            EXPECT_TRUE(replayed == bytes) << i;
        }
    }
    EXPECT_EQ(OpenFiles(), before);
    waiting.clear();
    EXPECT_TRUE(fs::is_empty(folder));
}
