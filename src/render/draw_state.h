#pragma once
#include <cstdint>

// Draw state shared by the renderer and the frame drawing.
extern float draw_scale;     // game pixels to render-target pixels, 1 at rest
extern float draw_origin_x;  // set per layer while drawing a frame
extern float draw_origin_y;
extern int current_effect;   // effect id in force, 0 = none

void get_render_target_size(int& width, int& height);
void preload_image_bank();

// Effects: the key of a parameter name.
int32_t hash_effect_parameter_name(const char* bytes, uint32_t length);
