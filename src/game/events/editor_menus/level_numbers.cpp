// Level number displays and the icons menu. A display (Editor_levelnum, Editor_number) shows its
// number (number 1) as the animation frame and its style (number 2: -2 none, -1 icon, 0 to 2) as
// the direction. In the add-level menu the display whose number 0 is 0 is the working copy of the
// edited level's number and style (numbers 12 and 13 of the level): loaded when the menu opens and
// written back every tick. The icons menu sets it to an icon (style -1) or returns unchanged.
#include "game/events/editor_menus/edited_object.h"
#include "game/frame/state.h"
#include "objects/active.h"

using editor_menus::select_edited_level;

namespace {

InstanceList& displays() { return frames.instances_Editor_levelnum; }

// The add-level menu's display (number 0 is 0), selected; false when there is none.
bool select_menu_display() {
    return select_where(displays(), [](FrameObject* o) { return num(o, 0) == 0; });
}

// Frame = number and direction = style of every instance of the list (the direction keeps its low
// five bits, so the icon style -1 is direction 31).
void draw_number(FrameObject* o) {
    if (Active* sprite = sprite_of(o)) sprite->force_frame(to_int(num(o, 1)));
    o->set_direction(to_int(num(o, 2)), true);
}

}  // namespace

void Frames::editor_addlevel_show_selector() {
    if (in_editor_menu(str_addlevel)) show_selector(true);
}

void Frames::editor_addlevel_load_number() {
    if (!in_editor_menu(str_addlevel) || !select_menu_display() || !select_edited_level()) return;
    if (!once_condition(once_stamp[once_addlevel_load_number], loop_count)) return;
    FrameObject* level = first_selected(instances_level);
    for_selected(displays(), [level](FrameObject* o, int32_t) {
        set_num(o, 2, num(level, 13));
        set_num(o, 1, num(level, 12));
    });
}

void Frames::editor_addlevel_hide_hidden_style() {
    if (in_editor_menu(str_addlevel))
        show_where(displays(), false, [](FrameObject* o) { return num(o, 0) == 0 && num(o, 2) == -2; });
}

void Frames::editor_addlevel_setup() {
    if (!in_editor_menu(str_addlevel) || !select_menu_display()) return;
    if (!once_condition(once_stamp[once_addlevel_setup], loop_count)) return;
    set_num(instances_Data_editor_3, 15, 1);
    newest_set_visible(instances_Editor_tileplacer, false);
    set_num(instances_Data_editor, 0, 0);
    if (FrameObject* background = instances_Pausemenu_background.newest) {
        background->set_visible(true);
        background->set_position(0, 0);
    }
    show_selected(displays(), true);
}

// Every display drawn in its frame and direction, and every level and display made opaque first;
// the displays that are not icon-menu ones are then dimmed.
void Frames::editor_levelnum_draw() {
    if (!group_editor) return;
    each_instance(displays(), draw_number);
    each_instance(instances_level, [](FrameObject* o) { set_alpha(o, 255); });
    each_instance(displays(), [](FrameObject* o) { set_alpha(o, 255); });
    each_instance(instances_Editor_number, [](FrameObject* o) {
        draw_number(o);
        set_alpha(o, 255);
    });
}

void Frames::editor_levelnum_dim_55() {
    if (!group_editor) return;
    each_where(displays(), [](FrameObject* o) { return !flag(o, 1) && num(o, 4) == 0; },
               [](FrameObject* o) { set_alpha(o, 55); });
}

void Frames::editor_levelnum_dim_155() {
    if (!group_editor) return;
    each_where(
        displays(),
        [](FrameObject* o) { return num(o, 4) == 1 && !flag(o, 1) && num(o, 0) != -1 && num(o, 0) != 0; },
        [](FrameObject* o) { set_alpha(o, 155); });
}

// "return": the display keeps its style, which the scripts show as the chosen button "l1" to "l5"
// (style + 2).
void Frames::editor_icons_return() {
    if (!in_editor_menu(str_icons)) return;
    if (!select_where(instances_Editor_editorbutton,
                      [](FrameObject* o) { return str_is(o, 0, str_return) && num(o, 14) == 1; }))
        return;
    if (!select_menu_display()) return;
    show_selected(displays(), true);
    set_num(instances_Data_vars, 10, num(first_selected(displays()), 2));
    lock_menu(5);
    every_set_visible(instances_Editor_colourselector, true);
    call_script(str_closemenu);
    call_script(str_makeselection, script_table(str_l1, str_l2, str_l3, str_l4, str_l5),
                num(instances_Data_vars, 10) + 2);
    run_loop<Loop::removeicons>(1);
}

// A chosen icon becomes the display's number, with the icon style.
void Frames::editor_icons_choose() {
    if (!in_editor_menu(str_icons)) return;
    if (!select_where(instances_Editor_spritebutton, [](FrameObject* o) { return num(o, 14) == 1; })) return;
    if (!select_menu_display()) return;
    for_selected(displays(), [this](FrameObject* o, int32_t k) {
        set_num(o, 1, num(paired_selected(instances_Editor_spritebutton, k), 1));
        set_num(o, 2, -1);
        o->set_visible(true);
    });
    run_loop<Loop::removeicons>(1);
    call_script(str_closemenu);
    lock_menu(5);
    every_set_visible(instances_Editor_colourselector, true);
}

void Frames::editor_addlevel_write_back() {
    if (!group_editor || !select_edited_level() || !select_menu_display()) return;
    FrameObject* display = first_selected(displays());
    for_selected(instances_level, [display](FrameObject* o, int32_t) {
        set_num(o, 12, num(display, 1));
        set_num(o, 13, num(display, 2));
    });
}
