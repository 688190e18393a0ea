#pragma once
#include <cstdint>

extern uint32_t pad_buttons;  // controller mask of player 1 held this tick
extern uint32_t pad_pressed;  // bits that went down this tick
uint32_t pad_mask(int player);

struct JoyToKey {
    static void reset();
    static void update();
};
