// Tile and unit change loops: the border of the tile map, the level's lists of changed objects
// and its icon table, the images of a changed object, and the editor's cell emptying and sprite
// chooser.
#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/tile_map.h"
#include "platform/log.h"

namespace {

void set_comma_source(const RuntimeString& text) {
    if (StringParser* parser = comma_parser()) parser->set_source(text);
}

}  // namespace

// The outermost ring of layer 0 always holds the border tile (0, 0). A room larger than the map
// (a script may start the loops with any size) writes nothing outside it.
void Frames::y_border_tile() {
    if (!group_ingame) return;
    int32_t x = loop(Loop::x).index, y = loop(Loop::y).index;
    double w = num(instances_Data_general, 10), h = num(instances_Data_general, 12);
    if (x != 0 && x != w - 1 && y != 0 && y != h - 1) return;
    TileMap* map = static_cast<TileMap*>(instances_Tile_Map.newest);
    TileMapLayer* layer = map ? map->get_layer(0) : nullptr;
    if (!layer || !layer->inside(x, y)) {
        if (border_warned_update != loop_count + 1) {
            border_warned_update = loop_count + 1;
            log_line("Border cell (", x, ", ", y, ") lies outside the tile map's layer 0 (",
                     layer ? layer->width : 0, " x ", layer ? layer->height : 0, "); not written");
        }
        return;
    }
    map->select_layer(0);
    map->set_tile(x, y, 0, 0);
}

void Frames::loop_changes() {
    changes_prepare_icons();
    if (select_just(instances_Editor_levelnum, frame_instance(num(instances_Data_vars, 0))))
        for_selected(instances_Editor_levelnum, [](FrameObject* o, int32_t) { o->destroy(); });
    if (!level_text(str_tiles, str_changed).empty()) {
        set_str(instances_Data_editor, 6, level_text(str_tiles, str_changed_short));
        run_loop<Loop::changetiles>(1);
    }
    RuntimeString short_list = level_text(str_tiles, str_changed_short);
    if (!short_list.empty()) {
        set_str(instances_Data_editor, 6, short_list);
        set_comma_source(short_list);
    }
    if (!level_text(str_tiles, str_changed).empty()) call_script(str_handleobjectchanges);
}

void Frames::loop_changetiles_lists() {
    int32_t i = loop(Loop::changetiles_lists).index;
    if (i == 0) {
        RuntimeString first = level_text(str_tiles, str_changed);
        if (!first.empty()) set_comma_source(first);
    }
    if (i > 0) {
        // Lists 2, 3, ... are "changed2", "changed3", ...; an empty one leaves the last list.
        RuntimeString list = level_text(str_tiles, str_changed + string_from_int(i + 1));
        if (!list.empty()) set_comma_source(list);
    }
    changetiles_apply();
}

void Frames::loop_ctile() {
    StringParser* parser = comma_parser();
    RuntimeString name = parser ? parser->get_element(loop(Loop::ctile).index + 1) : RuntimeString();
    set_str(instances_Data_vars, 0, name);
    // The temporary objects wait for the next update's destroy queue: they count against its budget.
    FrameObject* object = nullptr;
    if (level_object_budget(change_objects, max_change_objects, "changed objects")) {
        object = create_instance_by_name(name, 53, -53, 0);
        if (object) ++change_objects.made;
    } else {
        loop(Loop::ctile).running = 0;
        loop(Loop::changetiles_lists).running = 0;
    }
    // No object (an unknown name or too many): nothing is announced for this name.
    set_num(instances_Data_vars, 0, object ? fixed_value(object) : 0);
    set_str(instances_Data_editor, 7, level_text(str_tiles, name + str__image));
    ctile_addchange();
    ctile_apply();
}

void Frames::loop_ctile_image() {
    set_num(instances_Data_editor_2, 8, 0);
    ctile_image_load();
}

void Frames::loop_iconchanges() {
    iconchanges_root_world();
    int32_t i = loop(Loop::iconchanges).index;
    if (level_int(str_icons, row_key(i, str_root)) == 1) set_str(instances_Data_vars, 1, empty_string);
    iconchanges_load_picture();
    iconchanges_default_picture();
}

void Frames::loop_emptytile() {
    if (!group_editor) return;
    int32_t i = loop(Loop::emptytile).index;
    TileMap* map = static_cast<TileMap*>(instances_Tile_Map.newest);
    if (map && uint32_t(i) < map->get_layer_count()) {
        map->select_layer(i);
        map->clear_tile(to_int(num(instances_Editor_tileplacer, 3)), to_int(num(instances_Editor_tileplacer, 4)));
        set_num(instances_Data_editor, 8, i);
    }
    emptytile_remove_units();
    emptytile_remove_levels();
    emptytile_remove_specials();
    if (!group_editor) return;
    set_num(instances_Data_editor, 8, num(instances_Data_editor_3, 9));
    if (map) map->select_layer(to_int(num(instances_Data_editor, 8)));
}

void Frames::loop_spritereturn() {
    if (!group_editor) return;
    each_instance(instances_Editor_thumbnail_sprite, [](FrameObject* o) { o->destroy(); });
    spritereturn_world_icon();
    spritereturn_shared_icon();
    spritereturn_reload_icon();
    spritereturn_object_sprite();
    spritereturn_object_animtype();
}
