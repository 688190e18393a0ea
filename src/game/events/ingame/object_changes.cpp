// Object changes, level icons and converted levels: the pictures of the level-number icons from
// the level's "icons" rows, one temporary object per name of the level's change lists for the
// scripts to record, and the conversion rows of the save file handed to the scripts.
#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"

namespace {

// Puts a picture into icon slot i (frame i of direction 31 of animation 0 of Editor_levelnum),
// centred, for every icon.
void replace_icon_slot(Frames& f, const RuntimeString& path, int32_t i) {
    each_instance(f.instances_Editor_levelnum, [&](FrameObject* o) {
        static_cast<Active*>(o)->replace_frame(path, 0, 31, i, 100000, 100000, 100000, 100000, int32_t(0xFF000000));
    });
}

// Selects, among the in-game units, the one number 0 of Data_vars names (the change's temporary
// object); false when it names none of them.
bool select_change_object(Frames& f) {
    return select_just(f.qualifier_1, frame_instance(num(f.instances_Data_vars, 0)));
}

// The save file's group of this level's conversion rows: world + "_" + level + "_convert".
RuntimeString conversion_group() { return current_world() + str__ + current_stem() + str__convert; }

}  // namespace

void Frames::changes_prepare_icons() {
    set_str(instances_Data_editor, 8, str_Worlds_BS + current_world() + str_BS_Sprites);
    select_none(instances_Editor_levelnum);
    create_instance(instances_Editor_levelnum, -4, -90, 0);
    set_num(instances_Data_vars, 0, fixed_value(first_selected(instances_Editor_levelnum)));
    run_loop<Loop::iconchanges>(level_row_count(to_int(num(instances_Data_general_2, 20)), "icon rows"));
}

void Frames::iconchanges_root_world() {
    int32_t i = loop(Loop::iconchanges).index;
    if (level_int(str_icons, row_key(i, str_root)) == 0)
        set_str(instances_Data_vars, 1, str_Worlds_BS + current_world() + str_BS);
}

void Frames::iconchanges_load_picture() {
    int32_t i = loop(Loop::iconchanges).index;
    RuntimeString file = level_text(str_icons, row_key(i, str_file));
    const RuntimeString& folder = str(instances_Data_vars, 1);
    if (file.empty()) return;
    RuntimeString path = game_path((str_DOT_SLASH_Data_BS + folder + str_Sprites_BS + file + str_DOT_png).view());
    if (path.empty()) return;
    replace_icon_slot(*this, path, i);
    call_script(str_savechange, str_Editor_levelnum,
                script_table(i, file, level_text(str_icons, row_key(i, str_root))));
}

void Frames::iconchanges_default_picture() {
    int32_t i = loop(Loop::iconchanges).index;
    if (level_text(str_icons, row_key(i, str_file)).empty())
        replace_icon_slot(*this, str_DOT_SLASH_Data_BS_Sprites_BS_icon_DOT_png, i);
}

void Frames::changetiles_read_changes() {
    int32_t lists = level_row_count(level_int(str_tiles, str_changed_count), "object change lists");
    run_loop<Loop::changetiles_lists>(lists > 1 ? lists : 1);
}

void Frames::changetiles_apply() {
    StringParser* parser = comma_parser();
    int32_t names = parser ? parser->get_element_count() : 0;
    if (names >= 1) run_loop<Loop::ctile>(names);
}

void Frames::ctile_addchange() {
    if (select_change_object(*this)) call_script(str_addchange, fixed_value(first_selected(qualifier_1)));
}

void Frames::ctile_apply() {
    if (select_change_object(*this)) for_selected(qualifier_1, [](FrameObject* o, int32_t) { o->destroy(); });
}

void Frames::convert_levels_run() {
    if (!group_ingame) return;
    int32_t rows = level_row_count(ini_value(instances_Ini_save, conversion_group(), str_converts), "conversion rows");
    if (rows > 0) run_loop<Loop::handconvlevels>(rows);
}

void Frames::handconvlevels_read_converts() {
    if (!group_ingame) return;
    StringParser* parser = comma_parser();
    if (!parser) return;
    int32_t j = loop(Loop::handconvlevels).index;
    parser->set_source(ini_string(instances_Ini_save, conversion_group(), string_from_int(j)));
    push_script_arg(parser->get_element(1));
}

void Frames::handconvlevels_push_table() {
    if (!group_ingame) return;
    begin_lua_arg_table();
    StringParser* parser = comma_parser();
    int32_t elements = parser ? parser->get_element_count() : 0;
    if (elements >= 2) run_loop<Loop::handleconvlevels>(elements - 1);
}

void Frames::handleconvlevels_collect() {
    if (!group_ingame) return;
    StringParser* parser = comma_parser();
    if (!parser) return;
    const RuntimeString& converted = parser->get_element(1);
    if (select_where(qualifier_0, [&](FrameObject* o) { return string_equals(&str(o, 3), &converted); }))
        push_script_arg(parser->get_element(loop(Loop::handleconvlevels).index + 2));
}
