// For-each passes that script functions run over the buttons of a list: find the entry of a
// name in the current-object list, rename entries, remove a button or a counter with everything
// that belongs to it, empty the hotbar slots that hold an object.
#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "objects/data_objects.h"

namespace {

void destroy_held(InstanceList& list, FrameObject* owner) {
    each_where(list, [owner](FrameObject* o) { return holds(o, 0, owner); }, [](FrameObject* o) { o->destroy(); });
}

void destroy_held(const Qualifier& qualifier, FrameObject* owner) {
    each_where(qualifier, [owner](FrameObject* o) { return holds(o, 0, owner); }, [](FrameObject* o) { o->destroy(); });
}

// The comma parser loaded with the entry text, ", " and the wanted name, so that an entry text
// without a comma has a second element of its own (" " + the name), which is never the name.
StringParser* load_entry(FrameObject* button, const RuntimeString& wanted) {
    StringParser* parser = comma_parser();
    if (parser) parser->set_source(str(button, 0) + str_COMMA_SP + wanted);
    return parser;
}

}  // namespace

// The list button B, when its entry names the wanted object (string 2 of Data_editor_4), also
// with or without the prefix "text_": recorded as the found entry in Data_editor_3, and the
// wanted name emptied, so that no later button is recorded.
void Frames::currobjlist_match() {
    FrameObject* button = currobjlist_match_slot;
    InstanceList& editor = instances_Data_editor_4;
    StringParser* parser = load_entry(button, str(editor, 2));
    if (!parser) return;
    const RuntimeString name = parser->get_element(2);
    auto record = [&] {
        set_num(instances_Data_editor_3, 20, num(button, 6));
        set_num(instances_Data_editor_3, 21, num(button, 7));
        set_num(instances_Data_editor_3, 22, fixed_value(button));
        set_str(instances_Data_editor_3, 6, str(button, 0));
        set_str(editor, 2, empty_string);
    };
    auto prefixed = [&] { return str(editor, 2).view().starts_with(str_text_.view()); };
    if (name == str(editor, 2)) record();
    if (prefixed() && name.view() == str(editor, 2).view().substr(str_text_.size())) record();
    if (!prefixed() && name == str_text_ + str(editor, 2)) record();
}

void Frames::currobjlist_reload() { load_entry(currobjlist_reload_slot, str(instances_Data_editor_4, 2)); }

void Frames::remove_button_parts() {
    FrameObject* button = remove_button_parts_slot;
    destroy_held(instances_Letter, button);
    destroy_held(instances_Hud_customtext, button);
    destroy_held(instances_Editor_ebutton_icon, button);
    destroy_held(qualifier_11, button);  // the frame pieces
    button->destroy();
}

void Frames::remove_counter_digits() {
    FrameObject* counter = remove_counter_digits_slot;
    destroy_held(instances_Hud_counter, counter);
    counter->destroy();
}

// The hotbar button H, when it holds the object named by argument 1 and its slot has a picture:
// the slot is emptied.
void Frames::remove_quickbar_entry() {
    FrameObject* button = remove_quickbar_entry_slot;
    if (!str_is(button, 0, get_lua_arg_string(1))) return;
    if (!select_where(instances_Editor_thumbnail_hotbar, [button](FrameObject* o) { return num(o, 1) == num(button, 1); }))
        return;
    set_str(button, 0, empty_string);
    set_num(button, 3, -1);
    set_num(button, 4, -1);
    for_selected(instances_Editor_thumbnail_hotbar, [](FrameObject* o, int32_t) {
        set_str(o, 0, empty_string);
        o->set_visible(false);
    });
    set_num(button, 2, 0);
}

// The list button B: an entry of the old name (argument 1) takes the new one (argument 2); its
// fields after the third are dropped.
void Frames::rename_objlist_button() {
    FrameObject* button = rename_objlist_button_slot;
    StringParser* parser = comma_parser();
    if (!parser) return;
    parser->set_source(str(button, 0));
    if (parser->get_element(2) != get_lua_arg_string(1)) return;
    set_str(button, 0, parser->get_element(1) + str_COMMA + get_lua_arg_string(2) + str_COMMA + parser->get_element(3));
}
