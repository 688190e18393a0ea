// For-each passes of the level editor and its menus: the texts of control icons and editor
// buttons queued on the text object, the pieces that stay attached to an editor button or a
// custom HUD text, an object-list button looked up by name, and tag buttons switched off. An
// instance belongs to the current one when its number variable 0 holds the current instance's
// fixed value; a value that names no instance belongs to nothing.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/keki_object.h"

namespace {

bool belongs_to(FrameObject* o, FrameObject* owner) { return object_from_fixed(num(o, 0)) == owner; }

// The text object's centred text at (x, y), truncated; nothing without a text object.
void queue_centred_text(const RuntimeString& text, int32_t size, double x, double y) {
    if (frames.instances_Keki_Extension.newest) KekiObject::draw_centered_text(text, size, to_int(x), to_int(y));
}

// The text a control icon shows beside itself, or null: its label, or one of its two alternative
// texts (string variables 5 and 6) while the alternatives are switched on.
const RuntimeString* control_icon_text(FrameObject* icon) {
    bool object_list = menu_is(str_currobjlist);
    double second = num(frames.instances_Data_controls_editor_2, 23), third = num(frames.instances_Data_editor_4, 21);
    const RuntimeString &label = str(icon, 4), &text_5 = str(icon, 5), &text_6 = str(icon, 6);
    if (object_list || (second == 0 && third == 0) || (text_5.empty() && text_6.empty())) return &label;
    if (second == 1 && third == 0 && !text_5.empty()) return &text_5;
    if (third == 1 && !text_6.empty()) return &text_6;
    return nullptr;
}

}  // namespace

// One control icon: its text at size 14 on the side of the icon its number variable 10 names
// (0 right, 1 above, 2 left, 3 below), d (number 8 of Data_sprite) away from it.
void Frames::control_icon_labels() {
    FrameObject* icon = control_icon_labels_slot;
    double side = num(icon, 10);
    if (!(side == 0 || side == 1 || side == 2 || side == 3)) return;
    const RuntimeString* text = control_icon_text(icon);
    if (!text) return;
    double d = num(instances_Data_sprite, 8), x = position_x(icon), y = position_y(icon);
    if (side == 1) y -= d;
    else if (side == 3) y += d;
    else {
        double beside = KekiObject::get_text_width(*text, 14) * 0.5 + d * 0.75;
        x += side == 0 ? beside : -beside;
    }
    queue_centred_text(*text, 14, x, y);
}

void Frames::editor_button_texts() {
    FrameObject* button = editor_button_texts_slot;
    queue_centred_text(str(button, 4), to_int(num(instances_Data_general_5, 9) * 12 + 16), position_x(button),
                       position_y(button) - 1);
}

// The pieces of one editor button follow it: the frame pieces (qualifier_11) sit round it by
// their numbers 1 to 4 and take its colour and direction; its side pieces mirror its toggle
// state and hide with it.
void Frames::editor_button_attachments() {
    FrameObject* button = editor_button_attachments_slot;
    auto mine = [button](FrameObject* o) { return belongs_to(o, button); };
    double d = num(instances_Data_sprite, 8);
    each_where(qualifier_11, mine, [&](FrameObject* piece) {
        piece->set_position(to_int(position_x(button) + d * num(piece, 1) * 0.5 * num(piece, 3)),
                            to_int(position_y(button) + d * num(piece, 2) * 0.5 * num(piece, 4)));
        piece->set_colour(button->colour);
        piece->set_direction(button->get_direction(), true);
    });
    each_where(instances_Editor_button_s_edge, mine, [&](FrameObject* side) {
        side->set_colour(palette_colour(0, 3));
        set_num(side, 15, num(button, 16));
        set_num(side, 2, flag(button, 18) ? 1 : 0);
    });
    if (!is_shown(button))
        each_where(instances_Editor_button_s_edge, mine, [](FrameObject* side) {
            set_num(side, 2, 1);
            side->set_visible(false);
        });
}

// One button with a custom text, placed at the slide offset (numbers 24 and 25 of Data_editor_2)
// with its letters and texts.
void Frames::custom_text_placement() {
    FrameObject* button = custom_text_placement_slot;
    double x = num(instances_Data_editor_2, 24), y = num(instances_Data_editor_2, 25);
    button->set_position(to_int(x + num(button, 17)), to_int(y + num(button, 18)));
    each_where(
        instances_Letter, [&](FrameObject* o) { return is_shown(o) && belongs_to(o, button); },
        [&](FrameObject* letter) { letter->set_position(to_int(x + num(letter, 5)), to_int(y + num(letter, 6))); });
    each_where(
        instances_Hud_customtext, [&](FrameObject* o) { return num(o, 2) == 0 && belongs_to(o, button); },
        [&](FrameObject* text) { text->set_position(to_int(x + num(text, 14)), to_int(y + num(text, 15))); });
}

// The object-list button of the level placer's object: its place in the grid (numbers 6 and 7)
// goes to numbers 20 and 21 of Data_editor_3.
void Frames::objlist_button_lookup() {
    if (!group_editor) return;
    FrameObject* button = objlist_button_lookup_slot;
    if (!string_equals(&str(instances_Editor_levelplacer, 0), &str(button, 4))) return;
    set_num(instances_Data_editor_3, 20, num(button, 6));
    set_num(instances_Data_editor_3, 21, num(button, 7));
}

void Frames::foreach_tag_clear() {
    if (!group_editor) return;
    FrameObject* button = foreach_tag_clear_slot;
    set_num(button, 16, 0);
    call_script(str_updatebuttoncolour, fixed_value(button), int32_t(0));
}
