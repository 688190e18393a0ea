#pragma once
// Frame capture: on request, the next drawn frame is copied, a rectangle of it scaled into a
// 216 x 112 render target, and that picture written as a PNG file. Surface objects show the
// captured picture in place of the file at the capture path.
#include <cstdint>
#include <memory>
#include <string_view>

#include "runtime/runtime_string.h"

struct FBO;
struct Image;

inline constexpr int32_t capture_width = 216, capture_height = 112;

void request_frame_capture();
void set_capture_path(std::string_view path);
void set_capture_position(int32_t x, int32_t y);
void set_capture_size(int32_t width, int32_t height);
// The path the picture is saved under (normalised; empty when none is set), and the image that
// shows the captured picture.
const RuntimeString& get_capture_path();
Image* get_capture_image();
// Called at the end of every frame draw; does nothing unless a capture was requested.
void capture_to_png();

// Whether there is a device to draw a capture at all.
bool capture_can_draw();
// Hands the picture of the next capture to `writer` (its path and PNG bytes; true when the picture
// was written) instead of writing it alone: for a save that writes other files in the same step.
// The next capture drops the writer whether it calls it or not; null drops it now.
using CaptureWriter = bool (*)(std::string_view path, std::string_view png);
void write_next_capture_with(CaptureWriter writer);

// The 216 x 112 target the last capture drew into (no texture before the first capture).
FBO& capture_target();

// A render-target texture read back as RGBA pixels, top row first; null (and 0 x 0) for a slot
// without one.
std::unique_ptr<uint32_t[]> read_texture_pixels(uint32_t slot, int32_t& width, int32_t& height);
// Copies a region of the bound render target into the background copy texture; its slot, or 0
// when nothing of the region lies on the target.
uint32_t copy_target_region(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
