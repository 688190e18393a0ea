#pragma once
// Start-up, the main loop, the per-tick frame update, frame changes and the reset of the global
// values (which live with the frame model, frame/frame.h).
#include <cstdint>

#include "frame/frame.h"

// The generated Frames object (built before main).
Frame* frames_instance();

int run_game();
int run_game_with(Frame* frame);  // run_game on a given frame object
// The input steps at the start of every tick: age the tables, pump, pad masks, mouse, JoyToKey.
void run_input_steps();
bool game_tick();
bool update_frame(Frame* frame);  // false = the game asked to quit
void set_frame(int32_t n);        // -2 restarts the game at frame 0
void reset_globals();
