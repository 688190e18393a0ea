// The gate effect: one prize per pass round the unit the script names (argument 1), their start
// angles (number 7) spread evenly over the pass count (argument 2), facing argument 3 - 1. Their
// orbit is the prize events' business.
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/random.h"

void Frames::loop_gateeffect() {
    if (!group_ingame) return;
    FrameObject* unit = script_arg_instance(1);
    if (!unit) return;
    FrameObject* o = create_instance(instances_Prize, 156, -62, 1);
    if (!o) return;
    const bool resample = resample_switch();
    auto* prize = static_cast<Active*>(o);
    set_num(o, 0, 4);
    set_num(o, 6, fixed_value(unit));
    prize->set_scale(float(num(instances_Data_sprite, 2) * 0.65 * num(instances_Data_general_2, 12)), resample);
    set_num(o, 7, loop(Loop::gateeffect).index * divide(360, get_lua_arg_number(2)));
    set_num(o, 10, num(instances_Data_general, 10) * num(instances_Data_general, 9) * 2);
    prize->set_direction(to_int(get_lua_arg_number(3) - 1), true);
    prize->set_angle(float(random_int(0, 359)), resample);
    set_num(o, 3, -10);
    set_num(o, 4, -10);
    o->set_visible(true);
}
