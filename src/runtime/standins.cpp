// Stand-ins for services whose areas are not built yet, so the main loop links and runs.
// Each block goes when its area provides the real function.
#include <cstdint>

#include "audio/audio.h"
#include "objects/ini_saves.h"
#include "objects/text_input_overlay.h"
#include "platform/controllers.h"
#include "platform/input.h"
#include "platform/window.h"
#include "render/draw_state.h"
#include "render/frame_drawing.h"
#include "render/image_files.h"
#include "runtime/frame.h"
#include "runtime/main_loop.h"
#include "script/script_lock.h"

// --- platform: window (issue: window, display, input)
void init_platform() {}
void shutdown_platform() {}
void set_fullscreen(bool) {}
bool quit_requested() { return true; }  // no window yet: the loop ends after one tick
bool window_visible() { return false; }
void get_backbuffer_size(int& width, int& height) { width = height = 0; }
void begin_frame() {}
void present_frame() {}
void clear_render_target(uint32_t) {}

// --- platform: input
void age_input() {}
void pump_events() {}
void update_mouse_position() {}
int mouse_x, mouse_y;

// --- platform: controllers
uint32_t pad_buttons, pad_pressed;
uint32_t pad_mask(int) { return 0; }
void JoyToKey::reset() {}
void JoyToKey::update() {}

// --- audio
void init_audio() {}
void shutdown_audio() {}
void stop_all_channels() {}
void audio_on_frame_change(int, int) {}

// --- render
float draw_scale = 1, draw_origin_x, draw_origin_y;
int current_effect;
void get_render_target_size(int& width, int& height) { width = 854; height = 480; }
void preload_image_bank() {}
void draw_frame(Frame*) {}
int32_t hash_effect_parameter_name(const char*, uint32_t length) { return int32_t(length); }
void apply_object_effect(int, FrameObject*, int, int) {}
void unload_image_file(const RuntimeString&) {}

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
