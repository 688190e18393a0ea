#pragma once
// The OpenGL implementation of the device layer: an OpenGL 3.3 core context made through SDL
// on the device window (a compatibility context when core is refused), render targets as
// framebuffer objects over textures, vertices streamed through one buffer and vertex array,
// consecutive draws of the same state merged into one.
#include "platform/device/device.h"

const DeviceModule& opengl_device_module();

// Measurement and test seams: the GL draw calls made so far by any device, and whether
// consecutive draws of the same state go to OpenGL as one (on unless turned off).
uint64_t opengl_draw_count();
void set_opengl_draw_merging(bool on);
