#pragma once
// TileMap: up to 16 layers of tile cells (tile x, tile y; 0xFF 0xFF = empty), each with an
// optional data plane of one byte per cell. Saved and loaded as the chunked map format.
#include <cstdint>

#include "objects/tile_map_format.h"
#include "frame/frame_object.h"

class TileMap : public FrameObject, private TileMapBuilder {
public:
    TileMap(int32_t x, int32_t y, int32_t type_id);
    ~TileMap() override;
    void dispose() override;

    void add_layer(int32_t width, int32_t height);
    void select_layer(int32_t n);
    TileMapLayer* get_layer(int32_t n);
    uint32_t get_layer_count() const { return layer_count; }
    int32_t get_layer_width(int32_t n);   // 0 for an index that names no layer
    int32_t get_layer_height(int32_t n);
    void add_data_plane();
    void remove_data_plane();
    void clear_tiles();
    void clear_data();
    void fill_data(int32_t value);
    void clear_tile(int32_t x, int32_t y);
    void set_tile(int32_t x, int32_t y, int32_t tile_x, int32_t tile_y);
    void fill_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t tile_x, int32_t tile_y);
    void set_data(int32_t layer, int32_t x, int32_t y, int32_t value);
    int32_t get_data(int32_t layer, int32_t x, int32_t y);
    int32_t get_tile(int32_t layer, int32_t x, int32_t y);
    int32_t get_tile_x(int32_t layer, int32_t x, int32_t y);
    int32_t get_tile_y(int32_t layer, int32_t x, int32_t y);
    static uint8_t* get_cell(TileMapLayer* layer, int32_t x, int32_t y) {
        return layer->tiles + 2 * (size_t(x) + size_t(y) * size_t(layer->width));
    }
    void resize_layer(int32_t width, int32_t height);
    void delete_all_layers();
    // False when the file could not be read (the layers are then left as they were).
    bool load(const RuntimeString& path);
    void save(const RuntimeString& path);
    void delete_all_tilesets();
    void set_tile_size(int32_t width, int32_t height);

    TileMapLayer* selected = nullptr;
    TileMapLayer layers[tile_map_max_layers];
    uint32_t layer_count = 0;

private:
    TileMapLayer* new_layer(int32_t width, int32_t height) override;
    void new_data_plane(TileMapLayer* layer) override;
    const uint8_t* cell_of(int32_t layer, int32_t x, int32_t y);
};

extern ObjectPool tile_map_pool;
