// The Office 2003 skins' gradients over a bar as wide as a 1920-pixel screen and 24 high: the
// software fill (one pen per line) across the width and down the height, and the library's
// GradientFill for comparison. Prints each time against the goal (1 ms for the software fill).
// Usage: bench_gradient [fills] (default 500).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "bench/BenchSupport.h"
#include "platform/framework/DC.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "toolkit/Skin2003.h"
#include "toolkit/SkinDrawing.h"

int main(int argc, char** argv)
{
    long fills = argc > 1 ? std::atol(argv[1]) : 500;
    if (fills <= 0)
        fills = 500;
    auto scratch = std::filesystem::temp_directory_path() / ("brimvale-bench-gradient-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    setenv("BRIMVALE_PREFIX", (scratch / "prefix").c_str(), 1);

    CDC dc;
    dc.Attach(::CreateCompatibleDC(nullptr));
    HBITMAP bitmap = ::CreateBitmap(1920, 24, 1, 32, nullptr);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
    const RECT bar{0, 0, 1920, 24};
    const COLORREF light = RGB(245, 244, 242), dark = RGB(213, 209, 202);

    double across = benchsupport::TimeOf([&] {
        for (long i = 0; i < fills; ++i)
            FillGradientSoftware(&dc, bar, light, dark, FALSE);
    });
    double down = benchsupport::TimeOf([&] {
        for (long i = 0; i < fills; ++i)
            FillGradientSoftware(&dc, bar, light, dark, TRUE);
    });
    CTkSkin2003 office;
    double library = benchsupport::TimeOf([&] {
        for (long i = 0; i < fills; ++i)
            office.FillGradient(&dc, bar, light, dark, FALSE);
    });

    auto ms = [&](double seconds) { return seconds / static_cast<double>(fills) * 1e3; };
    std::printf("gradient : software fill across 1920x24 (1920 lines), %.4f ms (goal 1 ms, ratio %.3f)\n", ms(across),
                ms(across) / 1.0);
    std::printf("gradient : software fill down 1920x24 (24 lines), %.4f ms (goal 1 ms, ratio %.3f)\n", ms(down),
                ms(down) / 1.0);
    std::printf("gradient : GradientFill across 1920x24, %.4f ms (%s)\n", ms(library),
                office.HasGradientFill() ? "library" : "software, the library is missing");

    ::SelectObject(dc.GetSafeHdc(), old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc.Detach());
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return 0;
}
