#pragma once
#include <cstdint>

class Frame;
class Layer;
// Draws every visible layer of the frame and its instances in display order.
void draw_frame(Frame* frame);
// Draws the layer's instances that meet the 854 x 480 view at the camera position, background
// instances first, then by depth key; sets the draw origin to the layer's view.
void draw_layer(Layer& layer, int32_t camera_x, int32_t camera_y);
// While covered answers true, the layers draw only their background instances and the title
// background: the text input, which covers the picture, hands over its test before main.
void set_frame_cover(bool (*covered)());
