// Script functions of the palette, the screen furniture's colours, the level's background images
// and the dimmed menu background. Every colour of the game comes from the palette image: at a
// fixed cell, or at the cell the script function "getuicolour" names for an interface colour.
#include <string>
#include <tuple>

#include "game/constants/string_constants.h"
#include "game/frame/frames.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "script/script_collection.h"

namespace {

void tint_all(InstanceList& list, uint32_t colour) {
    each_instance(list, [&](FrameObject* o) { o->set_colour(colour); });
}

// Frame 0 of direction 0 of animation 0 of the sprite's type, from "./" + path, its hot spot and
// action point at the top-left corner; nothing when the path would leave the game's folder.
void replace_first_frame(Active* sprite, std::string_view path) {
    RuntimeString file = game_path(path);
    if (!file.empty()) sprite->replace_frame(file, 0, 0, 0, 0, 0, 0, 0, int32_t(0xFF000000u));
}

// The three bytes of the palette colour at (x, y), each times the factor, into numbers 9 to 11
// of Data_sprite (the background colour).
void store_background_colour(Frames& f, double factor) {
    uint32_t colour = palette_colour(to_int(get_lua_arg_number(1)), to_int(get_lua_arg_number(2)));
    for (int k = 0; k < 3; ++k) set_num(f.instances_Data_sprite, 9 + k, double((colour >> (8 * k)) & 0xFF) * factor);
}

}  // namespace

// MF_loadpalette(folder, file): the palette image becomes "./" + folder + file.
void Frames::MF_loadpalette() {
    RuntimeString folder = get_lua_arg_string(1), file = get_lua_arg_string(2);
    set_str(instances_Data_colours, 1, folder);
    set_str(instances_Data_colours, 0, file);
    if (Active* palette = sprite_of(instances_Data_colours.newest))
        replace_first_frame(palette, std::string(folder.view()) + std::string(file.view()));
}

void Frames::MF_getpalettedata() {
    push_lua_result_string(str(instances_Data_colours, 0));
    push_lua_result_number(num(instances_Data_colours, 0));
}

// MF_getpalettename(): the palette's file name without its last four bytes (its extension).
void Frames::MF_getpalettename() {
    std::string_view name = str(instances_Data_colours, 0).view();
    push_lua_result_string(name.size() > 4 ? RuntimeString(name.substr(0, name.size() - 4)) : empty_string);
}

void Frames::MF_loadcolourselector() {
    if (Active* selector = script_arg_sprite(1)) replace_first_frame(selector, get_lua_arg_string(2).view());
}

void Frames::MF_backcolour() {
    if (group_ingame) store_background_colour(*this, 1);
}

void Frames::MF_backcolour_dim() {
    if (group_ingame) store_background_colour(*this, 0.25);
}

// MF_setbackcolour(): the screen furniture takes its colours from the palette again.
void Frames::MF_setbackcolour() {
    each_instance(qualifier_4, [](FrameObject* o) { set_flag(o, 1, false); });  // the title objects: coloured again
    set_background_colour(ui_colour(str_background));
    tint_all(instances_edge, ui_colour(str_edge));
    uint32_t covers = ui_colour(str_menu_background);
    if (FrameObject* background = instances_Pausemenu_background.newest) background->set_colour(covers);
    tint_all(instances_Game_bordercover, covers);
    tint_all(instances_Game_bordercover_2, covers);
    tint_all(instances_Editor_levelsizeframe, ui_colour(str_edge));
    tint_all(instances_Editor_levelsize_w, palette_colour(2, 2));
    tint_all(instances_Editor_levelsize_h, palette_colour(2, 2));
    uint32_t particles = ui_colour(str_backparticles);
    set_num(instances_Data_general_2, 14, particles);
    tint_all(instances_Background_effect, particles);
    tint_all(instances_Grid_horizontal, palette_colour(1, 2));
    tint_all(instances_Grid_vertical, palette_colour(1, 2));
    select_all_qualifier(&qualifier_7);  // the interface elements, each from its own colour
    for_each_selected(qualifier_7, ui_colour_by_spec_slot, [this] { ui_colour_by_spec(); });
    tint_all(instances_Editor_background, palette_colour(0, 4));
    for (auto [list, x, y] :
         {std::tuple{&instances_Editor_tileplacer, 2, 4}, std::tuple{&instances_Editor_levelplacer, 0, 3},
          std::tuple{&instances_Editor_startselector, 4, 2}, std::tuple{&instances_Editor_mapselector, 2, 4}})
        if (FrameObject* o = list->newest) o->set_colour(palette_colour(x, y));
    tint_all(instances_Continue_box, palette_colour(3, 2));
    if (num(instances_Data_editor, 14) == 1 && select_where(qualifier_0, [](FrameObject* o) { return num(o, 0) == 2; }))
        for_each_selected(qualifier_0, request_unit_colour_update_slot, [this] { request_unit_colour_update(); });
    select_all(&instances_Level_particle);
    for_each_selected(instances_Level_particle, foreach_particle_colour_slot, [this] { foreach_particle_colour(); });
}

void Frames::MF_backimagepos() {
    double offset = get_lua_arg_number(1);
    each_instance(instances_Background_image, [&](FrameObject* o) {
        set_num(o, 3, offset);
        set_num(o, 4, offset);
    });
}

void Frames::MF_movebackimage() {
    double step = get_lua_arg_number(1);
    each_instance(instances_Background_image, [&](FrameObject* o) {
        set_num(o, 3, num(o, 3) + step);
        set_num(o, 4, num(o, 4) + step);
    });
}

// MF_loadbackimage(names): the level's background images again, one per comma-separated name;
// the old ones go when the level comes from another world folder. A picture is an instance, far
// larger than its name: a list whose pictures the scripts' memory limit leaves no room for gets the
// script "not enough memory", and nothing changes.
void Frames::MF_loadbackimage() {
    RuntimeString names = get_lua_arg_string(1);
    auto* parser = static_cast<StringParser*>(instances_String_Parser_comma.newest);
    if (parser) parser->set_source(names);
    const int32_t count = parser ? parser->get_element_count() : 0;
    if (!script_memory_fits(size_t(count) * (sizeof(Active) + sizeof(ObjectVariables))))
        luaL_error(script_state, "not enough memory");
    if (!string_equals(&str(instances_Data_general, 1), &str(instances_Data_general, 8)))
        each_instance(instances_Background_image, [](FrameObject* o) { o->destroy(); });
    set_str(instances_Data_ending, 0, names);
    run_loop<Loop::loadcustomimages>(count);
}

void Frames::MF_menubackground() {
    int32_t state = get_lua_arg_int(1);
    FrameObject* background = instances_Pausemenu_background.newest;
    if (!background || (state != 0 && state != 1)) return;
    background->set_visible(state == 1);
    if (state == 1) background->set_position(0, 0);
    set_alpha(background, 197);
}

void Frames::MF_tutorialbackground() {
    if (num(instances_Data_editor_4, 22) == 1) each_instance(instances_Editor_thumbnail_active, move_to_front);
    int32_t state = get_lua_arg_int(1);
    if (state != 0 && state != 1) return;
    set_num(instances_Data_general_5, 14, get_lua_arg_number(2));
    FrameObject* background = instances_Pausemenu_background.newest;
    if (!background) return;
    background->set_visible(state == 1);
    if (state == 1) {
        background->set_position(0, 0);
        move_to_front(background);
    }
    set_alpha(background, state == 1 ? 135 : 197);
    set_num(background, 0, state == 1 ? 120 : 58);
}

void Frames::MF_tutorialbackgroundfade() { set_num(instances_Pausemenu_background, 0, get_lua_arg_number(1)); }
