// The shared-state helpers of state.h that are more than a line.
#include "game/frame/state.h"

#include "objects/data_objects.h"
#include "platform/folders.h"

void open_save_file(const RuntimeString& name) {
    if (INI* save = newest_ini(frames.instances_Ini_save)) save->load(get_save_folder() + name, false);
}

RuntimeString slot_save_file_name() {
    return str_BS + string_from_number(num(frames.instances_Data_general_2, 22)) + str_ke_DOT_ki;
}

FrameObject* select_instance(InstanceList& list, double fixed) {
    FrameObject* instance = object_from_fixed(fixed);
    if (!instance) return nullptr;
    return select_where(list, [&](FrameObject* o) { return o == instance; }) ? instance : nullptr;
}

const RuntimeString& comma_field(const RuntimeString& text, int32_t k) {
    auto* parser = static_cast<StringParser*>(frames.instances_String_Parser_comma.newest);
    if (!parser) return empty_string;
    parser->set_source(text);
    return parser->get_element(k);
}

void remove_current_object_row(FrameObject* row) {
    set_num(frames.instances_Data_editor_3, 15, 1);
    if (StringParser* parser = comma_parser()) {
        parser->set_source(str(row, 0));
        call_script(str_editor_currobjlist_remove, string_to_number(parser->get_element(3)),
                    RuntimeString(parser->get_element(2)));
        set_str(frames.instances_Data_vars, 0, script_string(1));
    }
    call_script(str_changemenu, str_currobjlist_update);
    set_num(frames.instances_Data_editor_3, 2, 0);
    set_num(frames.instances_Data_editor, 7, 5);
    frames.run_loop<Loop::currobjlist_removalcheck>(1);
    call_script(str_setundo_editor);
    frames.run_loop<Loop::clearselection>(1);
    std::string burn = "burn" + std::to_string(runtime_random(6) + 1) + "_short";
    play_event_sound(RuntimeString(std::string_view(burn)));
}
