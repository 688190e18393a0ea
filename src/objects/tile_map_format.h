#pragma once
// The chunked map file format of TileMap levels (".l" files): an "ACHTUNG!" header, a "MAP "
// chunk and a "LAYR" chunk with one entry per layer, each plane a zlib stream.
#include <cstdint>
#include <string_view>

#include "runtime/runtime_string.h"

constexpr int tile_map_max_layers = 16;
// Map files come from outside (downloads, player-made levels): no layer may claim more cells,
// nor more cells on a side (the level loops walk each side, a side of 0 cells or not).
constexpr int64_t tile_map_max_cells = int64_t(1) << 20;
constexpr int64_t tile_map_max_side = 4096;

// Whether a layer of width x height cells may exist.
constexpr bool tile_map_size_fits(int64_t width, int64_t height) {
    return width >= 0 && height >= 0 && width <= tile_map_max_side && height <= tile_map_max_side &&
           width * height <= tile_map_max_cells;
}

// One layer record. Planes are owned; the tile plane holds 2 bytes per cell
// (tile x, tile y; 0xFF 0xFF = empty), the data plane 1 byte per cell.
struct TileMapLayer {
    int32_t script_refs[5] = {-2, -2, -2, -2, -2};  // proxy, get_x, get_y, set, unset
    uint8_t* data = nullptr;
    uint8_t* tiles = nullptr;
    int32_t width = 0;
    int32_t height = 0;

    size_t cell_count() const { return size_t(width) * size_t(height); }
    bool inside(int32_t x, int32_t y) const { return uint32_t(x) < uint32_t(width) && uint32_t(y) < uint32_t(height); }
};

// Builds the whole file; planes are compressed with the zlib compressor at quality 8.
RuntimeString encode_tile_map(const TileMapLayer* layers, uint32_t count);

// Receives the layers of a file while it is decoded.
struct TileMapBuilder {
    virtual ~TileMapBuilder() = default;
    // Null when the map holds no more layers.
    virtual TileMapLayer* new_layer(int32_t width, int32_t height) = 0;
    virtual void new_data_plane(TileMapLayer* layer) = 0;
};

// Decodes a file into the builder. False (with a log line naming the fault) for a file that
// is cut off or claims too many layers or cells. A plane's stream that inflates to more or
// less than the plane, or is damaged, fills the plane as far as it goes and decoding goes on.
bool decode_tile_map(std::string_view file, TileMapBuilder& builder);
