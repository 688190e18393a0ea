// For-each passes of the menus and the editor: the parts attached to buttons (letters, texts,
// icons, thumbnails, tutorial arrows) follow their buttons, the level selector of a multiple-level
// choice follows its entry, and sets of buttons are handed to the scripts.
#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "objects/data_objects.h"
#include "runtime/numbers.h"

namespace {

// Every instance of the list whose number 0 holds the owner.
template <class Act>
void each_held_by(InstanceList& list, FrameObject* owner, Act act) {
    each_where(list, [owner](FrameObject* o) { return holds(o, 0, owner); }, act);
}

}  // namespace

// The editor button B: its letters and texts at their offsets from it, its icons on it.
void Frames::foreach_editor_button_parts() {
    FrameObject* button = foreach_editor_button_parts_slot;
    const int32_t x = position_x(button), y = position_y(button);
    if (group_editor)
        each_held_by(instances_Letter, button,
                     [&](FrameObject* o) { o->set_position(to_int(x + num(o, 3)), to_int(y + num(o, 4))); });
    if (group_editor)
        each_held_by(instances_Hud_customtext, button,
                     [&](FrameObject* o) { o->set_position(to_int(x + num(o, 4)), to_int(y + num(o, 5))); });
    if (group_editor) each_held_by(instances_Editor_ebutton_icon, button, [&](FrameObject* o) { o->set_position(x, y); });
}

// The hotbar button B: the pictures of its slot (number 1) on it.
void Frames::foreach_hotbar_thumbnail() {
    if (!group_editor) return;
    FrameObject* button = foreach_hotbar_thumbnail_slot;
    const int32_t x = position_x(button), y = position_y(button);
    each_where(instances_Editor_thumbnail_hotbar, [button](FrameObject* o) { return num(o, 1) == num(button, 1); },
               [&](FrameObject* o) { o->set_position(x, y); });
}

// The sprite thumbnail T: on the sprite button its number 0 names, in front.
void Frames::foreach_sprite_thumbnail() {
    if (!group_editor) return;
    FrameObject* thumbnail = foreach_sprite_thumbnail_slot;
    if (FrameObject* button = held_instance(instances_Editor_spritebutton, num(thumbnail, 0))) {
        thumbnail->set_position(position_x(button), position_y(button));
        move_to_front(thumbnail);
    }
}

// The thumbnail T: at the button its number 0 names, offset by its numbers 1 and 2.
void Frames::foreach_active_thumbnail() {
    FrameObject* thumbnail = foreach_active_thumbnail_slot;
    if (FrameObject* button = held_instance(qualifier_7, num(thumbnail, 0))) {
        thumbnail->set_x(to_int(position_x(button) + num(thumbnail, 1)));
        thumbnail->set_y(to_int(position_y(button) + num(thumbnail, 2)));
    }
}

void Frames::foreach_level_thumbnail() {
    FrameObject* thumbnail = foreach_level_thumbnail_slot;
    if (FrameObject* button = held_instance(qualifier_7, num(thumbnail, 0))) {
        thumbnail->set_x(position_x(button));
        thumbnail->set_y(position_y(button));
    }
}

// The arrow base A: its two sides (number 1: 0 and 1) on it, turned 45 degrees either way.
void Frames::foreach_tutorial_arrow() {
    FrameObject* base = foreach_tutorial_arrow_slot;
    const int32_t x = position_x(base), y = position_y(base);
    for (double side : {0.0, 1.0}) {
        each_where(instances_Tutorial_arrow_side, [&](FrameObject* o) { return holds(o, 0, base) && num(o, 1) == side; },
                   [&](FrameObject* o) {
                       o->set_position(x, y);
                       o->set_angle(base->get_angle() + (side == 0 ? 45.0f : -45.0f), false);
                   });
    }
}

// The level button B of a multiple-level choice (string 0: "index,value"): when the selector
// stands at its index, the value is chosen and the selector moves beside the button.
void Frames::foreach_multiple_level_selector() {
    if (!group_ingame) return;
    FrameObject* button = foreach_multiple_level_selector_slot;
    StringParser* parser = comma_parser();
    FrameObject* selector = instances_Intro_selector.newest;
    if (!parser || !selector) return;
    parser->set_source(str(button, 0));
    if (num(selector, 0) != string_to_number(parser->get_element(1))) return;
    set_num(instances_Data_vars, 0, string_to_number(parser->get_element(2)));
    selector->set_x(to_int(button->get_box_edge(0) - 0.6 * num(instances_Data_general, 9)));
    selector->set_y(position_y(button));
}

// O is reported to "scrollarea" once (flag 8), as an element of the table argument its loop builds.
void Frames::scrollarea_collect() {
    FrameObject* o = scrollarea_collect_slot;
    set_flag(o, 8, true);
    push_lua_arg_number(fixed_value(o));
}

void Frames::rewrite_control_icon_text() {
    call_script(str_rewritecontrolicontext, fixed_value(rewrite_control_icon_text_slot));
}

// The tag button B, when switched on (number 16): its tag (second field of string 0) goes to the
// scripts' next call and onto the list of tags in string 7 of Data_editor_4, each with a comma.
void Frames::objlist_tag_collect() {
    if (!group_editor) return;
    FrameObject* button = objlist_tag_collect_slot;
    StringParser* parser = comma_parser();
    if (num(button, 16) != 1 || !parser) return;
    parser->set_source(str(button, 0));
    RuntimeString tag = parser->get_element(2);
    push_lua_arg_string(tag);
    set_str(instances_Data_editor_4, 7, str(instances_Data_editor_4, 7) + tag + str_COMMA);
}
