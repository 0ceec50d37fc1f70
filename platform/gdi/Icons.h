#pragma once
// Icons and cursors made by the drawing layer: a colour image and a one-bit mask (or an alpha
// channel), drawn with DrawIconEx by the mask (AND) then the image (XOR), or blended by alpha.
// The system icons (application, warning, error, information, question) are drawn shapes.

#include <memory>

#include "platform/gdi/GdiTypes.h"

HICON CreateIconIndirect(ICONINFO* info);
BOOL GetIconInfo(HICON icon, ICONINFO* info);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
HICON CopyIcon(HICON icon);
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH background, UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

namespace platform::ui {

class DibSurface;
struct IconImage;

struct IconObject;
HICON NewIcon(const IconImage& image, bool isIcon);
// The icon's images, for image lists; false when it is not an icon of this layer.
bool IconSurfaces(HICON icon, std::shared_ptr<DibSurface>& color, std::shared_ptr<DibSurface>& mask, bool& hasAlpha);
SIZE IconSize(HICON icon);
// IDI_APPLICATION and the other system icons at the given size.
HICON SystemIcon(ULONG_PTR id, int size);

} // namespace platform::ui
