#pragma once
// Game controllers for one player, and JoyToKey: every pad control as a small id with a text
// name for key bindings. Ids: 0 a, 1 b, 2 x, 3 y, 4 left stick, 5 right stick, 6 left shoulder,
// 7 right shoulder, 8 start, 9 back, 10 guide; 128 + 2k / 129 + 2k axis k (left x, left y,
// right x, right y, left trigger, right trigger) pushed to the + / - side; 144-147 hat 0 up,
// right, down, left.
#include <cstdint>

#include "runtime/runtime_string.h"

union SDL_Event;

extern uint32_t pad_buttons;  // controller mask of player 1 held this tick
extern uint32_t pad_pressed;  // bits that went down this tick
// Bits 0-3 the left stick's direction (1 up, 2 down, 4 left, 8 right); button n (1-23) is bit n + 3.
uint32_t pad_mask(int player);

// Reads the device lists of "SDL_GAMECONTROLLER_IGNORE_DEVICES" and "..._EXCEPT", then empties
// both hints so that SDL itself hides no device.
void read_ignore_lists();
void open_pad(int device_index);
void close_all_pads();
// Joystick and controller events from the event pump.
void handle_pad_event(const SDL_Event& event);

bool is_joystick_connected(int player);
bool is_joystick_button_down(int player, int button);  // 1-based, game-controller order
bool is_joystick_button_pressed(int player, int button);
float get_joystick_axis(int player, int axis);         // 1-based, raw / 32767
const RuntimeString& get_joystick_name(int player);
float stick_axis(int player, int axis);                // with the dead zone
int stick_direction(int player);                       // 0 right, counter-clockwise to 7, 8 none
uint32_t direction_bits(int player);
bool is_pad_button_down(int id);
bool is_pad_button_pressed(int id);

struct JoyToKey {
    static void reset();
    static void update();
    static bool is_any_pressed();
    static int get_pressed();
    static int get_last_pressed();
    static const RuntimeString& get_mapping(int id);  // SDL's name of the control
    static RuntimeString id_to_text(int id);          // binding text: b3, a1-, h0.4
    static int name_to_id(const RuntimeString& text);
    static int name2_to_id(const RuntimeString& name);
};
