#pragma once
// GradientFill: rectangles shaded across or down, and triangles shaded between their corners.
// Vertex colours are 16 bits a channel; a pixel takes the high byte of the interpolated value.

#include "platform/gdi/GdiTypes.h"

BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, PVOID mesh, ULONG meshCount, ULONG mode);
