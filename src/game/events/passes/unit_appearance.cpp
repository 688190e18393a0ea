// The look that units and level objects keep as data in their variables, turned into their tint
// and effect parameters: eight effect parameters from string 5, a darkened palette tint from the
// depth record "x,y,amount" in string 8, a palette tint from the colour record "x,y" in string 9;
// and the script hooks that adjust single units (colour, vision walls, position correction).
#include <cstring>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "runtime/numbers.h"

namespace {

// Element k of the comma parser's source as a number; missing or empty reads 0.
double element_number(StringParser* parser, int32_t k) {
    return parser ? string_to_number(parser->get_element(k)) : 0;
}

// Each colour byte lowered by the amount, not below 0 (a raised byte keeps its low 8 bits).
uint32_t darkened_colour(uint32_t colour, double amount) {
    uint32_t tint = 0;
    for (int shift : {0, 8, 16}) {
        const double lowered = double((colour >> shift) & 0xFF) - amount;
        tint |= (uint32_t(to_int(lowered > 0 ? lowered : 0)) & 0xFF) << shift;
    }
    return tint;
}

StringParser* parse_record(const RuntimeString& record) {
    StringParser* parser = comma_parser();
    if (parser) parser->set_source(record);
    return parser;
}

}  // namespace

void Frames::foreach_effect_params() {
    if (!group_ingame) return;
    static constexpr const char* names[8] = {"w1", "w2", "h1", "h2", "wc1", "wc2", "hc1", "hc2"};
    FrameObject* o = foreach_effect_params_slot;
    StringParser* parser = parse_record(str(o, 5));
    if (!o->effect_parameters) o->effect_parameters = alloc_effect_parameters();
    for (int32_t k = 0; k < 8; ++k)
        o->effect_parameters->set(names[k], uint32_t(std::strlen(names[k])), element_number(parser, k + 1));
}

// The unit the view follows (number 17 of Data_sprite) keeps the tint it has.
void Frames::foreach_palette_colour() {
    FrameObject* o = foreach_palette_colour_slot;
    if (!group_ingame || num(o, 20) == num(instances_Data_sprite, 17)) return;
    StringParser* parser = parse_record(str(o, 8));
    const double x = element_number(parser, 1), y = element_number(parser, 2), amount = element_number(parser, 3);
    o->set_colour(darkened_colour(palette_colour(to_int(x), to_int(y)), amount));
}

void Frames::foreach_particle_colour() {
    FrameObject* o = foreach_particle_colour_slot;
    o->set_colour(palette_colour(read_palette_cell(str(o, 9))));
}

void Frames::foreach_level_colour() {
    FrameObject* o = foreach_level_colour_slot;
    o->set_colour(palette_colour(read_palette_cell(str(o, 9))));
}

void Frames::request_unit_colour_update() {
    call_script(str_updateunitcolour, fixed_value(request_unit_colour_update_slot), true);
}

void Frames::foreach_vision_wall() {
    FrameObject* o = foreach_vision_wall_slot;
    if (group_ingame && num(o, 0) != 4) call_script(str_setupvision_wall, fixed_value(o));
}

// Mode (number 10) 0 corrects with no swing; mode 1 with a swing of -4 to 4 over 3.6 seconds of
// frame time. The swing goes to the script as a floating-point number even when it is whole.
void Frames::foreach_position_correct() {
    FrameObject* o = foreach_position_correct_slot;
    for (double mode : {0.0, 1.0}) {
        if (!group_ingame || flag(o, 15) || num(o, 10) != mode) continue;
        const double swing = mode == 0 ? 0 : cosd(to_int(time * 1000) * 0.1) * 4;
        push_script_arg(fixed_value(o));
        push_script_arg(num(instances_Data_general_2, 3));
        push_script_arg(num(instances_Data_general_2, 12));
        push_lua_arg_double(swing);
        call_lua_function(str_poscorrect);
    }
}
