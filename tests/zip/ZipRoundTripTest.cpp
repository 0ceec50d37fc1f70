/*
 * Runs a set of files of chosen sizes through ZipFileList and back through CZipReader, once for
 * each compression level and password in a parameter table. Each run builds the archive, has the
 * external unzip tool test it with the same password, then reads every entry back and compares its
 * name, size, encryption flag and bytes with the source. The sizes include 0, 1, and values at and
 * just past 0xFFFF; random contents barely compress, while word-based text deflates.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ZipFileList.h"
#include "engine/ZipReader.h"
#include "tests/zip/ZipTestSupport.h"

namespace fs = std::filesystem;
using ziptest::WinPath;

namespace {

// One source file: its name under Data\\, its length, and whether its content is random or
// word-based.
struct SizeCase {
    const char* name;
    std::size_t size;
    bool random;
};

const SizeCase Sizes[] = {
    {"empty.bin", 0, false},
    {"one.bin", 1, false},
    {"ffff.bin", 0xFFFF, true},
    {"10000.txt", 0x10000, false},
    {"three_chunks.txt", 3 * 0x5000 + 1, false},
    {"random.bin", 3 * 1024 * 1024 + 17, true},
};

// One test run: the compression level passed to AddFilesToZip and an ASCII password, where the
// empty string means no encryption.
struct RoundTripCase {
    int level;
    const char* password;
};

class ZipRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Every size comes back byte for byte through our reader, and Info-ZIP's unzip finds the
// archive sound with the same password.
TEST_P(ZipRoundTrip, EverySizeComesBackUnchangedAndUnzipAgrees)
{
    const RoundTripCase& param = GetParam();
    fs::path source = testsupport::ScratchFolder("source");
    fs::path output = testsupport::ScratchFolder("output");
    ZipFileList list;
    std::vector<std::string> contents;
    std::uint32_t seed = 1;
    for (const SizeCase& size : Sizes) {
        // The seed goes up for each file, so files of the same kind still differ.
        contents.push_back(size.random ? ziptest::RandomBytes(size.size, seed++) : ziptest::TextBytes(size.size, seed++));
        testsupport::WriteFile(source / size.name, contents.back());
        std::u16string name = u"Data\\";
        // Each char is widened one to one, which is right only for ASCII names like those in
        // Sizes.
        for (const char* c = size.name; *c; ++c)
            name += static_cast<char16_t>(*c);
        list.Add(WinPath(source / size.name).c_str(), name.c_str(), 0);
    }
    fs::path archive = output / "backup.zip";
    std::u16string password;
    for (const char* c = param.password; *c; ++c)
        password += static_cast<char16_t>(*c);
    ASSERT_TRUE(list.AddFilesToZip(WinPath(archive).c_str(), param.level, password.c_str()));
    // A successful write leaves no temporary ".zi~" file behind.
    EXPECT_FALSE(fs::exists(output / "backup.zi~"));

    std::string log;
    // unzip -t tests every entry, and -P gives it the password when there is one.
    std::string unzipPassword = *param.password ? std::string(" -P '") + param.password + "'" : std::string();
    EXPECT_EQ(testsupport::RunCommand("unzip -t" + unzipPassword + " " + ziptest::Quote(archive), &log), 0) << log;

    CZipReader reader(WinPath(archive).c_str());
    ASSERT_EQ(reader.GetFileCount(), static_cast<int>(std::size(Sizes)));
    fs::path extracted = testsupport::ScratchFolder("extracted");
    ASSERT_TRUE(reader.GotoFirstFile());
    std::size_t index = 0;
    do {
        ZipEntryInfo info;
        ASSERT_TRUE(reader.GetFileInfo(info));
        ASSERT_LT(index, std::size(Sizes));
        // Entries come back in the order they were added.
        EXPECT_EQ(std::string(info.name), std::string("Data\\") + Sizes[index].name);
        EXPECT_EQ(info.uncompressedSize, Sizes[index].size);
        // Bit 0 of the general-purpose flags marks an encrypted entry, as the ZIP format defines
        // it.
        EXPECT_EQ(info.flags & 1, *param.password ? 1u : 0u);
        ASSERT_TRUE(reader.UnzipCurrentFile(WinPath(extracted).c_str(), false, password.c_str())) << Sizes[index].name;
        EXPECT_EQ(testsupport::ReadFile(extracted / "Data" / Sizes[index].name), contents[index]) << Sizes[index].name;
        ++index;
    } while (reader.GotoNextFile());
    EXPECT_EQ(index, std::size(Sizes));
}

// Levels 0, 1, 6 and 9, each once plain and once with a password. The name generator gives test
// names such as "Level6WithPassword".
INSTANTIATE_TEST_SUITE_P(LevelsAndPasswords, ZipRoundTrip,
                         ::testing::Values(RoundTripCase{0, ""}, RoundTripCase{1, ""}, RoundTripCase{6, ""},
                                           RoundTripCase{9, ""}, RoundTripCase{0, "secret"},
                                           RoundTripCase{1, "secret"}, RoundTripCase{6, "p4ss w0rd!"},
                                           RoundTripCase{9, "secret"}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             return "Level" + std::to_string(info.param.level) +
                                    (*info.param.password ? "WithPassword" : "Plain");
                         });

} // namespace
