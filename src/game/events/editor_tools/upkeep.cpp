// What the editor keeps in order every tick without input of its own: the controller's
// auto-repeat of the map cursor stops when its sticks are at rest, the level icons keep the
// editor's drawing depth, objects on the outermost ring of cells are handed to the scripts for
// removal, and a special object in hand is dropped when its brush is no longer chosen.
#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_tools.h"

using namespace editor_tools;

namespace {

// Without the modifier only the first stick (`first`) moves the cursor; with it held the second
// stick (`second`) moves it too, so both must be at rest.
void stop_repeat_at_rest(RepeatChannel channel, int first, int second, bool with_modifier) {
    if (!frames.group_editor) return;
    if (with_modifier && num(controls(), second) != 0) return;
    if (num(controls(), first) != 0 || num(controls2(), 23) != (with_modifier ? 1 : 0)) return;
    set_num(editor4(), channel.counter, 0);
    set_num(editor4(), channel.stage, 0);
}

// The object in hand (string 0 of Editor_levelplacer) is `kind` while the brush is not `brush`:
// nothing in hand.
void drop_special_in_hand(const RuntimeString& kind, double brush) {
    if (!frames.group_editor) return;
    FrameObject* placer = newest(frames.instances_Editor_levelplacer);
    if (!str_is(placer, 0, kind) || num(editor(), 1) == brush) return;
    set_str(placer, 0, empty_string);
}

// A placed object that the border clean-up may take: not exempt (flag 15) and not being carried.
bool removable(FrameObject* o) { return !flag(o, 15) && !holds(newest(editor()), 13, o); }

}  // namespace

void Frames::editor_repeat_reset_x() { stop_repeat_at_rest(horizontal_repeat, 6, 8, false); }
void Frames::editor_repeat_reset_y() { stop_repeat_at_rest(vertical_repeat, 7, 9, false); }
void Frames::editor_repeat_reset_x_mod() { stop_repeat_at_rest(horizontal_repeat, 6, 8, true); }
void Frames::editor_repeat_reset_y_mod() { stop_repeat_at_rest(vertical_repeat, 7, 9, true); }

void Frames::editor_level_depth() {
    if (!group_editor || !menu_is(str_editor)) return;
    double depth = num(instances_Data_general_5, 20);
    each_instance(instances_level, [depth](FrameObject* o) { set_num(o, 14, depth); });
}

// Objects in the first or last column or row. The scripts take them off the map; one they leave
// is found again in the next tick.
void Frames::editor_border_cleanup() {
    if (!group_editor || !menu_is(str_editor)) return;
    double last_column = num(instances_Data_general, 10) - 1, last_row = num(instances_Data_general, 12) - 1;
    bool found = select_where(qualifier_0, [&](FrameObject* o) {
        if (num(o, 0) != 3 || !removable(o)) return false;
        double x = num(o, 3), y = num(o, 4);
        return x <= 0 || y <= 0 || x >= last_column || y >= last_row;
    });
    if (found) for_each_selected(qualifier_0, foreach_border_cleanup_slot, [this] { foreach_border_cleanup(); });
}

void Frames::editor_levelplacer_drop_level() { drop_special_in_hand(str_level, 1); }
void Frames::editor_levelplacer_drop_path() { drop_special_in_hand(str_path, 3); }
void Frames::editor_levelplacer_drop_special() { drop_special_in_hand(str_specialobject, 4); }
