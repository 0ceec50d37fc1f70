// Drawing throughput on a 1920x1080 32-bit surface, ours against Cairo drawing on the very same
// pixels: solid rectangle fills, full-surface copies, short text runs, and a window's worth of
// 200 owner-drawn list lines (background, coloured text, focus rectangle). Prints both times and
// the ratio (ours / Cairo; at most 1.0 is the goal). Cairo is loaded at run time (libcairo.so.2),
// so only its shared library is needed.
// Both sides draw in this process, in alternating rounds.
// Usage: gdi_bench [rounds] (default 5).

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/TextDrawing.h"

namespace {

// Surface size shared by both Targets and both Cairo surfaces; the Cairo stride of Width * 4 bytes
// follows from 32 bits per pixel.
constexpr int Width = 1920;
constexpr int Height = 1080;

// The few Cairo entry points used, by their documented signatures.
struct Cairo {
    // Cairo objects pass through as void*, so only these signatures are needed, not Cairo's
    // headers.
    void* (*surfaceForData)(unsigned char*, int, int, int, int);
    void* (*create)(void*);
    void (*destroy)(void*);
    void (*surfaceDestroy)(void*);
    void (*surfaceFlush)(void*);
    void (*setSourceRgb)(void*, double, double, double);
    void (*setSourceSurface)(void*, void*, double, double);
    void (*rectangle)(void*, double, double, double, double);
    void (*fill)(void*);
    void (*paint)(void*);
    void (*setOperator)(void*, int);
    void (*setAntialias)(void*, int);
    void (*selectFontFace)(void*, const char*, int, int);
    void (*setFontSize)(void*, double);
    void (*moveTo)(void*, double, double);
    void (*showText)(void*, const char*);
    void (*setLineWidth)(void*, double);
    void (*stroke)(void*);
    void (*setDash)(void*, const double*, int, double);

    // Opens the library and resolves each symbol in turn. The && chain stops at the first missing
    // name, so any failure returns false with later pointers left unset, and main then exits
    // before drawing.
    bool Load()
    {
        void* lib = dlopen("libcairo.so.2", RTLD_NOW);
        if (!lib)
            return false;
        auto get = [&](auto& fn, const char* name) {
            // decltype gives the exact pointer type of the member bound to fn, so one lambda can
            // cast dlsym's void* for every entry.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            return fn != nullptr;
        };
        return get(surfaceForData, "cairo_image_surface_create_for_data") && get(create, "cairo_create")
            && get(destroy, "cairo_destroy") && get(surfaceDestroy, "cairo_surface_destroy")
            && get(surfaceFlush, "cairo_surface_flush") && get(setSourceRgb, "cairo_set_source_rgb")
            && get(setSourceSurface, "cairo_set_source_surface") && get(rectangle, "cairo_rectangle") && get(fill, "cairo_fill")
            && get(paint, "cairo_paint") && get(setOperator, "cairo_set_operator") && get(setAntialias, "cairo_set_antialias")
            && get(selectFontFace, "cairo_select_font_face") && get(setFontSize, "cairo_set_font_size")
            && get(moveTo, "cairo_move_to") && get(showText, "cairo_show_text") && get(setLineWidth, "cairo_set_line_width")
            && get(stroke, "cairo_stroke") && get(setDash, "cairo_set_dash");
    }
};
// Cairo enum values are passed as plain ints through the pointers above.
constexpr int CairoFormatRgb24 = 1;
constexpr int CairoOperatorSource = 1;
constexpr int CairoAntialiasNone = 1;

// A 32-bit section selected into a memory DC. bits exposes its pixels, so Cairo can draw into the
// very same memory.
struct Target {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
    Target()
    {
        BITMAPINFO info{};
        // The negative height makes the bitmap top-down, with row 0 first in memory, which is the
        // layout Cairo expects for its data.
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), Width, -Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bitmap);
    }
};

// Rounds of both sides on the very same surface, alternating which goes first; prints the best
// and the median time of each and the best and the median of the per-round ratios (ours / Cairo).
void Compare(const char* name, int rounds, const std::function<void()>& ours, const std::function<void()>& cairo)
{
    // Wall-clock seconds from steady_clock, which never runs backwards, for one call of the work.
    auto time = [](const std::function<void()>& work) {
        auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> oursTimes, cairoTimes, ratios;
    // Even rounds run ours first and odd rounds run Cairo first: with 5 rounds, ours leads on
    // rounds 0, 2 and 4.
    for (int round = 0; round < rounds; ++round) {
        double a, b;
        if (round % 2 == 0) {
            a = time(ours);
            b = time(cairo);
        } else {
            b = time(cairo);
            a = time(ours);
        }
        oursTimes.push_back(a);
        cairoTimes.push_back(b);
        // A ratio is taken per round: 12 ms for ours against 10 ms for Cairo gives 1.2.
        ratios.push_back(a / b);
    }
    // Takes its vector by value, so sorting leaves the caller's order alone. With 6 values, middle
    // is 3 and the result averages sorted elements 2 and 3.
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        std::size_t middle = values.size() / 2;
        return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    };
    // min_element on an empty vector would be dereferenced at end; main keeps rounds at 5 or more,
    // so it never is.
    auto best = [](const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); };
    std::printf("%-30s ours best %7.2f ms median %7.2f ms   cairo best %7.2f ms median %7.2f ms   ratio best %.2f "
                "median %.2f (%d rounds)\n",
                name, best(oursTimes) * 1000, median(oursTimes) * 1000, best(cairoTimes) * 1000,
                median(cairoTimes) * 1000, best(ratios), median(ratios), rounds);
}

} // namespace

int main(int argc, char** argv)
{
    // Counts below 5 are raised to 5: "3" gives 5, and text atoi cannot read gives 0, which also
    // becomes 5.
    int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 5;
    Cairo cairo{};
    if (!cairo.Load()) {
        std::fprintf(stderr, "libcairo.so.2 not found\n");
        return 1;
    }
    Target ours;
    // source is filled grey once and serves as the copy origin for both sides' blits.
    Target source;
    RECT all{0, 0, Width, Height};
    HBRUSH grey = CreateSolidBrush(RGB(90, 120, 150));
    FillRect(source.dc, &all, grey);
    // Both Cairo surfaces wrap the Targets' pixel memory directly, so each side overwrites the
    // other's pixels. RGB24 leaves the top byte of each pixel unused.
    void* surface = cairo.surfaceForData(static_cast<unsigned char*>(ours.bits), CairoFormatRgb24, Width, Height, Width * 4);
    void* sourceSurface = cairo.surfaceForData(static_cast<unsigned char*>(source.bits), CairoFormatRgb24, Width, Height, Width * 4);
    void* cr = cairo.create(surface);
    // Antialiasing off and the source operator make Cairo's fills replace pixels outright, as
    // FillRect does.
    cairo.setAntialias(cr, CairoAntialiasNone);
    cairo.setOperator(cr, CairoOperatorSource);

    // 1. Solid fills of rectangles of every size.
    std::mt19937 random(1920);
    // The generator has a fixed seed, so every run fills the same boxes.
    struct Box {
        RECT r;
        COLORREF c;
    };
    std::vector<Box> boxes;
    // 5000 boxes, 1 to 400 wide and 1 to 300 high, clipped at the surface edge: x = 1800 with w =
    // 300 gives right = 1920.
    for (int i = 0; i < 5000; ++i) {
        int x = static_cast<int>(random() % Width);
        int y = static_cast<int>(random() % Height);
        int w = 1 + static_cast<int>(random() % 400);
        int h = 1 + static_cast<int>(random() % 300);
        boxes.push_back({RECT{x, y, std::min(Width, x + w), std::min(Height, y + h)}, RGB(random() % 256, random() % 256, random() % 256)});
    }
    // A brush is created and deleted for each box, so that cost counts in our time.
    std::function<void()> fillOurs = [&] {
        for (const Box& b : boxes) {
            HBRUSH brush = CreateSolidBrush(b.c);
            FillRect(ours.dc, &b.r, brush);
            DeleteObject(brush);
        }
    };
    std::function<void()> fillCairo = [&] {
        for (const Box& b : boxes) {
            // COLORREF channels of 0 to 255 become Cairo's 0.0 to 1.0.
            cairo.setSourceRgb(cr, GetRValue(b.c) / 255.0, GetGValue(b.c) / 255.0, GetBValue(b.c) / 255.0);
            cairo.rectangle(cr, b.r.left, b.r.top, b.r.right - b.r.left, b.r.bottom - b.r.top);
            cairo.fill(cr);
        }
        // Flushing makes Cairo finish its pending drawing before the timer stops.
        cairo.surfaceFlush(surface);
    };
    Compare("fill 5000 rectangles", rounds, fillOurs, fillCairo);

    // 2. Whole-surface copies.
    std::function<void()> blitOurs = [&] {
        for (int i = 0; i < 50; ++i)
            BitBlt(ours.dc, 0, 0, Width, Height, source.dc, 0, 0, SRCCOPY);
    };
    std::function<void()> blitCairo = [&] {
        for (int i = 0; i < 50; ++i) {
            // The source is set again on each pass, as a caller would do for every copy.
            cairo.setSourceSurface(cr, sourceSurface, 0, 0);
            cairo.paint(cr);
        }
        cairo.surfaceFlush(surface);
    };
    Compare("blit 50 x 1920x1080", rounds, blitOurs, blitCairo);

    // 3. Short text runs, as log lines are drawn.
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
    // Transparent background mode means only the glyphs are drawn, matching Cairo's over operator
    // below.
    SelectObject(ours.dc, font);
    SetBkMode(ours.dc, TRANSPARENT);
    // The same text as UTF-16 for TextOutW and as UTF-8 for showText.
    std::u16string line = u"  Copying C:\\Documents\\Reports\\budget 2026.xls";
    std::string utf8 = "  Copying C:\\Documents\\Reports\\budget 2026.xls";
    std::function<void()> textOurs = [&] {
        // Positions wrap inside the surface: i = 100 gives x = 3700 % 1500 = 700 and y = 1300 %
        // 1060 = 240.
        for (int i = 0; i < 5000; ++i)
            TextOutW(ours.dc, (i * 37) % 1500, (i * 13) % 1060, line.c_str(), static_cast<int>(line.size()));
    };
    // This Cairo state is set outside the lambdas and still holds when textCairo runs; listCairo
    // later sets its operator and colour per line.
    cairo.setOperator(cr, 2); // over: glyphs blend like text
    cairo.selectFontFace(cr, "DejaVu Sans", 0, 0);
    cairo.setFontSize(cr, 11);
    cairo.setSourceRgb(cr, 0, 0, 0);
    std::function<void()> textCairo = [&] {
        for (int i = 0; i < 5000; ++i) {
            // Cairo positions text by its baseline, while TextOutW positions it by its top, so y
            // moves down by the 11-pixel font size.
            cairo.moveTo(cr, (i * 37) % 1500, (i * 13) % 1060 + 11);
            cairo.showText(cr, utf8.c_str());
        }
        cairo.surfaceFlush(surface);
    };
    Compare("text 5000 runs", rounds, textOurs, textCairo);

    // 4. A list of 200 owner-drawn lines: background, coloured text, a focus rectangle.
    SetBkMode(ours.dc, OPAQUE);
    std::function<void()> listOurs = [&] {
        for (int i = 0; i < 200; ++i) {
            RECT item{0, i * 16, 900, i * 16 + 16};
            SetBkColor(ours.dc, i == 57 ? RGB(10, 36, 106) : RGB(255, 255, 255));
            SetTextColor(ours.dc, i == 57 ? RGB(255, 255, 255) : RGB(0, 0, 255 * (i % 2)));
            // ETO_OPAQUE fills item with the background colour and draws the text in the same
            // call.
            ExtTextOutW(ours.dc, item.left + 2, item.top, ETO_OPAQUE, &item, line.c_str(), static_cast<UINT>(line.size()), nullptr);
            if (i == 57)
                DrawFocusRect(ours.dc, &item);
        }
    };
    // One pixel on and one pixel off, a dotted line for Cairo's focus rectangle.
    double dashes[2] = {1, 1};
    std::function<void()> listCairo = [&] {
        for (int i = 0; i < 200; ++i) {
            // The operator switches on every line: source so the background replaces pixels, and
            // over for the text.
            cairo.setOperator(cr, CairoOperatorSource);
            if (i == 57)
                cairo.setSourceRgb(cr, 10 / 255.0, 36 / 255.0, 106 / 255.0);
            else
                cairo.setSourceRgb(cr, 1, 1, 1);
            cairo.rectangle(cr, 0, i * 16, 900, 16);
            cairo.fill(cr);
            cairo.setOperator(cr, 2);
            cairo.setSourceRgb(cr, i == 57 ? 1 : 0, i == 57 ? 1 : 0, i == 57 ? 1 : (i % 2));
            cairo.moveTo(cr, 2, i * 16 + 11);
            cairo.showText(cr, utf8.c_str());
            if (i == 57) {
                cairo.setDash(cr, dashes, 2, 0);
                cairo.setLineWidth(cr, 1);
                // The half-pixel offset centres the 1-pixel line on pixel rows and columns,
                // tracing the 900 × 16 item's border.
                cairo.rectangle(cr, 0.5, i * 16 + 0.5, 899, 15);
                cairo.stroke(cr);
                // The dash is cleared so later strokes are solid again.
                cairo.setDash(cr, nullptr, 0, 0);
            }
        }
        cairo.surfaceFlush(surface);
    };
    Compare("owner-drawn list of 200 lines", rounds, listOurs, listCairo);

    // The Cairo context goes first, then both surfaces; the Targets' memory stays valid until the
    // process exits.
    cairo.destroy(cr);
    cairo.surfaceDestroy(surface);
    cairo.surfaceDestroy(sourceSurface);
    return 0;
}
