// The settings switch that stops the sprites' idle animation (number 1 of Data_general_4, the
// "wobble" setting): while it is 1 the units, the editor's markers and the title objects are
// marked frozen (flag 12) and held on their first frame; back at 0 the mark goes and each
// animation runs on from the frame it was held on. Units freeze also while number 7 of
// Data_general_2 is 1; the title group is left alone while a Title_tovk exists.
#include "game/frame/state.h"
#include "objects/active.h"

namespace {

bool frozen(FrameObject* o) { return flag(o, 12); }
bool freeze_on() { return num(frames.instances_Data_general_4, 1) == 1; }
bool freeze_off() { return num(frames.instances_Data_general_4, 1) == 0; }
bool units_held() { return num(frames.instances_Data_general_2, 7) == 1; }
bool title_free() { return !exists(frames.instances_Title_tovk); }

// Marks only unmarked instances and releases only marked ones, so each release restores the frame
// exactly once.
void mark_frozen(const Qualifier& group) {
    if (select_where(group, [](FrameObject* o) { return !frozen(o); }))
        for_selected(group, [](FrameObject* o, int32_t) { set_flag(o, 12, true); });
}

void release(const Qualifier& group) {
    if (!select_where(group, frozen)) return;
    for_selected(group, [](FrameObject* o, int32_t) {
        set_flag(o, 12, false);
        static_cast<Active*>(o)->restore_frame();
    });
}

void hold_frozen(const Qualifier& group) {
    if (select_where(group, frozen))
        for_selected(group, [](FrameObject* o, int32_t) { static_cast<Active*>(o)->force_frame(0); });
}

}  // namespace

void Frames::freeze_mark_units() {
    if (freeze_on() || units_held()) mark_frozen(qualifier_1);
}
void Frames::freeze_mark_markers() {
    if (freeze_on()) mark_frozen(qualifier_13);
}
void Frames::freeze_mark_title() {
    if (freeze_on() && title_free()) mark_frozen(qualifier_4);
}
void Frames::freeze_release_units() {
    if (freeze_off() && num(instances_Data_general_2, 7) == 0) release(qualifier_1);
}
void Frames::freeze_release_markers() {
    if (freeze_off()) release(qualifier_13);
}
void Frames::freeze_release_title() {
    if (freeze_off() && title_free()) release(qualifier_4);
}
void Frames::freeze_hold_units() { hold_frozen(qualifier_1); }
void Frames::freeze_hold_title() {
    if (title_free()) hold_frozen(qualifier_4);
}
void Frames::freeze_hold_markers() { hold_frozen(qualifier_13); }
