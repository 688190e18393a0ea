// The burst of prizes of a gate: one pass per prize of "gateeffect", started by MF_gateeffect
// (unit, count, direction) inside that script call. The prizes start at one point, spread evenly
// round the circle (number 7), each with a picture angle of its own; the in-game events move them
// round the unit they hold (number 6).
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "objects/random.h"

void Frames::gateeffect_prize() {
    if (!group_ingame) return;
    FrameObject* unit = script_arg_instance(1);
    if (!unit) return;
    Active* prize = create_sprite(instances_Prize, 156, -62, 1);
    if (!prize) return;
    double count = get_lua_arg_number(2);
    set_num(prize, 0, 4);
    set_num(prize, 6, fixed_value(unit));
    prize->set_scale(float(num(instances_Data_sprite, 2) * 0.65 * num(instances_Data_general_2, 12)), resample_flag());
    set_num(prize, 7, count == 0 ? 0 : loop(Loop::gateeffect).index * (360 / count));
    set_num(prize, 10, num(instances_Data_general, 10) * num(instances_Data_general, 9) * 2);
    prize->set_direction(to_int(get_lua_arg_number(3) - 1), true);
    prize->set_angle(float(random_int(0, 359)), resample_flag());
    set_num(prize, 3, -10);
    set_num(prize, 4, -10);
    prize->set_visible(true);
}
