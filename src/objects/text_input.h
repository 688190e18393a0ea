#pragma once
// The text input: one at a time, process-wide. Events prepare a title and a text and start it
// with options; typing, composition, Backspace, Ctrl+V and the on-screen keyboard edit the text
// until Return confirms or Escape cancels; the result is latched for one tick by the KekiObject
// update. Game thread only.
#include <cstdint>

#include "objects/keki_text.h"
#include "objects/text_input_overlay.h"
#include "runtime/runtime_string.h"

struct Image;

struct KeyboardKey {
    int32_t x1, y1, x2, y2;  // image pixels; (x, y) is on the key when x1 <= x < x2 and y1 <= y < y2
    uint8_t code;            // a character, 8 Backspace, 13 Return, 15 Shift
};

struct KeyboardLayout {
    const char* name;
    KeyboardKey keys[48];
    Image* image = nullptr;
    bool missing_logged = false;
};

enum : int32_t { text_input_none = 0, text_input_return = 1, text_input_escape = 2 };

struct TextInputState {
    bool active = false;
    RuntimeString entered;
    RuntimeString composition;
    bool upper = false, lower = false, maxlen = false, minlen = false;
    int32_t max_length = 0, min_length = 0;
    RuntimeString prepared_text, prepared_title;
    RuntimeString shown_title;
    RuntimeString pending_text;
    int32_t pending_status = text_input_none;
    RuntimeString latched_text;
    int32_t latched_status = text_input_none;

    // Overlay.
    float fade = 0;
    int32_t blink = 0;
    KeyboardLayout* layout = nullptr;
    int32_t kx = 1, ky = 1;  // selected point in the layout image's pixels
    float keyboard_left = 0, keyboard_top = 0, keyboard_scale = 0;  // placement of the last drawn frame
    bool mouse_known = false;
    int32_t last_mouse_x = 0, last_mouse_y = 0;
    int32_t last_dx = 0, last_dy = 0, repeat_x = 0, repeat_y = 0;
    TextCommand title_command, text_command;  // rebuilt each frame; kept to reuse their buffers
};

extern TextInputState text_input;
extern KeyboardLayout keyboard_lower, keyboard_upper;

void set_text_input_text(const RuntimeString& text);
void set_text_input_title(const RuntimeString& text);
void start_text_input(const RuntimeString& options);
// Appends piece to target through the input's filters: forbidden bytes become "?", the case
// option, then the length limit.
void text_input_append(RuntimeString& target, const RuntimeString& piece);
// Latched result := pending result; pending emptied (once per tick, before the tick events).
void latch_text_input();
const RuntimeString& get_entered_text();
bool text_input_confirmed();
bool text_input_cancelled();

// The key of the layout at image point (x, y), or null; Shift counts as none when case_fixed.
const KeyboardKey* keyboard_key_at(const KeyboardLayout& layout, int32_t x, int32_t y, bool case_fixed);
// One frame of stick or pad direction repeat: the direction that acts this frame.
int32_t repeat_direction(int32_t d, int32_t& last, int32_t& counter);
// Moves the selected point one key by (dx, dy) on a keyboard image of W x H pixels.
void move_keyboard_selection(const KeyboardLayout& layout, int32_t dx, int32_t dy, int32_t width, int32_t height,
                             bool case_fixed);
