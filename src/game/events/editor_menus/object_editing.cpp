// The object-editing menus. While "objectedit" is open the edited object is shown as a live
// preview: tinted with its colour every tick and turned through its animation's directions every
// 26 ticks; a text object blinks between its colour and its active colour at those steps instead.
// The "object_colour" menu walks a marker over the palette to choose the object's colour or its
// active colour, loaded once from the scripts when the menu opens, and tints the object with it.
// The scripts own the colours; "getobjectcolour" names their palette cells.
#include <algorithm>

#include "game/events/editor_menus/edited_object.h"
#include "game/events/editor_tools/editor_tools.h"
#include "game/frame/state.h"

using editor_menus::edited_object;
using editor_menus::select_edited_object;

namespace {

InstanceList& marker() { return frames.instances_Editor_palettepicker; }

// Asks the scripts for the palette cell of the object's colour ("colour") or active colour
// ("active"); the cell is results 1 and 2.
void ask_object_colour(FrameObject* object, const RuntimeString& which) {
    call_script(str_getobjectcolour, fixed_value(object), which);
}
// The selected edited object takes the colour.
void tint_edited(uint32_t colour) {
    for_selected(frames.qualifier_0, [colour](FrameObject* o, int32_t) { o->set_colour(colour); });
}
// ... the colour of the cell that the last script call named.
void tint_with_answer() { tint_edited(palette_colour(script_int(1), script_int(2))); }

// --- The preview of "objectedit": a step every 26 ticks (number 2 of Data_vars counts them)

bool step_due() { return num(frames.instances_Data_vars, 2) > 25; }

// A step is due and the edited object exists (selected); `keep` narrows it further.
template <class Keep>
bool step_object(Keep keep) {
    return frames.group_editor && step_due() && select_edited_object() && filter(frames.qualifier_0, keep);
}
bool is_text(FrameObject* o) { return str_is(o, 1, str_text); }

// The blink of a text object: number 13 of Data_editor_3 says which colour it shows next.
void ask_text_colour(double phase, const RuntimeString& which) {
    if (!step_object(is_text) || num(frames.instances_Data_editor_3, 13) != phase) return;
    ask_object_colour(first_selected(frames.qualifier_0), which);
}

// An object of the animation type (number 2) takes its next direction from its current one.
template <class Next>
void step_direction(double type, Next next) {
    if (!step_object([type](FrameObject* o) { return num(o, 2) == type; })) return;
    set_num(frames.instances_Data_vars, 2, 0);
    for_selected(frames.qualifier_0, [&](FrameObject* o, int32_t) { o->set_direction(next(o->get_direction()), true); });
}

// The edited object of "objectedit" when it is not a text object, selected.
bool select_plain_object() {
    return in_editor_menu(str_objectedit) && select_edited_object() &&
           filter(frames.qualifier_0, [](FrameObject* o) { return !is_text(o); });
}

// --- The colour menu "object_colour": the marker's cell is numbers 3 and 4 of Editor_palettepicker

bool marker_on_palette() { return num(marker(), 3) >= 0 && num(marker(), 4) >= 0; }
uint32_t marker_colour() { return palette_colour(to_int(num(marker(), 3)), to_int(num(marker(), 4))); }

// Once per opening of the menu (or switch of number 20 of Data_editor), the marker takes the cell
// of the colour being edited.
void load_marker(uint32_t& stamp, double edited_colour, const RuntimeString& which) {
    if (!in_editor_menu(str_object_colour) || !select_edited_object() ||
        num(editor_tools::editor(), 20) != edited_colour)
        return;
    if (!once_condition(stamp, frames.loop_count)) return;
    ask_object_colour(first_selected(frames.qualifier_0), which);
    set_num(marker(), 3, script_int(1));
    set_num(marker(), 4, script_int(2));
}

// One step of the marker while the direction is held. The step stops on the palette's first and
// last cell; the object is tinted, even when the marker could not move.
void step_tint_marker(int coordinate, int control, int step) {
    if (!in_editor_menu(str_object_colour) || menu_locked()) return;
    double held = num(frames.instances_Data_controls, control);
    if (step > 0 ? held <= 0 : held >= 0) return;
    if (!select_edited_object()) return;
    if (!select_where(frames.instances_Editor_colourselector,
                      [](FrameObject* s) { return str_is(s, 1, str_object_colour); }))
        return;
    FrameObject* selector = first_selected(frames.instances_Editor_colourselector);
    double last = num(selector, coordinate - 3) - 1;
    set_num(marker(), coordinate, std::min(last, std::max(0.0, num(marker(), coordinate) + step)));
    tint_edited(marker_colour());
    lock_menu(10);
    play_variant_sound("click_", 5, true);
}

}  // namespace

void Frames::editor_objedit_timer() {
    if (in_editor_menu(str_objectedit)) add_num(instances_Data_vars, 2, 1);
}

void Frames::editor_objedit_text_colour() { ask_text_colour(0, str_colour); }
void Frames::editor_objedit_text_active() { ask_text_colour(1, str_active); }

void Frames::editor_objedit_text_tint() {
    if (!step_object(is_text)) return;
    tint_with_answer();
    set_num(instances_Data_editor_3, 13, 1 - num(instances_Data_editor_3, 13));
}

void Frames::editor_objedit_step_type_1() {
    step_direction(1, [](int32_t d) { return (d + 1) % 16; });
}
void Frames::editor_objedit_step_type_minus_1() {
    step_direction(-1, [](int32_t) { return 0; });
}
// Types 0, 2 and 3 turn a quarter of the 32 directions (the direction keeps its low five bits).
void Frames::editor_objedit_step_type_0() {
    step_direction(0, [](int32_t d) { return d + 8; });
}
void Frames::editor_objedit_step_type_2() {
    step_direction(2, [](int32_t d) { return d + 8; });
}
void Frames::editor_objedit_step_type_3() {
    step_direction(3, [](int32_t d) { return d + 8; });
}
void Frames::editor_objedit_step_type_4() {
    step_direction(4, [](int32_t d) { return (d + 1) % 4; });
}

void Frames::editor_objedit_timer_reset() {
    if (step_object([](FrameObject*) { return true; })) set_num(instances_Data_vars, 2, 0);
}

void Frames::editor_objedit_get_colour() {
    if (select_plain_object()) ask_object_colour(first_selected(qualifier_0), str_colour);
}

void Frames::editor_objedit_tint() {
    if (select_plain_object()) tint_with_answer();
}

void Frames::editor_objedit_show() {
    if (!in_editor_menu(str_objectedit) || !select_edited_object()) return;
    show_selected(qualifier_0, true);
}

void Frames::editor_objedit_show_numbers() {
    if (!in_editor_menu(str_objectedit)) return;
    if (!select_where(instances_Editor_number, [](FrameObject* o) { return str_is(o, 0, str_objectedit); })) return;
    if (num(instances_Data_editor_4, 22) == 0) show_selected(instances_Editor_number, true);
}

void Frames::editor_objcolour_load_colour() { load_marker(once_stamp[once_objcolour_load_colour], 0, str_colour); }
void Frames::editor_objcolour_load_active() { load_marker(once_stamp[once_objcolour_load_active], 1, str_active); }

void Frames::editor_objcolour_place_marker() {
    if (!in_editor_menu(str_object_colour)) return;
    if (FrameObject* picker = marker().newest) {
        picker->set_visible(false);
        editor_menus::place_on_cell(picker, instances_Editor_colourselector.newest, num(instances_Data_sprite, 8));
    }
    newest_set_visible(instances_Editor_palettepicker_2, false);
}

void Frames::editor_objcolour_show_marker() {
    if (in_editor_menu(str_object_colour) && marker_on_palette()) newest_set_visible(marker(), true);
}

void Frames::editor_objcolour_tint() {
    if (in_editor_menu(str_object_colour) && select_edited_object() && marker_on_palette())
        tint_edited(marker_colour());
}

void Frames::editor_objcolour_move_up() { step_tint_marker(4, 2, -1); }
void Frames::editor_objcolour_move_down() { step_tint_marker(4, 2, 1); }
void Frames::editor_objcolour_move_left() { step_tint_marker(3, 1, -1); }
void Frames::editor_objcolour_move_right() { step_tint_marker(3, 1, 1); }
