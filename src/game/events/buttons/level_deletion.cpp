// Deleting a level from the editor: "delete" of the editor menu asks in "deleteconfirm" about the
// level being edited (origin 0, number 11 of Data_editor_2); the level list asks about a picked
// level (origin 1). "yes" removes the level's files from the world's folder, erases its progress
// from the save slots and shows the level list again.
#include "game/events/buttons/menu_buttons.h"
#include "objects/data_objects.h"
#include "platform/files.h"

namespace {

double origin() { return num(frames.instances_Data_editor_2, 11); }

// The level to delete: file name F (string 3 of Data_editor) of the world W (string 1 of
// Data_general). A name that would leave the game's folder names no file.
bool map_file_exists() {
    RuntimeString map = world_level_file(str(frames.instances_Data_general, 1), str(frames.instances_Data_editor, 3), str_DOT_l);
    return !map.empty() && file_exists(map.view());
}

// The files go, the level list is read again from the world's folder, the progress goes from
// the slots.
void delete_level() {
    const RuntimeString& world = str(frames.instances_Data_general, 1);
    delete_level_files(world, RuntimeString(str(frames.instances_Data_editor, 3)));
    if (auto* list = static_cast<ListObject*>(frames.instances_levellist.newest)) {
        list->clear();
        RuntimeString maps = game_path((str_DOT_SLASH_Data_BS_Worlds_BS + world + str_BS_STAR_DOT_l).view());
        if (!maps.empty()) list->load_file_list(maps);
    }
    frames.run_loop<Loop::erase_custom_single>(1);
}

void start_deleting() {
    mark_press_handled();
    set_str(frames.instances_Data_editor_3, 2, str(frames.instances_Data_editor, 3));
}

}  // namespace

void Frames::button_editormenu_delete() {
    if (menu_locked()) return;
    mark_press_handled();
    set_cursor_row(0);
    set_num(instances_Data_editor_2, 11, 0);
    call_script(str_submenu, str_deleteconfirm);
    lock_menu(5);
}

void Frames::button_deleteconfirm_no() {
    if (menu_locked()) return;
    mark_press_handled();
    call_script(str_closemenu);
    lock_menu(5);
    select_next(str_delete);
}

// From the editor menu: the level being edited is closed as well.
void Frames::button_deleteconfirm_yes_1() {
    if (menu_locked() || !map_file_exists() || origin() != 0) return;
    start_deleting();
    run_loop<Loop::clear>(1);
    lock_menu(5);
    call_script(str_clearunits);
    call_script(str_closemenu);
    call_script(str_closemenu);
    show_newest(instances_Pausemenu_background, false);
    destroy_all(instances_Editor_levelnum);
    select_all(&instances_Editor_selector);
    for_selected(instances_Editor_selector, [](FrameObject* o, int32_t) {
        set_num(o, 3, -1);
        set_num(o, 4, -1);
    });
    for_selected(instances_Editor_selector, [](FrameObject* o, int32_t) { o->set_position(9, -117); });
    place_tile_placer_at_mouse();
    delete_level();
    call_script(str_changemenu, str_level);
    destroy_all(instances_Editor_number);
    set_num(instances_Data_editor_3, 15, 0);
    open_save_file(str_BS_ke_DOT_ki);
    show_selector(false);
    show_newest(instances_Editor_tileplacer, false);
    play_variant_sound("burn", 6, true);
}

// From the level list: the list is shown again at its page.
void Frames::button_deleteconfirm_yes_2() {
    if (menu_locked() || !map_file_exists() || origin() != 1) return;
    start_deleting();
    lock_menu(5);
    call_script(str_closemenu);
    show_newest(instances_Pausemenu_background, false);
    delete_level();
    call_script(str_changemenu, str_level, num(instances_Data_editor_3, 3));
    open_save_file(str_BS_ke_DOT_ki);
    show_selector(false);
    play_variant_sound("burn", 6, true);
}

void Frames::button_deleteconfirm_yes_3() {
    if (menu_locked() || map_file_exists()) return;
    mark_press_handled();
    call_script(str_closemenu);
    call_script(str_timedmessage, str_Alert_EXCL_SP_No_SP_level_SP_found_SP_with_SP_this_SP_file);
}
