/*
 * Converts between drawing surfaces and PNG files through libpng's simplified image API. Saved
 * pixels are stored as BGRA with alpha forced to opaque, and loaded pixels have alpha stripped so
 * the surface keeps colour in the low 24 bits.
 */
#include "platform/gdi/PngFiles.h"

#include <png.h>

#include <vector>

#include "platform/gdi/DibSurface.h"

namespace platform::ui {

bool SavePng(const DibSurface& surface, const std::filesystem::path& file)
{
    // An empty surface is reported as a failure without touching the file.
    if (surface.Width() <= 0 || surface.Height() <= 0)
        return false;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(surface.Width());
    png.height = static_cast<png_uint_32>(surface.Height());
    png.format = PNG_FORMAT_BGRA;
    // Pixels go into one packed buffer, so a row stride of 0 lets libpng take the stride from the
    // width.
    std::vector<Pixel> rows(static_cast<size_t>(surface.Width()) * surface.Height());
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            rows[static_cast<size_t>(y) * surface.Width() + x] = (surface.At(x, y) & 0xFFFFFF) | 0xFF000000u; // opaque
    return png_image_write_to_file(&png, file.c_str(), 0, rows.data(), 0, nullptr) != 0;
}

std::shared_ptr<DibSurface> LoadPng(const std::filesystem::path& file)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str()))
        return nullptr;
    // Each side is capped at 16384 pixels before any surface is allocated.
    if (png.width > 16384 || png.height > 16384) {
        png_image_free(&png);
        return nullptr;
    }
    png.format = PNG_FORMAT_BGRA;
    auto image = std::make_shared<DibSurface>(static_cast<int>(png.width), static_cast<int>(png.height));
    // Decodes straight into the surface from Row(0) with stride 0, so its rows must be contiguous
    // and unpadded.
    if (!png_image_finish_read(&png, nullptr, image->Row(0), 0, nullptr)) {
        png_image_free(&png);
        return nullptr;
    }
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x)
            image->Row(y)[x] &= 0xFFFFFF;
    return image;
}

} // namespace platform::ui
