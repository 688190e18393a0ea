// The editor's name entry: what a confirmed text becomes by the entry's purpose (number 3 of
// Data_editor): a new world, the level's or world's name, an author, a unit's name, a theme, a
// search word, a level code. New worlds get a numbered folder; the typed text itself never
// becomes part of a path.
#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_files.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "online/level_operations.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

// The confirmed text, string 0 of Data_editor, is returned by reference, so every call reads its
// current value.
const RuntimeString& typed() { return str(frames.instances_Data_editor, 0); }
double purpose() { return num(frames.instances_Data_editor, 3); }
// A purpose is also tested against the editor group, so once group_editor is cleared (as
// request_typed_level_code(true) does), no later purpose block in the same pass matches.
bool purpose_is(double code) { return frames.group_editor && purpose() == code; }
// Purpose 0 matches no block, so ending the purpose stops every later block of the same pass.
// Purposes 3 and 8 keep it set across several blocks and end it only in their last.
void end_purpose() { set_num(frames.instances_Data_editor, 3, 0); }

// The unit whose name is edited (number 12 of Data_editor), or null.
FrameObject* named_unit() { return held_instance(frames.qualifier_0, num(frames.instances_Data_editor, 12)); }

// "./Data\Worlds\" + n + "world\" + sub; n is a number the scripts chose, so the folder stays
// among the worlds whatever the player typed.
RuntimeString new_world_folder(int32_t n, const RuntimeString& sub) {
    return str_DOT_SLASH_Data_BS_Worlds_BS + string_from_int(n) + sub;
}

void change_menu(const RuntimeString& menu) { call_script(str_changemenu, menu); }

// Only the bytes 'A' to 'Z' change; digits, punctuation and multibyte UTF-8 bytes pass through
// unchanged, so "AbC1" becomes "abc1".
RuntimeString ascii_lower(const RuntimeString& text) {
    std::string out(text.view());
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return RuntimeString(out);
}

// A search word: the list is rebuilt from the menu with the word in string 3 of Data_editor_2.
void search(const RuntimeString& word, const RuntimeString& menu) {
    // Numbers 14 of Data_general and 7 of Data_editor take the same values as in the purpose 14
    // and 15 blocks. Number 3 of Data_editor_3 goes to the menu change as an extra argument.
    Frames& f = frames;
    end_purpose();
    set_num(f.instances_Data_general, 14, 10);
    set_str(f.instances_Data_editor_2, 3, word);
    set_num(f.instances_Data_editor, 7, 5);
    call_script(str_changemenu, menu, num(f.instances_Data_editor_3, 3));
}

// The code is copied into string 1 of Data_general_4 and read back from there for the request, and
// the download is written to three fixed temp files. With leave_editor the editor group is cleared
// only after the wait submenu is opened.
void request_typed_level_code(bool leave_editor) {
    Frames& f = frames;
    set_num(f.instances_Data_editor, 7, num(f.instances_Data_general_5, 25));
    end_purpose();
    set_str(f.instances_Data_general_4, 1, typed());
    set_num(f.instances_Data_general, 14, 10);
    request_level(str(f.instances_Data_general_4, 1), str_DOT_SLASH_Data_BS_Temp_BS_temp_DOT_l,
                  str_DOT_SLASH_Data_BS_Temp_BS_temp_DOT_ld, str_DOT_SLASH_Data_BS_Temp_BS_temp_DOT_png);
    call_script(str_submenu, str_playlevels_get_wait);
    if (leave_editor) f.group_editor = 0;
    show_selector(false);
}

}  // namespace

// For purpose 1 the order matters: findfreeworldslot must run before name_create_world_folders,
// which reads the slot from its first result. The world's data file must be loaded into Ini_map
// before the name and author are written, or the load would replace them.
void Frames::loop_name() {
    if (!group_editor) return;
    call_script(str_do_mod_hook, str_text_input_ok, script_table(typed()));
    if (purpose_is(1)) {
        ListObject* list = static_cast<ListObject*>(instances_levellist.newest);
        // With no level list the count is taken as 0, so the script is asked from 1.
        call_script(str_findfreeworldslot, (list ? list->get_count() : 0) + 1);
    }
    name_create_world_folders();
    if (purpose_is(1)) ini_set_string(instances_Ini_map, str_general, str_name, typed());
    if (purpose_is(1)) {
        const RuntimeString& author = ini_string(instances_Ini_settings, str_editor, str_author);
        // An empty saved author leaves the map's author untouched.
        if (!author.empty()) ini_set_string(instances_Ini_map, str_general, str_author, author);
    }
    if (purpose_is(2)) set_str(instances_Data_general, 3, typed());
    name_try_name_change();
    name_save_change();
}

void Frames::name_create_world_folders() {
    if (!purpose_is(1)) return;
    int32_t n = script_int(1);
    for (const RuntimeString* sub : {&str_world_BS, &str_world_BS_Palettes_BS, &str_world_BS_Sprites_BS,
                                     &str_world_BS_Themes_BS, &str_world_BS_Music_BS}) {
        RuntimeString folder = new_world_folder(n, *sub);
        // A folder that cannot be made is only logged; the other folders are still tried and the
        // data file is still loaded.
        if (!create_directories(folder.view())) log_line("Could not make the world folder ", folder);
    }
    ini_load(instances_Ini_map, new_world_folder(n, str_world_BS_world_data_DOT_txt));
}

void Frames::name_try_name_change() {
    if (!purpose_is(4)) return;
    FrameObject* unit = named_unit();
    // No name change is tried for a missing or nameless unit, or when the typed text equals
    // str_level. Number 11 of Data_vars then keeps its earlier value.
    if (!unit || !unit->get_name() || string_equals(&typed(), &str_level)) return;
    call_script(str_editor_trynamechange, *unit->get_name(), typed(), fixed_value(unit), num(instances_Data_editor_4, 25),
                str(unit, 2));
    // The script's first boolean result is stored as 1 or 0, which loop_name2 reads for purpose 4
    // to warn of an invalid name.
    set_num(instances_Data_vars, 11, script_bool(1) ? 1 : 0);
}

void Frames::name_save_change() {
    if (!purpose_is(5)) return;
    FrameObject* unit = named_unit();
    // Without a named unit the purpose stays 5 here; the closing block of loop_name2 ends it.
    if (!unit || !unit->get_name()) return;
    end_purpose();
    // The typed text is the sixth entry of the table; the five before it are null.
    call_script(str_savechange, *unit->get_name(), script_table(nullptr, nullptr, nullptr, nullptr, nullptr, typed()),
                fixed_value(unit));
}

void Frames::loop_name2() {
    if (!group_editor) return;
    Frames& f = *this;
    if (purpose_is(1)) {
        change_menu(str_world);
        set_num(f.instances_Data_editor, 2, 0);
        end_purpose();
    }
    if (purpose_is(2)) {
        end_purpose();
        set_flag(f.instances_Data_editor, 1, true);
        set_str(f.instances_Data_general, 3, typed());
        change_menu(str_editorsettingsmenu);
    }
    if (purpose_is(3)) {
        // The list is cleared first; a new file list is loaded only when game_path gives a
        // non-empty path. The thumbnails are destroyed in either case.
        if (ListObject* list = static_cast<ListObject*>(f.instances_levellist.newest)) {
            list->clear();
            RuntimeString maps = game_path((str_DOT_SLASH_Data_BS_Worlds_BS + current_world() + str_BS_STAR_DOT_l).view());
            if (!maps.empty()) list->load_file_list(maps);
        }
        destroy_all(f.instances_Editor_thumbnail_level);
    }
    if (purpose_is(3)) {
        set_str(f.instances_Data_general, 3, typed());
        end_purpose();
        change_menu(str_themeload_confirm_newlevel);
        set_num(f.instances_Data_editor_2, 2, 0);
        set_num(f.instances_Data_editor_2, 1, 0);
        show_selector(true);
    }
    if (purpose_is(4)) {
        // The warning is shown only when number 11 of Data_vars is 0, which name_try_name_change
        // set or left.
        if (num(f.instances_Data_vars, 11) == 0) {
            call_script(str_langtext, str_editor_object_name_invalid, true);
            RuntimeString text = script_string(1);
            call_script(str_timedmessage, text);
        }
        end_purpose();
    }
    name2_new_theme();
    if (purpose_is(6)) {
        ini_set_string(f.instances_Ini_levels, str_general, str_name, typed());
        ini_set_string(f.instances_Ini_levels, str_general, str_palette, str_default_DOT_png);
        end_purpose();
    }
    if (purpose_is(7) && num(f.instances_Data_editor_2, 11) == 0) {
        set_num(f.instances_Data_editor_3, 3, 0);
        set_str(f.instances_Data_editor_2, 3, typed());
        end_purpose();
        call_script(str_editor_objects_build, str(f.instances_Data_editor_2, 3), nullptr);
        change_menu(str_objlist_update);
    }
    // The purpose 7 block above ends the purpose, so at most one of the two list rebuilds runs.
    // Number 11 of Data_editor_2 chooses between them.
    if (purpose_is(7) && num(f.instances_Data_editor_2, 11) == 1) {
        end_purpose();
        set_str(f.instances_Data_editor_4, 5, typed());
        call_script(str_editor_objects_build, str(f.instances_Data_editor_4, 5), nullptr);
        change_menu(str_currobjlist_update);
    }
    if (purpose_is(8)) {
        call_script(str_checkthemename, typed());
        // The stored value is 2 when the theme-name check's first result is true and 1 when it is
        // false. Only 2 leads to the save confirmation below, which resets it to 0.
        set_num(f.instances_Data_editor_2, 23, (script_bool(1) ? 1 : 0) + 1);
    }
    name2_theme_new_slot();
    if (purpose_is(8) && num(f.instances_Data_editor_2, 23) == 2) {
        set_str(f.instances_Data_vars, 1, script_string(2));
        // The first script result as text before str_theme: a result of 4 gives "4" followed by
        // str_theme.
        set_str(f.instances_Data_editor, 4, string_from_int(script_int(1)) + str_theme);
        set_str(f.instances_Data_editor_3, 0, typed());
        call_script(str_submenu, str_themesave_confirm);
        set_num(f.instances_Data_editor_2, 23, 0);
    }
    if (purpose_is(8)) {
        end_purpose();
        show_selector(true);
    }
    if (purpose_is(9)) {
        end_purpose();
        show_selector(true);
        set_str(f.instances_Data_editor_2, 4, typed());
        ini_set_string(f.instances_Ini_settings, str_editor, str_author, typed());
        change_menu(str_editorsettingsmenu);
    }
    if (purpose_is(10)) {
        end_purpose();
        show_selector(true);
        set_str(f.instances_Data_editor_2, 8, typed());
        ini_set_string(f.instances_Ini_settings, str_editor, str_author, typed());
        ini_set_string(f.instances_Ini_map, str_general, str_author, typed());
        change_menu(str_level);
    }
    if (purpose_is(11)) {
        end_purpose();
        show_selector(true);
        ini_set_string(f.instances_Ini_map, str_general, str_name, typed());
        change_menu(str_level);
    }
    // Both purpose 12 lines test this one value, and the first that matches ends the purpose, so
    // only one request is made.
    bool from_start = string_equals(&str(f.instances_Data_editor_3, 9), &str_editor_start);
    if (purpose_is(12) && !from_start) request_typed_level_code(true);
    if (purpose_is(12) && from_start) request_typed_level_code(false);
    if (purpose_is(13)) search(ascii_lower(typed()), str_level);
    if (purpose_is(14)) {
        end_purpose();
        set_num(f.instances_Data_general, 14, 10);
        set_str(f.instances_Data_editor_2, 3, typed());
        set_num(f.instances_Data_editor, 7, 5);
        call_script(str_changemenu, str_spriteselect,
                    script_table(num(f.instances_Data_editor_3, 3), num(f.instances_Data_editor_3, 16)));
    }
    if (purpose_is(15)) {
        end_purpose();
        set_num(f.instances_Data_general, 14, 10);
        set_num(f.instances_Data_editor, 7, 5);
        // The key is number 22 of Data_general_2 written as text.
        ini_set_string(f.instances_Ini_settings, str_slotnames, string_from_number(num(f.instances_Data_general_2, 22)),
                       typed());
    }
    if (purpose_is(16)) {
        end_purpose();
        show_selector(true);
        set_str(f.instances_Data_editor_2, 5, typed());
        change_menu(str_editorsettingsmenu);
    }
    if (purpose_is(17)) {
        end_purpose();
        run_loop<Loop::createselection>(1);
        set_num(f.instances_Editor_tileplacer, 21, 1);
    }
    if (purpose_is(18)) {
        end_purpose();
        call_script(str_editor_autoadd, typed());
        set_num(f.instances_Editor_tileplacer, 21, 1);
    }
    if (purpose_is(19)) {
        // The purpose ends only when the held special object exists; otherwise the closing block
        // ends it.
        if (FrameObject* special = held_instance(f.instances_specialobject, num(f.instances_Data_editor, 12))) {
            end_purpose();
            set_num(f.instances_Editor_tileplacer, 21, 1);
            set_str(special, 5, typed());
        }
    }
    if (purpose_is(20)) search(ascii_lower(typed()), str_playlevels_pack);
    if (purpose_is(21)) search(ascii_lower(typed()), str_playlevels_single);
    // Any purpose still set while in the editor is ended here and number 2 of Data_editor cleared,
    // so a confirmed text never carries its purpose into the next pass.
    if (group_editor) {
        set_num(f.instances_Data_editor, 2, 0);
        end_purpose();
    }
}

// The editor group is left when the current menu is one of the two level lists, for instance once
// the searches for purposes 20 and 21 have changed to them.
void Frames::loop_name_afterwards() {
    if (menu_is(str_playlevels_single)) group_editor = 0;
    if (menu_is(str_playlevels_pack)) group_editor = 0;
}
