#pragma once
// The OpenGL implementation of the device layer: an OpenGL 3.3 core context made through SDL
// on the device window (a compatibility context when core is refused), render targets as
// framebuffer objects over textures, vertices streamed through one buffer and vertex array.
#include "platform/device/device.h"

const DeviceModule& opengl_device_module();
