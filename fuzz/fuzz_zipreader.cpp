// Feeds arbitrary bytes to the zip reader as an archive: walk, entry info, extraction with and
// without a password. Nothing may crash, hang or write outside the output folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/ZipReader.h"
#include "fuzz/FuzzWorkFolder.h"

using fuzzsupport::WinPath;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::filesystem::path work = fuzzsupport::FreshWorkFolder("fuzz-zipreader");
    fuzzsupport::WriteInput(work / "input.zip", data, size);
    std::error_code ec;
    std::u16string output = WinPath(work / "out" / "inner");
    {
        CZipReader reader(WinPath(work / "input.zip").c_str());
        reader.GetFileCount();
        int entries = 0;
        for (bool more = reader.GotoFirstFile(); more && entries < 64; more = reader.GotoNextFile(), ++entries) {
            ZipEntryInfo info;
            reader.GetFileInfo(info);
            reader.UnzipCurrentFile(output.c_str(), entries % 2 == 1, entries % 3 == 0 ? u"pw" : nullptr);
        }
        reader.GotoFirstFile(u"txt");
        reader.GotoNextFile(u"TXT");
    }
    // Anything written must stay inside the output folder.
    for (const auto& entry : std::filesystem::directory_iterator(work / "out", ec)) {
        if (entry.path().filename() != "inner")
            std::abort();
    }
    std::filesystem::remove_all(work, ec);
    return 0;
}
