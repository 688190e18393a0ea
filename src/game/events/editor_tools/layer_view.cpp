// The layers of the map in the editor. Placed objects (number 0 is 3) of the layers other than the
// current one (number 8 of Data_editor) are drawn faint; hovering a layer button "l1" to "l3",
// holding left Ctrl with 1 to 3, or holding the controller's layer control shows one layer alone
// for that tick (everything is shown again each tick before these events). Also a few per-tick
// display rules: paths by their style, objects of two looks turned to face right, two editor
// values cleared.
#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "platform/input.h"

namespace {

bool placed(FrameObject* o) { return num(o, 0) == 3; }

bool placed_off_layer(FrameObject* o, double layer) { return placed(o) && num(o, 8) != layer; }

// One layer shown alone: the placed objects of the other layers are hidden. By a hover alone, the
// layer buttons themselves count only where they are the hovered button.
void show_layer_alone(const RuntimeString& button, int32_t layer, int key) {
    Frames& f = frames;
    if (!f.group_editor || !menu_is(str_editor)) return;
    bool by_key = is_key_down(key) && is_key_down(SDLK_LCTRL) && num(f.instances_Data_editor_4, 22) == 0;
    bool by_pad = num(f.instances_Data_controls_editor_2, 5) != 0 && num(f.instances_Data_editor, 8) == layer &&
                  select_where(f.qualifier_1, [layer](FrameObject* o) { return placed_off_layer(o, layer); });
    if (by_key || by_pad) {
        show_where(f.qualifier_1, false, [layer](FrameObject* o) { return placed_off_layer(o, layer); });
        return;
    }
    InstanceList& buttons = f.instances_Editor_editorbutton;
    if (!select_where(buttons, [&button](FrameObject* o) { return str_is(o, 0, button) && o->is_under_mouse(); }))
        return;
    for (InstanceList** l = f.qualifier_1.lists; l && *l; ++l) {
        auto keep = [layer](FrameObject* o) { return placed_off_layer(o, layer); };
        bool any = *l == &buttons ? filter(**l, keep) : select_where(**l, keep);
        if (any) show_selected(**l, false);
    }
}

void fade(double alpha, double current_layer) {
    Frames& f = frames;
    if (!f.group_editor || !menu_is(str_editor)) return;
    if (current_layer >= 0 && num(f.instances_Data_editor, 8) != current_layer) return;
    auto keep = [current_layer](FrameObject* o) { return current_layer < 0 ? placed(o) : placed_off_layer(o, current_layer); };
    if (select_where(f.qualifier_1, keep))
        for_selected(f.qualifier_1, [alpha](FrameObject* o, int32_t) { set_alpha(o, uint32_t(alpha)); });
}

void path_alpha(double style, uint32_t alpha) {
    if (frames.group_editor)
        each_where(frames.instances_path, [style](FrameObject* o) { return num(o, 12) == style; },
                   [alpha](FrameObject* o) { set_alpha(o, alpha); });
}

void face_right(double look) {
    turn_where(frames.qualifier_0, 0, [look](FrameObject* o) { return num(o, 2) == look && num(o, 0) > 1; });
}

}  // namespace

void Frames::editor_layer_preview_l1() { show_layer_alone(str_l1, 0, SDLK_1); }
void Frames::editor_layer_preview_l2() { show_layer_alone(str_l2, 1, SDLK_2); }
void Frames::editor_layer_preview_l3() { show_layer_alone(str_l3, 2, SDLK_3); }

// Placed objects opaque, then those off the current layer faint (135 of 255).
void Frames::editor_layer_fade_full() { fade(255, -1); }
void Frames::editor_layer_fade_0() { fade(135, 0); }
void Frames::editor_layer_fade_1() { fade(135, 1); }
void Frames::editor_layer_fade_2() { fade(135, 2); }

void Frames::editor_paths_faint() { path_alpha(0, 105); }
void Frames::editor_paths_solid() { path_alpha(1, 255); }

void Frames::editor_clear_values_10_11() {
    if (!group_editor || !menu_is(str_editor)) return;
    set_num(instances_Data_editor, 10, 0);
    set_num(instances_Data_editor, 11, 0);
}

void Frames::editor_facing_reset_a() {
    if (group_editor) face_right(-1);
}

void Frames::editor_facing_reset_b() {
    if (group_editor && !menu_is(str_objectedit)) face_right(4);
}
