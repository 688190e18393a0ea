// The name entry: the scripts name its title and options by what the name is for (number 3 of
// Data_editor, set by the event that opens it), the text input starts with the text that event put
// in the edit box Editor_naming, and the menu "name" opens. The search entries of the lists open
// it when a key typed on a list asks for a search.
#include "game/events/editor_tools/editor_tools.h"
#include "objects/data_objects.h"
#include "objects/display_objects.h"
#include "objects/keki_object.h"
#include "platform/key_names.h"

using namespace editor_tools;

// A name entry starting: the old level texts go first. Number 22 of Data_general_4 says which
// kind of text object carries them: letters (0) or custom texts (1).
void Frames::givename_remove_level_letters() {
    if (!group_editor || num(instances_Data_general_4, 22) != 0) return;
    destroy_where(instances_Letter, [](FrameObject* o) { return str_is(o, 0, str_leveltext); });
}

void Frames::givename_remove_level_custom_texts() {
    if (!group_editor || num(instances_Data_general_4, 22) != 1) return;
    destroy_where(instances_Hud_customtext, [](FrameObject* o) { return str_is(o, 1, str_leveltext); });
}

namespace {

EditObject* naming_box() { return static_cast<EditObject*>(frames.instances_Editor_naming.newest); }

void set_naming_text(const RuntimeString& text) {
    if (EditObject* box = naming_box()) box->set_text(text);
}

}  // namespace

void Frames::loop_givename() {
    if (!group_editor) return;
    givename_remove_level_letters();
    givename_remove_level_custom_texts();
    call_script(str_getnamegivingtitle, num(editor(), 3));
    KekiObject::set_text_input_title(script_string(1));
    set_str(editor3(), 7, script_string(2));
    EditObject* box = naming_box();
    KekiObject::set_text_input_text(box ? box->get_text() : empty_string);
    KekiObject::start_text_input(str(editor3(), 7));
    each_instance(cursor(), [](FrameObject* o) { o->set_layer(2); });
    set_naming_text(empty_string);
    call_script(str_submenu, str_name);
    set_str(frames.instances_Data_controls, 0, key_name(last_key));
    KekiObject::set_text_input_text(empty_string);
}

namespace {

// A key typed on the list `menu` asked for a search (number 12 of Data_vars, from the scripts'
// "editor_testforsearch") and no entry is open yet.
bool search_asked(const RuntimeString& menu) {
    return menu_is(menu) && !menu_locked() && num(frames.instances_Data_vars, 12) == 1;
}

// Opens the name entry for `purpose`, starting from the list's search text.
void open_search_entry(const RuntimeString& text, double purpose) {
    set_naming_text(text);
    set_num(editor(), 3, purpose);
    frames.run_loop<Loop::givename>(1);
    lock_menu(5);
    mark_press_handled();
}

}  // namespace

// The shared-level lists belong to no group, and the entry is an editor menu: their searches switch
// the editor group on.
void Frames::loop_testforsearch() {
    const RuntimeString& search_text = str(editor2(), 3);
    if (search_asked(str_playlevels_single)) {
        group_editor = 1;
        open_search_entry(search_text, 21);
    }
    if (search_asked(str_playlevels_pack)) {
        group_editor = 1;
        open_search_entry(search_text, 20);
    }
    if (!group_editor) return;
    if (search_asked(str_level)) open_search_entry(search_text, 13);
    if (group_editor && search_asked(str_spriteselect)) {
        lock_menu(5);  // the sprite list is locked before its entry starts
        open_search_entry(search_text, 14);
    }
    search_currobjlist_open();
    search_objlist_open();
}

// The purpose goes in before the entry starts, so that the entry's title is the search's.
void Frames::search_currobjlist_open() {
    if (!group_editor || !search_asked(str_currobjlist) || num(editor(), 13) != 0) return;
    open_search_entry(str(editor4(), 5), 7);
    every_set_visible(instances_Editor_preview_icon, false);
}

void Frames::search_objlist_open() {
    if (!group_editor || !search_asked(str_objlist)) return;
    open_search_entry(str(editor2(), 3), 7);
    each_instance(instances_Editor_preview_icon, [](FrameObject* o) {
        o->set_visible(false);
        o->set_position(-12, -118);
    });
    every_set_visible(instances_Editor_thumbnail_active, false);
}
