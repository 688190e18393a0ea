// libFuzzer target for the two file formats that come from outside: INI text and map files.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "objects/ini_format.h"
#include "objects/tile_map_format.h"

namespace {
// Builder that decode_tile_map fills layer by layer; planes owns every buffer, so the pointers it
// hands out stay valid for the whole call.
struct Layers final : TileMapBuilder {
    std::vector<std::vector<uint8_t>> planes;
    // Sized to tile_map_max_layers; at() throws if the decoder asks for more layers.
    std::vector<TileMapLayer> layers = std::vector<TileMapLayer>(tile_map_max_layers);
    size_t count = 0;
    TileMapLayer* new_layer(int32_t width, int32_t height) override {
        TileMapLayer& layer = layers.at(count++);
        layer.width = width;
        layer.height = height;
        // Tiles take two bytes per cell, filled with 0xFF, while data planes get one zero byte per
        // cell.
        planes.emplace_back(layer.cell_count() * 2, 0xFF);
        layer.tiles = planes.back().data();
        return &layer;
    }
    void new_data_plane(TileMapLayer* layer) override {
        planes.emplace_back(layer->cell_count(), 0);
        layer->data = planes.back().data();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IniContents contents;
    // The same bytes go through every parser in turn: INI parsing, writing back what was parsed,
    // Huffman unpacking and tile map decoding.
    parse_ini_into(RuntimeString(bytes), contents);
    serialize_ini(contents);
    RuntimeString unpacked;
    huffman_unpack(bytes, unpacked);
    Layers layers;
    decode_tile_map(bytes, layers);
    return 0;
}
