// The level intro: up to three centred lines of letters over the scripts' "levelintro" sub-menu
// (the level number or the author line, the name, the subtitle). The scripts turn each line into
// glyph numbers ("decode_mmf2": a comma-separated list, and whether the line is left out), and one
// letter loop per line makes a letter per glyph. A map (level type 1) gets no intro.
#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"

namespace {

bool by_author() { return num(frames.instances_Data_editor, 14) >= 2; }
const RuntimeString& author() { return str(frames.instances_Data_editor_2, 4); }
bool has_subtitle() { return !level_text(str_general, str_subtitle).empty(); }

int32_t glyph_count() {
    StringParser* parser = comma_parser();
    return parser ? parser->get_element_count() : 0;
}

// The scripts' glyphs of the text into the comma parser; number k of Data_general_5 says whether
// the line is left out. The glyph count for the line's letter loop.
int32_t decode_line(const RuntimeString& text, int k) {
    call_script(str_decode_mmf2, text);
    if (StringParser* parser = comma_parser()) parser->set_source(script_string(1));
    set_num(frames.instances_Data_general_5, k, script_bool(2) ? 1 : 0);
    return glyph_count();
}

}  // namespace

void Frames::loop_showlevelintro() {
    if (group_ingame && num(instances_Data_editor, 17) == 0) {
        run_loop<Loop::levelintro>(1);
        call_script(str_submenu, str_levelintro);
    }
    if (group_ingame && num(instances_Data_editor, 17) == 1) {
        set_num(instances_Data_general, 17, 0);
        set_num(instances_Data_general, 18, 0);
        set_num(instances_Data_general_3, 24, 0);
    }
}

void Frames::loop_levelintro() {
    const bool own_font = to_int(num(instances_Data_general_4, 22)) != 0;
    if (group_ingame && by_author() && !author().empty()) call_script(str_langtext, str_author, own_font);
    if (group_ingame && by_author() && author().empty()) call_script(str_langtext, str_noauthor, own_font);
    if (group_ingame && by_author()) set_str(instances_Data_general, 6, script_string(1) + str_COLON_SP + author());
    if (group_ingame) run_loop<Loop::levelnumber>(decode_line(str(instances_Data_general, 6), 0));
    if (group_ingame) run_loop<Loop::levelname>(decode_line(str(instances_Data_general, 3), 1));
    if (group_ingame) {
        set_num(instances_Data_general_3, 8, 0);
        if (has_subtitle()) set_str(instances_Data_vars, 0, level_text(str_general, str_subtitle));
    }
    levelintro_translate_subtitle();
    if (group_ingame && has_subtitle()) {
        set_str(instances_Data_general_4, 0, str(instances_Data_vars, 0));
        decode_line(str(instances_Data_vars, 0), 2);
    }
    if (group_ingame && !has_subtitle()) set_str(instances_Data_general_4, 0, empty_string);
    if (group_ingame && has_subtitle()) run_loop<Loop::levelsubtitle>(glyph_count());
}
