// Erasing the current world's progress from a save slot (the loop "erase", run by the slot
// menu's confirmation): the save INI object is pointed at the slot's file, the world's groups go,
// and the object is pointed back at the general save file, which writes the slot file first.
// Every change goes through the INI object, so its shared cached copy stays the one truth.
//
// The world's groups of a slot file: W, W_prize, W_clears, W_bonus, W_complete, the groups that
// W_converts lists under the keys 0 .. total - 1, and W_converts itself.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace {

const RuntimeString dot_ki{std::string_view(".ki")};

InstanceList& slot_buttons() { return frames.instances_Editor_editorbutton; }

// The slot button being erased (number 12 of Data_general_4 names it), if it still exists.
FrameObject* slot_button() { return select_instance(slot_buttons(), num(frames.instances_Data_general_4, 12)); }

RuntimeString converts_group() { return world_name() + str__converts; }

// The slot file of a slot button (save folder + "\" + its string 0 + ".ki"), in the form the
// INI object keeps; empty when the button's name would leave the save folder.
RuntimeString slot_file(FrameObject* button) {
    RuntimeString file = save_path((str(button, 0) + dot_ki).view());
    return file.empty() ? file : normalize_path(file.view());
}

// Groups are deleted only while the save object holds the erased slot's file and a world is
// current, so that no other file (the general save file above all) loses a world's groups.
bool may_erase() {
    if (!frames.group_title || world_name().empty()) return false;
    FrameObject* button = slot_button();
    INI* save = save_record();
    if (!button || !save) return false;
    RuntimeString file = slot_file(button);
    return !file.empty() && save->path == file;
}

}  // namespace

void Frames::erase_open_save_file() {
    if (!group_title) return;
    FrameObject* button = slot_button();
    INI* save = save_record();
    if (!button || !save) return;
    RuntimeString file = slot_file(button);
    if (file.empty()) {
        log_line("Not a save slot name: \"", str(button, 0), "\"; nothing erased");
        return;
    }
    save->load(file, false);
}

void Frames::erase_clear_world_progress() {
    if (!may_erase()) return;
    INI* save = save_record();
    for (const RuntimeString* suffix : {&empty_string, &str__prize, &str__clears, &str__bonus, &str__complete})
        save->delete_group(world_name() + *suffix);
    run_loop<Loop::erase_converts>(save->get_value(converts_group(), str_total, 0));
}

// Pass j deletes the group that key j of W_converts names: the slot file lists the groups of
// the world's conversions itself.
void Frames::loop_erase_converts() {
    if (!may_erase()) return;
    INI* save = save_record();
    save->delete_group(save->get_string(converts_group(), string_from_int(loop(Loop::erase_converts).index)));
}

void Frames::loop_erase() {
    erase_open_save_file();
    erase_clear_world_progress();
    if (may_erase()) save_record()->delete_group(converts_group());
    if (!group_title) return;
    if (INI* save = save_record()) save->load(save_path(str_BS_ke_DOT_ki.view()), false);
}
