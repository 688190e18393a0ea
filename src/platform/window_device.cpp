// The device behind the window: creation from a device library, window mode and reset.
#include <SDL.h>

#include <cstring>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/window_state.h"

// Set by create_device. release_libraries clears both library pointers and shutdown_platform
// clears all of them; device is the one the renderer draws with.
DeviceLibrary* d3d;
DeviceLibraryEx* d3d_ex;
Device* device;
Device* device_ex;
DeviceSurface* backbuffer_surface;

namespace {

// Vertex-processing modes, best first: pure hardware, hardware, mixed, software.
constexpr uint32_t behaviour_modes[] = {
    CREATE_FPU_PRESERVE | CREATE_PUREDEVICE | CREATE_HARDWARE_VERTEXPROCESSING,
    CREATE_FPU_PRESERVE | CREATE_HARDWARE_VERTEXPROCESSING,
    CREATE_FPU_PRESERVE | CREATE_MIXED_VERTEXPROCESSING,
    CREATE_FPU_PRESERVE | CREATE_SOFTWARE_VERTEXPROCESSING,
};

// Both interfaces are released, because with the extended library d3d is obtained from d3d_ex by
// query_library.
void release_libraries() {
    if (d3d) d3d->release();
    if (d3d_ex) d3d_ex->release();
    d3d = nullptr;
    d3d_ex = nullptr;
}

// The back-buffer size the current mode asks for, without touching the window.
void wanted_backbuffer_size(int& width, int& height) {
    WindowState& s = window_state;
    width = height = 0;
    // Windowed mode gives the window's size. Fullscreen gives the desktop mode of the adapter
    // showing the window, and 0×0 if that mode cannot be read.
    if (!s.fullscreen) {
        SDL_GetWindowSize(s.window, &width, &height);
        return;
    }
    const int display = SDL_GetWindowDisplayIndex(s.window);
    // The adapter lookup is cached by display index, so it runs again only when the window moves
    // to another display.
    if (display != s.adapter_cache.display) s.adapter_cache = {display, uint32_t(d3d->adapter_for_display(display))};
    DisplayMode mode{};
    if (!device_failed(d3d->get_adapter_display_mode(s.adapter_cache.adapter, mode))) {
        width = int(mode.width);
        height = int(mode.height);
    }
}

}  // namespace

// Tries the extended library first and falls back to the plain one. Unless accept_warp is set, a
// library whose adapter 0 driver is d3d10warp.dll is dropped. The present parameters are filled
// with vsync on, the window mode sets the sizes, then each behaviour mode is tried in turn until
// one makes a device. Any failure releases the libraries, so the next attempt starts from nothing.
bool create_device(const char* library_name, bool accept_warp) {
    WindowState& s = window_state;
    const DeviceModule* module = load_device_module(library_name);
    if (!module) {
        log_cstr(0, "Could not locate DLL\n");
        return false;
    }
    if (module->create_library_ex) {
        DeviceResult result = DEVICE_OK;
        d3d_ex = module->create_library_ex(DEVICE_SDK_VERSION, result);
        if (d3d_ex) {
            // If the plain interface cannot be obtained, the extended one is dropped as well and
            // the plain constructor below is tried.
            if (DeviceResult r = d3d_ex->query_library(&d3d); device_failed(r)) {
                log_line("Could not get D3D9 interface: ", r);
                d3d_ex->release();
                d3d_ex = nullptr;
                d3d = nullptr;
            }
        }
    }
    if (!d3d) {
        d3d = module->create_library ? module->create_library(DEVICE_SDK_VERSION) : nullptr;
        if (!d3d) log_cstr(0, "Direct3DCreate9 failed\n");
    }
    // Adapter 0 is checked because adapter 0 is the one the device is created on.
    if (d3d && !accept_warp) {
        AdapterIdentifier identifier{};
        d3d->get_adapter_identifier(0, 0, identifier);
        if (std::strcmp(identifier.driver, "d3d10warp.dll") == 0) {
            log_cstr(0, "Device creation: is WARP, failing\n");
            release_libraries();
        }
    }
    if (d3d) {
        PresentParameters& pp = s.present_params;
        pp.device_window = s.window;
        pp.back_buffer_count = 1;
        pp.swap_effect = SWAPEFFECT_DISCARD;
        pp.presentation_interval = PRESENT_INTERVAL_ONE;
        s.vsync = 1;
        apply_window_mode();

        s.display_index = SDL_GetWindowDisplayIndex(s.window);
        const int adapter = find_adapter_for_display(s.display_index);
        log_line("D3D create device: ", int32_t(adapter));
        // The device always goes on adapter 0; the search above only reports.
        for (uint32_t flags : behaviour_modes) {
            DeviceResult r = d3d_ex ? d3d_ex->create_device_ex(0, DeviceType::hal, s.window, flags, pp, nullptr, &device)
                                    : d3d->create_device(0, DeviceType::hal, s.window, flags, pp, &device);
            if (!device_failed(r)) {
                if (d3d_ex) device_ex = device;
                return true;
            }
            // Cleared so that a failed mode leaves no pointer behind before the next one is tried.
            device = nullptr;
            log_line("D3D device create failed: ", r);
        }
    }
    log_cstr(0, "Could not create D3D context\n");
    release_libraries();
    return false;
}

// Matches SDL's display name against each adapter's device name. It gives -1 for a display SDL
// does not know and 0 when no adapter matches.
int find_adapter_for_display(int display) {
    const char* name = SDL_GetDisplayName(display);
    if (!name) {
        log_cstr(0, "Invalid display\n");
        return -1;
    }
    log_line("Searching for ", name);
    for (uint32_t i = 0, n = d3d->get_adapter_count(); i < n; ++i) {
        AdapterIdentifier identifier{};
        d3d->get_adapter_identifier(i, 0, identifier);
        log_line("Adapter: ", i, " ", static_cast<const char*>(identifier.device_name));
        if (std::strcmp(identifier.device_name, name) == 0) return int(i);
    }
    log_cstr(0, "No adapter match found\n");
    return 0;
}

// Fullscreen here is always the desktop kind: the device stays windowed and the back buffer takes
// the desktop's size. With format unknown and refresh rate 0, the device follows the desktop's own
// mode.
void apply_window_mode() {
    WindowState& s = window_state;
    // SDL follows the pointer into the resized window by itself, so no stale mouse focus
    // outlives the switch.
    SDL_SetWindowFullscreen(s.window, s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    int width, height;
    wanted_backbuffer_size(width, height);
    PresentParameters& pp = s.present_params;
    pp.back_buffer_width = uint32_t(width);
    pp.back_buffer_height = uint32_t(height);
    pp.back_buffer_format = FORMAT_UNKNOWN;
    pp.windowed = true;
    pp.fullscreen_refresh_rate = 0;
}

// Skipped unless forced or unless the mode, size or interval differ from the last reset.
// last_reset starts with interval -1, so the first call always resets. full_reset is true when
// forced or when there is no extended device, and both renderer hooks receive it.
void reset_device(bool force) {
    WindowState& s = window_state;
    if (!device) return;
    int width, height;
    wanted_backbuffer_size(width, height);
    log_line("Backbuffer size: ", s.fullscreen, " ", int32_t(width), " ", int32_t(height));
    const int interval = int(s.present_params.presentation_interval);
    if (!force && s.fullscreen == s.last_reset.fullscreen && width == s.last_reset.width &&
        height == s.last_reset.height && interval == s.last_reset.interval)
        return;

    log_line("Reset D3D device: ", int32_t(width), " ", int32_t(height), " ", s.fullscreen, " ",
             s.present_params.presentation_interval == PRESENT_INTERVAL_ONE);
    apply_window_mode();

    if (backbuffer_surface) backbuffer_surface->release();
    backbuffer_surface = nullptr;
    const bool full_reset = force || !device_ex;
    if (device_watcher.before_reset) device_watcher.before_reset(full_reset);

    // Read before last_reset is overwritten; it lets the window be re-centred after leaving
    // fullscreen.
    const bool was_fullscreen = s.last_reset.fullscreen;
    s.last_reset.fullscreen = s.fullscreen;
    s.last_reset.width = width;
    s.last_reset.height = height;
    s.last_reset.interval = interval;

    // While the device is lost, it is checked every 50 ms with events handled in between, until it
    // is usable or ready to reset. The reset is retried until it succeeds.
    for (;;) {
        DeviceResult state = device->test_cooperative_level();
        while (state != DEVICE_OK && state != DEVICEERR_DEVICENOTRESET) {
            sleep_seconds(0.05);
            pump_events();
            state = device->test_cooperative_level();
        }
        if (!device_failed(device->reset(s.present_params))) break;
        // Not lost, yet refused: wait as for a lost device instead of spinning.
        sleep_seconds(0.05);
        pump_events();
    }

    // Fetched again because the surface held before the reset was released above.
    device->get_render_target(0, &backbuffer_surface);
    if (device_watcher.after_reset) device_watcher.after_reset(full_reset);

    if (!s.fullscreen && was_fullscreen) {
        const int display = SDL_GetWindowDisplayIndex(s.window);
        SDL_SetWindowPosition(s.window, int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
                              int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)));
    }
}
