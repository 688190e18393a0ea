#pragma once
// The editor's map view for the tests of its tools: the editor group on, the menu "editor", a map
// of three layers with data planes, and the mouse that puts the map cursor on a cell.
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"
#include "game/frame/state.h"
#include "objects/tile_map.h"

// The level's size in cells (its border ring included) on a grid of 24-pixel tiles, which the map
// cursor needs to find the mouse's cell.
inline void set_map_size(int width, int height) {
    set_num(frames.instances_Data_general, 9, 24);
    set_num(frames.instances_Data_general, 10, width);
    set_num(frames.instances_Data_general, 12, height);
}

// Moves the mouse over the middle of the map cell (x, y).
inline void mouse_on_cell(FrameHarness& h, int x, int y) {
    double cell = cell_size();
    h.move_mouse(to_int(position_x(frames.instances_Game_topleft.newest) + cell * (x + 0.5)) - frames.camera_x,
                 to_int(position_y(frames.instances_Game_topleft.newest) + cell * (y + 0.5)) - frames.camera_y);
}

class EditorToolTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        f.group_editor = 1;
        f.group_ingame = 0;
        set_str(f.instances_Data_editor, 2, str_editor);
        set_num(f.instances_Data_general, 2, 5);
        set_num(f.instances_Data_general, 14, 0);  // no press cooldown left from the start
        map()->delete_all_layers();
        for (int layer = 0; layer < 3; ++layer) {
            map()->add_layer(10, 8);
            map()->add_data_plane();
        }
    }

    TileMap* map() { return static_cast<TileMap*>(f.instances_Tile_Map.newest); }
    // The current menu, as the menu scripts set it.
    void menu(const RuntimeString& name) { set_str(f.instances_Data_editor, 2, name); }

    // The mouse over the map cell (x, y), as a player points at it: from the next tick the map
    // cursor is on that cell and names the placed unit there on the current layer.
    void cursor_at(int x, int y) { mouse_on_cell(h, x, y); }
    // The mouse off the map: the cursor has no cell (-1, -1).
    void cursor_off_map() { h.move_mouse(0, 0); }

    // An object placed in the editor at cell (x, y) of the layer, facing `direction`; a unit also
    // has its tile and direction in the map.
    FrameObject* place(const char* type, int x, int y, int layer, int direction = 0, int tile_x = -1, int tile_y = -1) {
        // On its cell's centre, where the editor keeps its placed objects.
        double cell = cell_size();
        FrameObject* o = make(type, to_int(position_x(f.instances_Game_topleft.newest) + cell * (x + 0.5)),
                              to_int(position_y(f.instances_Game_topleft.newest) + cell * (y + 0.5)));
        set_num(o, 0, 3);
        set_num(o, 3, x);
        set_num(o, 4, y);
        set_num(o, 5, direction);
        set_num(o, 8, layer);
        if (tile_x >= 0) {
            map()->select_layer(layer);
            map()->set_tile(x, y, tile_x, tile_y);
            map()->set_data(0, x, y, direction);
        }
        return o;
    }

    // Every tile and data byte of the three layers.
    std::vector<uint8_t> map_planes() {
        std::vector<uint8_t> out;
        for (int n = 0; n < 3; ++n) {
            const TileMapLayer& l = map()->layers[n];
            out.insert(out.end(), l.tiles, l.tiles + 2 * l.cell_count());
            out.insert(out.end(), l.data, l.data + l.cell_count());
        }
        return out;
    }

    // An instance as a recorded argument: "number <its fixed value>".
    std::string number_arg(FrameObject* o) { return h.results(arg(o)).at(0); }

    // The arguments of the first recorded call of the function ({"<not called>"} without one).
    Strings args_of(const std::string& name) const {
        for (const RecordedCall& c : h.calls)
            if (c.name == name) return c.args;
        return {"<not called>"};
    }

    void press_with(int key, int held) {
        h.press_key(held);
        h.press_key(key);
        h.tick();
        h.release_key(key);
        h.release_key(held);
    }
};
