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
    f.group_editor = 1;
    f.run_loop<Loop::emptytile>(int32_t(map()->get_layer_count()) + 2);
    for (int layer = 0; layer < 3; ++layer) {
        EXPECT_EQ(map()->get_tile(layer, 2, 1), -1) << layer;
        EXPECT_EQ(map()->get_tile(layer, 1, 1), 1001) << layer;
    }
    EXPECT_EQ(h.placeholder_calls("emptytile_remove_units"), 5);
    EXPECT_EQ(num(f.instances_Data_editor, 8), 1);
    EXPECT_EQ(map()->selected, map()->get_layer(1));
}

TEST_F(TileChangesTest, TheSpriteChooserClosesOnlyInTheEditor) {
    FrameObject* thumbnail = create_instance(f.instances_Editor_thumbnail_sprite, 0, 0, 1);
    f.run_loop<Loop::spritereturn>(1);
    EXPECT_FALSE(thumbnail->flags & object_destroyed);
    EXPECT_EQ(h.placeholder_calls("spritereturn_world_icon"), 0);
    f.group_editor = 1;
    f.run_loop<Loop::spritereturn>(1);
    EXPECT_TRUE(thumbnail->flags & object_destroyed);
    for (const char* event : {"spritereturn_world_icon", "spritereturn_shared_icon", "spritereturn_reload_icon",
                              "spritereturn_object_sprite", "spritereturn_object_animtype"})
        EXPECT_EQ(h.placeholder_calls(event), 1) << event;
}

}  // namespace
