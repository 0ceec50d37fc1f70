// The open dialog on a folder of 10,000 files: the time from the call to the dialog shown and
// painted with its list filled (goal 300 ms); and SHGetFileInfoW's small system icon index for
// 10,000 file paths, which asks for each entry's attributes only and never reads a file, so a
// call costs the same whatever the file holds (goal: about the same per call at 1,000 and 10,000).
// Usage: bench_opendialog (runs in a temporary prefix of its own).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchSupport.h"
#include "platform/desktop/CommonDialogs.h"
#include "platform/desktop/SystemImageList.h"
#include "platform/display/TestDriver.h"
#include "platform/files/PathResolver.h"
#include "platform/user/Dialogs.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"

namespace {

std::u16string MakeFolder(int files, std::size_t bytesEach)
{
    std::u16string folder = u"C:\\Bench" + std::u16string(1, static_cast<char16_t>(u'0' + files % 7));
    auto host = *platform::ResolvePath(folder.c_str());
    std::filesystem::remove_all(host);
    std::filesystem::create_directories(host);
    std::string content(bytesEach, 'x');
    for (int i = 0; i < files; ++i)
        std::ofstream(host / ("file" + std::to_string(100000 + i) + ".wav"), std::ios::binary) << content;
    return folder;
}

double FirstPaint(const std::u16string& folder)
{
    std::vector<WCHAR> buffer(MAX_PATH, u'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = u"WAV Files (*.wav)\0*.wav\0";
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = folder.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_EXPLORER;
    auto start = std::chrono::steady_clock::now();
    double shown = 0;
    // A modal step runs once the dialog has nothing left to do: it is shown and painted.
    platform::ui::TestDriver::QueueModalStep([&](HWND dialog) {
        shown = benchsupport::Seconds(start);
        EndDialog(dialog, IDCANCEL);
    });
    GetOpenFileNameW(&ofn);
    return shown;
}

double IconsPerCall(const std::u16string& folder, int files)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < files; ++i) {
        std::u16string path = folder + u"\\file" + platform::ToUtf16(std::to_string(100000 + i)) + u".wav";
        SHFILEINFOW info{};
        SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    }
    return benchsupport::Seconds(start) / files;
}

} // namespace

int main()
{
    auto prefix = std::filesystem::temp_directory_path() / ("bench-opendialog-" + std::to_string(getpid()));
    std::filesystem::create_directories(prefix);
    setenv("BRIMVALE_PREFIX", prefix.c_str(), 1);
    platform::ui::InstallDrawing();
    std::u16string big = MakeFolder(10000, 16);
    double best = 1e9;
    for (int round = 0; round < 5; ++round)
        best = std::min(best, FirstPaint(big));
    std::printf("open dialog on 10000 files: first paint %.1f ms (best of 5); goal 300 ms: %s\n", best * 1e3,
        best <= 0.3 ? "within" : "OVER");
    std::u16string small = MakeFolder(1000, 4096);
    double perSmall = IconsPerCall(small, 1000);
    double perLarge = IconsPerCall(big, 10000);
    std::printf("SHGetFileInfoW: %.2f us per call over 1000 files of 4 KB, %.2f us over 10000 files of 16 bytes "
                "(ratio %.2f, goal about 1.0)\n",
        perSmall * 1e6, perLarge * 1e6, perSmall > 0 ? perLarge / perSmall : 0.0);
    std::filesystem::remove_all(prefix);
    return 0;
}
