// Script functions of the editor's object lists and placing tools: the buttons of the object list
// (an entry text "index,name,..." each), the back panel and the selector of the current-object
// list, the list's anchor, the tile placer, cell markers, and frames of a sprite used as a pack
// icon or as a bank of pictures chosen by direction.
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "platform/log.h"

namespace {

// An entry text with its second field replaced: fields 1 and 3 kept, later ones dropped.
RuntimeString renamed_entry(StringParser& parser, const RuntimeString& entry, const RuntimeString& name) {
    parser.set_source(entry);
    return parser.get_element(1) + str_COMMA + name + str_COMMA + parser.get_element(3);
}

}  // namespace

// MF_getobjbuttonid(text): the newest list button with that entry text, then 0.
void Frames::MF_getobjbuttonid() {
    RuntimeString text = get_lua_arg_string(1);
    if (select_where(instances_Editor_objlistbutton, [&](FrameObject* o) { return str_is(o, 0, text); }))
        push_lua_result_number(fixed_value(first_selected(instances_Editor_objlistbutton)));
    push_lua_result_int(0);
}

// MF_currobjlist_back(x, y, animation): a new back panel.
void Frames::MF_currobjlist_back() {
    Active* panel = create_sprite(instances_Editor_objlistbuttonback, 13, -134, 1);
    if (!panel) return;
    panel->set_position(to_int(get_lua_arg_number(1)), to_int(get_lua_arg_number(2)));
    set_num(panel, 5, position_x(panel));
    set_num(panel, 6, position_y(panel));
    panel->force_animation(to_int(get_lua_arg_number(3)));
    push_lua_result_number(fixed_value(panel));
}

void Frames::MF_currobjlist_backdel() {
    each_instance(instances_Editor_objlistbuttonback, [](FrameObject* o) { o->destroy(); });
}

// MF_positioncurrobjselector(): points the current-object selector at the button of the wanted
// name (string 2 of Data_editor_4), which the match empties.
void Frames::MF_positioncurrobjselector() {
    if (menu_is(str_currobjlist)) {
        select_all(&instances_Editor_objlistbutton);
        for_each_selected(instances_Editor_objlistbutton, currobjlist_match_slot, [this] { currobjlist_match(); });
    }
    if (menu_is(str_currobjlist) && !str(instances_Data_editor_4, 2).empty()) {
        select_all(&instances_Editor_objlistbutton);
        for_each_selected(instances_Editor_objlistbutton, currobjlist_reload_slot, [this] { currobjlist_reload(); });
    }
}

// MF_updateobjlistname_byname(old, new): every entry of the old name takes the new one.
void Frames::MF_updateobjlistname_byname() {
    select_all(&instances_Editor_objlistbutton);
    for_each_selected(instances_Editor_objlistbutton, rename_objlist_button_slot, [this] { rename_objlist_button(); });
}

// MF_updateobjlistname_hack(button, new): the button's entry takes the name, whatever it held.
void Frames::MF_updateobjlistname_hack() {
    FrameObject* button = script_arg_instance(1);
    StringParser* parser = comma_parser();
    if (!button || !parser) return;
    set_str(button, 0, renamed_entry(*parser, str(button, 0), get_lua_arg_string(2)));
}

void Frames::MF_setobjlisttopleft() {
    if (FrameObject* anchor = instances_Game_objlisttopleft.newest)
        anchor->set_position(to_int(get_lua_arg_number(1)), to_int(get_lua_arg_number(2)));
}

void Frames::MF_showtileplacer() { set_num(instances_Editor_tileplacer, 19, get_lua_arg_number(1)); }

void Frames::MF_movetileplacer() {
    set_num(instances_Editor_tileplacer, 3, get_lua_arg_number(1));
    set_num(instances_Editor_tileplacer, 4, get_lua_arg_number(2));
}

// MF_editormarker(x, y): a marker at the centre of the cell, see-through.
void Frames::MF_editormarker() {
    Active* marker = create_sprite(instances_Editor_line_indicator, 31, -129, 1);
    if (!marker) return;
    double cell = num(instances_Data_general, 9) * num(instances_Data_sprite, 2) * num(instances_Data_general_2, 12);
    FrameObject* corner = newest(instances_Game_topleft);
    double x = get_lua_arg_number(1), y = get_lua_arg_number(2);
    marker->set_position(to_int(x * cell + position_x(corner) + 0.5 * cell),
                         to_int(y * cell + position_y(corner) + 0.5 * cell));
    set_num(marker, 3, x);
    set_num(marker, 4, y);
    marker->force_animation(1);
    marker->colour = (marker->colour & 0x00FFFFFFu) | 105u << 24;
}

// MF_loadpackicon(icon, world, sprite, frame): a frame of direction 31 from the world's sprites.
// The world is a folder name, one that a downloaded pack may have brought.
void Frames::MF_loadpackicon() {
    Active* icon = script_arg_sprite(1);
    if (!icon) return;
    RuntimeString world = get_lua_arg_string(2);
    RuntimeString path =
        game_path((str_DOT_SLASH_Data_BS_Worlds_BS + world + str_BS_Sprites_BS + get_lua_arg_string(3) + str_DOT_png).view());
    if (!path.empty()) replace_frame_centred(icon, path, 31, to_int(get_lua_arg_number(4)));
}

// MF_setbank(instance, direction): the direction chooses a bank of pictures.
void Frames::MF_setbank() {
    if (FrameObject* o = script_arg_instance(1)) o->set_direction(to_int(get_lua_arg_number(2)), true);
}
