// Stand-ins for services whose areas are not built yet, so the main loop links and runs.
// Each block goes when its area provides the real function.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <stb/stb_image.h>

#include "objects/ini_saves.h"
#include "objects/text_input_overlay.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "render/draw_state.h"
#include "render/frame_drawing.h"
#include "render/image.h"
#include "render/image_files.h"
#include "render/render_target.h"
#include "render/renderer.h"
#include "runtime/frame.h"
#include "runtime/main_loop.h"
#include "runtime/string_map.h"
#include "script/script_lock.h"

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
void apply_object_effect(int, FrameObject*, int, int) {}
void unload_image_file(const RuntimeString&) {}

// --- render: images (issue: image bank, image files, image drawing). Bank images have no
// package to read from yet; file images are decoded straight from the file, with no texture.
std::vector<ImageDrawCall>* noted_image_draws;
void Image::load() { flags |= image_used; }
void Image::upload() {}
void Image::draw(int32_t x, int32_t y, uint32_t colour, float angle, float scale_x, float scale_y) {
    if (noted_image_draws) noted_image_draws->push_back({this, x, y, colour, angle, scale_x, scale_y, false, current_effect});
}
void Image::draw_flipped(int32_t x, int32_t y, uint32_t colour, float angle, float scale_x, float scale_y) {
    if (noted_image_draws) noted_image_draws->push_back({this, x, y, colour, angle, scale_x, scale_y, true, current_effect});
}

namespace {
struct FileImage {
    Image image{};
    ~FileImage() { stbi_image_free(image.pixels); }
};

FileImage* decode_image_file(const RuntimeString& path, int32_t colour_key) {
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = with_os_path(
        path.view(), [&](const std::string& file) { return stbi_load(file.c_str(), &w, &h, &channels, 4); },
        [](const unsigned char* result) { return result == nullptr; });
    if (!pixels || w > 0x7FFF || h > 0x7FFF) {
        stbi_image_free(pixels);
        return nullptr;
    }
    auto* record = new FileImage;
    record->image.flags = image_file | image_used | image_bank;
    record->image.width = int16_t(w);
    record->image.height = int16_t(h);
    record->image.pixels = pixels;
    uint8_t key[4] = {uint8_t(colour_key), uint8_t(colour_key >> 8), uint8_t(colour_key >> 16), uint8_t(colour_key >> 24)};
    if (key[3] == 254 && w > 0 && h > 0) {
        key[0] = pixels[0], key[1] = pixels[1], key[2] = pixels[2];
        key[3] = 255;
    }
    if (key[3] == 255)
        for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
            if (pixels[i * 4] == key[0] && pixels[i * 4 + 1] == key[1] && pixels[i * 4 + 2] == key[2]) pixels[i * 4 + 3] = 0;
    return record;
}
}  // namespace

Image* load_image_file(const RuntimeString& path, int32_t colour_key) {
    static StringMap<std::unique_ptr<FileImage>> cache;  // null = a failed load, remembered
    auto [entry, added] = cache.insert(path.view());
    if (added) {
        entry->reset(decode_image_file(path, colour_key));
        if (!*entry) log_line("Could not load image ", path);
    }
    return *entry ? &(*entry)->image : nullptr;
}

// --- objects
void draw_text_input_overlay() {}

// --- script
void lock_lua() {}
void unlock_lua() {}
void FrameObject::release_lua_refs() { reset_lua_refs(); }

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
