#pragma once
// The drag image: an image list's image that follows the mouse over a locked window, drawn on the
// window's surface and taken away again without a repaint.

#include "platform/gdi/GdiTypes.h"
#include "platform/user/UserTypes.h"

BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int hotspotX, int hotspotY);
BOOL ImageList_DragEnter(HWND lock, int x, int y);
BOOL ImageList_DragMove(int x, int y);
BOOL ImageList_DragShowNolock(BOOL show);
BOOL ImageList_DragLeave(HWND lock);
void ImageList_EndDrag();
HIMAGELIST ImageList_GetDragImage(POINT* point, POINT* hotspot);
