#pragma once
// Keyboard and mouse state of the current tick, filled by the event pump.
#include <cstdint>

#include "runtime/runtime_string.h"

union SDL_Event;

// Keys (SDL key codes) or mouse buttons (1 left, 2 middle, 3 right, 4 and 5 the side buttons).
struct KeyStateTable {
    enum : uint8_t { pressed = 0, held = 1, released = 2 };
    struct Entry {
        int code;
        uint8_t state;
    };
    static constexpr int capacity = 16;
    Entry entries[capacity];
    int count = 0;
};

extern KeyStateTable key_table;
extern KeyStateTable mouse_table;
extern int mouse_x, mouse_y;      // in the 854 x 480 play area; beyond it outside the picture
extern int wheel_x, wheel_y;      // wheel movement of the latest pump
extern RuntimeString typed_text;  // text typed or pasted during the latest pump
extern int pending_window_scale;  // -1, or 2-4 asked for with Left-shift + 1-3

// Per-tick input steps of the main loop.
void age_input();
void pump_events();
void update_mouse_position();

// What the pump hands to the areas above it, each of which adds itself before main: every event
// before the pump handles it (the text input), every key press (the frame), and a call once the
// queue is empty (the audio output resumes).
void watch_events(void (*watcher)(const SDL_Event& event));
void watch_key_presses(void (*watcher)(int code));
void after_each_pump(void (*call)());

void handle_event(const SDL_Event& event);
void on_key_event(int code, bool down);
void on_mouse_button_event(int button, bool down);
bool is_key_down(int code);
bool is_key_pressed(int code);
bool is_mouse_down(int button);
bool is_mouse_pressed(int button);
bool is_any_key_down();
bool is_any_key_pressed();
void get_wheel(int& x, int& y);
int get_mouse_wheel();
