// Loading a level: the events of the loop "load" that open the level's map and data file and
// turn its "general" keys into the state of the data objects (texts, palette, music, switches,
// the tile size of the small-screen edition), and the hand-over to the special objects and the
// converted levels.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "objects/tile_map.h"

namespace {

// Sets number k of every instance of the list.
void set_every(InstanceList& list, int k, double value) {
    each_instance(list, [&](FrameObject* o) { set_num(o, k, value); });
}

// Opens the level's map and data file and sets the counters from the save file; shared by normal
// play and the play-test, which differ only in the files.
void open_level(Frames& f, const RuntimeString& map_path, const RuntimeString& data_path) {
    // Setting number 11 of Data_general to 1 arms the start hooks, which act while it is 1; the
    // last of them moves it to 2, the value the intro set-up and level-tree events wait for.
    set_num(f.instances_Data_general, 11, 1);
    set_num(f.instances_Data_general_4, 7, 0);
    set_num(f.instances_Data_general_4, 9, 0);
    // The world's prize group holds this level's count under its stem and the world total under
    // the key "total"; every prize counter gets both.
    RuntimeString prizes = current_world() + str__prize;
    set_every(f.instances_Hud_prizecount, 2, saved_int(prizes, current_stem()));
    set_every(f.instances_Hud_prizecount, 1, saved_int(prizes, str_total));
    set_every(f.instances_Hud_clearcount, 0, saved_int(current_world() + str__clears, str_total));
    // With no tile map the map load is skipped, but the data file is still opened below.
    if (TileMap* map = tile_map("Loading a level")) map->load(map_path);
    ini_load(f.instances_Ini_levels, data_path);
    // The roomsize loop runs once, only after both the map and the data file are loaded.
    f.run_loop<Loop::roomsize>(1);
    set_every(f.instances_Hud_bonuscount, 0, saved_int(current_world() + str__bonus, str_total));
}

// The small-screen edition's tile size for a room of one of three size classes.
void edition_tile_size(Frames& f, double size) {
    set_num(f.instances_Data_general, 9, size);
    // Number 1 of Data_sprite becomes the ratio of the new tile size to number 0 of Data_sprite;
    // for example 30 over 24 gives 1.25.
    set_num(f.instances_Data_sprite, 1, divide(size * 100, num(f.instances_Data_sprite, 0) * 100));
    double h = num(f.instances_Data_general, 12);
    // Number 2 of Data_sprite becomes floor(20 / h), with h as number 12 of Data_general; h = 10
    // gives 2 and h = 18 gives 1. A zero h gives 0 instead of dividing by zero.
    set_num(f.instances_Data_sprite, 2, h == 0 ? 0 : std::floor(2000 / (h * 100)));
    // The roomsize loop runs again so that it works from the new tile size.
    f.run_loop<Loop::roomsize>(1);
}

bool edition_m() { return edition_is(str_m); }

// A text of the language file's group "texts"; the level name takes it when it is not empty and
// the language is not English.
void translate_name(Frames& f, const RuntimeString& key) {
    RuntimeString text = ini_string(f.instances_Ini_lang, str_texts, key);
    // String 7 of Data_general holds the language; an English game keeps the level file's name.
    if (!text.empty() && !string_equals(&str(f.instances_Data_general, 7), &str_en))
        set_str(f.instances_Data_general, 3, text);
}

}  // namespace

void Frames::load_log_level() {
    if (!group_ingame) return;
    if (ListObject* list = debug_list()) list->add_line(str_load_SP_called_SP_for_SP + current_stem());
}

void Frames::load_clear_debug_list() {
    // The debug list is cleared only while number 10 of Data_general_2 is 0; otherwise earlier
    // lines stay.
    if (!group_ingame || num(instances_Data_general_2, 10) != 0) return;
    if (ListObject* list = debug_list()) list->clear();
}

void Frames::load_open_world_level() {
    // Number 14 of Data_editor_3 chooses the files: 0 opens the world's level files and 1 the temp
    // files. Any other value opens neither.
    if (!group_ingame || num(instances_Data_editor_3, 14) != 0) return;
    open_level(*this, world_file(current_stem(), str_DOT_l), world_file(current_stem(), str_DOT_ld));
}

void Frames::load_open_temp_level() {
    if (!group_ingame || num(instances_Data_editor_3, 14) != 1) return;
    open_level(*this, str_DOT_SLASH_Data_BS_Temp_BS_temp_DOT_l, str_DOT_SLASH_Data_BS_Temp_BS_temp_DOT_ld);
}

// Resets the per-level data to the level file's keys or to defaults; the levelz and
// contrast-palette events must run after this one to override the defaults.
void Frames::load_general_settings() {
    if (!group_ingame) return;
    set_num(instances_Data_colours, 0, level_int(str_general, str_paletteroot));
    set_str(instances_Data_colours, 0, level_text(str_general, str_palette));
    set_str(instances_Data_general, 3, level_text(str_general, str_name));
    set_num(instances_Data_editor, 17, level_int(str_general, str_leveltype));
    set_num(instances_Data_editor, 18, level_int(str_general, str_unlockcount));
    set_str(instances_Data_editor_2, 0, level_text(str_general, str_customparent));
    set_str(instances_Data_editor_2, 4, level_text(str_general, str_author));
    set_str(instances_Data_editor_2, 5, level_text(str_general, str_subtitle));
    set_num(instances_Data_general_4, 15, level_int(str_general, str_showhud));
    set_num(instances_Data_general_4, 24, 0);
    set_num(instances_Data_general_4, 25, 0);
    RuntimeString code = level_text(str_general, str_levelcode);
    // The same level code goes into both string 2 and string 1.
    set_str(instances_Data_general_4, 2, code);
    set_str(instances_Data_general_4, 1, code);
    set_num(instances_Data_general_5, 15, 0);
    set_num(instances_Data_general_5, 17, level_int(str_general, str_rhythm));
    set_str(instances_Data_general_5, 0, empty_string);
    // The default depth is 20, which load_levelz replaces only when the key is present.
    set_num(instances_Data_general_5, 20, 20);
    set_num(instances_Data_general_5, 16, 0);
    set_num(instances_Data_general_5, 21, 1);
    set_num(instances_Data_general_5, 22, 0);
    for (int k : {16, 17, 20}) set_num(instances_Data_sprite, k, 0);
    for (int k = 11; k <= 15; ++k) set_num(instances_Data_3d, k, 0);
    // The default contrast picture, which load_contrast_palette replaces when the level names its
    // own.
    set_str(instances_Data_colours, 3, str_contrast_DOT_png);
}

void Frames::load_effect_switches() {
    if (group_ingame) read_effect_switches();
}

void Frames::load_levelz() {
    // The key's text is tested first, so a level without the key keeps the default 20 instead of
    // reading the missing key as a number.
    if (group_ingame && !level_text(str_general, str_levelz).empty())
        set_num(instances_Data_general_5, 20, level_int(str_general, str_levelz));
}

void Frames::load_contrast_palette() {
    if (!group_ingame) return;
    RuntimeString palette = level_text(str_general, str_contrastpalette);
    if (!palette.empty()) set_str(instances_Data_colours, 3, palette);
}

// The three size events split every room exactly once. Wider than 30 or taller than 18 gives 24;
// within 30 by 18 but over 17 by 10 gives 30, so a 20 by 10 room gets 30; within 17 by 10 gives
// 24.
void Frames::load_edition_room_large() {
    if (group_ingame && edition_m() && (room_w() > 30 || room_h() > 18)) edition_tile_size(*this, 24);
}

void Frames::load_edition_room_medium() {
    if (group_ingame && edition_m() && room_w() <= 30 && room_h() <= 18 && (room_w() > 17 || room_h() > 10))
        edition_tile_size(*this, 30);
}

void Frames::load_edition_room_small() {
    if (group_ingame && edition_m() && room_w() <= 17 && room_h() <= 10) edition_tile_size(*this, 24);
}

void Frames::load_author_line() {
    // Only for play started as an upload or shared level (2 or more), and only when the level
    // names an author.
    if (!group_ingame || num(instances_Data_editor, 14) < 2) return;
    const RuntimeString& author = str(instances_Data_editor_2, 4);
    if (!author.empty()) set_str(instances_Data_general, 6, author);
}

void Frames::translate_level_name() {
    // The three translate events exclude one another by world; the two keki worlds look up the
    // bare stem, and other worlds look up world, "_" and stem.
    if (group_ingame && string_equals(&current_world(), &str_keki)) translate_name(*this, current_stem());
}

void Frames::translate_level_name_m() {
    if (group_ingame && string_equals(&current_world(), &str_keki_m)) translate_name(*this, current_stem());
}

void Frames::translate_world_level_name() {
    if (group_ingame && !string_equals(&current_world(), &str_keki) && !string_equals(&current_world(), &str_keki_m))
        translate_name(*this, current_world() + str__ + current_stem());
}

void Frames::load_palette_picture() {
    // Skipped when number 1 of Data_colours is set or the palette is the default picture.
    if (!group_ingame || num(instances_Data_colours, 1) != 0 ||
        string_equals(&str(instances_Data_colours, 0), &str_default_DOT_png))
        return;
    // The getpath script receives the palette root number and returns the folder as its first
    // string.
    call_script(str_getpath, num(instances_Data_colours, 0));
    RuntimeString root = script_string(1);
    RuntimeString palette = level_text(str_general, str_palette);
    RuntimeString path = game_path((root + str_Palettes_BS + palette).view());
    // When the palette picture is not found, the current frame stays.
    if (path.empty()) return;
    static_cast<Active*>(newest(instances_Data_colours))->replace_frame(path, 0, 0, 0, 0, 0, 0, 0, int32_t(0xFF000000));
}

void Frames::load_music_rename() {
    // The beta crystal track is swapped for the plain one in both music strings 4 and 5.
    if (!group_ingame || !(level_text(str_general, str_music) == str_crystal_beta)) return;
    set_str(instances_Data_general_2, 4, str_crystal);
    set_str(instances_Data_general_2, 5, str_crystal);
}

void Frames::load_handle_specials() {
    if (!group_ingame || !exists(instances_specialobject)) return;
    // Every special object is selected, and then each one goes through the per-object handler.
    select_all(&instances_specialobject);
    for_each_selected(instances_specialobject, foreach_handle_special_slot, [this] { foreach_handle_special(); });
}

void Frames::load_start_converts() {
    if (!group_ingame) return;
    // The convert loop runs once, and only when the save records at least one convert for this
    // level.
    if (saved_int(current_world() + str__ + current_stem() + str__convert, str_converts) > 0) run_loop<Loop::handleconvertedlevels>(1);
}
