/*
 * Runs the game: run_game_with starts the platform and audio, resets the globals, seeds the random
 * from the clock, sets the pacer to 60 and loads frame 0, then calls game_tick until it returns
 * false. Each tick reads input, applies a pending frame change, updates the frame under the script
 * lock, draws when the window can show it, collects script garbage and waits for the pacer. On
 * exit the last frame is ended and left under the lock before shutdown.
 */
#include "app/main_loop.h"

#include <vector>

#include "audio/audio.h"
#include "objects/ini_saves.h"
#include "objects/random.h"
#include "objects/text_input_overlay.h"
#include "platform/at_exit.h"
#include "platform/clock.h"
#include "platform/controllers.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/window.h"
#include "render/draw_state.h"
#include "render/renderer.h"
#include "frame/frame_drawing.h"
#include "frame/frame.h"
#include "script/script_collection.h"
#include "script/script_lock.h"

// The values come back zeroed by the () in new[]. The frame keeps its own copies of the pointers,
// so it is pointed at the new arrays here or it would read the freed ones.
void reset_globals() {
    delete[] global_values;
    delete[] global_strings;
    global_values = new double[global_count]();
    global_strings = new RuntimeString[global_count];
    if (current_frame) {
        current_frame->global_values = global_values;
        current_frame->global_strings = global_strings;
    }
    // The generated initial values of the game's globals.
    global_values[0] = 0;
    global_values[1] = 0;
    string_resize(&global_strings[0], 0);
    for (bool& loaded : images_loaded) loaded = false;
}

void set_frame(int32_t n) {
    Frame* frame = current_frame;
    audio_on_frame_change(frame->frame_index, n);
    if (frame->frame_index != -1) {
        if (frame->frame_data) frame->frame_data->leave();
        frame->clear();
    }
    // For -2 the screen is cleared to opaque black once, sound is stopped, globals are reset and
    // frame 0 is loaded; the audio hook above was given -2.
    if (n == -2) {
        begin_frame();
        stop_all_channels();
        clear_render_target(0xFF000000u);
        present_frame();
        reset_globals();
        n = 0;
    }
    log_line("Setting frame: ", n);
    frame->load_frame(n);
    log_line("Frame set");
}

bool update_frame(Frame* frame) {
    lock_lua();
    frame->time += double(frame_time);
    frame->frame_rate_factor = frame->custom_frame_rate != 0 ? float(frame->custom_frame_rate) * (1.0f / 60.0f) : 1.0f;
    FrameData* data = frame->frame_data;
    if (!data) {  // a frame number without content: nothing to run
        unlock_lua();
        return !frame->quit;
    }
    // The first loop runs setup in place of input. Later loops return early after input: false on
    // quit, and true when a frame change is pending, so game_tick applies it next tick before any
    // update runs.
    if (frame->loop_count == 0) {
        data->setup();
    } else {
        data->input_events();
        if (frame->quit) {
            unlock_lua();
            return false;
        }
        if (frame->pending_frame != -1) {
            unlock_lua();
            return true;
        }
    }
    data->pre_update();
    frame->update_objects();
    if (frame->loop_count != 0) frame->process_destroy_queue();
    else data->start();
    data->pre_events();
    data->tick_events();
    frame->update_scrolling();
    if (frame->pending_frame != -1) data->input_events();
    // From 2147483647 the next count is -2147483648, which is not 0, so the first-loop branches
    // stay off.
    frame->loop_count = int32_t(uint32_t(frame->loop_count) + 1);  // wraps rather than overflows
    frame->key_this_tick = -1;
    save_pending_ini_files();
    unlock_lua();
    return !frame->quit;
}

void run_input_steps() {
    age_input();
    pump_events();
    uint32_t mask = pad_mask(1);
    // These are the buttons down now but not last tick: last 0b0101 and now 0b0110 give 0b0010.
    // This must run before pad_buttons is overwritten.
    pad_pressed = mask & ~pad_buttons;
    pad_buttons = mask;
    update_mouse_position();
    JoyToKey::update();
}

bool game_tick() {
    run_input_steps();

    Frame* frame = current_frame;
    if (frame->pending_frame != -1) {
        lock_lua();
        set_frame(frame->pending_frame);
        unlock_lua();
    }
    frame_time = float(1.0 / double(FramePacer::get_rate()));
    if (!update_frame(frame)) return false;
    if (quit_requested()) return false;

    int width = 0, height = 0;
    // The size is read only for a visible window. A hidden or zero-sized one skips drawing, while
    // logic, collection and pacing still run.
    if (window_visible() && (get_backbuffer_size(width, height), width > 0 && height > 0)) {
        begin_frame();
        int target_width = 0, target_height = 0;
        get_render_target_size(target_width, target_height);
        // The scale fits an 854 by 480 layout: a 1920 by 1080 target gives max(2.25, 2.248) =
        // 2.25.
        draw_scale = std::max(float(target_height) / 480.0f, float(target_width) / 854.0f);
        draw_frame(frame);
        draw_origin_x = draw_origin_y = 0;
        draw_text_input_overlay();
        draw_scale = 1;
        present_frame();
    }
    collect_script_garbage();
    FramePacer::wait();
    return true;
}

int run_game() { return run_game_with(frames_instance()); }

int run_game_with(Frame* frame) {
    JoyToKey::reset();
    current_frame = frame;
    init_platform();
    init_audio();
    log_line("Set window");
    set_fullscreen(false);
    log_line("Set window done");
    preload_image_bank();
    reset_globals();
    seed_shared_random(uint32_t(get_unix_time()));
    FramePacer::reset();
    FramePacer::set_rate(60);
    set_frame(0);
    while (game_tick()) {
    }

    lock_lua();
    if (FrameData* data = current_frame->frame_data) {
        data->end();
        data->leave();
    }
    unlock_lua();
    shutdown_audio();
    run_at_exit_list();
    shutdown_platform();
    return 0;
}
