#include <gtest/gtest.h>

#include "objects/tile_map.h"
#include "objects/test_folder.h"

namespace {

TEST(TileMap, CellReadsAndWrites) {
    TileMap map(0, 0, 2);
    map.add_layer(10, 4);
    map.set_tile(1, 1, 3, 7);
    map.set_tile(2, 1, 255, 4);
    map.set_tile(-1, 0, 1, 1);  // outside: ignored
    EXPECT_EQ(map.get_tile(0, 1, 1), 3007);
    EXPECT_EQ(map.get_tile(0, 0, 0), -1);
    EXPECT_EQ(map.get_tile(0, 2, 1), 255004);
    EXPECT_EQ(map.get_tile_x(0, 2, 1), -1);
    EXPECT_EQ(map.get_tile_y(0, 2, 1), 4);
    EXPECT_EQ(map.get_tile(1, 1, 1), -1);
    EXPECT_EQ(map.get_tile(0, 10, 0), -1);

    map.fill_tiles(-5, 3, 1000, 3, 0, 0);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(map.get_tile(0, x, 3), 0);

    EXPECT_EQ(map.get_data(0, 0, 0), 0);
    map.add_data_plane();
    map.set_data(9, 4, 2, 200);
    EXPECT_EQ(map.get_data(0, 4, 2), -56);
    EXPECT_EQ(map.get_data(0, 4, 4), 0);
}

TEST(TileMap, ResizeKeepsTopLeft) {
    TileMap map(0, 0, 2);
    map.add_layer(3, 3);
    map.add_data_plane();
    map.set_tile(0, 0, 1, 2);
    map.set_tile(2, 2, 5, 5);
    map.set_data(0, 0, 0, 9);
    map.resize_layer(2, 5);
    EXPECT_EQ(map.get_tile(0, 0, 0), 1002);
    EXPECT_EQ(map.get_tile(0, 1, 4), -1);
    EXPECT_EQ(map.get_data(0, 0, 0), 9);
    EXPECT_EQ(map.get_data(0, 1, 4), 0);
    EXPECT_EQ(map.get_layer_width(0), 2);
    EXPECT_EQ(map.get_layer_width(3), 0);
}

TEST(TileMap, SaveLoadAndDamagedFile) {
    TestFolder folder;
    RuntimeString path(folder.at("level.l"));
    TileMap map(0, 0, 2);
    map.add_layer(4, 2);
    map.set_tile(3, 1, 8, 9);
    map.add_data_plane();
    map.set_data(0, 1, 1, 42);
    map.add_layer(1, 1);
    map.save(path);

    TileMap back(0, 0, 2);
    back.load(path);
    EXPECT_EQ(back.get_layer_count(), 2u);
    EXPECT_EQ(back.selected, nullptr);
    EXPECT_EQ(back.get_tile(0, 3, 1), 8009);
    EXPECT_EQ(back.get_data(0, 1, 1), 42);

    std::string bytes = folder.get("level.l");
    folder.put("cut.l", bytes.substr(0, bytes.size() - 5));
    back.load(RuntimeString(folder.at("cut.l")));
    EXPECT_EQ(back.get_layer_count(), 0u);

    back.add_layer(2, 2);
    back.load(RuntimeString(folder.at("missing.l")));  // unreadable: layers stay
    EXPECT_EQ(back.get_layer_count(), 1u);
}

}  // namespace
