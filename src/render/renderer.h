#pragma once
// The renderer's part in the device's life (it watches the platform's device), and the frame
// brackets around every drawn frame.
#include <cstdint>

#include "render/render_target.h"

void init_renderer();        // once, after the device exists
void reset_render_states();  // after every device reset
// Before the device goes: every image and render target gives back its texture, every texture
// of the table is released, and the table starts empty again.
void shutdown_renderer();
// Draws the game picture's texture letter-boxed into the window on black.
void present_game_texture(uint32_t slot);

extern FBO game_target;      // every frame is drawn into it
extern FBO* current_target;  // the target begin_frame binds
// Resets the device when the window changed, starts the scene and binds the target of the game
// picture, made again when the picture's size changed.
void begin_frame();
// Draws the bound target into the window and presents; a failed present resets the device.
void present_frame();
