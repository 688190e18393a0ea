#pragma once
#include <cstdint>

class Frame;
class Layer;
// Draws every visible layer of the frame and its instances in display order.
void draw_frame(Frame* frame);
// Draws the layer's instances that meet the 854 x 480 view at the camera position, background
// instances first, then by depth key; sets the draw origin to the layer's view.
void draw_layer(Layer& layer, int32_t camera_x, int32_t camera_y);
