#pragma once
// Per-tick input steps of the main loop.
void age_input();
void pump_events();
void update_mouse_position();

// Pointer position in play-area coordinates (0..854, 0..480 over the game picture), per tick.
extern int mouse_x, mouse_y;
