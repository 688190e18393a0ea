#pragma once
// What the binding events share: the number a keyboard or gamepad cell of the controls array
// holds, the pad control of an axis direction, and the guards every binding tests.
#include <cmath>

#include "game/frame/state.h"
#include "platform/controllers.h"
#include "platform/window.h"

// A key code (column 0) or gamepad control id (column 1) written as a number, truncated: 0 for an
// empty cell or a text that does not start with a number; a number out of the int range gives the
// int minimum, which no control answers to.
inline int32_t binding_code(int32_t column, int32_t row) {
    const RuntimeString& text = control_cell(column, row);
    if (text.empty()) return 0;
    return to_int(parse_number(text.data(), text.data() + text.size()));
}

// The gamepad is not switched off by the setting "disablegamepad" (number 23 of Data_general_4).
inline bool pad_enabled() { return num(frames.instances_Data_general_4, 23) == 0; }
// No screen transition runs (number 18 of Data_general_3).
inline bool no_transition() { return num(frames.instances_Data_general_3, 18) == 0; }

// A bound keyboard control selects the mouse-and-keyboard input mode (number 2 of
// Data_controls_editor), unless number 9 of Data_3d asks for the cursor mode.
inline void keyboard_input_mode() {
    set_num(frames.instances_Data_controls_editor, 2, std::fmin(1.0, num(frames.instances_Data_3d, 9)));
}

// The pad control that the axis-direction name <letter><k><+ or -> stands for (k written as the
// runtime writes numbers), -1 for a name that is none. Names of the six axes are answered at once;
// any other goes through the name table, which logs the names it does not know.
int32_t axis_direction_control(std::string_view letter, double k, bool negative);
