#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "objects/tile_map_format.h"

namespace {

// Owns its layers the way the TileMap object does.
struct Layers final : TileMapBuilder {
    std::vector<std::unique_ptr<TileMapLayer>> list;
    std::vector<std::vector<uint8_t>> storage;

    ~Layers() override = default;
    TileMapLayer* new_layer(int32_t width, int32_t height) override {
        auto layer = std::make_unique<TileMapLayer>();
        layer->width = width;
        layer->height = height;
        storage.emplace_back(layer->cell_count() * 2, 0xFF);
        layer->tiles = storage.back().data();
        list.push_back(std::move(layer));
        return list.back().get();
    }
    void new_data_plane(TileMapLayer* layer) override {
        if (layer->data) return;
        storage.emplace_back(layer->cell_count(), 0);
        layer->data = storage.back().data();
    }
    RuntimeString encode() {
        std::vector<TileMapLayer> flat;
        for (auto& l : list) flat.push_back(*l);
        return encode_tile_map(flat.data(), uint32_t(flat.size()));
    }
};

TEST(TileMapFormat, EmptyMapIsThirtyBytes) {
    RuntimeString file = encode_tile_map(nullptr, 0);
    const char expected[] = "ACHTUNG!\x05\x01MAP \x02\0\0\0\0\0LAYR\x02\0\0\0\0\0";
    ASSERT_EQ(file.size(), 30u);
    EXPECT_EQ(std::memcmp(file.data(), expected, 30), 0);
}

TEST(TileMapFormat, RoundTripsTilesAndDataPlanes) {
    Layers map;
    TileMapLayer* a = map.new_layer(5, 3);
    a->tiles[2 * (1 + 2 * 5)] = 3;
    a->tiles[2 * (1 + 2 * 5) + 1] = 7;
    map.new_data_plane(a);
    a->data[4] = 200;
    map.new_layer(2, 2);
    RuntimeString file = map.encode();
    EXPECT_EQ(uint8_t(file.data()[30 + 40]), 2);  // sub-chunk count of the layer with data

    Layers back;
    ASSERT_TRUE(decode_tile_map(file.view(), back));
    ASSERT_EQ(back.list.size(), 2u);
    EXPECT_EQ(back.list[0]->width, 5);
    EXPECT_EQ(back.list[0]->height, 3);
    EXPECT_EQ(std::memcmp(back.list[0]->tiles, a->tiles, 30), 0);
    ASSERT_NE(back.list[0]->data, nullptr);
    EXPECT_EQ(back.list[0]->data[4], 200);
    EXPECT_EQ(back.list[1]->data, nullptr);
    EXPECT_EQ(back.encode().view(), file.view());
}

TEST(TileMapFormat, UnknownTopLevelTagIsSkippedByItsHeader) {
    std::string file("ACHTUNG!\x05\x01", 10);
    file += std::string("JUNK\x63\0\0\0", 8);
    file += std::string("LAYR\0\0\0\0\0\0", 10);
    Layers back;
    EXPECT_TRUE(decode_tile_map(file, back));
    EXPECT_TRUE(back.list.empty());
}

TEST(TileMapFormat, UnknownLayerSubChunkIsSkippedByItsLength) {
    Layers map;
    TileMapLayer* a = map.new_layer(1, 1);
    a->tiles[0] = 9;
    a->tiles[1] = 8;
    std::string file = map.encode().str();
    file[30 + 40] = 2;  // the sub-chunk count
    file.insert(30 + 41, std::string("XTRA\x03\0\0\0abc", 11));
    Layers back;
    ASSERT_TRUE(decode_tile_map(file, back));
    ASSERT_EQ(back.list.size(), 1u);
    EXPECT_EQ(back.list[0]->tiles[0], 9);
    EXPECT_EQ(back.list[0]->tiles[1], 8);
}

TEST(TileMapFormat, DamagedFilesAreRefused) {
    Layers map;
    map.new_layer(4, 4);
    std::string good = map.encode().str();

    std::string too_many = good;
    too_many[28] = 17;
    std::string huge = good;
    std::memset(&huge[30], 0xFF, 8);  // width and height 0xFFFFFFFF
    std::string big = good;
    std::memcpy(&big[30], "\x01\x04\0\0\0\x04\0\0", 8);  // 1025 x 1024 cells, past the cap
    // No cells, yet a side that the level loops would walk 2^31 - 1 times; and one just past the cap.
    std::string long_row = good, tall_column = good, wide = good;
    std::memcpy(&long_row[30], "\xFF\xFF\xFF\x7F\0\0\0\0", 8);
    std::memcpy(&tall_column[30], "\0\0\0\0\xFF\xFF\xFF\x7F", 8);
    std::memcpy(&wide[30], "\x01\x10\0\0\x01\0\0\0", 8);  // 4097 x 1

    for (const std::string& file : {good.substr(0, good.size() - 3), too_many, huge, big, long_row, tall_column,
                                    wide, std::string("ACH"), good.substr(0, 35)}) {
        Layers back;
        EXPECT_FALSE(decode_tile_map(file, back)) << file.size();
    }
}

// A plane's stream is inflated into a plane of the size the layer claims: one that gives more
// fills the plane with what fits, a shorter one leaves the rest as made, a damaged one keeps the
// plane as made; either way the next layer still loads.
TEST(TileMapFormat, PlaneStreamsOfAnotherSizeFillWhatFits) {
    Layers map;
    TileMapLayer* a = map.new_layer(4, 4);
    map.new_data_plane(a);
    for (int i = 0; i < 16; ++i) {  // all bytes differ, so the streams hold no back-references
        a->tiles[2 * i] = uint8_t(i);
        a->tiles[2 * i + 1] = uint8_t(100 + i);
        a->data[i] = uint8_t(200 + i);
    }
    TileMapLayer* b = map.new_layer(1, 1);
    b->tiles[0] = 9;
    b->tiles[1] = 8;
    const std::string good = map.encode().str();
    constexpr size_t height_at = 30 + 4, main_zlib_at = 30 + 41 + 8;

    struct Case {
        const char* name;
        uint8_t height;
        bool damage_main;
        int kept_tiles;  // cells of the first layer that hold the stored tiles
        int kept_data;   // and the stored data bytes
    } cases[] = {{"longer", 3, false, 12, 12}, {"shorter", 6, false, 16, 16}, {"damaged", 4, true, 0, 16}};
    for (const Case& c : cases) {
        std::string file = good;
        file[height_at] = char(c.height);
        if (c.damage_main) file[main_zlib_at] ^= 0x55;
        Layers back;
        ASSERT_TRUE(decode_tile_map(file, back)) << c.name;
        ASSERT_EQ(back.list.size(), 2u) << c.name;
        const TileMapLayer& first = *back.list[0];
        ASSERT_NE(first.data, nullptr) << c.name;
        for (int i = 0; i < 4 * c.height; ++i) {
            bool tile_kept = i < c.kept_tiles, data_kept = i < c.kept_data;
            EXPECT_EQ(first.tiles[2 * i], tile_kept ? i : 0xFF) << c.name << " cell " << i;
            EXPECT_EQ(first.tiles[2 * i + 1], tile_kept ? 100 + i : 0xFF) << c.name << " cell " << i;
            EXPECT_EQ(first.data[i], data_kept ? 200 + i : 0) << c.name << " cell " << i;
        }
        EXPECT_EQ(back.list[1]->tiles[0], 9) << c.name;
        EXPECT_EQ(back.list[1]->tiles[1], 8) << c.name;
    }
}

}  // namespace
