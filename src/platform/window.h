#pragma once
// Window, display and device life cycle used by the main loop.
#include <cstdint>

void init_platform();
void shutdown_platform();
void set_fullscreen(bool fullscreen);
bool quit_requested();  // true when there is no window or a quit event was seen
bool window_visible();  // shown and not minimised
bool has_input_focus();
// Tests: 0 or 1 answers has_input_focus instead of the window; -1 (the default) asks the window.
extern int8_t input_focus_override;
void get_backbuffer_size(int& width, int& height);
// Clears the current render target to a colour (0xAARRGGBB), as the restart path needs.
void clear_render_target(uint32_t colour);
// 0 keep the aspect, 1 whole-number scaling, 2 stretch, 3 a factor of the game size (fullscreen only).
void set_scale_type(int type);
// Windowed size = factor x (427 x 240), centred on the window's display; 0 changes nothing.
void set_display_scale(unsigned factor);
