// Choosing the hotbar slot in the editor's map view (number 0 of Data_editor_4, -1 for none): the
// digit keys 1 to 9 and 0 choose slots 0 to 9, the controller's page controls step through them,
// a click on a hotbar button chooses it and takes its object in hand; the controller's lock and
// clear controls act on the current slot. A choice runs the loop "hotbar_updatetile", which puts
// the slot's object in hand.
#include <SDL.h>

#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "platform/input.h"

namespace {

double current_slot() { return num(frames.instances_Data_editor_4, 0); }
bool in_tutorial() { return num(frames.instances_Data_editor_4, 22) != 0; }
bool map_view_free() { return menu_is(str_editor) && !menu_locked(); }

void choose(double slot, const char* sound) {
    set_num(frames.instances_Data_editor_4, 0, slot);
    frames.run_loop<Loop::hotbar_updatetile>(1);
    play_variant_sound(sound, 5, true);
}

// Digit key `key` chooses slot `slot`.
void choose_by_key(int key, double slot) {
    if (!frames.group_editor || !is_key_pressed(key) || is_key_down(SDLK_LCTRL) || !map_view_free() || in_tutorial())
        return;
    choose(slot, "editor_chok");
}

// The controller's page control (number `control` of Data_controls_editor) steps by `step`,
// slot 9 followed by slot 0.
void page(int control, double step) {
    Frames& f = frames;
    if (!f.group_editor || !menu_is(str_editor) || num(f.instances_Data_controls_editor, control) != 1 ||
        menu_locked() || is_key_down(SDLK_LSHIFT) || in_tutorial() || num(f.instances_Data_editor_4, 21) != 0)
        return;
    choose(std::fmod(current_slot() + 10 + step, 10), "editor_chk");
}

// The current slot's buttons selected; true when there is one.
bool select_current_slot() {
    double slot = current_slot();
    return select_where(frames.instances_Editor_hotbarbutton, [slot](FrameObject* o) { return num(o, 1) == slot; });
}

}  // namespace

void Frames::editor_hotbar_key_1() { choose_by_key(SDLK_1, 0); }
void Frames::editor_hotbar_key_2() { choose_by_key(SDLK_2, 1); }
void Frames::editor_hotbar_key_3() { choose_by_key(SDLK_3, 2); }
void Frames::editor_hotbar_key_4() { choose_by_key(SDLK_4, 3); }
void Frames::editor_hotbar_key_5() { choose_by_key(SDLK_5, 4); }
void Frames::editor_hotbar_key_6() { choose_by_key(SDLK_6, 5); }
void Frames::editor_hotbar_key_7() { choose_by_key(SDLK_7, 6); }
void Frames::editor_hotbar_key_8() { choose_by_key(SDLK_8, 7); }
void Frames::editor_hotbar_key_9() { choose_by_key(SDLK_9, 8); }
void Frames::editor_hotbar_key_0() { choose_by_key(SDLK_0, 9); }

void Frames::editor_hotbar_page_next() { page(22, 1); }
void Frames::editor_hotbar_page_prev() { page(23, -1); }

// A clicked hotbar button: its slot is chosen and its object taken in hand.
void Frames::editor_hotbar_click() {
    if (!group_editor || !map_view_free()) return;
    if (!select_where(instances_Editor_hotbarbutton, [](FrameObject* o) { return num(o, 14) == 1; })) return;
    FrameObject* button = first_selected(instances_Editor_hotbarbutton);
    set_num(instances_Data_editor_4, 0, num(button, 1));
    set_str(instances_Editor_levelplacer, 0, str(button, 0));
    set_num(instances_Editor_levelplacer, 3, num(button, 3));
    set_num(instances_Editor_levelplacer, 4, num(button, 4));
    run_loop<Loop::hotbar_updatetile>(1);
    play_variant_sound("editor_chok", 5, true);
}

// The controller's lock control locks or unlocks the current slot, with a flair on its button.
void Frames::editor_hotbar_lock() {
    if (!group_editor || num(instances_Data_controls_editor_3, 5) != 1 || !select_current_slot() || in_tutorial() ||
        current_slot() < 0 || !menu_is(str_editor))
        return;
    for_selected(instances_Editor_hotbarbutton, [](FrameObject* o, int32_t) { set_num(o, 2, 1 - num(o, 2)); });
    FrameObject* first_flair = nullptr;
    for_selected(instances_Editor_hotbarbutton, [&](FrameObject* o, int32_t) {
        FrameObject* flair = create_instance(instances_Editor_flair, position_x(o), position_y(o),
                                             o->layer ? o->layer->index : 0);
        if (!first_flair) first_flair = flair;
    });
    if (first_flair) first_flair->set_layer(2);
    play_variant_sound("editor_lock", 4, true);
}

// The controller's clear control empties the current slot (its lock stays) and hides its picture.
void Frames::editor_hotbar_clear_slot() {
    if (!group_editor || num(instances_Data_controls_editor_3, 6) != 1 || !menu_is(str_editor) || current_slot() < 0 ||
        !select_current_slot())
        return;
    double slot = current_slot();
    if (!select_where(instances_Editor_thumbnail_hotbar, [slot](FrameObject* o) { return num(o, 1) == slot; }) ||
        in_tutorial())
        return;
    for_selected(instances_Editor_hotbarbutton, [](FrameObject* o, int32_t) {
        set_str(o, 0, empty_string);
        set_num(o, 3, -1);
        set_num(o, 4, -1);
    });
    for_selected(instances_Editor_thumbnail_hotbar, [](FrameObject* o, int32_t) {
        set_str(o, 0, empty_string);
        o->set_visible(false);
    });
}
