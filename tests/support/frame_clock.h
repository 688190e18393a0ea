#pragma once
// The frame's clock as a test of the game frame sets it.
#include "frame/frame.h"
#include "app/main_loop.h"

// The frame's clock (its elapsed time in seconds) reads `seconds` in the next tick, which first
// adds the tick's length (frame_time, as the harness set it for its ticks).
inline void clock_at(Frame& frame, double seconds) { frame.time = seconds - double(frame_time); }
