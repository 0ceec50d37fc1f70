// Bitmap and icon files from disk or resources: any bytes give an image or a refusal.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/ImageFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::ui::BmpImage bmp;
    platform::ui::ReadBmp(data, size, bmp);
    platform::ui::IconImage icon;
    platform::ui::ReadIcon(data, size, 32, 32, icon);
    platform::ui::ReadIconImage(data, size, icon);
    return 0;
}
