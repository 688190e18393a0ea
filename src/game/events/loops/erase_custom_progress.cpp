// Erasing custom progress from the slot files: one custom level from all three slots
// ("erase_custom_single" runs "erase_custom_single_slot" per slot), a custom pack from the
// current slot ("erase_custom"), and the groups of the current slot that the scripts approve
// ("erase_saveslot_custom", which scans the file's lines in the list object levellist).
//
// Per world or pack W a slot file holds the groups W (a state per level L and L_intro),
// W_complete and W_clears (per level), W_prize, W_bonus, W_converts_single, W_end_single and
// W_done_single (per level, and a "total"), and W_converts ("total" n, keys 0 .. n - 1 naming
// further groups of W). The pack "levels" holds every single custom level; it is never erased.
#include "game/events/buttons/menu_buttons.h"
#include "objects/data_objects.h"
#include "platform/paths.h"

namespace {

// The level or pack being erased (string 2 of Data_editor_3).
const RuntimeString& erased_name() { return str(frames.instances_Data_editor_3, 2); }

bool pack_erasable() { return !erased_name().empty() && !string_equals(&erased_name(), &str_levels); }

ListObject* lines() { return static_cast<ListObject*>(frames.instances_levellist.newest); }
int32_t line_count() { return lines() ? lines()->get_count() : 0; }
const RuntimeString& line(int32_t i) { return lines() ? lines()->get_line(i) : empty_string; }

// The current slot's file as the save INI object and the file layer name it.
RuntimeString slot_file_path() { return save_path(slot_save_file_name().view()); }

// A per-level count of a slot: the level's value back to 0, the group's "total" down by 1.
void clear_level_count(const RuntimeString& suffix) {
    INI* save = save_record();
    const RuntimeString& level = erased_name();
    if (!save || level.empty()) return;
    RuntimeString group = world_name() + suffix;
    if (save->get_value(group, level, 0) <= 0) return;
    save->set_value(group, level, 0);
    save->set_value(group, str_total, save->get_value(group, str_total, 0) - 1);
}

// A group header line "[name]" of the slot file ("[]" counts, "[" alone does not).
bool is_group_header(const RuntimeString& text) {
    return text.size() >= 2 && text.view().front() == '[' && text.view().back() == ']';
}

double& approval() { return variables_of(newest(frames.instances_Data_general_5)).values[3]; }

// The scan of line i: a group header starts a new group, whose approval the scripts give.
void scan_line(int32_t i) {
    if (!is_group_header(line(i))) return;
    set_num(frames.instances_Data_general_5, 3, 0);
    frames.run_loop<Loop::esc_check>(1);
}

void load_slot_lines() {
    if (ListObject* list = lines()) {
        list->clear();
        list->load_file(slot_file_path());
    }
    set_num(frames.instances_Data_general_5, 3, 0);
}

}  // namespace

void Frames::loop_erase_custom_single() {
    if (!erased_name().empty() && !string_equals(&world_name(), &str(instances_Data_general, 8)))
        run_loop<Loop::erase_custom_single_slot>(3);
}

void Frames::erase_slot_open_save() {
    ini_load(instances_Ini_save,
             save_path((string_from_int(loop(Loop::erase_custom_single_slot).index) + str_ke_DOT_ki).view()));
}

void Frames::erase_slot_clear_intro() {
    INI* save = save_record();
    const RuntimeString& level = erased_name();
    if (!save || level.empty()) return;
    save->set_value(world_name(), level, 0);
    save->set_value(world_name(), level + str__intro, 0);
    save->set_value(world_name() + str__complete, level, 0);
    save->set_value(world_name() + str__clears, level, 0);
}

// A level's prizes come off the world's total by their number.
void Frames::erase_slot_clear_prizes() {
    INI* save = save_record();
    const RuntimeString& level = erased_name();
    if (!save || level.empty()) return;
    RuntimeString group = world_name() + str__prize;
    int32_t prizes = save->get_value(group, level, 0);
    if (prizes <= 0) return;
    save->set_value(group, str_total, save->get_value(group, str_total, 0) - prizes);
    save->set_value(group, level, 0);
}

void Frames::erase_slot_clear_bonus() { clear_level_count(str__bonus); }
void Frames::erase_slot_clear_converts() { clear_level_count(str__converts_single); }
void Frames::erase_slot_clear_end() { clear_level_count(str__end_single); }
void Frames::erase_slot_clear_done() { clear_level_count(str__done_single); }

void Frames::erase_pack_open_save() {
    if (pack_erasable()) open_save_file(slot_save_file_name());
}

void Frames::erase_pack_groups() {
    INI* save = save_record();
    if (!save || !pack_erasable()) return;
    for (const RuntimeString* suffix : {&empty_string, &str__prize, &str__clears, &str__bonus, &str__complete,
                                        &str__converts_single, &str__end_single, &str__done_single})
        save->delete_group(erased_name() + *suffix);
    run_loop<Loop::erase_converts_custom>(save->get_value(erased_name() + str__converts, str_total, 0));
}

void Frames::erase_pack_converts_list() {
    if (INI* save = save_record(); save && pack_erasable()) save->delete_group(erased_name() + str__converts);
}

void Frames::erase_pack_reload() {
    open_save_file(slot_save_file_name());
    play_event_sound(str_burn1);
}

// Pass i deletes the group that key i of the pack's converted-level list names.
void Frames::erase_converts_event() {
    INI* save = save_record();
    if (!save || !pack_erasable()) return;
    RuntimeString key = string_from_int(loop(Loop::erase_converts_custom).index);
    save->delete_group(RuntimeString(save->get_string(erased_name() + str__converts, key)));
}

// The debug edition rewrites the slot file without the approved groups' lines; the others
// delete the approved groups through the save INI object (in "esc_check"). The file is
// rewritten only after every unsaved change to it is written, and its cached contents are read
// again afterwards, so that no later save of the old contents brings the erased groups back.
void Frames::loop_erase_saveslot_custom() {
    if (group_erase_debug) {
        RuntimeString file = slot_file_path();
        save_pending_ini_file(file);
        load_slot_lines();
        if (group_erase_debug) run_loop<Loop::esc_list>(line_count());
        if (group_erase_debug) {
            set_num(instances_Data_general_5, 4, 0);
            set_num(instances_Data_general_5, 3, 0);
            run_loop<Loop::esc_clean>(line_count());
        }
        if (ListObject* list = lines()) {
            list->save_file(file);
            list->clear();
        }
        clear_ini_cache(file);
        INI* save = save_record();
        if (save && save->path == normalize_path(file.view())) save->load(file, false);
    }
    if (group_erase_release) {
        save_pending_ini_file(slot_file_path());
        load_slot_lines();
        if (group_erase_release) run_loop<Loop::esc_list>(line_count());
        if (group_erase_release) {
            if (ListObject* list = lines()) list->clear();
            set_num(instances_Data_general_5, 4, 0);
            set_num(instances_Data_general_5, 3, 0);
        }
    }
}

// In the debug edition every line of an approved group, its header included, is emptied.
void Frames::loop_esc_list() {
    int32_t i = loop(Loop::esc_list).index;
    if (group_erase_debug) {
        scan_line(i);
        if (group_erase_debug && num(instances_Data_general_5, 3) == 1 && lines()) lines()->set_line(i, empty_string);
    }
    if (group_erase_release) scan_line(i);
}

void Frames::loop_esc_check() {
    const RuntimeString& header = line(loop(Loop::esc_list).index);
    if (group_erase_debug) {
        call_script(str_checkerasesafety, RuntimeString(header));
        approval() = script_bool(1) ? 1 : 0;
    }
    if (group_erase_release) {
        call_script(str_checkerasesafety, RuntimeString(header));
        approval() = script_bool(1) ? 1 : 0;
        if (script_bool(1))
            if (INI* save = save_record()) save->delete_group(script_string(2));
    }
}

// Empty lines go; number 4 of Data_general_5 counts those gone, so the index follows the list.
void Frames::loop_esc_clean() {
    if (!group_erase_debug || !lines()) return;
    int32_t i = loop(Loop::esc_clean).index - to_int(num(instances_Data_general_5, 4));
    if (!line(i).empty()) return;
    lines()->delete_line(i);
    add_num(instances_Data_general_5, 4, 1);
}
