/*
 * Implements a pixel grid that either owns its storage or borrows caller memory. Row y is always
 * at top_ + y*stride_, so with a negative stride the rows are stored bottom-up.
 */
#include "platform/gdi/DibSurface.h"

#include <algorithm>

namespace platform::ui {

// Negative sizes become 0, and the owned pixels start black.
DibSurface::DibSurface(int width, int height, bool mono)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), mono_(mono),
      owned_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0u), top_(owned_.data()), stride_(width_)
{
}

DibSurface::DibSurface(int width, int height, Pixel* top, long stride)
    : width_(width), height_(height), top_(top), stride_(stride)
{
}

void DibSurface::Resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    // The new pixels are white. For example, going from 2x2 to 3x1 keeps row 0's two pixels and
    // adds one white pixel.
    std::vector<Pixel> next(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFFFFFFu);
    for (int y = 0; y < std::min(height, height_); ++y)
        std::copy_n(Row(y), std::min(width, width_), next.data() + static_cast<size_t>(y) * width);
    owned_ = std::move(next);
    // After a resize, even a surface that borrowed its memory owns a fresh top-down buffer.
    top_ = owned_.data();
    stride_ = width;
    width_ = width;
    height_ = height;
}

void DibSurface::Fill(Pixel value)
{
    for (int y = 0; y < height_; ++y)
        std::fill_n(Row(y), width_, value);
}

} // namespace platform::ui
