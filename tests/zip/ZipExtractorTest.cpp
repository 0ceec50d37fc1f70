#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/RunGlobals.h"
#include "engine/ZipExtractor.h"
#include "engine/ZipFileList.h"
#include "logsink/LogSink.h"
#include "platform/base/Utf.h"
#include "tests/zip/ZipTestSupport.h"

namespace fs = std::filesystem;
using ziptest::WinPath;

namespace {

// What an extraction left: each entry's result in order, the log, and every file below the
// output folder with its bytes and time.
struct Extracted {
    std::vector<bool> results;
    std::vector<std::u16string> log;
    std::map<std::string, std::string> files;
    std::map<std::string, fs::file_time_type> times;
};

class ZipExtraction : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = testsupport::ScratchFolder("source");
        output = testsupport::ScratchFolder("output");
        archive = testsupport::ScratchFolder("archive") / "backup.zip";
        fs::create_directories(source / "sub");
        list.Add((WinPath(source / "sub") + u"\\").c_str(), u"Data\\sub\\", 0);
        for (int i = 0; i < 40; ++i) {
            std::string name = "sub/f" + std::to_string(i) + ".txt";
            testsupport::WriteFile(source / name, i % 5 == 0 ? ziptest::RandomBytes(200000 + i, i)
                                                             : ziptest::TextBytes(static_cast<std::size_t>(i) * 311, i));
            std::u16string entry = u"Data\\sub\\f" + platform::ToUtf16(std::to_string(i)) + u".txt";
            list.Add(WinPath(source / name).c_str(), entry.c_str(), 0);
            // Names a careful reader refuses, among the others.
            if (i == 13)
                list.Add(WinPath(source / name).c_str(), u"..\\escape.txt", 0);
            if (i == 27)
                list.Add(WinPath(source / name).c_str(), u"Data\\C:\\stream.txt", 0);
        }
    }
    void TearDown() override
    {
        zipwriter::Workers = 0;
        AbortRequested = 0;
    }

    // Extracts every entry with this many workers; `stopAfter` entries handed over, Stop.
    Extracted Extract(int workers, const char16_t* password, int stopAfter = -1)
    {
        fs::remove_all(output);
        fs::create_directories(output);
        zipwriter::Workers = workers;
        Extracted result;
        shell::LogCapture log;
        {
            std::u16string path = WinPath(archive);
            CZipReader reader(path.c_str());
            CZipExtractor extractor(path.c_str(), password);
            int handed = 0;
            for (bool more = reader.GotoFirstFile(); more; more = reader.GotoNextFile()) {
                if (handed++ == stopAfter)
                    break;
                extractor.Extract(reader, WinPath(output).c_str(), false,
                                  [&](bool done) { result.results.push_back(done); });
                extractor.Then([&] { LogPrint(u"  step %d", static_cast<int>(result.results.size())); });
            }
            if (stopAfter >= 0)
                extractor.Cancel();
            else
                extractor.Finish();
        }
        result.log = log.Lines();
        for (const auto& entry : fs::recursive_directory_iterator(output)) {
            if (!entry.is_regular_file())
                continue;
            std::string name = fs::relative(entry.path(), output).string();
            result.files[name] = testsupport::ReadFile(entry.path());
            result.times[name] = entry.last_write_time();
        }
        return result;
    }

    fs::path source, output, archive;
    ZipFileList list;
};

// Entries inflated on other cores land, log and report exactly as when one thread does it all.
TEST_F(ZipExtraction, WorkersGiveWhatOneThreadGives)
{
    struct Case {
        const char16_t* writtenWith;
        const char16_t* readWith;
    } cases[] = {{u"", nullptr}, {u"pw", u"pw"}, {u"pw", u"wrong"}, {u"pw", nullptr}};
    for (const auto& c : cases) {
        std::string what = "password '" + platform::ToUtf8(c.writtenWith) + "' read with '" +
                           (c.readWith ? platform::ToUtf8(c.readWith) : std::string("none")) + "'";
        ASSERT_TRUE(list.AddFilesToZip(WinPath(archive).c_str(), 6, c.writtenWith)) << what;
        Extracted serial = Extract(1, c.readWith);
        ASSERT_EQ(serial.results.size(), 43u) << what;
        bool readable = !*c.writtenWith || (c.readWith && std::u16string(c.readWith) == c.writtenWith);
        EXPECT_EQ(std::count(serial.results.begin(), serial.results.end(), false), readable ? 2 : 42) << what;
        EXPECT_TRUE(std::any_of(serial.log.begin(), serial.log.end(),
                                [](const auto& line) { return line.find(u"points outside the folder") != line.npos; }))
            << what;
        Extracted parallel = Extract(8, c.readWith);
        EXPECT_EQ(serial.results, parallel.results) << what;
        EXPECT_EQ(serial.log, parallel.log) << what;
        EXPECT_EQ(serial.files, parallel.files) << what;
        EXPECT_EQ(serial.times, parallel.times) << what;
    }
}

// A Stop after some entries keeps those that reported, and nothing else: no later entry, no
// temporary file.
TEST_F(ZipExtraction, CancelKeepsOnlyTheEntriesThatReported)
{
    ASSERT_TRUE(list.AddFilesToZip(WinPath(archive).c_str(), 6, u""));
    for (int stopAfter : {0, 1, 7, 30}) {
        Extracted stopped = Extract(8, nullptr, stopAfter);
        // The first entry is the folder, which reports without a file of its own.
        std::size_t landed = static_cast<std::size_t>(std::count(stopped.results.begin(), stopped.results.end(), true));
        if (landed > 0)
            --landed;
        EXPECT_LE(stopped.results.size(), static_cast<std::size_t>(stopAfter)) << stopAfter;
        EXPECT_EQ(stopped.files.size(), landed) << stopAfter;
        for (const auto& [name, bytes] : stopped.files)
            EXPECT_EQ(name.find(".unz~"), std::string::npos) << name;
    }
}

// Two entries for one file, a large one that a worker inflates and a small one after it: the
// later lands last whatever the number of workers, as one thread in archive order leaves it.
TEST_F(ZipExtraction, TheLaterOfTwoEntriesForOneFileWins)
{
    ZipFileList twice;
    testsupport::WriteFile(source / "large.bin", ziptest::RandomBytes(300000, 3));
    testsupport::WriteFile(source / "small.txt", "the later one");
    twice.Add(WinPath(source / "large.bin").c_str(), u"Data\\same.txt", 0);
    twice.Add(WinPath(source / "small.txt").c_str(), u"Data\\SAME.txt", 0);
    twice.Add(WinPath(source / "small.txt").c_str(), u"Data\\other.txt", 0);
    ASSERT_TRUE(twice.AddFilesToZip(WinPath(archive).c_str(), 6, u""));
    for (int workers : {1, 8}) {
        Extracted result = Extract(workers, nullptr);
        EXPECT_EQ(result.results, std::vector<bool>({true, true, true})) << workers;
        ASSERT_EQ(result.files.size(), 2u) << workers;
        EXPECT_EQ(result.files.begin()->second, "the later one") << workers;
        EXPECT_EQ(result.files["Data/other.txt"], "the later one") << workers;
    }
}

} // namespace
