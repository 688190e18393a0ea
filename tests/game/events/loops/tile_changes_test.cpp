// The border of the tile map when a script walks a room larger than the map, and the editor's
// cell emptying and sprite chooser.
#include "../level_fixture.h"

#include "game/constants/string_constants.h"
#include "objects/tile_map.h"

namespace {

using TileChangesTest = LevelTest;

TEST_F(TileChangesTest, ABorderOutsideTheMapIsNotWrittenAndIsLoggedOnce) {
    room(3, 3);
    set_num(f.instances_Data_general, 10, 6);
    set_num(f.instances_Data_general, 12, 5);
    std::string log = logged([&] { h.run_script("MF_loop('x', 6)"); });
    size_t first = log.find("lies outside the tile map's layer 0 (3 x 3); not written");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("lies outside", first + 1), std::string::npos);
    EXPECT_EQ(map()->get_tile(0, 0, 0), 0);
    EXPECT_EQ(map()->get_tile(0, 2, 0), 0);
    EXPECT_EQ(map()->get_tile(0, 1, 1), -1);  // not on the larger room's border

    // Without any map layer nothing is written either.
    map()->delete_all_layers();
    h.tick();
    log = logged([&] { h.run_script("MF_loop('x', 2)"); });
    EXPECT_NE(log.find("lies outside the tile map's layer 0 (0 x 0)"), std::string::npos);
}

TEST_F(TileChangesTest, EmptyingACellClearsItOnEveryLayerAndRestoresTheLayer) {
    room(4, 4);
    for (int layer = 0; layer < 3; ++layer) {
        map()->select_layer(layer);
        map()->set_tile(2, 1, 1, 1);
        map()->set_tile(1, 1, 1, 1);
    }
    set_num(f.instances_Editor_tileplacer, 3, 2);
    set_num(f.instances_Editor_tileplacer, 4, 1);
    set_num(f.instances_Data_editor_3, 9, 1);
    // An ordinary unit on the cell is removed through the scripts, once.
    FrameObject* unit = create_instance(f.instances_object001, 0, 0, 1);
    set_num(unit, 3, 2);
    set_num(unit, 4, 1);
    set_num(unit, 8, 0);
    // A level icon and a special object on the cell, on layers 1 and 2: removed too, each
    // resetting the undo history.
    for (auto [list, layer] : {std::pair{&f.instances_level, 1}, std::pair{&f.instances_specialobject, 2}}) {
        FrameObject* o = create_instance(*list, 0, 0, 1);
        set_num(o, 3, 2);
        set_num(o, 4, 1);
        set_num(o, 8, layer);
    }
    f.group_editor = 1;
    f.run_loop<Loop::emptytile>(int32_t(map()->get_layer_count()) + 2);
    for (int layer = 0; layer < 3; ++layer) {
        EXPECT_EQ(map()->get_tile(layer, 2, 1), -1) << layer;
        EXPECT_EQ(map()->get_tile(layer, 1, 1), 1001) << layer;
    }
    const std::vector<std::string> removals = calls_of("removetile");
    EXPECT_EQ(removals.size(), 3u);
    EXPECT_EQ(std::count_if(removals.begin(), removals.end(),
                            [](const std::string& c) { return c.ends_with(", boolean true)"); }),
              2)
        << "the level icon and the special object with the scripts' flag";
    EXPECT_EQ(calls_of("resetundo_editor").size(), 2u);
    EXPECT_EQ(num(f.instances_Data_editor, 8), 1);
    EXPECT_EQ(map()->selected, map()->get_layer(1));
}

TEST_F(TileChangesTest, TheSpriteChooserClosesOnlyInTheEditor) {
    FrameObject* thumbnail = create_instance(f.instances_Editor_thumbnail_sprite, 0, 0, 1);
    // An icon chosen from the world's sprites, for a marked level icon of the icon chooser.
    set_str(f.instances_Data_editor, 2, str_iconselect);
    FrameObject* icon = create_instance(f.instances_Editor_levelnum, 0, 0, 1);
    set_flag(icon, 1, true);
    set_num(f.instances_Data_vars, 10, 0);
    set_str(f.instances_Data_vars, 1, RuntimeString("kept"));
    f.run_loop<Loop::spritereturn>(1);
    EXPECT_FALSE(thumbnail->flags & object_destroyed);
    EXPECT_EQ(str(f.instances_Data_vars, 1), "kept");
    f.group_editor = 1;
    f.run_loop<Loop::spritereturn>(1);
    EXPECT_TRUE(thumbnail->flags & object_destroyed);
    EXPECT_EQ(str(f.instances_Data_vars, 1), "\\Worlds\\fixture");
}

}  // namespace
