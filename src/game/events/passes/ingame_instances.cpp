// For-each passes over in-game instances: markers and decorations that follow their unit, the
// digits of a new counter, the heading of moving pieces, and the two developer shortcuts that
// complete every level and open every gate. An instance points to another through a number
// variable holding the other's fixed value; one that points to nothing is left alone.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"

// A blocked marker is shown while its unit (number 1) is shown, and hidden while it is not.
void Frames::foreach_blocked_marker() {
    FrameObject* marker = foreach_blocked_marker_slot;
    if (group_ingame) {
        FrameObject* unit = held_instance(qualifier_1, num(marker, 1));
        if (unit && is_shown(unit) && !is_shown(marker)) marker->set_visible(true);
    }
    if (group_ingame) {
        FrameObject* unit = held_instance(qualifier_1, num(marker, 1));
        if (unit && !is_shown(unit) && is_shown(marker)) marker->set_visible(false);
    }
}

// A level decoration takes its unit's (number 0) side, place and look, moves by the offset of
// that side, and goes with the unit's decoration text when its number 1 is 0.
void Frames::foreach_level_decor_anchor() {
    FrameObject* decor = foreach_level_decor_anchor_slot;
    if (group_ingame) {
        if (FrameObject* unit = held_instance(qualifier_0, num(decor, 0))) {
            set_num(decor, 5, num(unit, 5));
            decor->set_position(position_x(unit), position_y(unit));
            decor->set_direction(to_int(num(decor, 5) * 8), true);
            set_num(decor, 13, num(unit, 14));
            set_num(decor, 12, num(unit, 10));
            set_num(decor, 2, 1);
        }
    }
    if (group_ingame && held_instance(qualifier_0, num(decor, 0))) {
        // The offset pair of each side: (3, 4), (6, 7), (8, 9), (10, 11).
        static constexpr int offsets[4][2] = {{3, 4}, {6, 7}, {8, 9}, {10, 11}};
        double side = num(decor, 5);
        for (int k = 0; k < 4; ++k)
            if (side == k)
                decor->set_position(to_int(position_x(decor) + num(decor, offsets[k][0])),
                                    to_int(position_y(decor) + num(decor, offsets[k][1])));
    }
    if (group_ingame && num(decor, 1) == 0) {
        if (FrameObject* unit = held_instance(qualifier_0, num(decor, 0))) {
            set_str(unit, 7, empty_string);
            decor->destroy();
        }
    }
}

// A counter that has no digits yet gets four: place values 1 to 1000 from the right, base 10,
// each holding the counter (number 0), as the counter pass reads them.
void Frames::counter_digits_pass() {
    FrameObject* counter = counter_digits_pass_slot;
    set_flag(counter, 1, true);
    double owner = fixed_value(counter);
    double place = 1;
    for (int position = 0; position < 4; ++position, place *= 10) {
        FrameObject* digit = create_instance_by_name(object_name_Hud_counter, 38, -129, 1);
        if (!digit) return;
        set_num(digit, 0, owner);
        set_num(digit, 2, position);
        set_num(digit, 3, place);
        set_num(digit, 4, 10);
    }
}

// Number 6 := the direction in degrees from the point (23, 24) to the point (3, 4), counted
// counter-clockwise on a screen whose y axis points down.
void Frames::mover_heading() {
    FrameObject* o = mover_heading_slot;
    // + 0.0: a piece straight to the right reads 0, not -0.
    set_num(o, 6, -std::atan2(num(o, 4) - num(o, 24), num(o, 3) - num(o, 23)) * degrees_per_radian + 0.0);
}

// Developer shortcut: every opened level of the world counts as won.
void Frames::foreach_debug_complete_level() {
    FrameObject* level = foreach_debug_complete_level_slot;
    if (!group_ingame || num(level, 11) <= 0) return;
    set_world_save_value(str(level, 3), 3);
    set_num(level, 11, 3);
}

// Developer shortcut: the gate a path points to (number 16) opens.
void Frames::foreach_debug_path_gate() {
    if (!group_ingame) return;
    if (FrameObject* gate = held_instance(qualifier_10, num(foreach_debug_path_gate_slot, 16))) set_num(gate, 11, -2);
}
