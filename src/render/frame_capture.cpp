/*
 * Captures a frame on request: the next capture_to_png copies the bound render target, draws a
 * chosen region of it into a capture target of the capture size, and unless the path is the
 * refresh-only path, reads that target back and writes it as a PNG. A request only sets a flag, so
 * the work happens once, wherever capture_to_png is called in the frame. The path, region and
 * one-shot writer are module state set beforehand by the setters. The capture target's texture is
 * also offered as an image, so the game can draw the last capture.
 */
#include "render/frame_capture.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/clock.h"
#include "platform/device/device.h"
#include "platform/file_replace.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/window_state.h"
#include "render/draw_state.h"
#include "render/image.h"
#include "render/image_files.h"
#include "render/render_target.h"
#include "render/textures.h"

// Exported by the stb library but not declared in its header.
extern "C" unsigned char* stbi_write_png_to_mem(const unsigned char* pixels, int stride_bytes, int x, int y, int n,
                                                 int* out_len);

namespace {

// Set by a request and cleared by the next capture_to_png, even when nothing can be drawn.
bool capture_requested;
RuntimeString capture_path;
// The region is measured in an 854 x 480 space; the defaults cover all of it.
int32_t capture_x = 0, capture_y = 0, capture_w = 854, capture_h = 480;

// The path that only refreshes the target, writing no file.
constexpr std::string_view no_file_path = ".\\temp.png";

// Used by one capture only: capture_to_png clears it before any early return.
CaptureWriter next_writer;

// Written beside the file and renamed over it, so a cut-off write keeps the old picture; or
// handed to the writer that writes it with other files.
void write_png(const uint32_t* pixels, int32_t width, int32_t height, CaptureWriter writer) {
    int length = 0;
    unsigned char* png =
        stbi_write_png_to_mem(reinterpret_cast<const unsigned char*>(pixels), width * 4, width, height, 4, &length);
    // A failed encode gives an empty view, and the check below logs it without writing.
    const std::string_view bytes(reinterpret_cast<const char*>(png), png ? size_t(length) : 0);
    if (!png || !(writer ? writer(capture_path.view(), bytes) : replace_file(capture_path.view(), bytes)))
        log_line("Could not open file for PNG write: ", capture_path);
    // Freed on every path, including a failed write.
    std::free(png);
}

}  // namespace

FBO& capture_target() {
    // Built on first use; its texture slot stays 0 until the first capture initialises it.
    static FBO target;
    return target;
}

void request_frame_capture() {
    log_line("Capture frame");
    capture_requested = true;
}

void set_capture_path(std::string_view path) { capture_path = normalize_path(path); }

const RuntimeString& get_capture_path() { return capture_path; }

Image* get_capture_image() {
    // The capture target's texture, shown as an image of its size; no texture before the
    // first capture.
    static Image image{};
    const uint32_t slot = capture_target().texture_slot;
    image.flags = image_used;
    image.width = int16_t(capture_width);
    image.height = int16_t(capture_height);
    // A slot outside the table reads as texture 0, which is what a capture target not yet made
    // has.
    image.texture = slot < texture_slot_count ? int32_t(slot) : 0;
    return &image;
}

void set_capture_position(int32_t x, int32_t y) { capture_x = x, capture_y = y; }

void set_capture_size(int32_t width, int32_t height) { capture_w = width, capture_h = height; }

uint32_t copy_target_region(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Only the slot of the copied picture is kept; the four floats it also fills are discarded.
    float unused[4];
    return copy_background_region(x1, y1, x2, y2, unused);
}

bool capture_can_draw() { return device != nullptr; }

void write_next_capture_with(CaptureWriter writer) { next_writer = writer; }

void capture_to_png() {
    if (!capture_requested) return;
    const double t0 = platform_time();
    log_line("On capture: ", capture_path);
    capture_requested = false;
    const CaptureWriter writer = std::exchange(next_writer, nullptr);
    // The request and writer are already consumed, so a capture without a device or bound target
    // is lost.
    if (!device || !bound_fbo) return;

    const uint32_t picture = copy_target_region(0, 0, bound_fbo->width, bound_fbo->height);
    FBO& target = capture_target();
    // Slot 0 marks a target not made yet; it is created once at the capture size.
    if (target.texture_slot == 0) target.init(capture_width, capture_height);

    Viewport saved{};
    device->get_viewport(saved);
    // Origin, scale and viewport are saved and restored so the rest of the frame draws as before.
    const float saved_origin_x = draw_origin_x, saved_origin_y = draw_origin_y, saved_scale = draw_scale;
    draw_origin_x = draw_origin_y = 0;
    set_viewport(0, 0, capture_width, capture_height);
    target.bind();
    // Scale 1 keeps the quad at exactly the target's size.
    draw_scale = 1;
    set_quad_rect(0, 0, capture_width, capture_height);
    set_quad_colours(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    // Dividing by 854 and 480 turns the region into texture coordinates: x 0 and width 427 give u
    // from 0 to 0.5, stretching the left half over the whole target.
    set_quad_texture_coords(float(capture_x) / 854.0f, float(capture_y) / 480.0f,
                            float(capture_x + capture_w) / 854.0f, float(capture_y + capture_h) / 480.0f);
    draw_quad(picture);
    draw_scale = saved_scale;
    target.unbind();
    set_viewport(int32_t(saved.x), int32_t(saved.y), int32_t(saved.width), int32_t(saved.height));
    draw_origin_x = saved_origin_x, draw_origin_y = saved_origin_y;

    // The refresh-only path stops once the target holds the new picture.
    if (capture_path.view() == no_file_path) return;
    int32_t width = 0, height = 0;
    std::unique_ptr<uint32_t[]> pixels = read_texture_pixels(target.texture_slot, width, height);
    if (pixels) write_png(pixels.get(), width, height, writer);
    log_line("Capture time: ", platform_time() - t0);
    unload_image_file(capture_path);
}

std::unique_ptr<uint32_t[]> read_texture_pixels(uint32_t slot, int32_t& width, int32_t& height) {
    width = height = 0;
    DeviceTexture* texture = slot < texture_slot_count ? texture_slot(slot).texture : nullptr;
    DeviceSurface* surface = nullptr;
    // On failure width and height stay 0 and no pixels are returned.
    if (!device || !texture || device_failed(texture->get_surface_level(0, &surface))) return nullptr;
    const uint32_t w = surface->width(), h = surface->height();
    auto pixels = std::make_unique<uint32_t[]>(size_t(w) * h);
    // Rows are read with a stride of four bytes per pixel.
    const bool read = !device_failed(device->read_render_target(surface, pixels.get(), w * 4));
    // Released before the result is checked, so a failed read still frees the surface.
    surface->release();
    if (!read) return nullptr;
    // B, G, R, A in the texture become R, G, B, A: the same swap as on the way in.
    for (size_t i = 0; i < size_t(w) * h; ++i) pixels[i] = device_colour(pixels[i]);
    width = int32_t(w);
    height = int32_t(h);
    return pixels;
}
