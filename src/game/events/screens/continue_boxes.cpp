// The continue boxes of the main menu: shown beside the "continue" buttons on a click or a hover,
// filled from the settings file's last game (world, slot, slot name) with the world's icon and a
// text the scripts draw, kept beside their buttons, and hidden and emptied when the menu goes.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

// A box is visible when it is shown on a visible layer.
bool box_visible(FrameObject* o) { return is_shown(o); }

// A button counts as a continue button when its string 0 is "continue".
bool is_continue_button(FrameObject* o) { return string_equals(&str(o, 0), &str_continue); }

// The selection this leaves on the buttons pairs them with boxes by position: continue_boxes_place
// moves the i-th selected box to the i-th selected button.
bool select_continue_buttons() { return select_where(frames.instances_Editor_editorbutton, is_continue_button); }

// Number 0 of a box is its filled mark: 0 until continue_boxes_text has run for it, then 1 until
// continue_boxes_reset clears it. For example, select_visible_unfilled picks the boxes shown on a
// visible layer with number 0 = 0.
bool select_boxes(bool visible, double filled) {
    return select_where(frames.instances_Continue_box,
                        [&](FrameObject* o) { return box_visible(o) == visible && num(o, 0) == filled; });
}

bool select_visible_unfilled() { return select_boxes(true, 0); }
bool select_hidden_filled() { return select_boxes(false, 1); }

// The world's icon file: "./Data\Worlds\" + world + "\icon.png". The world comes from the
// settings file: false when the path would leave the game's folder.
bool icon_path(const RuntimeString& world, RuntimeString& path) {
    path = game_path((str_DOT_SLASH_Data_BS_Worlds_BS + world + str_BS_icon_DOT_png).view());
    return !path.empty();
}

// The texts of the boxes: letters (string 0) or custom texts (string 1) named "ContinueText".
bool is_continue_letter(FrameObject* o) { return string_equals(&str(o, 0), &str_ContinueText); }
bool is_continue_custom(FrameObject* o) { return string_equals(&str(o, 1), &str_ContinueText); }

// The i-th matching text goes to the i-th visible filled box, offset by its own numbers dx and dy.
// For example, a box at x 200 and a letter whose number 3 is 10 put the letter at x 210.
void place_texts(InstanceList& texts, bool (*is_text)(FrameObject*), int dx, int dy) {
    if (!select_where(frames.instances_Continue_box, [](FrameObject* o) { return box_visible(o) && num(o, 0) == 1; }))
        return;
    if (!select_where(texts, is_text)) return;
    for_selected(texts, [&](FrameObject* o, int32_t i) {
        FrameObject* box = nth_selected(&frames.instances_Continue_box, i);
        o->set_x(to_int(position_x(box) + num(o, dx)));
        o->set_y(to_int(position_y(box) + num(o, dy)));
    });
}

}  // namespace

void Frames::continue_boxes_show_on_click() {
    if (menu_is(str_main) && button_is(str_continue) && select_continue_buttons())
        every_set_visible(instances_Continue_box, true);
}

void Frames::continue_boxes_show_on_hover() {
    // First the buttons under the mouse are selected. The filter then narrows them to shown
    // continue buttons, and the boxes appear only if one remains.
    if (!select_where(instances_Editor_editorbutton, [](FrameObject* o) { return o->is_under_mouse(); })) return;
    if (!menu_is(str_main)) return;
    if (filter(instances_Editor_editorbutton, [](FrameObject* o) { return box_visible(o) && is_continue_button(o); }))
        every_set_visible(instances_Continue_box, true);
}

// Fill, continue_icons_load and continue_boxes_text all need visible unfilled boxes, and only
// continue_boxes_text sets the filled mark. So the other two must run before it in a tick, or they
// find nothing to do.
void Frames::continue_boxes_fill() {
    if (!select_visible_unfilled()) return;
    INI* settings = newest_ini(instances_Ini_settings);
    for_selected(instances_Continue_box, [&](FrameObject* o, int32_t) {
        if (!settings) return;
        set_num(o, 1, settings->get_value(str_savegame, str_slot, 0));
        set_str(o, 0, settings->get_string(str_savegame, str_world));
        set_str(o, 1, settings->get_string(str_slotnames, string_from_number(num(o, 1))));
    });
    select_all(&instances_Continue_icon);
    // Clearing the icons' number 0 keeps continue_icons_place from showing them until
    // continue_icons_load has run again.
    for_selected(instances_Continue_icon, [](FrameObject* o, int32_t) { set_num(o, 0, 0); });
}

// The file test (a look at the disk) comes after the cheap one, which fails in most ticks.
void Frames::continue_icons_load() {
    if (!select_visible_unfilled()) return;
    RuntimeString path;
    // This check uses the list's string 0; each icon is then loaded from the world of its own
    // paired box.
    if (!icon_path(str(instances_Continue_box, 0), path) || !file_exists(path)) return;
    select_all(&instances_Continue_icon);
    for_selected(instances_Continue_icon, [&](FrameObject* icon, int32_t i) {
        FrameObject* box = nth_selected(&instances_Continue_box, i);
        RuntimeString box_icon;
        if (icon_path(str(box, 0), box_icon))
            static_cast<Active*>(icon)->replace_frame(box_icon, 0, 0, 0, 100000, 100000, 100000, 100000,
                                                      int32_t(0xff000000));
        else
            log_line("Not a world folder name: \"", str(box, 0), "\"; no continue icon");
        // The icon is marked loaded even when its world name is rejected, so it is still placed,
        // with the frame it had.
        set_num(icon, 0, 1);
    });
}

void Frames::continue_boxes_text() {
    if (!select_visible_unfilled()) return;
    // The first box is taken before the marking, as the script's argument. Once marked, the fill
    // chain stops in the next tick.
    FrameObject* first = first_selected(instances_Continue_box);
    for_selected(instances_Continue_box, [](FrameObject* o, int32_t) { set_num(o, 0, 1); });
    call_script(str_continuetext, fixed_value(first), fixed_value(newest(instances_Continue_icon)));
}

// These removals select hidden filled boxes, so they must run before continue_boxes_reset clears
// the mark, or the texts stay.
void Frames::continue_text_remove_letters() {
    if (select_hidden_filled()) destroy_where(instances_Letter, is_continue_letter);
}

void Frames::continue_text_remove_custom() {
    if (select_hidden_filled()) destroy_where(instances_Hud_customtext, is_continue_custom);
}

void Frames::continue_boxes_reset() {
    if (!select_hidden_filled()) return;
    select_all(&instances_Continue_icon);
    for_selected(instances_Continue_icon, [](FrameObject* o, int32_t) { set_num(o, 0, 0); });
    for_selected(instances_Continue_box, [](FrameObject* o, int32_t) { set_num(o, 0, 0); });
}

void Frames::continue_boxes_place() {
    if (!select_where(instances_Continue_box, [](FrameObject* o) { return num(o, 0) == 1; })) return;
    if (!select_continue_buttons()) return;
    for_selected(instances_Continue_box, [&](FrameObject* box, int32_t i) {
        FrameObject* button = nth_selected(&instances_Editor_editorbutton, i);
        box->set_y(position_y(button));
        // For example, a button whose edge 2 is at 300 puts its box at x 312.
        box->set_x(button->get_box_edge(2) + 12);
    });
}

void Frames::continue_icons_place() {
    if (!select_where(instances_Continue_box, [](FrameObject* o) { return num(o, 0) == 1; })) return;
    if (!select_where(instances_Continue_icon, [](FrameObject* o) { return num(o, 0) == 1; })) return;
    for_selected(instances_Continue_icon, [&](FrameObject* icon, int32_t i) {
        icon->set_visible(true);
        FrameObject* box = nth_selected(&instances_Continue_box, i);
        icon->set_position(position_x(box), position_y(box));
    });
}

void Frames::continue_text_place_letters() { place_texts(instances_Letter, is_continue_letter, 3, 4); }

void Frames::continue_text_place_custom() { place_texts(instances_Hud_customtext, is_continue_custom, 7, 8); }

void Frames::continue_boxes_hide() {
    // This runs only when some box is still shown after the main menu has gone. The boxes it hides
    // stay filled, which sets off the text removal and the reset.
    if (!select_where(instances_Continue_box, box_visible) || menu_is(str_main)) return;
    for_selected(instances_Continue_box, [](FrameObject* o, int32_t) {
        o->set_position(163, -191);
        o->set_visible(false);
    });
    select_all(&instances_Continue_icon);
    for_selected(instances_Continue_icon, [](FrameObject* o, int32_t) {
        o->set_position(163, -191);
        o->set_visible(false);
    });
}

void Frames::continue_boxes_highlight_clear() {
    if (!select_where(instances_Continue_box, [](FrameObject* o) { return box_visible(o) && num(o, 0) == 1; }))
        return;
    if (!menu_is(str_main) || !select_continue_buttons()) return;
    // Only boxes whose number 12 is 1 lose that mark and take the palette tint.
    if (!filter(instances_Continue_box, [](FrameObject* o) { return num(o, 12) == 1; })) return;
    uint32_t tint = palette_colour(3, 2);
    for_selected(instances_Continue_box, [&](FrameObject* o, int32_t) {
        set_num(o, 12, 0);
        o->set_colour(tint);
    });
}
