#pragma once
// The drawing layer's pieces, for headers that only pass them around.
//
// How the layer is built (for the window system, controls and framework on top):
// - GdiTypes.h       the drawing calls' Windows types and constants.
// - GdiObjects.h     every pen, brush, font, bitmap and region (GdiObject) behind its handle.
// - DeviceContext.h  a context's state and the surface it draws on; window contexts are made by
//                    platform/user, which sets their surface, origin and visible area.
// - DibSurface.h     32-bit pixels that every drawing call ends on; RasterOps.h combines them.
// - ScreenSurface.h  the screen's own surface; PngFiles.h saves any surface as a picture.

#include "platform/gdi/GdiTypes.h"

namespace platform::ui {
class DibSurface;
class Region;
class FontFace;
struct GdiObject;
struct PenObject;
struct BrushObject;
struct FontObject;
struct BitmapObject;
struct RegionObject;
struct DcState;
struct DeviceContext;
} // namespace platform::ui
