// Stand-ins for services whose areas are not built yet, so the main loop links and runs.
// Each block goes when its area provides the real function.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <stb/stb_image.h>

#include "objects/ini_saves.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "render/draw_state.h"
#include "render/frame_capture.h"
#include "render/frame_drawing.h"
#include "render/image_bank.h"
#include "render/image_files.h"
#include "render/render_target.h"
#include "render/renderer.h"
#include "render/textures.h"
#include "runtime/frame.h"
#include "runtime/main_loop.h"
#include "runtime/string_map.h"

// --- render
float draw_scale = 1, draw_origin_x, draw_origin_y;
int current_effect;
void get_render_target_size(int& width, int& height) { width = 854; height = 480; }
void preload_image_bank() {}
void draw_frame(Frame*) {}
void init_renderer() {}
void reset_render_states() {}
void present_game_texture(uint32_t) {}
void FBO::init(int32_t w, int32_t h) { width = w; height = h; }
void FBO::destroy() {}
void FBO::bind() {}
void FBO::unbind() {}
void release_render_targets_for_reset() {}
void restore_render_targets_after_reset() {}
int32_t hash_effect_parameter_name(const char*, uint32_t length) { return int32_t(length); }
void apply_object_effect(int, FrameObject*, int, int) {}
void unload_image_file(const RuntimeString&) {}

// --- render: texture table and quad (issue: renderer core). Slots are handed out and taken
// back as the renderer will; draws are only noted.
RenderNotes* render_notes;
namespace {
uint32_t next_texture_slot = 1;  // 0 is the white texture
std::vector<uint32_t> free_texture_slots;
QuadCorners staged_corners;
uint32_t staged_colour;
}  // namespace
uint32_t create_texture(const unsigned char*, int32_t, int32_t) {
    if (render_notes) ++render_notes->textures_created;
    if (!free_texture_slots.empty()) {
        uint32_t slot = free_texture_slots.back();
        free_texture_slots.pop_back();
        return slot;
    }
    return next_texture_slot++;
}
void free_texture(uint32_t slot) {
    if (render_notes) ++render_notes->textures_freed;
    free_texture_slots.push_back(slot);
}
void set_texture_filter(uint32_t slot, uint32_t filter) {
    if (render_notes && filter == texture_filter_linear) render_notes->linear_slots.push_back(slot);
}
void draw_texture_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, uint32_t slot) {
    QuadCorners c{{float(x1), float(x2), float(x2), float(x1)}, {float(y1), float(y1), float(y2), float(y2)}};
    if (render_notes) render_notes->quads.push_back({c, colour, slot, draw_scale, current_effect});
}
void set_quad_corners(const QuadCorners& corners) { staged_corners = corners; }
void set_quad_colours(uint32_t c0, uint32_t, uint32_t, uint32_t) {
    // Device order A R G B back to red in the low byte.
    staged_colour = (c0 & 0xFF00FF00u) | (c0 >> 16 & 0xFFu) | (c0 & 0xFFu) << 16;
}
void set_quad_texture_coords(float, float, float, float) {}
void draw_quad(uint32_t slot) {
    if (render_notes) render_notes->quads.push_back({staged_corners, staged_colour, slot, draw_scale, current_effect});
}
void disable_scissor_test() {}
const RuntimeString& get_capture_path() { return empty_string; }
Image* get_capture_image() { return nullptr; }

// --- render: images (issue: image bank, image files, image drawing). Bank images have no
// package to read from yet; file images are decoded straight from the file, and an upload only
// takes a slot of the stand-in texture table.
std::vector<ImageDrawCall>* noted_image_draws;
void Image::load() { flags |= image_used; }
void Image::upload() {
    if (texture == 0 && pixels) texture = int32_t(create_texture(pixels, width, height));
}
void Image::set_linear_filter(bool linear) {
    flags = linear ? flags | image_linear : flags & ~image_linear;
    if (texture != 0) set_texture_filter(uint32_t(texture), linear ? texture_filter_linear : texture_filter_point);
}
void Image::unload() {
    stbi_image_free(pixels);
    pixels = nullptr;
    if (texture != 0) free_texture(uint32_t(texture));
    texture = 0;
}
Image* get_image(int32_t id) {
    static Image bank[image_bank_size];
    if (id < 0 || id >= image_bank_size) return nullptr;
    Image& image = bank[id];
    image.id = uint16_t(id);
    image.flags |= image_bank;
    return &image;
}
void Image::draw(int32_t x, int32_t y, uint32_t colour, float angle, float scale_x, float scale_y) {
    if (noted_image_draws) noted_image_draws->push_back({this, x, y, colour, angle, scale_x, scale_y, false, current_effect});
}
void Image::draw_flipped(int32_t x, int32_t y, uint32_t colour, float angle, float scale_x, float scale_y) {
    if (noted_image_draws) noted_image_draws->push_back({this, x, y, colour, angle, scale_x, scale_y, true, current_effect});
}

namespace {
struct FileImage {
    Image image{};
    RuntimeString path;
    int32_t colour_key;
    ~FileImage() { stbi_image_free(image.pixels); }
};
StringMap<std::unique_ptr<FileImage>> file_images;  // null = a failed load, remembered

FileImage* decode_image_file(const RuntimeString& path, int32_t colour_key) {
    auto* record = new FileImage;
    record->path = path;
    record->colour_key = colour_key;
    record->image.flags = image_file | image_used | image_bank;
    record->image.load_from_file();
    if (!record->image.pixels) {
        delete record;
        return nullptr;
    }
    return record;
}
}  // namespace

void Image::load_from_file() {
    // Every file image of the stand-in is the first member of its FileImage.
    const FileImage* record = reinterpret_cast<const FileImage*>(this);
    const RuntimeString& path = record->path;
    int32_t colour_key = record->colour_key;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = with_os_path(
        path.view(), [&](const std::string& file) { return stbi_load(file.c_str(), &w, &h, &channels, 4); },
        [](const unsigned char* result) { return result == nullptr; });
    if (!pixels || w > 0x7FFF || h > 0x7FFF) {
        stbi_image_free(pixels);
        return;
    }
    width = int16_t(w);
    height = int16_t(h);
    this->pixels = pixels;
    uint8_t key[4] = {uint8_t(colour_key), uint8_t(colour_key >> 8), uint8_t(colour_key >> 16), uint8_t(colour_key >> 24)};
    if (key[3] == 254 && w > 0 && h > 0) {
        key[0] = pixels[0], key[1] = pixels[1], key[2] = pixels[2];
        key[3] = 255;
    }
    if (key[3] == 255)
        for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
            if (pixels[i * 4] == key[0] && pixels[i * 4 + 1] == key[1] && pixels[i * 4 + 2] == key[2]) pixels[i * 4 + 3] = 0;
}

Image* load_image_file(const RuntimeString& path, int32_t colour_key) {
    auto [entry, added] = file_images.insert(path.view());
    if (added) {
        entry->reset(decode_image_file(path, colour_key));
        if (!*entry) log_line("Could not load image ", path);
    } else if (*entry && !(*entry)->image.pixels && (*entry)->image.texture == 0) {
        (*entry)->image.load_from_file();
    }
    return *entry ? &(*entry)->image : nullptr;
}
bool is_image_file_cached(const RuntimeString& path) { return file_images.find(path.view()) != nullptr; }

// --- game frame: an empty frame until the generated Frames exists
namespace {
struct EmptyFrameData final : FrameData {};
struct StandinFrames final : Frame {
    EmptyFrameData data;
    void load_frame(int32_t n) override {
        frame_index = n;
        frame_data = &data;
    }
};
}  // namespace
Frame* frames_instance() {
    static StandinFrames frames;
    return &frames;
}
