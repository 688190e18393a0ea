// The slide of a menu page into place: the menu buttons set an offset (numbers 24 and 25 of
// Data_editor_2) and a slide mode (number 2 of Data_editor_4); every tick the offset shrinks by
// 35 % and the menu's objects sit at their base positions plus the offset; within 2 pixels of 0
// it snaps to 0 and the loop "fixpos" puts everything at its base. Number 16 of Data_editor_4
// turns sliding off.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

double offset_x() { return num(frames.instances_Data_editor_2, 24); }
double offset_y() { return num(frames.instances_Data_editor_2, 25); }
double slide_mode() { return num(frames.instances_Data_editor_4, 2); }
bool slide_off() { return num(frames.instances_Data_editor_4, 16) != 0; }

// A follow event acts while an offset is not 0 in its mode.
bool sliding_in(double mode) { return (offset_x() != 0 || offset_y() != 0) && slide_mode() == mode && !slide_off(); }

void place(FrameObject* o, int base_x, int base_y) {
    o->set_x(to_int(offset_x() + num(o, base_x)));
    o->set_y(to_int(offset_y() + num(o, base_y)));
}

// The instances of the list that pass the filter follow the offset from their base variables.
template <class Keep>
void follow(double mode, InstanceList& list, int base_x, int base_y, Keep keep) {
    if (!sliding_in(mode) || !select_where(list, keep)) return;
    for_selected(list, [&](FrameObject* o, int32_t) { place(o, base_x, base_y); });
}

template <class Keep>
void follow(double mode, const Qualifier& qualifier, int base_x, int base_y, Keep keep) {
    if (!sliding_in(mode) || !select_where(qualifier, keep)) return;
    for_selected(qualifier, [&](FrameObject* o, int32_t) { place(o, base_x, base_y); });
}

bool every(FrameObject*) { return true; }
bool unhidden_text(FrameObject* o) { return num(o, 2) == 0; }

void decay(int k) {
    double offset = num(frames.instances_Data_editor_2, k);
    if (offset != 0 && !slide_off()) set_num(frames.instances_Data_editor_2, k, offset + (0 - offset) * 0.35);
}

void snap(int k) {
    double offset = num(frames.instances_Data_editor_2, k);
    if (offset < -2 || offset > 2 || offset == 0 || slide_off()) return;
    set_num(frames.instances_Data_editor_2, k, 0);
    frames.run_loop<Loop::fixpos>(1);
    set_num(frames.instances_Data_editor_4, 2, 0);
}

}  // namespace

void Frames::menugrid_slide_decay_x() { decay(24); }
void Frames::menugrid_slide_decay_y() { decay(25); }

void Frames::menugrid_slide_cancel() {
    if (!slide_off()) return;
    set_num(instances_Data_editor_2, 24, 0);
    set_num(instances_Data_editor_2, 25, 0);
    set_num(instances_Data_editor_4, 2, 0);
}

void Frames::menugrid_slide_follow_ebutton_icons() { follow(0, instances_Editor_ebutton_icon, 4, 5, is_shown); }
void Frames::menugrid_slide_follow_customtexts() { follow(0, instances_Hud_customtext, 14, 15, unhidden_text); }
void Frames::menugrid_slide_follow_sliders() { follow(0, instances_Editor_slider, 17, 18, is_shown); }
void Frames::menugrid_slide_follow_buttons() { follow(0, qualifier_8, 17, 18, is_shown); }
void Frames::menugrid_slide_follow_numbers() { follow(0, instances_Editor_number, 5, 6, is_shown); }
void Frames::menugrid_slide_follow_tutorial_arrows() { follow(0, instances_Tutorial_arrow_base, 23, 24, is_shown); }
void Frames::menugrid_slide_follow_colourselectors() { follow(0, instances_Editor_colourselector, 2, 3, is_shown); }
void Frames::menugrid_slide_follow_completion() { follow(0, instances_Hud_completionicon, 3, 4, is_shown); }
void Frames::menugrid_slide_follow_completion_m2() { follow(2, instances_Hud_completionicon, 3, 4, is_shown); }

void Frames::menugrid_slide_follow_letters() {
    follow(0, instances_Letter, 5, 6,
           [](FrameObject* o) { return !string_equals(&str(o, 0), &str_editorname) && is_shown(o); });
}

void Frames::menugrid_slide_follow_objlist_m1() { follow(1, instances_Editor_objlistbutton, 17, 18, every); }

// Buttons that carry a custom text are placed together with their letters and texts.
void Frames::menugrid_slide_follow_flagged_m2() {
    if (!sliding_in(2) || !select_where(qualifier_8, [](FrameObject* o) { return flag(o, 20) && is_shown(o); }))
        return;
    for_each_selected(qualifier_8, custom_text_placement_slot, [&] { custom_text_placement(); });
}

void Frames::menugrid_slide_follow_letters_m2() {
    follow(2, instances_Letter, 5, 6, [](FrameObject* o) { return num(o, 7) == 1 && is_shown(o); });
}

void Frames::menugrid_slide_follow_customtexts_m2() {
    follow(2, instances_Hud_customtext, 14, 15, [](FrameObject* o) { return num(o, 16) == 1 && num(o, 2) == 0; });
}

void Frames::menugrid_slide_follow_levelsize() {
    if (!sliding_in(0)) return;
    bool any = exists(instances_Editor_levelsizeframe) || exists(instances_Editor_counter) ||
               exists(instances_Editor_objlistbuttonback);
    if (!any) return;
    for (auto [list, base_x, base_y] : {std::tuple{&instances_Editor_levelsizeframe, 3, 4},
                                        std::tuple{&instances_Editor_counter, 5, 6},
                                        std::tuple{&instances_Editor_objlistbuttonback, 5, 6}}) {
        select_all(list);
        for_selected(*list, [&](FrameObject* o, int32_t) { place(o, base_x, base_y); });
    }
}

void Frames::menugrid_slide_snap_x() { snap(24); }
void Frames::menugrid_slide_snap_y() { snap(25); }
