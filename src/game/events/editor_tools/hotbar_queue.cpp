// The hotbar as a queue of the objects used last: a newly picked object enters the first slot
// that is not fixed, the objects of the later free slots move on by one free slot and the last
// one drops out; an object already in a slot changes nothing. The current slot (number 0 of
// Data_editor_4) follows the object in hand, and choosing a slot takes its object in hand.
//
// The carried object (string 0, numbers 3 and 4 of Data_editor_4) is what moves down the queue;
// string 1, numbers 5 and 6 hold the one it replaces during a swap, and number 1 says whether the
// carried object was found in a slot.
#include "game/events/editor_tools/editor_tools.h"

using namespace editor_tools;

namespace {

// An object's record: its name and the two numbers stored with it.
struct SlotObject {
    RuntimeString name;
    double x, y;
};
SlotObject read_object(FrameObject* o, int name, int x, int y) { return {str(o, name), num(o, x), num(o, y)}; }
void write_object(FrameObject* o, int name, int x, int y, const SlotObject& object) {
    set_str(o, name, object.name);
    set_num(o, x, object.x);
    set_num(o, y, object.y);
}

}  // namespace

void Frames::loop_hotbar_updateslot() {
    if (!group_editor) return;
    set_num(editor4(), 1, 0);
    write_object(newest(editor4()), 0, 3, 4, read_object(newest(instances_Editor_levelplacer), 0, 3, 4));
    run_loop<Loop::hotbar_updatequeuecheck>(10);
    if (group_editor && num(editor4(), 1) == 0) run_loop<Loop::hotbar_updatequeue>(10);
}

// The queue without taking the object in hand: the caller has put the carried object in place.
void Frames::loop_hotbar_updateslot_custom() {
    if (!group_editor) return;
    set_num(editor4(), 1, 0);
    run_loop<Loop::hotbar_updatequeuecheck>(10);
    hotbar_refresh_queue();
}

void Frames::hotbar_refresh_queue() {
    if (group_editor && num(editor4(), 1) == 0) run_loop<Loop::hotbar_updatequeue>(10);
}

// Fixed slots are searched too: an object kept in one is in the hotbar.
void Frames::hotbar_match_slot() {
    if (!group_editor) return;
    const double slot = loop(Loop::hotbar_updatequeuecheck).index;
    const RuntimeString& carried = str(editor4(), 0);
    if (select_where(instances_Editor_hotbarbutton,
                     [&](FrameObject* o) { return num(o, 1) == slot && str_is(o, 0, carried); }))
        set_num(editor4(), 1, 1);
}

// Slot i (the loop's index) swaps its object with the carried one, unless it is fixed or has no
// thumbnail; the thumbnail shows the slot's new object.
void Frames::hotbar_update_thumbnail() {
    if (!group_editor) return;
    const int32_t slot = loop(Loop::hotbar_updatequeue).index;
    InstanceList& buttons = instances_Editor_hotbarbutton;
    InstanceList& thumbnails = instances_Editor_thumbnail_hotbar;
    if (!select_where(buttons, [slot](FrameObject* o) { return num(o, 1) == slot && num(o, 2) == 0; })) return;
    if (!select_where(thumbnails, [slot](FrameObject* o) { return num(o, 1) == slot; })) return;
    FrameObject* data = newest(editor4());
    const SlotObject carried = read_object(data, 0, 3, 4);
    write_object(data, 1, 5, 6, carried);
    write_object(data, 0, 3, 4, read_object(first_selected(buttons), 0, 3, 4));
    for_selected(buttons, [&](FrameObject* o, int32_t) { write_object(o, 0, 3, 4, carried); });
    for_selected(thumbnails, [&](FrameObject* o, int32_t k) {
        set_str(o, 0, str(paired_selected(buttons, k), 0));
        o->set_visible(true);
    });
    call_script(str_hotbar_updatethumbnail, str(first_selected(buttons), 0), fixed_value(first_selected(thumbnails)),
                slot);
}

// The current slot follows the object in hand.
void Frames::hotbar_pick_selected() {
    if (!group_editor) return;
    const RuntimeString& object = current_object();
    if (select_where(instances_Editor_hotbarbutton, [&](FrameObject* o) { return str_is(o, 0, object); }))
        set_num(editor4(), 0, num(first_selected(instances_Editor_hotbarbutton), 1));
}

// Choosing a slot takes its object in hand; it also leaves the select tool, chosen slot or not.
void Frames::loop_hotbar_updatetile() {
    if (!group_editor) return;
    hotbar_take_slot_object();
    if (group_editor && tool() == 4) {
        set_num(editor2(), 13, 0);
        show_chosen_tool(0);
    }
}

void Frames::hotbar_take_slot_object() {
    if (!group_editor || !menu_is(str_editor)) return;
    const double slot = num(editor4(), 0);
    if (!select_where(instances_Editor_hotbarbutton, [slot](FrameObject* o) { return num(o, 1) == slot; })) return;
    write_object(newest(instances_Editor_levelplacer), 0, 3, 4,
                 read_object(first_selected(instances_Editor_hotbarbutton), 0, 3, 4));
    run_loop<Loop::updatecursor>(1);
}
