// The event pump and the keyboard and mouse state.
#include "platform/input.h"

#include <SDL.h>

#include <cmath>

#include "platform/platform_services.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/controllers.h"
#include "platform/log.h"
#include "platform/window.h"
#include "platform/window_state.h"
#include "platform/display_rect.h"
#include "runtime/call_list.h"

// Per-tick state: a new press makes an entry pressed, the next age_input makes it held, and the
// age_input after a release removes it.
KeyStateTable key_table;
KeyStateTable mouse_table;
int mouse_x, mouse_y;
int wheel_x, wheel_y;
RuntimeString typed_text;
int pending_window_scale = -1;

namespace {

CallList<void (*)(const SDL_Event&)> event_watchers;
CallList<void (*)(int)> key_press_watchers;
CallList<void (*)()> pump_end_calls;

KeyStateTable::Entry* find_entry(KeyStateTable& table, int code) {
    for (int i = 0; i < table.count; ++i)
        if (table.entries[i].code == code) return &table.entries[i];
    return nullptr;
}

// Swap-removal changes the order of entries, which no lookup depends on because find_entry scans
// the whole table.
void age_table(KeyStateTable& table) {
    for (int i = 0; i < table.count;) {
        if (table.entries[i].state == KeyStateTable::released) {
            // The last entry moves into the gap and is looked at next.
            table.entries[i] = table.entries[--table.count];
            continue;
        }
        table.entries[i].state = KeyStateTable::held;
        ++i;
    }
}

// Returns true when a press was recorded.
bool set_state(KeyStateTable& table, int code, bool down) {
    // A release of a key that has no entry is ignored. A press when all 16 slots are taken is
    // dropped and reports false, so no key-press watcher hears it. A key pressed and released
    // within one pump ends as released, so is_key_pressed never sees it, though the watchers did.
    KeyStateTable::Entry* entry = find_entry(table, code);
    if (!down) {
        if (entry) entry->state = KeyStateTable::released;
        return false;
    }
    if (entry) entry->state = KeyStateTable::pressed;
    else if (table.count < KeyStateTable::capacity) table.entries[table.count++] = {code, KeyStateTable::pressed};
    else return false;
    return true;
}

bool is_down(KeyStateTable& table, int code) {
    // Negative codes, such as the -1 that key_code_from_name gives for an unknown name, are never
    // looked up and count as not down.
    const KeyStateTable::Entry* entry = code < 0 ? nullptr : find_entry(table, code);
    return entry && entry->state != KeyStateTable::released;
}

bool is_pressed(KeyStateTable& table, int code) {
    const KeyStateTable::Entry* entry = code < 0 ? nullptr : find_entry(table, code);
    return entry && entry->state == KeyStateTable::pressed;
}

void on_key(const SDL_KeyboardEvent& key) {
    // Auto-repeat events are dropped, so a held key keeps a single entry that ages from pressed to
    // held.
    if (key.repeat) return;
    int code = key.keysym.sym;
    const bool down = key.state == SDL_PRESSED;
    const Uint16 modifiers = SDL_GetModState();
    // Alt+Enter only toggles fullscreen and is not recorded as a key.
    if (down && code == SDLK_RETURN && (modifiers & KMOD_ALT)) {
        set_fullscreen(!window_state.requested_fullscreen);
        return;
    }
    // SDLK_1 is the character '1' (49), so Left-shift+1 asks for scale 2 and Left-shift+3 for
    // scale 4; the key itself is still recorded below.
    if (down && code >= SDLK_1 && code <= SDLK_3 && (modifiers & KMOD_LSHIFT)) pending_window_scale = code - 47;
    // When there is clipboard text, Ctrl+V pastes it into typed_text and the V press is not
    // recorded.
    if (down && code == SDLK_v && (modifiers & KMOD_CTRL) && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        string_append(typed_text, text);
        SDL_free(text);
        return;
    }
    // Right-hand modifiers fold onto the left-hand codes, so a binding has to name only one hand;
    // the AC Back key acts as Escape.
    if (code == SDLK_AC_BACK) code = SDLK_ESCAPE;
    else if (code == SDLK_RCTRL) code = SDLK_LCTRL;
    else if (code == SDLK_RSHIFT) code = SDLK_LSHIFT;
    else if (code == SDLK_RALT) code = SDLK_LALT;
    on_key_event(code, down);
}

}  // namespace

void watch_events(void (*watcher)(const SDL_Event& event)) { event_watchers.add(watcher); }
void watch_key_presses(void (*watcher)(int code)) { key_press_watchers.add(watcher); }
void after_each_pump(void (*call)()) { pump_end_calls.add(call); }

void age_input() {
    age_table(key_table);
    age_table(mouse_table);
}

void on_key_event(int code, bool down) {
    if (set_state(key_table, code, down)) key_press_watchers.call(code);
}

void on_mouse_button_event(int button, bool down) { set_state(mouse_table, button, down); }

void handle_event(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            log_line("SDL quit called");
            window_state.quit_requested = true;
            break;
        case SDL_WINDOWEVENT:
            // Events for any other window are ignored.
            if (e.window.windowID != window_state.window_id) break;
            // The new size is taken up by the next begin_frame.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                log_line("Size changed: ", int32_t(e.window.data1), " ", int32_t(e.window.data2));
            else if (e.window.event == SDL_WINDOWEVENT_RESIZED)
                log_line("Resized: ", int32_t(e.window.data1), " ", int32_t(e.window.data2));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            on_key(e.key);
            break;
        case SDL_TEXTINPUT:
            string_append(typed_text, e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL makes up from touches are ignored here.
            if (e.button.which != SDL_TOUCH_MOUSEID) on_mouse_button_event(e.button.button, e.button.state == SDL_PRESSED);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With a flipped wheel SDL reports inverted values, so they are negated back; movement
            // adds up across the pump.
            const int sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            wheel_x += e.wheel.x * sign;
            wheel_y += e.wheel.y * sign;
            break;
        }
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            handle_pad_event(e);
            break;
        default:
            break;
    }
}

// Per-pump values are cleared first, so the wheel totals and typed_text hold only what this pump's
// events add. The after-pump calls run once the queue is drained and the platform-service
// callbacks have run.
void pump_events() {
    wheel_x = wheel_y = 0;
    check_swap_interval();
    string_resize(&typed_text, 0);
    forget_own_clipboard_copy();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        event_watchers.call(event);  // they see every event first and consume none
        handle_event(event);
    }
    get_platform_services().run_callbacks();
    pump_end_calls.call();
}

// Maps the window position into the 854 x 480 play area. With a picture from x1 = 0 to x2 = 1708,
// window x 101 gives 854 / 1708 * 101 = 50.5, truncated to 50. Truncation toward zero also maps
// points less than one play-area pixel left of or above the picture to 0.
void update_mouse_position() {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    const DisplayRect& r = get_display_rect();
    // An empty picture (a window smaller than one whole-number step) has no play area to map into.
    if (r.x2 == r.x1 || r.y2 == r.y1) return;
    const double mx = 854.0 / (r.x2 - r.x1) * (x - r.x1), my = 480.0 / (r.y2 - r.y1) * (y - r.y1);
    mouse_x = int(std::trunc(mx));
    mouse_y = int(std::trunc(my));
}

bool is_key_down(int code) { return is_down(key_table, code); }
bool is_key_pressed(int code) { return is_pressed(key_table, code); }
bool is_mouse_down(int button) { return is_down(mouse_table, button); }
bool is_mouse_pressed(int button) { return is_pressed(mouse_table, button); }

// Only the keyboard table counts; mouse buttons are not included.
bool is_any_key_down() {
    for (int i = 0; i < key_table.count; ++i)
        if (key_table.entries[i].state != KeyStateTable::released) return true;
    return false;
}

bool is_any_key_pressed() {
    for (int i = 0; i < key_table.count; ++i)
        if (key_table.entries[i].state == KeyStateTable::pressed) return true;
    return false;
}

void get_wheel(int& x, int& y) {
    x = wheel_x;
    y = wheel_y;
}

// Vertical wheel movement only; get_wheel gives both axes.
int get_mouse_wheel() { return wheel_y; }
