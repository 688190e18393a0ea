#pragma once
// Start-up, the main loop, the per-tick frame update, frame changes and the global values.
#include <cstdint>

#include "runtime/runtime_string.h"

class Frame;

extern Frame* current_frame;  // the single Frames object, set first thing by run_game
extern float frame_time;      // nominal tick length: 1 / the pacer's rate
extern double* global_values;         // 256
extern RuntimeString* global_strings;  // 256
constexpr int global_count = 256;
constexpr int generated_class_count = 345;
// Once-per-class image loading of the generated sprite classes; cleared by reset_globals.
extern bool images_loaded[generated_class_count];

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
void register_at_exit(void (*fn)());
void run_at_exit_list();
