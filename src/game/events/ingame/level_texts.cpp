// The texts of a level's start: the main world's map "106level" drops its control hints once the
// player has seen its intro, and the level intro writes its lines (number or author, name,
// subtitle) as letters.
#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"

namespace {

bool main_world() { return string_equals(&current_world(), &str(frames.instances_Data_general, 8)); }
bool on_hint_map() { return string_equals(&current_stem(), &str_106level); }
bool intro_seen() { return ini_value(frames.instances_Ini_save, current_world(), current_stem() + str__intro) > 0; }
bool pause_menu_hidden() { return !is_shown(newest(frames.instances_Pausemenu_background)); }

void destroy_selected(InstanceList& list) {
    for_selected(list, [](FrameObject* o, int32_t) { o->destroy(); });
}

// The level units showing a control hint (string 2), destroyed through the removal pass.
void hide_hint_units(Frames& f, const RuntimeString& hint, uint32_t& stamp) {
    if (!f.group_ingame || !main_world() || !on_hint_map()) return;
    if (!select_where(f.qualifier_0, [&](FrameObject* o) { return string_equals(&str(o, 2), &hint); })) return;
    if (!intro_seen() || !once_condition(stamp, f.loop_count)) return;
    for_each_selected(f.qualifier_0, f.destroy_current_instance_slot, [&f] { f.destroy_current_instance(); });
}

// The instances of the list whose string k is "InGame".
void hide_ingame_texts(Frames& f, InstanceList& list, int k, uint32_t& stamp) {
    if (!f.group_ingame || !main_world() || !on_hint_map() || !intro_seen()) return;
    if (!select_where(list, [k](FrameObject* o) { return string_equals(&str(o, k), &str_InGame); })) return;
    if (once_condition(stamp, f.loop_count)) destroy_selected(list);
}

// Every instance of the list, while the pause menu is hidden.
void remove_on_hint_map(Frames& f, InstanceList& list, bool world_ok, uint32_t& stamp) {
    if (!f.group_ingame || !world_ok || !on_hint_map() || !pause_menu_hidden() || !intro_seen() || !exists(list)) return;
    if (!once_condition(stamp, f.loop_count)) return;
    select_all(&list);
    destroy_selected(list);
}

// One letter of an intro line: pass k of the line's loop makes the letter of element k + 1 of
// the comma parser (no letter for the code 57), centred on the frame 24 pixels apart.
enum class IntroLine { number, name, subtitle };

void intro_letter(Frames& f, IntroLine line, int32_t k) {
    if (!f.group_ingame) return;
    StringParser* parser = comma_parser();
    if (!parser) return;
    int32_t n = parser->get_element_count();
    RuntimeString element = parser->get_element(k + 1);
    if (element == str_57) return;
    int line_switch = line == IntroLine::number ? 0 : line == IntroLine::name ? 1 : 2;
    if (num(f.instances_Data_general_4, 22) != 0 || num(f.instances_Data_general_5, line_switch) != 0) return;
    select_none(f.instances_Level_introtext);
    auto* letter = static_cast<Active*>(create_instance(f.instances_Level_introtext, -43, 29, 2));
    if (!letter) return;
    letter->set_x(f.width / 2 + 12 * (2 * k - n + 1));
    letter->set_y(f.height / 2 + (line == IntroLine::number ? -48 : line == IntroLine::name ? 0 : 48));
    letter->force_frame(element.empty() ? 0 : to_int(string_to_number(element)));
    if (line == IntroLine::number) letter->set_colour(palette_colour(4, 2));
    if (line == IntroLine::subtitle) letter->set_colour(palette_colour(1, 3));
    letter->set_scale(0.01f, to_int(num(f.instances_Data_general_3, 20)) != 0);
    set_num(letter, 1, random_int(-70, 70) * 0.01);
    set_num(letter, 2, random_int(-70, 70) * 0.01);
    if (line != IntroLine::name) set_num(letter, 5, 0.5);
    set_num(letter, 12, position_x(letter));
    set_num(letter, 13, position_y(letter));
}

}  // namespace

void Frames::hide_intro_move_hints() { hide_hint_units(*this, str_control_move, once_stamp[once_hide_intro_move_hints]); }
void Frames::hide_intro_enter_hints() {
    hide_hint_units(*this, str_control_enter, once_stamp[once_hide_intro_enter_hints]);
}
void Frames::hide_intro_custom_texts() {
    hide_ingame_texts(*this, instances_Hud_customtext, 1, once_stamp[once_hide_intro_custom_texts]);
}
void Frames::hide_intro_letters() { hide_ingame_texts(*this, instances_Letter, 0, once_stamp[once_hide_intro_letters]); }
void Frames::hide_intro_control_icons() {
    remove_on_hint_map(*this, instances_ControlIcon, string_equals(&current_world(), &str_keki),
               once_stamp[once_hide_intro_control_icons]);
}
void Frames::hide_intro_specials() {
    remove_on_hint_map(*this, instances_specialobject, main_world(), once_stamp[once_hide_intro_specials]);
}

void Frames::levelintro_number() { intro_letter(*this, IntroLine::number, loop(Loop::levelnumber).index); }
void Frames::levelintro_name() { intro_letter(*this, IntroLine::name, loop(Loop::levelname).index); }
void Frames::levelintro_subtitle() { intro_letter(*this, IntroLine::subtitle, loop(Loop::levelsubtitle).index); }

void Frames::levelintro_translate_subtitle() {
    if (!group_ingame || level_text(str_general, str_subtitle).empty()) return;
    RuntimeString text = ini_string(instances_Ini_lang, str_texts, current_stem() + str__subtitle);
    if (!text.empty() && main_world() && !string_equals(&str(instances_Data_general, 7), &str_en))
        set_str(instances_Data_vars, 0, text);
}
