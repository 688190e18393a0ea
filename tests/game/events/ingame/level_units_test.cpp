// Units from the tile map's cells, special objects and hotbar slots from the level's rows.
#include "../level_fixture.h"

#include "game/constants/string_constants.h"
#include "objects/tile_map.h"

namespace {

// Fixture that builds rooms from written map files and reads level rows from written data files.
class LevelUnitsTest : public LevelTest {
protected:
    // Loads a 3 x 3 room from a map of those cells and walks it with the loops "x" and "y".
    void walk(const std::vector<LevelCell>& cells) {
        write_map(world_path("3x3", ".l"), 3, 3, cells);
        map()->load(RuntimeString(world_path("3x3", ".l")));
        f.run_loop<Loop::roomsize>(1);
        f.run_loop<Loop::x>(to_int(num(f.instances_Data_general, 10)));
    }
};

// Only the centre cell (1, 1) makes anything. Tile (0, 5) makes one object002 unit and leaves -1.
// Tile (0, 0) makes a Debug_symbol mark and stays 0. No centre cell makes nothing and leaves -1.
// Tile (9, 9) makes nothing and leaves 9009.
TEST_F(LevelUnitsTest, TheCentreOfASmallRoomMakesAUnitOrAMarkByItsTile) {
    struct Case {
        int tile_x, tile_y;
        size_t units, marks;
        int centre_tile;  // what the centre cell holds afterwards
    };
    const Case cases[] = {{0, 5, 1, 0, -1}, {0, 0, 0, 1, 0}, {-1, -1, 0, 0, -1}, {9, 9, 0, 0, 9009}};
    for (const Case& c : cases) {
        // Marks are not removed between cases, so they are counted from this baseline.
        size_t marks_before = all(f.instances_Debug_symbol).size();
        // Three border cells carry non-zero tiles; the border check below shows each one rewritten
        // to 0 with no unit made.
        std::vector<LevelCell> cells{{0, 0, 0, 4, 4}, {0, 2, 1, 1, 0}, {0, 1, 2, 0, 5}};
        if (c.tile_x >= 0) cells.push_back({0, 1, 1, c.tile_x, c.tile_y});
        walk(cells);
        std::string what = std::to_string(c.tile_x) + "," + std::to_string(c.tile_y);
        EXPECT_EQ(all(f.instances_object002).size(), c.units) << what;
        EXPECT_EQ(all(f.instances_Debug_symbol).size() - marks_before, c.marks) << what;
        EXPECT_EQ(map()->get_tile(0, 1, 1), c.centre_tile) << what;
        // Every border cell holds the border tile, whatever the map had there: no unit came of them.
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y)
                if (x != 1 || y != 1) {
                    EXPECT_EQ(map()->get_tile(0, x, y), 0) << what << " at " << x << "," << y;
                }
        EXPECT_TRUE(all(f.instances_object001).empty());
        // The units are destroyed and the queue processed, so the next case counts object002 from
        // zero.
        for (FrameObject* o : all(f.instances_object002)) o->destroy();
        f.process_destroy_queue();
    }
}

TEST_F(LevelUnitsTest, EveryLayerOfACellMakesItsUnitOnFrameLayerZero) {
    // The same cell (1, 1) on layers 0, 1 and 2. Layers 0 and 2 hold tile (1, 0) and make
    // object001 units; layer 1 holds (0, 5) and makes an object002.
    walk({{0, 1, 1, 1, 0, 4}, {1, 1, 1, 0, 5, 5}, {2, 1, 1, 1, 0, 6}});
    std::vector<FrameObject*> units = all(f.instances_object001);
    std::vector<FrameObject*> layer_1 = all(f.instances_object002);
    ASSERT_EQ(units.size(), 2u);
    ASSERT_EQ(layer_1.size(), 1u);
    units.push_back(layer_1[0]);
    std::vector<double> data;
    for (FrameObject* unit : units) {
        EXPECT_EQ(unit->layer, &f.layers[0]);
        data.push_back(num(unit, 5));
    }
    EXPECT_EQ(data, (std::vector<double>{4, 6, 5}));  // each from its own layer's data byte
    // Every layer's cell is emptied to -1 once its unit exists.
    for (int layer = 0; layer < 3; ++layer) EXPECT_EQ(map()->get_tile(layer, 1, 1), -1) << layer;
}

// Row 0 of the specials section gives X 2, Y 1 and Z 9; the object is still made despite Z 9. X
// and Y land in numbers 3 and 4. The position is the top-left plus 24 per cell plus half a cell:
// 100 + 48 + 12 = 160 and 50 + 24 + 12 = 86.
TEST_F(LevelUnitsTest, TheEditorMakesSpecialObjectsFromTheRowsWhateverTheirDepth) {
    write_data(world_path("specials", ".ld"), {{"specials", "0X", "2"}, {"specials", "0Y", "1"},
                                                {"specials", "0Z", "9"}, {"specials", "0data", "sign,hello"}});
    ini_load(f.instances_Ini_levels, RuntimeString(world_path("specials", ".ld")));
    f.group_ingame = 0;
    f.group_editor = 1;
    newest(f.instances_Game_topleft)->set_position(100, 50);
    set_num(f.instances_Data_sprite, 2, 1);
    h.run_script("MF_loop('loadspecials', 1)");
    std::vector<FrameObject*> specials = all(f.instances_specialobject);
    ASSERT_EQ(specials.size(), 1u);
    EXPECT_EQ(num(specials[0], 0), 3);
    EXPECT_EQ(num(specials[0], 3), 2);
    EXPECT_EQ(num(specials[0], 4), 1);
    EXPECT_EQ(num(specials[0], 8), 4);
    EXPECT_EQ(str(specials[0], 5), "sign,hello");
    EXPECT_EQ(position_x(specials[0]), 100 + 48 + 12) << "the centre of its cell";
    EXPECT_EQ(position_y(specials[0]), 50 + 24 + 12);
    // Exactly one addunit call comes from the special's row.
    EXPECT_EQ(calls_of("addunit").size(), 1u);
    EXPECT_TRUE(calls_of("addspecial").empty());  // the scripts' own reading is for play
}

// The hotbar row is picked by the loadhotbar loop index, 3, matching keys "3X", "3Y", "3fixed" and
// "3target". The button and thumbnails with number 1 equal to 3 take that row. X 5 goes to the
// button's number 3, Y 6 to number 4 and fixed to number 2. Each thumbnail gets the target, and
// one hotbar_updatethumbnail call ends with the slot as integer 3.
TEST_F(LevelUnitsTest, HotbarThumbnailsTakeTheirSlotButtonsTarget) {
    write_data(world_path("hotbar", ".ld"), {{"hotbar", "3X", "5"}, {"hotbar", "3Y", "6"},
                                              {"hotbar", "3fixed", "1"}, {"hotbar", "3target", "object001"}});
    ini_load(f.instances_Ini_levels, RuntimeString(world_path("hotbar", ".ld")));
    f.group_editor = 1;
    FrameObject* button = create_instance(f.instances_Editor_hotbarbutton, 0, 0, 1);
    set_num(button, 1, 3);
    std::vector<FrameObject*> thumbnails;
    for (int i = 0; i < 2; ++i) {
        thumbnails.push_back(create_instance(f.instances_Editor_thumbnail_hotbar, 0, 0, 1));
        set_num(thumbnails.back(), 1, 3);
    }
    f.loop(Loop::loadhotbar).index = 3;
    f.loadhotbar_row();
    EXPECT_EQ(num(button, 3), 5);
    EXPECT_EQ(num(button, 4), 6);
    EXPECT_EQ(num(button, 2), 1);
    for (FrameObject* t : thumbnails) EXPECT_EQ(str(t, 0), "object001");
    ASSERT_EQ(calls_of("hotbar_updatethumbnail").size(), 1u);
    EXPECT_EQ(calls_of("hotbar_updatethumbnail")[0].find("hotbar_updatethumbnail(string object001, number "), 0u);
    EXPECT_NE(calls_of("hotbar_updatethumbnail")[0].find(", integer 3)"), std::string::npos);
}

}  // namespace
