#pragma once
// Per-tick input steps of the main loop.
void age_input();
void pump_events();
void update_mouse_position();
