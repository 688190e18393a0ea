// The player's progress in the save slot (Ini_save): a won level and its area's prize, an area
// cleared once enough of its levels are won, a map complete with every level won (and its
// achievement in the main world), a repair for a clear that went missing, single conversions, and
// the ring of recently won shared levels by their 9-character level code.
//
// Groups: the world W (a level's state, 3 = won; "Previous"), W + "_prize", "_clears",
// "_complete", "_converts_single" (per stem, and "total"), and "levels_won": "current" (next
// slot), "total", each slot number's record (five results joined by ",") and each code's slot.
#include <algorithm>
#include <string>
#include <vector>

#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/ini_format.h"
#include "runtime/numbers.h"

namespace {

InstanceList& save_list() { return frames.instances_Ini_save; }
InstanceList& vars() { return frames.instances_Data_vars; }
// String 4 of Data_general names the area whose prize and clear counts change.
const RuntimeString& area_stem() { return str(frames.instances_Data_general, 4); }
const RuntimeString& custom_parent() { return str(frames.instances_Data_editor_2, 0); }
// An empty parent and str_LT_win_GT each have their own branch in loop_win, so neither counts as a
// custom parent.
bool has_custom_parent() { return !custom_parent().empty() && !string_equals(&custom_parent(), &str_LT_win_GT); }

// The group is the world plus the suffix. For example, "_prize" in world W writes to group
// "W_prize".
void set_saved(const RuntimeString& suffix, const RuntimeString& key, int32_t value) {
    ini_set_value(save_list(), current_world() + suffix, key, value);
}
void raise_total(const RuntimeString& suffix) { set_saved(suffix, str_total, world_saved(suffix, str_total) + 1); }

// Without a debug list the line is dropped.
void debug_line(const RuntimeString& line) {
    if (auto* list = static_cast<ListObject*>(frames.instances_Debug_list.newest)) list->add_line(line);
}

// The five results of a shared level in record order: won, bonus, ended, done, converted.
constexpr int result_vars[5] = {11, 14, 12, 13, 15};

// The fields follow result_vars. For example, won 1, bonus 0, ended 1, done 1 and converted 0 give
// their five numbers joined by commas in that order.
RuntimeString record_text() {
    std::string text;
    for (int i = 0; i < 5; ++i) {
        if (i) text += ',';
        text += string_from_number(num(frames.instances_Data_3d, result_vars[i])).view();
    }
    return RuntimeString(std::string_view(text));
}

// The level won (save value 3) with a prize for its area and one on the world's total, once: false
// when it was won before or no win is recorded now.
bool record_won_level(bool held_back) {
    // The function returns false when number 2 of Data_general is set, when the level's state is
    // already 3 or more, or when the win is held back.
    if (!frames.group_ingame || num(frames.instances_Data_general, 2) != 0 ||
        world_save_value(current_stem()) >= 3 || held_back)
        return false;
    // The state is set to 3 before the prizes are added, so a second call stops at the check above
    // and the prize is counted once.
    set_world_save_value(current_stem(), 3);
    set_saved(str__prize, area_stem(), world_saved(str__prize, area_stem()) + 1);
    raise_total(str__prize);
    return true;
}

const RuntimeString& ring(const RuntimeString& key) { return ini_string(save_list(), str_levels_won, key); }
const RuntimeString& level_code() { return str(frames.instances_Data_general_4, 2); }

}  // namespace

// --- Winning a level

void Frames::win_record_prize() {
    if (!record_won_level(num(instances_Data_editor, 14) != 0)) return;
    // Number 0 of Data_vars takes the area's prize count, which mapclearcheck_count_clears
    // compares with the needed count in number 1.
    set_num(vars(), 0, world_saved(str__prize, area_stem()));
    set_num(instances_Data_general_2, 17, 1);
    run_loop<Loop::mapclearcheck>(1);
}

void Frames::win_custom_parent() {
    if (!group_ingame || !has_custom_parent()) return;
    call_script(str_handlecustomparent, custom_parent());
    set_str(instances_Data_general_2, 0, script_string(1));
}

void Frames::win_store_previous() {
    if (!group_ingame || !has_custom_parent() || string_equals(&current_world(), &str(instances_Data_general, 8)))
        return;
    ini_set_string(save_list(), current_world(), str_Previous, str(instances_Data_general_2, 0));
}

// After the prize is recorded, exactly one branch picks the destination. An empty parent uses
// "uplevel", a custom parent uses "handlecustomparent", and str_LT_win_GT uses the same script but
// empties the destination. "Previous" is written only for a custom parent.
void Frames::loop_win() {
    win_record_prize();
    if (group_ingame && custom_parent().empty()) {
        call_script(str_uplevel);
        set_str(instances_Data_general_2, 0, script_string(1));
    }
    win_custom_parent();
    if (group_ingame && string_equals(&custom_parent(), &str_LT_win_GT)) {
        call_script(str_handlecustomparent, custom_parent());
        set_str(instances_Data_general_2, 0, empty_string);
    }
    win_store_previous();
}

// A single level's win: its state and its area's prize, with no clear check of the area.
void Frames::loop_win_single() { record_won_level(num(instances_Data_general_4, 25) != 0); }

// --- Area clears

void Frames::mapclearcheck_open_level() {
    // The area's file has to be in Ini_levels before its "unlockcount" is read.
    if (group_ingame) ini_load(instances_Ini_levels, world_file(area_stem(), str_DOT_ld));
}

void Frames::mapclearcheck_count_clears() {
    // For example, 5 prizes and an "unlockcount" of 4 clear the area once. An "unlockcount" of 0
    // never clears it, and an area already at state 3 is skipped.
    if (!group_ingame || num(vars(), 0) < num(vars(), 1) || num(vars(), 1) <= 0 || world_save_value(area_stem()) >= 3)
        return;
    set_num(instances_Data_general_2, 19, 1);
    // The area's own state becomes 3, so later prizes do not clear it again.
    set_world_save_value(area_stem(), 3);
    set_saved(str__clears, area_stem(), 1);
    raise_total(str__clears);
    add_num(vars(), 0, 1);
}

// The current level's file is loaded back, because the area's file replaced it.
void Frames::mapclearcheck_open_level_2() {
    if (group_ingame) ini_load(instances_Ini_levels, world_file(current_stem(), str_DOT_ld));
}

void Frames::loop_mapclearcheck() {
    mapclearcheck_open_level();
    if (group_ingame) set_num(vars(), 1, level_int(str_general, str_unlockcount));
    mapclearcheck_count_clears();
    mapclearcheck_open_level_2();
}

// --- Map completion

void Frames::mapcomplete_count_levels() {
    // The per-instance events leave their counts in numbers 0 and 1 of Data_vars.
    // loop_mapcompletecheck reads number 0 as the total and number 1 as the levels won.
    if (!group_ingame) return;
    set_num(vars(), 0, 0);
    set_num(vars(), 1, 0);
    auto all = [](FrameObject*) { return true; };
    if (select_where(instances_level, all))
        for_each_selected(instances_level, count_map_level_slot, [this] { count_map_level(); });
    if (select_where(instances_specialobject, all))
        for_each_selected(instances_specialobject, count_map_special_slot, [this] { count_map_special(); });
}

void Frames::mapcomplete_debug_line() {
    // The line shows won over total, for example "7/9".
    if (group_ingame)
        debug_line(string_from_number(num(vars(), 1)) + str_SLASH + string_from_number(num(vars(), 0)));
}

void Frames::mapcomplete_repair_clear() {
    if (!group_ingame) return;
    const int32_t needed = level_int(str_general, str_unlockcount);
    // The clear is repaired only when "unlockcount" is positive, the won count reaches it and no
    // clear is saved for the stem. For example, with "unlockcount" 4, 6 won and a saved 0, the
    // clear is written.
    if (needed <= 0 || num(vars(), 1) < needed || world_saved(str__clears, current_stem()) != 0) return;
    set_world_save_value(current_stem(), 3);
    set_saved(str__clears, current_stem(), 1);
    raise_total(str__clears);
    // The total is read again after raising it, so the clear counters show the new value.
    const int32_t total = world_saved(str__clears, str_total);
    each_instance(instances_Hud_clearcount, [&](FrameObject* o) { set_num(o, 0, total); });
    debug_line(str_hello);
    call_script(str_timedmessage, str_area_SP_clear_SP_inconsistency_SP_detected_SP_DASH_SP_updating);
}

void Frames::loop_mapcompletecheck() {
    if (group_ingame) {
        set_num(vars(), 0, 0);
        set_num(vars(), 1, 0);
    }
    mapcomplete_count_levels();
    // Both counts must be positive. For example, 9 of 9 won completes the map, while 0 of 0 does
    // not.
    if (group_ingame && num(vars(), 0) > 0 && num(vars(), 1) > 0 && num(vars(), 1) >= num(vars(), 0)) {
        set_num(instances_Data_general_4, 9, 1);
        set_saved(str__complete, current_stem(), 1);
        run_loop<Loop::mapachievementcheck>(1);
    }
    mapcomplete_debug_line();
    // The debug line and the repair run whether or not the map is complete, after the counts are
    // made.
    mapcomplete_repair_clear();
}

// --- Area achievements of the main world

namespace {

void area_achievement_on(const RuntimeString& map, const RuntimeString& achievement) {
    // The condition holds only in the world "keki" on the given map stem.
    set_achievement_when(frames.group_ingame && string_equals(&current_world(), &str_keki) &&
                             string_equals(&current_stem(), &map),
                         achievement);
}

}  // namespace

// There are fifteen events, one per area, and each differs only in the map stem and the
// achievement name.
void Frames::area_achievement_lake() { area_achievement_on(str_177level, str_KEKI_LAKE); }
void Frames::area_achievement_forest() { area_achievement_on(str_169level, str_KEKI_FOREST); }
void Frames::area_achievement_ruins() { area_achievement_on(str_206level, str_KEKI_RUINS); }
void Frames::area_achievement_cave() { area_achievement_on(str_179level, str_KEKI_CAVE); }
void Frames::area_achievement_fall() { area_achievement_on(str_16level, str_KEKI_FALL); }
void Frames::area_achievement_isle() { area_achievement_on(str_207level, str_KEKI_ISLE); }
void Frames::area_achievement_mountain() { area_achievement_on(str_232level, str_KEKI_MOUNTAIN); }
void Frames::area_achievement_let() { area_achievement_on(str_282level, str_KEKI_LET); }
void Frames::area_achievement_garden() { area_achievement_on(str_180level, str_KEKI_GARDEN); }
void Frames::area_achievement_abstract() { area_achievement_on(str_182level, str_KEKI_ABSTRACT); }
void Frames::area_achievement_space() { area_achievement_on(str_87level, str_KEKI_SPACE); }
void Frames::area_achievement_meta() { area_achievement_on(str_264level, str_KEKI_META); }
void Frames::area_achievement_secret() { area_achievement_on(str_200level, str_KEKI_SECRET); }
void Frames::area_achievement_map() { area_achievement_on(str_106level, str_KEKI_MAP); }
void Frames::area_achievement_depths() { area_achievement_on(str_283level, str_KEKI_DEPTHS); }

// --- Single conversions

void Frames::conversion_single_count() {
    // Each stem is counted once, and "total" rises only on the first conversion.
    if (!group_ingame || world_saved(str__converts_single, current_stem()) != 0) return;
    set_saved(str__converts_single, current_stem(), 1);
    raise_total(str__converts_single);
}

// --- The ring of won shared levels

namespace {

// A code takes part in the ring only when it has exactly 9 characters.
bool has_level_code() { return level_text(str_general, str_levelcode).size() == 9; }

// A slot about to take a new code gives up the code it held: that code's item names the slot, and
// left in place it would later merge the code's results into another level's record.
void release_ring_slot(const RuntimeString& slot) {
    INI* save = newest_ini(frames.instances_Ini_save);
    // Nothing is released when there is no save data or the slot holds no record.
    if (!save || !save->contents || ring(slot).empty()) return;
    IniGroup* group = save->contents->find(str_levels_won.view());
    if (!group) return;
    std::vector<RuntimeString> stale;
    // Keys are collected first and deleted afterwards, so the group is not changed while it is
    // walked. "current" and "total" hold numbers that could equal the slot's text, so they are
    // never released.
    for (const auto& [key, value] : *group)
        if (value == slot.view() && !(key == str_current.view()) && !(key == str_total.view())) stale.push_back(key);
    for (const RuntimeString& key : stale) save->delete_item(str_levels_won, key);
}

// The record is split into five fields. An empty field reads as 0, missing fields are padded with
// 0 and anything after the fifth is ignored. For example, "1,0,,1" gives 1, 0, 0, 1, 0.
std::vector<double> split_record(std::string_view text) {
    std::vector<double> fields;
    size_t start = 0;
    while (fields.size() < 5) {
        size_t end = text.find(',', start);
        std::string_view field = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        fields.push_back(field.empty() ? 0 : string_to_number(RuntimeString(field)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    fields.resize(5, 0);
    return fields;
}

}  // namespace

void Frames::levels_won_record() {
    if (!group_ingame || !has_level_code()) return;
    // The code is kept in string 2 of Data_general_4, which the ring events use as the key.
    set_str(instances_Data_general_4, 2, level_text(str_general, str_levelcode));
    set_str(instances_Data_3d, 0, record_text());
}

void Frames::loop_mark_levelwin() {
    levels_won_record();
    if (group_ingame && has_level_code()) {
        run_loop<Loop::mark_levelwin_proper>(1);
        debug_line(str_sad);
    }
}

void Frames::levels_won_merge() {
    if (!group_ingame || ring(level_code()).empty()) return;
    // The code's item holds the slot number, turned back into text as the key of its record.
    const RuntimeString slot = string_from_int(string_to_int(ring(level_code())));
    std::vector<double> stored = split_record(ring(slot).view());
    for (int i = 0; i < 5; ++i)
        set_num(instances_Data_3d, result_vars[i], std::max(num(instances_Data_3d, result_vars[i]), stored[i]));
    set_str(instances_Data_3d, 0, record_text());
    ini_set_string(save_list(), str_levels_won, slot, str(instances_Data_3d, 0));
}

void Frames::levels_won_store() {
    // Only a code with no slot yet is stored.
    if (!group_ingame || !ring(level_code()).empty()) return;
    const int32_t slot = ini_value(save_list(), str_levels_won, str_current);
    ini_set_string(save_list(), str_levels_won, string_from_int(slot), str(instances_Data_3d, 0));
    ini_set_value(save_list(), str_levels_won, level_code(), slot);
    const int32_t size = to_int(num(instances_Data_3d, 16));
    // For example, with a ring of size 50, slot 49 gives next slot 0. A size of 0 or less always
    // gives 0.
    const int32_t next = size > 0 ? (slot + 1) % size : 0;
    ini_set_value(save_list(), str_levels_won, str_current, next);
    // After a wrap "total" keeps its highest value, so it counts the slots ever used.
    ini_set_value(save_list(), str_levels_won, str_total,
                  std::max(ini_value(save_list(), str_levels_won, str_total), next));
}

void Frames::loop_mark_levelwin_proper() {
    // A save with no "current" starts the ring at slot 0 with a total of 0.
    if (group_ingame && ring(str_current).empty()) {
        ini_set_value(save_list(), str_levels_won, str_current, 0);
        ini_set_value(save_list(), str_levels_won, str_total, 0);
    }
    if (group_ingame && ring(level_code()).empty())
        release_ring_slot(string_from_int(ini_value(save_list(), str_levels_won, str_current)));
    // Merge runs before store. For a new code, store then writes the code's slot. If store ran
    // first, merge would also act on the code it had just added.
    levels_won_merge();
    levels_won_store();
}
