#pragma once
// What window set-up, device reset and presentation ask of the renderer.
#include <cstdint>

void init_renderer();        // once, after the device exists
void reset_render_states();  // after every device reset
// Before the device goes: every image and render target gives back its texture, every texture
// of the table is released, and the table starts empty again.
void shutdown_renderer();
// Draws the game picture's texture letter-boxed into the window on black.
void present_game_texture(uint32_t slot);
