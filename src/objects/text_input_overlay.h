#pragma once
void draw_text_input_overlay();
