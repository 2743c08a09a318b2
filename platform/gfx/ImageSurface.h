#pragma once
// New image surfaces for pictures. A large picture's pixels lie in memory handed out
// in huge pages where the system has them: its first drawing then takes a few page
// faults instead of one for every 4 KB, which on a window-sized picture cost more
// than the drawing itself.

#include <cairo.h>

namespace gfx {

// A transparent ARGB32 surface of that size; a surface in an error state when it
// cannot be had (as cairo_image_surface_create gives).
cairo_surface_t* NewImageSurface(int width, int height);

}  // namespace gfx
