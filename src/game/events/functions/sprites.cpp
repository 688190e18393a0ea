// Script functions that replace the pictures of a unit's type from PNG files (one frame, a
// three-frame sprite, or every direction through the sprite loops), set the secret art, and read
// and write the data plane of the level's tile map.
//
// Sprite names come from the scripts, and level packs bring scripts of their own: a path that
// would leave the game's folder loads nothing.
#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/events/ingame/sprite_loading.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "objects/tile_map.h"
#include "platform/files.h"

namespace {

// "./Data\Worlds\" + the world + "\Sprites\": the current world's sprite folder.
RuntimeString world_sprite_folder() {
    return str_DOT_SLASH_Data_BS_Worlds_BS + world_name() + str_BS_Sprites_BS;
}

}  // namespace

// MF_changesprite(unit, name, source): source 0 the world's folder, 1 the game's. The sprite
// loop fills every direction; a sprite with a "_32_1.png" file has special tiling and 64 passes.
void Frames::MF_changesprite() {
    int32_t source = get_lua_arg_int(3);
    if (source == 0) set_str(instances_Data_editor, 8, str_Worlds_BS + world_name() + str_BS_Sprites);
    if (source == 1) set_str(instances_Data_editor, 8, str_Sprites);
    FrameObject* unit = script_arg_instance(1);
    if (!unit) return;
    RuntimeString name = get_lua_arg_string(2);
    RuntimeString path = game_path((str_DOT_SLASH_Data_BS + str(instances_Data_editor, 8) + str_BS + name + str__32_1_DOT_png).view());
    if (path.empty()) return;
    bool special_tiling = file_exists(path.view());
    set_str(instances_Data_vars, 0, object_name(unit));
    set_str(instances_Data_editor, 7, name);
    set_num(instances_Data_vars, 0, fixed_value(unit));
    call_script(str_setspecialtiling, object_name(unit), special_tiling);
    run_loop<Loop::ctile_image>(special_tiling ? 64 : 32);
}

// MF_restoredefaults(unit, name, source): the loop reads the name and source itself.
void Frames::MF_restoredefaults() {
    if (script_arg_instance(1)) restore_sprite_directions(*this);
}

// MF_loadsprite(unit, name, direction, source): frames 0 to 2 of a direction from name + "_1.png"
// to "_3.png"; source 0 the game's folder, 1 the world's.
void Frames::MF_loadsprite() {
    Active* sprite = script_arg_sprite(1);
    if (!sprite) return;
    int32_t source = get_lua_arg_int(4);
    if (source != 0 && source != 1) return;
    RuntimeString stem = (source == 0 ? str_DOT_SLASH_Data_BS_Sprites_BS : world_sprite_folder()) + get_lua_arg_string(2);
    int32_t direction = to_int(get_lua_arg_number(3));
    const RuntimeString* endings[] = {&str__1_DOT_png, &str__2_DOT_png, &str__3_DOT_png};
    for (int32_t frame_number = 0; frame_number < 3; ++frame_number) {
        RuntimeString path = game_path((stem + *endings[frame_number]).view());
        if (path.empty()) return;
        replace_frame_centred(sprite, path, direction, frame_number);
    }
}

// MF_defaultsprite(unit, direction, frame, name): one frame from the game's sprite folder.
void Frames::MF_defaultsprite() {
    Active* sprite = script_arg_sprite(1);
    if (!sprite) return;
    RuntimeString path = game_path((str_DOT_SLASH_Data_BS_Sprites_BS + get_lua_arg_string(4) + str_DOT_png).view());
    if (!path.empty())
        replace_frame_centred(sprite, path, to_int(get_lua_arg_number(2)), to_int(get_lua_arg_number(3)));
}

// MF_loadsprite_special(unit, direction, frame, path): one frame from "./" + path, then the unit
// turns to that direction.
void Frames::MF_loadsprite_special() {
    FrameObject* unit = script_arg_instance(1);
    if (!unit) return;
    int32_t direction = to_int(get_lua_arg_number(2));
    if (Active* sprite = sprite_of(unit)) {
        RuntimeString path = game_path(get_lua_arg_string(4).view());
        if (!path.empty())
            replace_frame_centred(sprite, path, direction, to_int(get_lua_arg_number(3)));
    }
    unit->set_direction(direction, true);
}

// MF_findsprite(file, source): true then false when the file is in the chosen folder (0 the
// world's, 1 the game's); else false.
void Frames::MF_findsprite() {
    int32_t source = get_lua_arg_int(2);
    if (source == 0 || source == 1) {
        RuntimeString path =
            game_path(((source == 0 ? world_sprite_folder() : str_DOT_SLASH_Data_BS_Sprites_BS) + get_lua_arg_string(1)).view());
        if (!path.empty() && file_exists(path.view())) push_lua_result_bool(1);
    }
    push_lua_result_bool(0);
}

// MF_setart(direction, text): every secret art, in game.
void Frames::MF_setart() {
    if (!group_ingame) return;
    each_instance(instances_Secret_art, [](FrameObject* art) {
        art->set_direction(to_int(get_lua_arg_number(1)), true);
        set_str(art, 0, get_lua_arg_string(2));
    });
}

// MF_sublayer(unused, x, y, value): the data byte of a cell of the tile map's selected layer.
void Frames::MF_sublayer() {
    if (TileMap* map = newest_tile_map())
        map->set_data(0, to_int(get_lua_arg_number(2)), to_int(get_lua_arg_number(3)), to_int(get_lua_arg_number(4)));
}

// MF_setsublayer(unused, x, y, layer, value): selects the layer (none when there is no such
// layer), then writes as MF_sublayer. The selection stays for every later user of the map.
void Frames::MF_setsublayer() {
    TileMap* map = newest_tile_map();
    if (!map) return;
    map->select_layer(to_int(get_lua_arg_number(4)));
    map->set_data(0, to_int(get_lua_arg_number(2)), to_int(get_lua_arg_number(3)), to_int(get_lua_arg_number(5)));
}

// MF_getsublayer(layer, x, y): the cell's data byte as a signed byte; 0 outside the map's layers,
// their cells or their data planes.
void Frames::MF_getsublayer() {
    TileMap* map = newest_tile_map();
    push_lua_result_int(map ? map->get_data(to_int(get_lua_arg_number(1)), to_int(get_lua_arg_number(2)),
                                            to_int(get_lua_arg_number(3)))
                            : 0);
}
