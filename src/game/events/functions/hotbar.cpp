// Script functions of the editor's thumbnails (small pictures of objects in its lists) and of
// its hotbar, ten numbered slots, each a button and a picture.
//
// Image names come from the scripts, and level packs bring scripts of their own: a path that
// would leave the game's folder loads nothing.
#include <algorithm>
#include <array>
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "objects/active.h"

namespace {

// The four kinds of thumbnail, in the order the functions visit them.
std::array<InstanceList*, 4> thumbnail_lists() {
    return {&frames.instances_Editor_thumbnail_active, &frames.instances_Editor_thumbnail_level,
            &frames.instances_Editor_thumbnail_sprite, &frames.instances_Editor_thumbnail_hotbar};
}

void destroy_where_string(InstanceList& list, int k, const RuntimeString& text) {
    each_where(list, [&](FrameObject* o) { return str_is(o, k, text); }, [](FrameObject* o) { o->destroy(); });
}

// A hotbar picture emptied: no name, hidden.
void empty_picture(FrameObject* picture) {
    set_str(picture, 0, empty_string);
    picture->set_visible(false);
}

// A hotbar button emptied: no name, its two state numbers -1.
void empty_button(FrameObject* button) {
    set_str(button, 0, empty_string);
    set_num(button, 3, -1);
    set_num(button, 4, -1);
}

bool select_slot_buttons(double slot) {
    return select_where(frames.instances_Editor_hotbarbutton, [&](FrameObject* o) { return num(o, 1) == slot; });
}

bool select_slot_pictures(double slot) {
    return select_where(frames.instances_Editor_thumbnail_hotbar, [&](FrameObject* o) { return num(o, 1) == slot; });
}

}  // namespace

// MF_thumbnail(folder, name, frame, x, y, owner, palette x, palette y, value 1, value 2, group,
// key): a new thumbnail showing frame `frame` of "./Data\" + folder + name + ".png".
void Frames::MF_thumbnail() {
    // The texts first: a script error in them leaves no half-made thumbnail.
    RuntimeString folder = get_lua_arg_string(1), name = get_lua_arg_string(2), group = get_lua_arg_string(11),
                  key = get_lua_arg_string(12);
    Active* thumbnail = create_sprite(instances_Editor_thumbnail_active, -3, -147, 1);
    if (!thumbnail) return;
    thumbnail->set_position(to_int(get_lua_arg_number(4)), to_int(get_lua_arg_number(5)));
    set_num(thumbnail, 0, get_lua_arg_number(6));
    set_str(thumbnail, 0, name);
    RuntimeString path = game_path((str_DOT_SLASH_Data_BS + folder + name + str_DOT_png).view());
    if (!path.empty()) replace_frame_centred(thumbnail, path, 0, to_int(get_lua_arg_number(3)));
    thumbnail->set_colour(palette_colour(to_int(std::max(get_lua_arg_number(7), 0.0)),
                                         to_int(std::max(get_lua_arg_number(8), 0.0))));
    set_num(thumbnail, 1, get_lua_arg_number(9));
    set_num(thumbnail, 2, get_lua_arg_number(10));
    set_num(thumbnail, 4, std::min(1.0, std::fabs(num(thumbnail, 0) - 1)));  // 0 only for owner 1
    set_num(thumbnail, 3, get_lua_arg_number(3));
    set_str(thumbnail, 1, group);
    set_str(thumbnail, 2, key);
    thumbnail->force_frame(to_int(num(thumbnail, 3)));
    push_lua_result_number(fixed_value(thumbnail));
}

// MF_thumbnail_loadimage(thumbnail, direction, frame, path): that frame from "./" + path, shown.
void Frames::MF_thumbnail_loadimage() {
    Active* thumbnail = script_arg_sprite(1);
    if (!thumbnail) return;
    int32_t direction = to_int(get_lua_arg_number(2));
    int32_t frame_number = to_int(get_lua_arg_number(3));
    RuntimeString path = game_path(get_lua_arg_string(4).view());
    if (!path.empty()) replace_frame_centred(thumbnail, path, direction, frame_number);
    thumbnail->set_direction(direction, true);
    thumbnail->force_frame(frame_number);
}

// MF_thumbnail_updatecolour(key, palette x, palette y): every thumbnail of that key.
void Frames::MF_thumbnail_updatecolour() {
    RuntimeString key = get_lua_arg_string(1);
    uint32_t colour = palette_colour(to_int(get_lua_arg_number(2)), to_int(get_lua_arg_number(3)));
    for (InstanceList* list : thumbnail_lists())
        each_where(*list, [&](FrameObject* o) { return str_is(o, 2, key); },
                   [&](FrameObject* o) { o->set_colour(colour); });
}

// MF_thumbnail_updatesprite(key, path): the frame that each thumbnail of that key shows.
void Frames::MF_thumbnail_updatesprite() {
    RuntimeString key = get_lua_arg_string(1);
    RuntimeString path = game_path(get_lua_arg_string(2).view());
    if (path.empty()) return;
    each_where(instances_Editor_thumbnail_active, [&](FrameObject* o) { return str_is(o, 2, key); },
               [&](FrameObject* o) {
                   if (Active* thumbnail = sprite_of(o))
                       replace_frame_centred(thumbnail, path, 0, to_int(num(o, 3)));
               });
}

// MF_thumbnail_tofront_hack(): newest first, so the oldest ends in front.
void Frames::MF_thumbnail_tofront_hack() { each_instance(instances_Editor_thumbnail_active, move_to_front); }

void Frames::MF_clearthumbnail_withowner() {
    double owner = get_lua_arg_number(1);
    for (InstanceList* list : thumbnail_lists())
        each_where(*list, [&](FrameObject* o) { return num(o, 0) == owner; }, [](FrameObject* o) { o->destroy(); });
}

// MF_clearthumbnails(group): every list thumbnail for the empty group (the hotbar's pictures
// stay), else the thumbnails of that group; the group "tutorial" takes the tutorial arrows too.
void Frames::MF_clearthumbnails() {
    RuntimeString group = get_lua_arg_string(1);
    if (group.empty()) {
        for (InstanceList* list : thumbnail_lists())
            if (list != &instances_Editor_thumbnail_hotbar) each_instance(*list, [](FrameObject* o) { o->destroy(); });
        return;
    }
    for (InstanceList* list : thumbnail_lists()) destroy_where_string(*list, 1, group);
    if (string_equals(&group, &str_tutorial)) {
        each_instance(instances_Tutorial_arrow_base, [](FrameObject* o) { o->destroy(); });
        each_instance(instances_Tutorial_arrow_side, [](FrameObject* o) { o->destroy(); });
    }
}

// MF_visible_thumbnail(group, v): 0 hides, 1 shows the thumbnails of the group (every one for the
// empty group).
void Frames::MF_visible_thumbnail() {
    RuntimeString group = get_lua_arg_string(1);
    double visible = get_lua_arg_number(2);
    if (visible != 0 && visible != 1) return;
    for (InstanceList* list : thumbnail_lists())
        each_where(*list, [&](FrameObject* o) { return group.empty() || str_is(o, 1, group); },
                   [&](FrameObject* o) { o->set_visible(visible == 1); });
}

// MF_hotbar_empty(slot): a slot with a button and a picture is emptied.
void Frames::MF_hotbar_empty() {
    if (!select_slot_buttons(get_lua_arg_number(1))) return;
    if (!select_slot_pictures(num(first_selected(instances_Editor_hotbarbutton), 1))) return;
    for_selected(instances_Editor_thumbnail_hotbar, [](FrameObject* o, int32_t) { empty_picture(o); });
    for_selected(instances_Editor_hotbarbutton, [](FrameObject* o, int32_t) { empty_button(o); });
}

// MF_hotbar_lock(slot, state): the slot's buttons take the state, flash and click.
void Frames::MF_hotbar_lock() {
    if (!select_slot_buttons(get_lua_arg_number(1))) return;
    double state = get_lua_arg_number(2);
    for_selected(instances_Editor_hotbarbutton, [&](FrameObject* o, int32_t) { set_num(o, 2, state); });
    FrameObject* first_flair = nullptr;
    for_selected(instances_Editor_hotbarbutton, [&](FrameObject* button, int32_t) {
        FrameObject* flair = create_sprite(instances_Editor_flair, button->x, button->y,
                                           button->layer ? button->layer->index : 0);
        if (!first_flair) first_flair = flair;
    });
    if (first_flair) first_flair->set_layer(2);
    play_variant_sound("editor_lock", 4, true);
}

// MF_addquickbar(slot, name, state): an unlocked slot (flag 15 of its button clear) takes the
// object's name; the scripts then update its picture through "hotbar_updatethumbnail".
void Frames::MF_addquickbar() {
    double slot = get_lua_arg_number(1);
    InstanceList& buttons = instances_Editor_hotbarbutton;
    InstanceList& pictures = instances_Editor_thumbnail_hotbar;
    if (!select_slot_buttons(slot) || !select_slot_pictures(slot)) return;
    if (!filter(buttons, [](FrameObject* o) { return !flag(o, 15); })) return;
    RuntimeString name = get_lua_arg_string(2);
    double state = get_lua_arg_number(3);
    for_selected(buttons, [&](FrameObject* o, int32_t) {
        set_str(o, 0, name);
        set_num(o, 3, 0);
        set_num(o, 4, 0);
        set_num(o, 2, state);
    });
    for_selected(pictures, [&](FrameObject* o, int32_t k) {
        set_str(o, 0, str(paired_selected(buttons, k), 0));
        o->set_visible(true);
    });
    call_script(str_hotbar_updatethumbnail, str(first_selected(buttons), 0), fixed_value(first_selected(pictures)), slot);
}

// MF_removequickbar(name): every slot holding the object is emptied.
void Frames::MF_removequickbar() {
    select_all(&instances_Editor_hotbarbutton);
    for_each_selected(instances_Editor_hotbarbutton, remove_quickbar_entry_slot, [this] { remove_quickbar_entry(); });
}

// MF_pickobject(name): the object becomes the placer's; the hotbar and the cursor follow.
void Frames::MF_pickobject() {
    set_num(instances_Data_editor, 7, 10);
    set_str(instances_Editor_levelplacer, 0, get_lua_arg_string(1));
    run_loop<Loop::hotbar_updateslot>(1);
    run_loop<Loop::updatecursor>(1);
    run_loop<Loop::hotbar_pickselected>(1);
}
