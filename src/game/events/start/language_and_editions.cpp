// The start of the frame: the interface language (the platform's, unless the settings name one)
// and the edition of the game, which the program's title decides.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/keki_object.h"
#include "platform/language.h"

namespace {

// An edition's start event: under its title, the edition word that the game's events test. Only
// the release edition's acts in this program.
void set_edition(const RuntimeString& title, const RuntimeString& word) {
    if (title_is(title)) set_str(frames.instances_Data_general, 5, word);
}

void make_transparent(InstanceList& list) {
    select_all(&list);
    for_selected(list, [](FrameObject* o, int32_t) { set_alpha(o, 0); });
}

}  // namespace

void Frames::start_platform_language() {
    const RuntimeString& code = get_language_file();
    auto* words = static_cast<StringParser*>(instances_String_Parser_space_quote.newest);
    if (code.empty() || !words) return;
    words->set_source(code);
    run_loop<Loop::cmdline>(words->get_element_count());
}

void Frames::start_chosen_language() {
    const RuntimeString& code = ini_string(instances_Ini_settings, str_settings, str_lang);
    if (code.empty()) return;
    set_str(instances_Data_general, 7, code);
    // The code comes from the settings file.
    RuntimeString file = game_path((str_DOT_SLASH_Data_BS_Languages_BS + str_lang_ + code + str_DOT_txt).view());
    if (!file.empty()) ini_load(instances_Ini_lang, file);
}

void Frames::start_edition_mobile() { set_edition(str_QLW_mobile, str_m); }

void Frames::start_non_english_title() {
    if (string_equals(&str(instances_Data_general, 7), &str_en)) return;
    make_transparent(instances_Intro_presents_2);
    make_transparent(instances_Title_mmf_3);
    make_transparent(instances_Title_mmf2);
    set_num(instances_Data_general_4, 22, ini_value(instances_Ini_lang, str_general, str_customfont));
    call_script(str_introlangtext);
    select_all(&instances_Title_tovk);
    for_selected(instances_Title_tovk, [](FrameObject* o, int32_t) { o->set_direction(1, false); });
}

void Frames::start_chinese_font() {
    if (string_equals(&str(instances_Data_general, 7), &str_zhcn)) KekiObject::set_font(str_DOT_SLASH_Data_SLASH_mergedsc_DOT_ttf);
}

void Frames::start_edition_n() { set_edition(str_QLW_n, str_n); }
void Frames::start_mobile_layout() { set_edition(str_QLW_mobile, str_m); }
void Frames::start_edition_release() { set_edition(str_Quillow, str_release); }
void Frames::start_edition_promo() { set_edition(str_QLW_promo, str_p); }
void Frames::start_edition_promo_notimer() { set_edition(str_QLW_promo_notimer, str_p); }

void Frames::start_remove_title_bigkeki() {
    if (edition_is(str_n)) return;
    select_all(&instances_Title_bigkeki);
    for_selected(instances_Title_bigkeki, [](FrameObject* o, int32_t) { o->destroy(); });
}

void Frames::start_new_editor_flag() {
    if (edition_is(str_debug) && global_strings) global_strings[0] = str_new_DASH_editor;
}
