#pragma once
// LoadImageW, LoadBitmapW and LoadIconW: bitmaps and icons from files (Windows paths) and from
// the program's compiled resources: a resource's bytes as its file (for RT_BITMAP the .bmp file,
// for RT_GROUP_ICON and RT_GROUP_CURSOR the .ico or .cur file), from the compiled resource sets
// unless a provider of its own is set.

#include <functional>
#include <vector>

#include "platform/gdi/GdiTypes.h"

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags);
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);

namespace platform::ui {
using ImageResourceProvider = std::function<bool(HINSTANCE instance, LPCWSTR type, LPCWSTR name, std::vector<BYTE>& bytes)>;
void SetImageResourceProvider(ImageResourceProvider provider);
} // namespace platform::ui
