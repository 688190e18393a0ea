// For-each passes over a level's special objects and the map's level icons: handing each special
// object to the scripts once after loading, counting the map's levels and won levels, and
// removing a hint object.
//
// A special object's data text (string 5) is its kind and parameters separated by commas, or for
// signs by equals signs; the passes read it through the two string parsers, loaded again before
// every use because a script called in between may have loaded them with something else.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"

namespace {

// Element k (from 1) of the parser after loading it with the text; empty past the end.
const RuntimeString& element(InstanceList& parser_list, const RuntimeString& text, int32_t k) {
    StringParser* parser = static_cast<StringParser*>(parser_list.newest);
    if (!parser) return empty_string;
    parser->set_source(text);
    return parser->get_element(k);
}

bool is(const RuntimeString& a, const RuntimeString& b) { return string_equals(&a, &b); }

// Levels counted and won levels counted, in numbers 0 and 1 of Data_vars.
void count_level(bool won) {
    add_num(frames.instances_Data_vars, 0, 1);
    if (won) add_num(frames.instances_Data_vars, 1, 1);
}

}  // namespace

// Hands the special object to the scripts by its kind, then always as a whole, and removes it.
// Flag 15 marks it handled at once, so a second pass before the destroy queue has taken it
// neither calls the scripts again nor destroys it twice.
void Frames::foreach_handle_special() {
    FrameObject* o = foreach_handle_special_slot;
    auto pending = [&] { return group_ingame && !flag(o, 15); };
    // Element k of the data text split at commas, or at equals signs.
    auto c = [&](int32_t k) -> RuntimeString { return element(instances_String_Parser_comma, str(o, 5), k); };
    auto e = [&](int32_t k) -> RuntimeString { return element(instances_String_Parser_equals, str(o, 5), k); };
    double id = fixed_value(o);

    if (pending()) set_str(o, 1, c(1));
    if (pending()) {
        RuntimeString kind = e(1);
        if (is(kind, str_sign) || is(kind, str_sign_lang)) set_str(o, 1, kind);
    }
    if (pending() && is(c(1), str_controls)) call_script(str_handlespecial, id, c(1), script_table(c(2)));
    if (pending() && is(c(1), str_level)) {
        set_str(o, 3, c(2));
        call_script(str_handlespecial, id, c(1), script_table(c(2), c(3), c(4), c(5), c(6), c(7), c(8), c(9)));
    }
    if (pending() && is(c(1), str_level) && world_save_value(c(2)) == 3 && num(instances_Data_editor, 17) == 1)
        add_num(instances_Data_general_4, 7, 1);
    if (pending() && is(c(1), str_flower)) call_script(str_handlespecial, id, c(1), script_table(c(2), c(3), c(4)));
    if (pending() && is(c(1), str_art)) call_script(str_handlespecial, id, c(1), script_table());
    if (pending() && is(e(1), str_sign)) call_script(str_handlespecial, id, e(1), script_table(e(2), e(3), e(4)));
    if (pending() && is(e(1), str_sign_lang)) call_script(str_handlespecial, id, e(1), script_table(e(2), e(3), e(4)));
    if (pending()) call_script(str_handlespecial_custom, id, str(o, 5), c(1), e(1), num(o, 3), num(o, 4));
    if (pending()) {
        o->destroy();
        set_flag(o, 15, true);
    }
}

// A level icon of the map counts unless it carries flag 14 or 15; on the main world's map
// "106level" the icons of "264level" and "283level" count in neither number.
void Frames::count_map_level() {
    FrameObject* icon = count_map_level_slot;
    if (!group_ingame || flag(icon, 14) || flag(icon, 15)) return;
    const RuntimeString& stem = str(icon, 3);
    if (is(str(instances_Data_general, 1), str_keki) && is(str(instances_Data_general, 2), str_106level) &&
        (is(stem, str_264level) || is(stem, str_283level)))
        return;
    count_level(world_save_value(stem) == 3);
}

// A special object that links to a level counts as a level, and as won when its level is.
void Frames::count_map_special() {
    FrameObject* o = count_map_special_slot;
    if (!group_ingame || !is(str(o, 1), str_level) || flag(o, 14)) return;
    count_level(!str(o, 3).empty() && world_save_value(str(o, 3)) == 3);
}

void Frames::destroy_current_instance() {
    if (group_ingame) destroy_current_instance_slot->destroy();
}
