#pragma once
// The framework's iteration handle for lists and maps: an opaque place, null past the end.

struct FrameworkPosition;
using POSITION = FrameworkPosition*;
