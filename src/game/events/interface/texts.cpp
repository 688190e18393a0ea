// Texts queued on the text object every tick: the labels of the editor's menu buttons (string 4)
// and the custom texts (Hud_customtext), which also move along their velocity.
//
// A custom text: number 0 its kind (0 plain), 2 muted, 6 its position taken, 7 and 8 its exact
// position, 9 and 10 its velocity in pixels per 5 ticks, 14 and 15 its start position (used when
// either is not 0); string 0 the text, 1 its group ("tutorial").
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

bool labelled_and_shown(FrameObject* button) { return !str(button, 4).empty() && is_shown(button); }

}  // namespace

void Frames::editor_button_labels() {
    if (num(instances_Data_general_4, 22) != 1) return;
    if (select_where(instances_Editor_editorbutton, labelled_and_shown))
        for_each_selected(instances_Editor_editorbutton, editor_button_texts_slot, [this] { editor_button_texts(); });
}

// A button with flag 19 shows its label whatever the labels switch says (so with the switch on it
// is queued twice, at the same place).
void Frames::editor_button_labels_flagged() {
    if (select_where(instances_Editor_editorbutton,
                     [](FrameObject* o) { return labelled_and_shown(o) && flag(o, 19); }))
        for_each_selected(instances_Editor_editorbutton, editor_button_texts_slot, [this] { editor_button_texts(); });
}

// During the tutorial the plain texts that are not the tutorial's are muted for good.
void Frames::customtext_mute_others() {
    if (num(instances_Data_editor_4, 22) != 1) return;
    if (!select_where(instances_Hud_customtext,
                      [](FrameObject* o) { return !string_equals(&str(o, 1), &str_tutorial); }))
        return;
    if (num(instances_Data_general_5, 14) != 0) return;
    if (filter(instances_Hud_customtext, [](FrameObject* o) { return num(o, 0) == 0; }))
        for_selected(instances_Hud_customtext, [](FrameObject* o, int32_t) { set_num(o, 2, 1); });
}

void Frames::customtext_draw() {
    if (select_where(instances_Hud_customtext, [](FrameObject* o) { return !str(o, 0).empty() && num(o, 2) == 0; }))
        for_each_selected(instances_Hud_customtext, foreach_custom_text_slot, [this] { foreach_custom_text(); });
}

// A text placed without a start position starts where it was made.
void Frames::customtext_anchor_here() {
    if (!select_where(instances_Hud_customtext,
                      [](FrameObject* o) { return num(o, 6) == 0 && num(o, 14) == 0 && num(o, 15) == 0; }))
        return;
    for_selected(instances_Hud_customtext, [](FrameObject* o, int32_t) {
        set_num(o, 6, 1);
        set_num(o, 7, position_x(o));
        set_num(o, 8, position_y(o));
    });
}

void Frames::customtext_anchor_given() {
    if (!select_where(instances_Hud_customtext,
                      [](FrameObject* o) { return num(o, 6) == 0 && (num(o, 14) != 0 || num(o, 15) != 0); }))
        return;
    for_selected(instances_Hud_customtext, [](FrameObject* o, int32_t) {
        set_num(o, 6, 1);
        set_num(o, 7, num(o, 14));
        set_num(o, 8, num(o, 15));
    });
}

// The exact position keeps the fractions, so slow texts still move; the drawn one is truncated.
void Frames::customtext_move() {
    if (!select_where(instances_Hud_customtext, [](FrameObject* o) { return num(o, 6) > 0; })) return;
    for_selected(instances_Hud_customtext, [](FrameObject* o, int32_t) {
        add_num(o, 7, num(o, 9) * 0.2);
        add_num(o, 8, num(o, 10) * 0.2);
        o->set_x(to_int(num(o, 7)));
        o->set_y(to_int(num(o, 8)));
    });
}
