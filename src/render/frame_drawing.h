#pragma once
class Frame;
// Draws every visible layer of the frame and its instances in display order.
void draw_frame(Frame* frame);
