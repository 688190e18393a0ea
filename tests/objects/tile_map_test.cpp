/*
 * Exercises TileMap through its public calls: cell reads and writes, fills and clears, data
 * planes, layer resizing, the size cap on layers, the sixteen-layer limit, and save and load in a
 * folder each test makes. set_tile, fill_tiles, the data-plane calls and resize_layer act on the
 * layer last added, while the get_ calls name their layer by index. A load replaces the layers and
 * selects none; a cut file leaves no layers, and an unreadable one leaves them as they were. A
 * save that fails part-way must keep the earlier file and leave no .tmp file behind.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "objects/tile_map.h"
#include "objects/test_folder.h"
#include "platform/log.h"
#include "support/stdout_capture.h"

namespace {

// get_tile packs a cell as x * 1000 + y of its two tile bytes: (3, 7) reads 3007 and (255, 4)
// reads 255004, while get_tile_x reads the 255 byte as -1. Empty cells, cells outside the layer
// and a layer that does not exist all read -1.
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

    // fill_tiles clips its rectangle to the layer, so x from -5 to 1000 sets just the ten cells of
    // row 3.
    map.fill_tiles(-5, 3, 1000, 3, 0, 0);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(map.get_tile(0, x, 3), 0);

    // Without a data plane, get_data reads 0.
    EXPECT_EQ(map.get_data(0, 0, 0), 0);
    map.add_data_plane();
    map.set_data(9, 4, 2, 200);
    // Data bytes read back signed: 200 is stored and 200 - 256 = -56 comes back; y = 4 is past the
    // last row of a height-4 layer and reads 0.
    EXPECT_EQ(map.get_data(0, 4, 2), -56);
    EXPECT_EQ(map.get_data(0, 4, 4), 0);
    EXPECT_EQ(map.get_layer(1), nullptr);

    map.fill_data(3);
    EXPECT_EQ(map.get_data(0, 0, 0), 3);
    map.clear_data();
    EXPECT_EQ(map.get_data(0, 4, 2), 0);
    map.set_data(0, 4, 2, 5);
    map.remove_data_plane();
    EXPECT_EQ(map.get_data(0, 4, 2), 0);
    map.add_data_plane();
    EXPECT_EQ(map.get_data(0, 4, 2), 0) << "a new plane starts cleared";
    // clear_tiles empties cells written by set_tile and by fill_tiles alike.
    map.clear_tiles();
    EXPECT_EQ(map.get_tile(0, 1, 1), -1);
    EXPECT_EQ(map.get_tile(0, 0, 3), -1);
}

// Resizing 3 x 3 to 2 x 5 keeps the overlap from the top-left corner: (0,0) and (1,1) keep their
// tiles and data, (2,2) falls outside the new width, and the new rows start with empty tiles (-1)
// and data 0. A layer that does not exist reports width 0.
TEST(TileMap, ResizeKeepsTopLeft) {
    TileMap map(0, 0, 2);
    map.add_layer(3, 3);
    map.add_data_plane();
    map.set_tile(0, 0, 1, 2);
    map.set_tile(2, 2, 5, 5);
    map.set_data(0, 0, 0, 9);
    map.set_tile(1, 1, 3, 4);
    map.set_data(0, 1, 1, 6);
    map.resize_layer(2, 5);
    EXPECT_EQ(map.get_tile(0, 0, 0), 1002);
    EXPECT_EQ(map.get_tile(0, 1, 1), 3004);
    EXPECT_EQ(map.get_data(0, 1, 1), 6);
    EXPECT_EQ(map.get_tile(0, 1, 4), -1);
    EXPECT_EQ(map.get_data(0, 0, 0), 9);
    EXPECT_EQ(map.get_data(0, 1, 4), 0);
    EXPECT_EQ(map.get_layer_width(0), 2);
    EXPECT_EQ(map.get_layer_width(3), 0);
}

// Layer sizes come from the level's numbers, which scripts can set: a layer larger than a map file
// may hold (a side above 4096 cells, more than 2^20 cells) is neither made nor resized to, with a
// log line, and the layers stay as they were.
TEST(TileMap, NoLayerIsMadeLargerThanAMapMayBe) {
    struct Size {
        int32_t width, height;
    } const refused[] = {{4097, 1}, {1, 4097}, {2048, 1024}, {INT32_MAX, INT32_MAX}};
    // Each refused size goes once through add_layer and once through resize_layer, so two
    // identical log lines are expected while the 3 x 3 layer keeps its size and tile.
    for (Size size : refused) {
        TileMap map(0, 0, 2);
        map.add_layer(3, 3);
        map.set_tile(1, 1, 2, 2);
        StdoutCapture out;
        {
            LogEnabledScope log;
            map.add_layer(size.width, size.height);
            map.resize_layer(size.width, size.height);
            log_flush();
        }
        const std::string line = "TileMap: a layer of " + std::to_string(size.width) + " x " +
                                 std::to_string(size.height) + " cells is larger than a map may be; refused\n";
        EXPECT_EQ(out.text(), line + line) << size.width << " x " << size.height;
        EXPECT_EQ(map.get_layer_count(), 1u);
        EXPECT_EQ(map.get_layer_width(0), 3);
        EXPECT_EQ(map.get_layer_height(0), 3);
        EXPECT_EQ(map.get_tile(0, 1, 1), 2002);
    }
    // The cap is inclusive: 4096 x 256 and 1024 x 1024 are each 2^20 cells, and resize_layer turns
    // the last layer added into 256 x 4096.
    TileMap largest(0, 0, 2);
    largest.add_layer(4096, 256);
    largest.add_layer(1024, 1024);
    largest.resize_layer(256, 4096);
    EXPECT_EQ(largest.get_layer_count(), 2u);
    EXPECT_EQ(largest.get_layer_width(0), 4096);
    EXPECT_EQ(largest.get_layer_height(1), 4096);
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
    back.add_layer(7, 7);  // replaced by the loaded layers
    back.load(path);
    EXPECT_EQ(back.get_layer_count(), 2u);
    // After a load no layer is selected.
    EXPECT_EQ(back.selected, nullptr);
    EXPECT_EQ(back.get_tile(0, 3, 1), 8009);
    EXPECT_EQ(back.get_data(0, 1, 1), 42);

    std::string bytes = folder.get("level.l");
    // Five bytes cut from the end make the file unreadable as a map, and loading it leaves no
    // layers.
    folder.put("cut.l", bytes.substr(0, bytes.size() - 5));
    back.load(RuntimeString(folder.at("cut.l")));
    EXPECT_EQ(back.get_layer_count(), 0u);

    back.add_layer(2, 2);
    back.load(RuntimeString(folder.at("missing.l")));  // unreadable: layers stay
    EXPECT_EQ(back.get_layer_count(), 1u);
}

TEST(TileMap, SixteenLayersAtMostAndTheyLoadAgain) {
    TestFolder folder;
    RuntimeString path(folder.at("layers.l"));
    TileMap map(0, 0, 2);
    // The seventeenth add_layer is refused, so the last one made, and the one set_tile writes to,
    // is layer 15.
    for (int i = 0; i < 17; ++i) map.add_layer(1, 1);
    ASSERT_EQ(map.get_layer_count(), 16u);
    map.set_tile(0, 0, 1, 2);  // on the last layer made
    map.save(path);

    TileMap back(0, 0, 2);
    back.load(path);
    EXPECT_EQ(back.get_layer_count(), 16u);
    EXPECT_EQ(back.get_tile(15, 0, 0), 1002);
}

TEST(TileMap, AFailedSaveKeepsTheLevelThatWasThere) {
    TestFolder folder;
    RuntimeString path(folder.at("level.l"));
    TileMap map(0, 0, 2);
    map.add_layer(3, 3);
    map.save(path);
    const std::string saved = folder.get("level.l");

    // The write fails part-way (the file-size limit is below the new map's size).
    map.add_layer(40, 40);
    // A linear congruential sequence gives tiles that compression cannot shrink, so the new file
    // outgrows the limit set below.
    uint32_t random = 1;
    for (int32_t i = 0; i < 40 * 40; ++i) {  // tiles that do not compress away
        random = random * 1103515245u + 12345u;
        map.set_tile(i % 40, i / 40, int32_t(random >> 24), int32_t(random >> 16));
    }
    rlimit before;
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = saved.size() + 8;
    // SIGXFSZ is ignored so that writing past RLIMIT_FSIZE fails the write instead of ending the
    // test process; the limit sits 8 bytes above the old file's size, so only the larger map
    // reaches it.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    map.save(path);
    // The limit and the signal handler go back before any check, so the folder reads and the later
    // save run unlimited.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previous);

    EXPECT_EQ(folder.get("level.l"), saved);
    EXPECT_FALSE(folder.has("level.l.tmp"));
    // With the limit lifted, the same map saves and replaces the old file.
    map.save(path);
    EXPECT_GT(folder.get("level.l").size(), saved.size());
}

}  // namespace
