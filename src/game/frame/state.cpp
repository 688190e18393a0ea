// The shared-state helpers of state.h that are more than a line.
#include "game/frame/state.h"

#include "objects/data_objects.h"
#include "platform/key_names.h"

void open_save_file(const RuntimeString& name) {
    if (INI* save = newest_ini(frames.instances_Ini_save)) save->load(save_path(name.view()), false);
}

RuntimeString slot_save_file_name() {
    return str_BS + string_from_number(num(frames.instances_Data_general_2, 22)) + str_ke_DOT_ki;
}

// A fixed value that names no object gives null. An object outside this list leaves the list's
// selection empty and also gives null.
FrameObject* select_instance(InstanceList& list, double fixed) {
    FrameObject* instance = object_from_fixed(fixed);
    if (!instance) return nullptr;
    // On success the list's chain holds only that instance.
    return select_where(list, [&](FrameObject* o) { return o == instance; }) ? instance : nullptr;
}

const RuntimeString& comma_field(const RuntimeString& text, int32_t k) {
    auto* parser = static_cast<StringParser*>(frames.instances_String_Parser_comma.newest);
    // Without a parser instance the shared empty string is returned.
    if (!parser) return empty_string;
    parser->set_source(text);
    return parser->get_element(k);
}

void search_by_typed_key(const RuntimeString& menu) {
    Frames& f = frames;
    // key_this_tick at -1 means no key arrived this tick. The guard order lets the cheaper tests
    // fail before the menu string comparison.
    if (f.key_this_tick == -1 || num(f.instances_Data_editor_4, 22) != 0 || !menu_is(menu) || menu_locked()) return;
    call_script(str_editor_testforsearch, key_name(f.last_key), int32_t(f.last_key));
    // The script's first integer result is stored in number 12 of Data_vars before the loop that
    // reads it runs.
    set_num(f.instances_Data_vars, 12, script_int(1));
    f.run_loop<Loop::testforsearch>(1);
}

void hide_previews(int32_t x, int32_t y) {
    every_set_visible(frames.instances_Editor_thumbnail_active, false);
    every_set_visible(frames.instances_Editor_preview_icon, false);
    // Both lists are hidden first; only the preview icons are also moved to (x, y).
    each_instance(frames.instances_Editor_preview_icon, [&](FrameObject* o) { o->set_position(x, y); });
}

void open_tag_filter(double from) {
    set_menu_cursor(0, 0);
    // A five-tick menu lock, so the press that opened the filter is not taken again by the new
    // menu.
    lock_menu(5);
    set_num(frames.instances_Data_editor_2, 11, from);
    call_script(str_submenu, str_objlist_tags);
}

void remove_current_object_row(FrameObject* row) {
    set_num(frames.instances_Data_editor_3, 15, 1);
    RuntimeString entry = str(row, 0);
    // The number is converted before the second comma_field call, which hands the same parser a
    // new source.
    double number = string_to_number(comma_field(entry, 3));
    RuntimeString name = comma_field(entry, 2);
    call_script(str_editor_currobjlist_remove, number, name);
    // The removal script's string result is kept in string 0 of Data_vars before the menu update
    // script runs.
    set_str(frames.instances_Data_vars, 0, script_string(1));
    call_script(str_changemenu, str_currobjlist_update);
    set_num(frames.instances_Data_editor_3, 2, 0);
    lock_menu(5);
    frames.run_loop<Loop::currobjlist_removalcheck>(1);
    call_script(str_setundo_editor);
    frames.run_loop<Loop::clearselection>(1);
    play_burn_sound();
}
