// The hotbar on screen, kept in step with its slots every tick: the slot marker (the object list's
// grid cursor, Editor_currobjlist_selector) on the current slot's button, each button's look
// (animation 0 empty, 1 filled, 2 locked), the slide of the hotbar and the tool indicator out of
// the way of the map cursor in a level 20 tiles high, and the slot pictures on their buttons.
#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_tools.h"
#include "game/frame/state.h"
#include "objects/active.h"

namespace {

// The current slot's button (the first of them), or null.
FrameObject* current_slot_button() {
    double slot = num(frames.instances_Data_editor_4, 0);
    if (!select_where(frames.instances_Editor_hotbarbutton, [slot](FrameObject* o) { return num(o, 1) == slot; }))
        return nullptr;
    return first_selected(frames.instances_Editor_hotbarbutton);
}

// The buttons that pass the test and do not play the animation already start it.
template <class Keep>
void show_look(int32_t animation, Keep keep) {
    if (!editor_tools::map_view()) return;
    each_where(frames.instances_Editor_hotbarbutton,
               [&](FrameObject* o) {
                   Active* sprite = sprite_of(o);
                   return keep(o) && sprite && !sprite->is_animation_playing(animation);
               },
               [animation](FrameObject* o) { sprite_of(o)->force_animation(animation); });
}

// The hotbar and the tool indicator ease halfway toward y = rest each tick. The halving truncates,
// so easing down from above stops at 17, not 18: that is where the hotbar rests.
void slide_toward(int32_t rest) {
    auto ease = [rest](FrameObject* o) { o->set_y(to_int((double(position_y(o)) + rest) * 0.5)); };
    each_instance(frames.instances_Editor_hotbarbutton, ease);
    each_instance(frames.instances_Editor_toolindicator, ease);
}

// The map cursor's frame y is within the top two rows (true), below them or above the area.
bool cursor_in_top_rows(bool& known) {
    FrameObject* cursor = frames.instances_Editor_tileplacer.newest;
    known = cursor != nullptr;
    if (!cursor) return false;
    double y = position_y(cursor);
    return y >= 0 && y <= 2 * num(frames.instances_Data_sprite, 8);
}

bool slide_allowed() { return editor_tools::map_view() && num(frames.instances_Data_general, 12) == 20; }

void hide_thumbnails(const RuntimeString& menu) {
    if (frames.group_editor && menu_is(menu)) every_set_visible(frames.instances_Editor_thumbnail_hotbar, false);
}

}  // namespace

void Frames::editor_hotbar_marker_park() {
    if (!editor_tools::map_view() || num(instances_Data_editor_4, 0) != -1) return;
    if (FrameObject* marker = instances_Editor_currobjlist_selector.newest) marker->set_position(289, -54);
}

void Frames::editor_hotbar_marker_place() {
    if (!editor_tools::map_view()) return;
    FrameObject* button = current_slot_button();
    FrameObject* marker = instances_Editor_currobjlist_selector.newest;
    if (!button || !marker) return;
    marker->set_position(position_x(button), position_y(button));
    marker->set_visible(true);
}

// Menus that show neither the map nor the object list do not show the marker.
void Frames::editor_hotbar_marker_hide() {
    if (!group_editor || num(instances_Data_general, 2) != 5) return;
    FrameObject* marker = instances_Editor_currobjlist_selector.newest;
    if (!marker || !is_shown(marker) || menu_is(str_editor) || menu_is(str_currobjlist)) return;
    marker->set_visible(false);
}

void Frames::editor_hotbar_anim_empty() {
    show_look(0, [](FrameObject* o) { return str(o, 0).empty() && num(o, 2) == 0; });
}
void Frames::editor_hotbar_anim_filled() {
    show_look(1, [](FrameObject* o) { return !str(o, 0).empty() && num(o, 2) == 0; });
}
void Frames::editor_hotbar_anim_locked() {
    show_look(2, [](FrameObject* o) { return num(o, 2) > 0; });
}

void Frames::editor_hotbar_slide_rest() {
    if (!slide_allowed()) return;
    bool known;
    if (!cursor_in_top_rows(known) && known) slide_toward(18);
}

void Frames::editor_hotbar_slide_top_rows() {
    if (!slide_allowed() || num(instances_Data_editor_4, 22) != 0) return;
    bool known;
    if (cursor_in_top_rows(known)) slide_toward(10);
}

void Frames::editor_hotbar_thumbnails_follow() {
    if (!editor_tools::map_view()) return;
    select_all(&instances_Editor_hotbarbutton);
    for_each_selected(instances_Editor_hotbarbutton, foreach_hotbar_thumbnail_slot,
                      [this] { foreach_hotbar_thumbnail(); });
}

void Frames::editor_hotbar_thumbs_hide_upload() { hide_thumbnails(str_upload_do); }
void Frames::editor_hotbar_thumbs_hide_upload_ask() { hide_thumbnails(str_upload_do_ask); }
