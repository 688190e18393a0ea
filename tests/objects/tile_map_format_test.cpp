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
    std::string bad_zlib = good;
    bad_zlib[30 + 41 + 8] ^= 0x55;  // zlib header of the MAIN stream

    for (const std::string& file : {good.substr(0, good.size() - 3), too_many, huge, big, bad_zlib,
                                    std::string("ACH"), good.substr(0, 35)}) {
        Layers back;
        EXPECT_FALSE(decode_tile_map(file, back)) << file.size();
    }
}

}  // namespace
