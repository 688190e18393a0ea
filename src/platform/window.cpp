// Platform start-up, the game window, the frame brackets and shutdown.
#include "platform/window.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/clock.h"
#include "platform/controllers.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/window_state.h"
#include "render/display_rect.h"
#include "render/renderer.h"

// The one window and device record, shared with window_device.cpp; shutdown_platform puts it back
// to its defaults, after which quit_requested answers true.
WindowState window_state;
// current_target is where begin_frame binds the frame's drawing. present_frame points it back at
// game_target after every present, so any other target it is set to lasts only until then.
FBO game_target;
FBO* current_target = &game_target;

namespace {

// The play size: the first windowed size and the first size of game_target. begin_frame later
// resizes the target to match the picture rectangle.
constexpr int play_width = 854, play_height = 480;

// The log is flushed first, so the lines that explain a start-up failure reach it before the
// process ends.
[[noreturn]] void exit_process(int code) {
    log_flush();
    std::exit(code);
}

// Installed by init_platform. Runs when operator new cannot allocate, so the user sees a message
// before the process goes down.
void out_of_memory_handler() {
    show_message_box("Memory allocation error", "The application has run out of memory and needs to close.", "ok",
                     "error", 1);
    // One retry: a second failure takes the standard path (std::bad_alloc).
    std::set_new_handler(nullptr);
}

// Installed only by route_sdl_log. Category and priority are logged as plain numbers.
void sdl_log_output(void*, int category, SDL_LogPriority priority, const char* message) {
    log_line("SDL log (", int32_t(category), ", ", int32_t(priority), "): ", message);
}

// The 1 passed to SDL_GameControllerAddMappingsFromRW lets SDL close the stream once the mappings
// are read.
void add_controller_mappings(const char* path) {
    // A missing file adds nothing and is not reported.
    if (SDL_RWops* file = SDL_RWFromFile(path, "rb")) SDL_GameControllerAddMappingsFromRW(file, 1);
}

// BRINDLE_SDL_DEBUG wins when both variables are set. With neither set, SDL's own log settings and
// output stay untouched.
void route_sdl_log() {
    SDL_LogPriority priority;
    if (std::getenv("BRINDLE_SDL_DEBUG")) priority = SDL_LOG_PRIORITY_VERBOSE;
    else if (std::getenv("BRINDLE_SDL_LOG")) priority = SDL_LOG_PRIORITY_WARN;
    else return;
    SDL_LogSetAllPriority(priority);
    SDL_LogSetOutputFunction(sdl_log_output, nullptr);
}

// Gives 0 before a window exists, so window_visible is false then and so is has_input_focus,
// unless the test override is set.
uint32_t window_flags() { return window_state.window ? SDL_GetWindowFlags(window_state.window) : 0; }

// What the frame pacer asks of the window and its device.
class WindowPacing final : public PacingDisplay {
public:
    bool window_visible() override { return ::window_visible(); }
    // A driver that refused the interval presents at once, whatever was asked for.
    int presentation_interval() override {
        const bool asked = window_state.present_params.presentation_interval == PRESENT_INTERVAL_ONE;
        return asked && device && device->waits_for_vertical_sync() ? 1 : 0;
    }
    int refresh_rate() override {
        SDL_DisplayMode mode;
        // Gives 0 when there is no window or the display mode cannot be read. SDL also reports 0
        // when the rate is unspecified.
        if (!window_state.window || SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_state.window), &mode) != 0)
            return 0;
        return mode.refresh_rate;
    }
    bool vsync_on() override { return window_state.vsync == 1; }
    // Only records the change. begin_frame then calls reset_device, which sees the interval differ
    // from last_reset and resets the device to present immediately.
    void turn_off_vsync() override {
        if (!window_state.window) return;
        window_state.vsync = 0;
        window_state.present_params.presentation_interval = PRESENT_INTERVAL_IMMEDIATE;
        window_state.reset_pending = true;  // taken up by the next begin_frame
    }
};
// Handed to the frame pacer by init_platform and withdrawn by shutdown_platform.
WindowPacing window_pacing;

}  // namespace

// The order matters. Hints are set before SDL_Init so SDL reads them at start.
// gamecontrollerdb.txt is loaded before the controller subsystem starts and the override file
// after it, so a later line for the same controller replaces the earlier one. Pads already plugged
// in are opened last.
void init_platform() {
    std::set_new_handler(out_of_memory_handler);
    // Over a file-size limit a write fails, and the save keeps its old file, instead of the
    // signal ending the game part-way through.
    std::signal(SIGXFSZ, SIG_IGN);

    SDL_SetHint("SDL_APP_NAME", "Quillow");
    SDL_SetHint("SDL_IOS_ORIENTATIONS", "LandscapeLeft LandscapeRight");
    SDL_SetHint("SDL_TOUCH_MOUSE_EVENTS", "0");
    SDL_SetHint("SDL_WINDOWS_DPI_SCALING", "0");
    SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "permonitorv2");
    SDL_SetHint("SDL_JOYSTICK_HIDAPI_PS4_RUMBLE", "1");
    SDL_SetHint("SDL_JOYSTICK_HIDAPI_PS5_RUMBLE", "1");
    SDL_SetHint("SDL_GAMECONTROLLER_USE_BUTTON_LABELS", "0");
    SDL_SetHint("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
    SDL_SetHint("SDL_ACCELEROMETER_AS_JOYSTICK", "0");

    // If SDL fails to start, the rest of start-up is skipped: no clock, no pacer, no pads and no
    // log routing.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) != 0) {
        log_line("SDL could not be initialized: ", SDL_GetError());
        return;
    }
    // Text input runs only while the game asks for it.
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
    // The pointer is polled once per tick instead.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    start_platform_clock();
    set_pacing_display(&window_pacing);

    read_ignore_lists();
    add_controller_mappings("gamecontrollerdb.txt");
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    add_controller_mappings("gamecontrollerdb-override.txt");
    // Each joystick index SDL reports at start is handed to open_pad.
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) open_pad(i);

    route_sdl_log();
}

// Builds the window, then the device, then the renderer and game_target. Any failure before the
// renderer starts logs, tells the user where shown, and exits with code 1. Device attempts run in
// order: d3d9.dll refusing the adapter whose driver is d3d10warp.dll, then dxvk.dll on the same
// terms, then d3d9.dll accepting it.
void create_window(bool fullscreen) {
    WindowState& s = window_state;
    s.fullscreen = fullscreen;
    uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    log_line("Create window: ", play_width, " ", play_height, " ", int32_t(flags));
    s.window = SDL_CreateWindow("Quillow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, play_width, play_height, flags);
    if (!s.window) {
        log_line("Could not open window: ", SDL_GetError());
        std::fprintf(stderr, "Could not open window: %s\n", SDL_GetError());
        exit_process(1);
    }
    s.window_id = SDL_GetWindowID(s.window);

    if (!create_device("d3d9.dll", false) && !create_device("dxvk.dll", false) && !create_device("d3d9.dll", true)) {
        message_box(RuntimeString("D3D error"),
                    RuntimeString("Could not create a Direct3D9 context.\nThis usually means you need to update your GPU drivers."),
                    0);
        exit_process(1);
    }

    DeviceCaps caps{};
    device->get_device_caps(caps);
    // Textures whose sizes are not powers of two are required. A device limited to powers of two
    // without the conditional exemption is refused.
    if ((caps.texture_caps & TEXTURECAPS_POW2) && !(caps.texture_caps & TEXTURECAPS_NONPOW2CONDITIONAL)) {
        show_message_box("D3D error", "NPOT textures not supported", "ok", "error", 1);
        exit_process(1);
    }

    // Kept in backbuffer_surface for the renderer. reset_device releases it and fetches it again
    // around every reset.
    device->get_render_target(0, &backbuffer_surface);
    init_renderer();
    game_target.init(play_width, play_height);
    s.game_target_size = {game_target.width, game_target.height};
    pump_events();
}

// Before a window exists, the first call creates it in the requested mode. After that, a request
// equal to the last one does nothing. Otherwise switch_fullscreen only marks a reset, and the
// window changes mode at the next begin_frame through reset_device and apply_window_mode.
void set_fullscreen(bool fullscreen) {
    WindowState& s = window_state;
    if (!s.window) {
        s.requested_fullscreen = fullscreen;
        create_window(fullscreen);
        return;
    }
    if (fullscreen == s.requested_fullscreen) return;
    s.requested_fullscreen = fullscreen;
    switch_fullscreen(fullscreen);
}

// Compares against the mode the window is in or switching to, not the request. If two switches
// cancel before a frame, reset_pending stays set, but reset_device finds nothing changed since the
// last reset and returns.
void switch_fullscreen(bool fullscreen) {
    log_line("set fullscreen: ", fullscreen);
    if (fullscreen == window_state.fullscreen) return;
    window_state.fullscreen = fullscreen;
    window_state.reset_pending = true;
}

void set_scale_type(int type) {
    log_line("Set scale type: ", int32_t(type));
    window_state.scale_type = type;
}

// Factor 2 gives 854×480, the play size; factor 3 gives 1281×720. Nothing happens when the window
// is already that size, so repeated calls do not re-centre it. The device takes up the new size at
// the next begin_frame, which sees the window differ from the back buffer.
void set_display_scale(unsigned factor) {
    SDL_Window* window = window_state.window;
    if (factor == 0 || !window) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const int new_width = int(factor) * 427, new_height = int(factor) * 240;
    if (width == new_width && height == new_height) return;
    log_line("Set display scale: ", uint32_t(factor), " ", int32_t(width), ",", int32_t(height), " -> ",
             int32_t(new_width), ",", int32_t(new_height));
    SDL_SetWindowSize(window, new_width, new_height);
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_SetWindowPosition(window, int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)), int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)));
}

// A windowed window whose size differs from the back buffer forces a reset to the new size;
// otherwise any pending reset (a mode switch, vsync off) runs. Then the scene begins, the display
// rectangle is worked out for the back buffer, and game_target is rebuilt whenever the picture
// size changes, so the game draws at the picture's final pixel size.
void begin_frame() {
    WindowState& s = window_state;
    if (!device) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(s.window, &width, &height);
    const PresentParameters& pp = s.present_params;
    if (!s.fullscreen && (uint32_t(width) != pp.back_buffer_width || uint32_t(height) != pp.back_buffer_height)) {
        s.reset_pending = true;
        reset_device(false);
        s.reset_pending = false;
    } else if (s.reset_pending) {
        reset_device(false);
        s.reset_pending = false;
    }

    // On failure nothing is bound for this frame.
    if (DeviceResult r = device->begin_scene(); device_failed(r)) {
        log_line("BeginScene failed: ", r);
        return;
    }
    // The scale type counts only in fullscreen. A window always uses type 0 and keeps the aspect.
    update_display_rect(-1, -1, int(pp.back_buffer_width), int(pp.back_buffer_height), s.fullscreen ? s.scale_type : 0, -1);
    const DisplayRect& rect = get_display_rect();
    const int picture_width = rect.x2 - rect.x1, picture_height = rect.y2 - rect.y1;
    // A picture of negative size (a factor-scaled mode without a factor) gets no target either.
    if (picture_width > 0 && picture_height > 0 &&
        (picture_width != s.game_target_size.width || picture_height != s.game_target_size.height)) {
        s.game_target_size = {picture_width, picture_height};
        log_line("FBO resized: ", int32_t(picture_width), " ", int32_t(picture_height));
        game_target.destroy();
        game_target.init(picture_width, picture_height);
    }
    current_target->bind();
}

// Unbinds the game target and hands its texture to the renderer before ending the scene. A failed
// present is handled as a lost device: the forced reset waits until the device can be reset, and
// it is a full reset, so the renderer rebuilds every texture.
void present_frame() {
    if (!device) return;
    current_target->unbind();
    present_game_texture(current_target->texture_slot);
    device->end_scene();
    if (device_failed(device->present())) {
        log_line("Failed present: ", window_state.fullscreen);
        reset_device(true);
    }
    current_target = &game_target;
}

void clear_render_target(uint32_t colour) {
    if (device) device->clear(CLEAR_TARGET, colour, 0.0f, 0);
}

bool quit_requested() { return !window_state.window || window_state.quit_requested; }

bool window_visible() {
    return window_state.window && !(window_flags() & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

int8_t input_focus_override = -1;

// The window must be both shown and focused, so a hidden window that still holds focus gets no
// input.
bool has_input_focus() {
    if (input_focus_override >= 0) return input_focus_override != 0;
    const uint32_t flags = window_flags();
    return (flags & SDL_WINDOW_SHOWN) && (flags & SDL_WINDOW_INPUT_FOCUS);
}

void get_backbuffer_size(int& width, int& height) {
    width = int(window_state.present_params.back_buffer_width);
    height = int(window_state.present_params.back_buffer_height);
}

// Undoes start-up in reverse. Pads, game_target and the renderer go before the device they use,
// the device before its libraries, and the window before SDL_Quit. The two libraries are released
// separately.
void shutdown_platform() {
    close_all_pads();
    game_target.destroy();
    current_target = &game_target;
    shutdown_renderer();
    if (backbuffer_surface) backbuffer_surface->release();
    if (device) device->release();
    if (d3d) d3d->release();
    if (d3d_ex) d3d_ex->release();
    backbuffer_surface = nullptr;
    device = device_ex = nullptr;
    d3d = nullptr;
    d3d_ex = nullptr;
    if (window_state.window) SDL_DestroyWindow(window_state.window);
    window_state = WindowState();
    set_pacing_display(nullptr);
    SDL_Quit();
}
