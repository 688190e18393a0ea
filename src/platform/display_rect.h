#pragma once
// Where the 854 x 480 game picture sits in the window, and the size of the target it is drawn into.
#include <cstdint>

struct DisplayRect {
    int32_t target_width = 854, target_height = 480;  // render target of the game picture
    int32_t window_width = 854, window_height = 480;
    int32_t x1 = 0, y1 = 0, x2 = 854, y2 = 480;       // the picture, in window pixels
    float render_factor = 1.0f;
};

// mode: 0 keep the aspect, 1 whole-number scaling, 2 stretch, 3 `factor` times the game size.
// A game size of -1 means the default 854 x 480 with the target size derived from the picture.
void update_display_rect(int game_width, int game_height, int window_width, int window_height, int mode, int factor);
const DisplayRect& get_display_rect();
