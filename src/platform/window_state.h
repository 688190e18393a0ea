#pragma once
// The platform layer's window and device record, and the device steps behind window.h.
#include <cstdint>

#include "platform/device/device.h"

struct SDL_Window;

struct WindowState {
    SDL_Window* window = nullptr;
    uint32_t window_id = 0;
    bool fullscreen = false;            // the mode the window is in or is switching to
    bool requested_fullscreen = false;  // the mode set_fullscreen was last asked for
    bool reset_pending = false;         // the device must be reset before the next frame
    bool quit_requested = false;        // a quit event was seen; never cleared
    int scale_type = 0;                 // how the picture is scaled in fullscreen
    int vsync = -2;                     // -2 no device yet, 1 on, 0 turned off by the swap-interval check
    int display_index = -1;             // display of the window at device creation
    struct {
        int display = -1;
        uint32_t adapter = 0;
    } adapter_cache;
    struct {
        bool fullscreen = false;
        int width = 0, height = 0;
        int interval = -1;  // -1 so that the first check always resets
    } last_reset;
    PresentParameters present_params;
    struct {
        int width = 0, height = 0;
    } game_target_size;
};

extern WindowState window_state;

// The device objects; owned here, used by the renderer.
extern DeviceLibrary* d3d;
extern DeviceLibraryEx* d3d_ex;  // null when the library has no extended interface
extern Device* device;
extern Device* device_ex;        // the same device when made through d3d_ex, else null
extern DeviceSurface* backbuffer_surface;

// What the renderer does around the device's life; it hands this over before main.
struct DeviceWatcher {
    void (*created)(int width, int height);  // the device and its back buffer exist; the play size
    void (*before_reset)(bool full);         // full: the device loses every texture
    void (*after_reset)(bool full);
    void (*closing)();                       // the device is about to be released
};
extern DeviceWatcher device_watcher;
void watch_device(const DeviceWatcher& watcher);

void create_window(bool fullscreen);
bool create_device(const char* library_name, bool accept_warp);
int find_adapter_for_display(int display);
void apply_window_mode();
void reset_device(bool force);
void switch_fullscreen(bool fullscreen);
