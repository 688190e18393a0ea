// Script functions that change how single objects look: their tint from the palette, their
// animation, frame and animation speed, and whether they are shown. A unit remembers its colour
// as its palette cell "x,y" in string variable 9 (empty: the default colour), so that units and
// levels can be tinted again when the palette changes. Objects of the vision view (number
// variable 0 is 4) are tinted but keep no colour record.
#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "objects/active.h"

namespace {

bool keeps_colour_record(FrameObject* unit) { return num(unit, 0) != 4; }

// Shows (1) or hides (0) the instance; any other state leaves it.
void show(FrameObject* o, double state) {
    if (state == 0 || state == 1) o->set_visible(state == 1);
}

}  // namespace

void Frames::MF_setcolour() {
    FrameObject* unit = script_arg_instance(1);
    if (!unit) return;
    double x = get_lua_arg_number(2), y = get_lua_arg_number(3);
    if (keeps_colour_record(unit)) {
        RuntimeString record = string_from_number(x);
        string_append(record, str_COMMA.view());
        string_append(record, string_from_number(y).view());
        set_str(unit, 9, record);
    }
    unit->set_colour(palette_colour(to_int(x), to_int(y)));
}

void Frames::MF_setcolourfromstring() {
    FrameObject* unit = script_arg_instance(1);
    if (!unit) return;
    RuntimeString record = get_lua_arg_string(2);
    if (keeps_colour_record(unit)) set_str(unit, 9, record);
    unit->set_colour(palette_colour(read_palette_cell(record)));
}

void Frames::MF_defaultcolour() {
    FrameObject* unit = script_arg_instance(1);
    if (!unit) return;
    if (keeps_colour_record(unit)) set_str(unit, 9, empty_string);
    unit->set_colour(0xFFFFFF);
}

void Frames::MF_updatelevelcolour() {
    if (FrameObject* unit = script_arg_instance(1)) unit->set_colour(palette_colour(read_palette_cell(str(unit, 9))));
}

void Frames::MF_updatelevelcolours() {
    if (select_where(instances_level, [](FrameObject*) { return true; }))
        for_each_selected(instances_level, foreach_level_colour_slot, [this] { foreach_level_colour(); });
}

// MF_setdepthcolour(unit, x, y, amount): the palette colour with each byte lowered by the amount
// (not below 0; a raised byte keeps its low 8 bits).
void Frames::MF_setdepthcolour() {
    FrameObject* unit = script_arg_instance(1);
    if (!unit) return;
    uint32_t colour = palette_colour(to_int(get_lua_arg_number(2)), to_int(get_lua_arg_number(3)));
    double amount = get_lua_arg_number(4);
    uint32_t tint = 0;
    for (int shift : {0, 8, 16}) {
        double lowered = double((colour >> shift) & 0xFF) - amount;
        tint |= (uint32_t(to_int(lowered > 0 ? lowered : 0)) & 0xFF) << shift;
    }
    unit->set_colour(tint);
}

void Frames::MF_setanim() {
    if (Active* sprite = script_arg_sprite(1)) sprite->force_animation(to_int(get_lua_arg_number(2)));
}

void Frames::MF_setanimspeed() {
    if (Active* sprite = script_arg_sprite(1)) sprite->set_animation_speed(to_int(get_lua_arg_number(2)));
}

void Frames::MF_animframe() {
    if (!group_ingame) return;
    if (Active* sprite = script_arg_sprite(1)) {
        sprite->force_frame(to_int(get_lua_arg_number(2)));
        sprite->restore_frame();
    }
}

// MF_visible(name, state): every interface element (qualifier_7) and object-list button back
// of that interface name.
void Frames::MF_visible() {
    RuntimeString name = get_lua_arg_string(1);
    double state = get_lua_arg_number(2);
    auto named = [&](FrameObject* o) { return string_equals(&str(o, 1), &name); };
    each_where(qualifier_7, named, [&](FrameObject* o) { show(o, state); });
    each_where(instances_Editor_objlistbuttonback, named, [&](FrameObject* o) { show(o, state); });
}

void Frames::MF_specialvisible() {
    if (FrameObject* o = script_arg_instance(1)) show(o, get_lua_arg_number(2));
}

// MF_specialvisible_string(name, state): every object of the special group (qualifier_9) of
// that name.
void Frames::MF_specialvisible_string() {
    RuntimeString name = get_lua_arg_string(1);
    double state = get_lua_arg_number(2);
    each_where(
        qualifier_9, [&](FrameObject* o) { return string_equals(&str(o, 1), &name); },
        [&](FrameObject* o) { show(o, state); });
}
