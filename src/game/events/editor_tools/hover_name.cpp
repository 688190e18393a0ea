// The editor's name line: it shows the edited level's name, and while the cursor rests on a level
// icon, a path or a special object, that object's name or details instead. The scripts draw it
// ("displaylevelname", its letters tagged "editorname"). Number 15 of Data_editor is this tick's
// hover, flag 1 that the line shows a hovered object.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

void display(const RuntimeString& text, const RuntimeString& second) {
    call_script(str_displaylevelname, text, second, nullptr, str_editorname, nullptr, nullptr, true);
}

// The instance of the list at the cursor (number 5 of Editor_tileplacer), or null.
FrameObject* hovered(InstanceList& list) {
    FrameObject* o = held_instance(list, num(frames.instances_Editor_tileplacer, 5));
    if (o) select_just(list, o);
    return o;
}

RuntimeString joined(const RuntimeString& name, const RuntimeString& detail) {
    RuntimeString open, result;
    string_concat(&open, &name, &str_SP_LPAREN);
    string_concat(&result, &open, &detail);
    string_append(result, ")");
    return result;
}

bool restore_due() {
    Frames& f = frames;
    return f.group_editor && num(f.instances_Data_editor, 15) == 0 && flag(f.instances_Data_editor, 1) &&
           num(f.instances_Data_editor_4, 22) == 0;
}

void restore_done() { set_flag(frames.instances_Data_editor, 1, false); }

const RuntimeString& level_id() { return str(frames.instances_Data_general, 2); }
const RuntimeString& level_name() { return str(frames.instances_Data_general, 3); }

}  // namespace

void Frames::editor_hovername_clear() {
    if (group_editor) set_num(instances_Data_editor, 15, 0);
}

void Frames::editor_hovername_level() {
    if (!group_editor) return;
    FrameObject* level = hovered(instances_level);
    if (!level) return;
    set_num(instances_Data_editor, 15, 1);
    display(joined(str(level, 4), str(level, 3)), str(level, 3));
}

void Frames::editor_hovername_path() {
    if (!group_editor) return;
    FrameObject* path = hovered(instances_path);
    if (!path) return;
    set_num(instances_Data_editor, 15, 1);
    call_script(str_getpathdetails, str(path, 5), num(path, 12), num(path, 13), num(path, 15));
    set_str(instances_Data_vars, 1, script_string(1));
    display(str(instances_Data_vars, 1), str(instances_Data_vars, 1));
}

void Frames::editor_hovername_special() {
    if (!group_editor) return;
    FrameObject* special = hovered(instances_specialobject);
    if (!special) return;
    set_num(instances_Data_editor, 15, 1);
    display(str(special, 5), str(special, 5));
}

void Frames::editor_hovername_mark_shown() {
    if (group_editor && num(instances_Data_editor, 15) == 1 && !flag(instances_Data_editor, 1))
        set_flag(instances_Data_editor, 1, true);
}

void Frames::editor_hovername_restore_id() {
    if (!restore_due() || edition_is(str_n) || level_id().empty()) return;
    display(joined(level_name(), level_id()), level_id());
    restore_done();
}

void Frames::editor_hovername_restore_noid() {
    if (!restore_due() || edition_is(str_n) || !level_id().empty()) return;
    display(level_name(), level_id());
    restore_done();
}

void Frames::editor_hovername_restore_n() {
    if (!restore_due() || !edition_is(str_n)) return;
    display(level_name(), level_id());
    restore_done();
}

// In the tutorial the flag is dropped without drawing the level's name again.
void Frames::editor_hovername_drop_restore() {
    if (group_editor && num(instances_Data_editor, 15) == 0 && flag(instances_Data_editor, 1) &&
        num(instances_Data_editor_4, 22) == 1)
        restore_done();
}
