/*
 * Gives TileMap its layer storage: a fixed array of tile_map_max_layers slots, each owning a tile
 * plane of two bytes per cell and an optional data plane of one byte per cell. Edits act on the
 * selected layer, which new_layer sets and select_layer changes, while reads take a layer index
 * and return -1 or 0 for any index or cell outside the map. new_layer and new_data_plane also
 * serve as the TileMapBuilder that decode_tile_map fills during load, and save hands the used
 * slots to encode_tile_map. Instances live in tile_map_pool and go back to it through dispose.
 */
#include "objects/tile_map.h"

#include <algorithm>
#include <cstring>

#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"

// Blocks of exactly sizeof(TileMap); dispose gives each instance's memory back here.
ObjectPool tile_map_pool(sizeof(TileMap));

TileMap::TileMap(int32_t x, int32_t y, int32_t type_id) : FrameObject(x, y, type_id) {}

// The planes and the scripts' layer proxies go with the instance, so a pooled object starts
// with no layers.
TileMap::~TileMap() {
    delete_all_layers();
    // Walks all slots of the array, not just the first layer_count, so a slot that held a layer
    // earlier also gives up its five script references.
    for (TileMapLayer& layer : layers) release_script_refs(layer.script_refs, 5);
}

void TileMap::dispose() {
    // Runs the destructor in place and returns the raw memory to the pool, so the object must have
    // come from tile_map_pool.
    this->~TileMap();
    tile_map_pool.give(this);
}

namespace {

// The sizes come from the level's numbers, which scripts can set: a layer is no larger than a map
// file may hold.
bool layer_size_fits(int32_t width, int32_t height) {
    if (tile_map_size_fits(width, height)) return true;
    log_line("TileMap: a layer of ", width, " x ", height, " cells is larger than a map may be; refused");
    return false;
}

}  // namespace

TileMapLayer* TileMap::new_layer(int32_t width, int32_t height) {
    // A full map refuses the layer; decode_tile_map treats this null as a failed file.
    if (layer_count >= tile_map_max_layers) {
        log_line("TileMap: no more than 16 layers");
        return nullptr;
    }
    // Negative sizes become 0, so a layer of 0 x 0 cells is allowed and gets a zero-length plane.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (!layer_size_fits(width, height)) return nullptr;
    // Reuses the next slot in order; its script_refs are left as they were.
    TileMapLayer* layer = &layers[layer_count++];
    layer->width = width;
    layer->height = height;
    layer->tiles = new uint8_t[layer->cell_count() * 2];
    // 0xFF in both bytes marks an empty cell, so every cell of a new layer starts empty.
    std::memset(layer->tiles, 0xFF, layer->cell_count() * 2);
    layer->data = nullptr;
    // The new layer becomes the target of later edits, for scripts and during decoding alike.
    selected = layer;
    return layer;
}

void TileMap::add_layer(int32_t width, int32_t height) { new_layer(width, height); }

void TileMap::select_layer(int32_t n) { selected = get_layer(n); }

// The unsigned compare also rejects negatives: n = -1 becomes 0xFFFFFFFF, which is never below
// layer_count.
TileMapLayer* TileMap::get_layer(int32_t n) { return uint32_t(n) < layer_count ? &layers[n] : nullptr; }

int32_t TileMap::get_layer_width(int32_t n) {
    TileMapLayer* layer = get_layer(n);
    return layer ? layer->width : 0;
}

int32_t TileMap::get_layer_height(int32_t n) {
    TileMapLayer* layer = get_layer(n);
    return layer ? layer->height : 0;
}

void TileMap::new_data_plane(TileMapLayer* layer) {
    // Does nothing when a plane already exists, so a second DATA sub-chunk for the same layer
    // reuses the first plane.
    if (!layer || layer->data) return;
    layer->data = new uint8_t[layer->cell_count()]();
}

void TileMap::add_data_plane() { new_data_plane(selected); }

void TileMap::remove_data_plane() {
    if (!selected) return;
    delete[] selected->data;
    selected->data = nullptr;
}

void TileMap::clear_tiles() {
    if (selected) std::memset(selected->tiles, 0xFF, selected->cell_count() * 2);
}

void TileMap::clear_data() { fill_data(0); }

void TileMap::fill_data(int32_t value) {
    // The value is cut to its low byte: 300 is stored as 44.
    if (selected && selected->data) std::memset(selected->data, uint8_t(value), selected->cell_count());
}

void TileMap::clear_tile(int32_t x, int32_t y) { set_tile(x, y, 0xFF, 0xFF); }

void TileMap::set_tile(int32_t x, int32_t y, int32_t tile_x, int32_t tile_y) {
    // Cells outside the selected layer are ignored. Tile coordinates are cut to a byte, so -1
    // stores 0xFF and that half reads back as -1.
    if (!selected || !selected->inside(x, y)) return;
    uint8_t* cell = get_cell(selected, x, y);
    cell[0] = uint8_t(tile_x);
    cell[1] = uint8_t(tile_y);
}

void TileMap::fill_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t tile_x, int32_t tile_y) {
    if (!selected) return;
    // Clamps the inclusive rectangle to the layer; a rectangle with x1 > x2 or y1 > y2 after
    // clamping writes nothing.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, selected->width - 1);
    y2 = std::min(y2, selected->height - 1);
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) set_tile(x, y, tile_x, tile_y);
}

// The layer argument is not used; the write goes to the selected layer.
void TileMap::set_data(int32_t, int32_t x, int32_t y, int32_t value) {
    if (selected && selected->data && selected->inside(x, y))
        selected->data[size_t(x) + size_t(y) * size_t(selected->width)] = uint8_t(value);
}

int32_t TileMap::get_data(int32_t n, int32_t x, int32_t y) {
    TileMapLayer* layer = get_layer(n);
    if (!layer || !layer->data || !layer->inside(x, y)) return 0;
    // Read back as a signed byte: a stored 200 returns -56.
    return int8_t(layer->data[size_t(x) + size_t(y) * size_t(layer->width)]);
}

const uint8_t* TileMap::cell_of(int32_t n, int32_t x, int32_t y) {
    TileMapLayer* layer = get_layer(n);
    return layer && layer->inside(x, y) ? get_cell(layer, x, y) : nullptr;
}

int32_t TileMap::get_tile(int32_t n, int32_t x, int32_t y) {
    const uint8_t* cell = cell_of(n, x, y);
    if (!cell || (cell[0] == 0xFF && cell[1] == 0xFF)) return -1;
    // Packs both coordinates into one number, e.g. tile (3, 7) gives 3007. Only a fully empty cell
    // gives -1; a cell of (0xFF, 5) gives 255005.
    return cell[0] * 1000 + cell[1];
}

int32_t TileMap::get_tile_x(int32_t n, int32_t x, int32_t y) {
    const uint8_t* cell = cell_of(n, x, y);
    return !cell || cell[0] == 0xFF ? -1 : cell[0];
}

int32_t TileMap::get_tile_y(int32_t n, int32_t x, int32_t y) {
    const uint8_t* cell = cell_of(n, x, y);
    return !cell || cell[1] == 0xFF ? -1 : cell[1];
}

void TileMap::resize_layer(int32_t width, int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    TileMapLayer* layer = selected;
    // A same-size request or one beyond tile_map_size_fits leaves the layer untouched.
    if (!layer || (width == layer->width && height == layer->height) || !layer_size_fits(width, height)) return;
    size_t cells = size_t(width) * size_t(height);
    // Only the overlapping top-left rectangle survives: going from 4 x 3 to 2 x 5 copies 3 rows of
    // 2 cells, and the two new rows stay empty.
    int32_t rows = std::min(height, layer->height), columns = std::min(width, layer->width);
    uint8_t* tiles = new uint8_t[cells * 2];
    std::memset(tiles, 0xFF, cells * 2);
    for (int32_t y = 0; y < rows; ++y)
        std::memcpy(tiles + 2 * size_t(y) * size_t(width), layer->tiles + 2 * size_t(y) * size_t(layer->width),
                    2 * size_t(columns));
    if (layer->data) {
        // New data cells start at 0, like a fresh data plane.
        uint8_t* data = new uint8_t[cells]();
        for (int32_t y = 0; y < rows; ++y)
            std::memcpy(data + size_t(y) * size_t(width), layer->data + size_t(y) * size_t(layer->width),
                        size_t(columns));
        delete[] layer->data;
        layer->data = data;
    }
    delete[] layer->tiles;
    layer->tiles = tiles;
    layer->width = width;
    layer->height = height;
}

void TileMap::delete_all_layers() {
    for (uint32_t i = 0; i < layer_count; ++i) {
        delete[] layers[i].tiles;
        delete[] layers[i].data;
        // Script references are kept; only the planes and sizes are reset.
        layers[i].tiles = layers[i].data = nullptr;
        layers[i].width = layers[i].height = 0;
    }
    layer_count = 0;
    selected = nullptr;
}

bool TileMap::load(const RuntimeString& path) {
    log_line("Load Tilemap: ", path);
    RuntimeString file;
    if (!file_readable(path.view()) || !read_whole_file(path.view(), file, true)) {
        log_line("Could not read map ", path);
        return false;
    }
    // Past this point the old layers are gone, whatever the file holds.
    delete_all_layers();
    // A damaged map (from a download or a player's folder) loads as an empty map.
    if (!decode_tile_map(file.view(), *this)) {
        log_line("Damaged map ", path);
        delete_all_layers();
    }
    // new_layer left the last decoded layer selected; clearing it means scripts must select a
    // layer after loading.
    selected = nullptr;
    return true;
}

void TileMap::save(const RuntimeString& path) {
    log_line("Save Tilemap: ", path);
    RuntimeString bytes = encode_tile_map(layers, layer_count);
    // Written beside the file and renamed over it, so a failed write keeps the level that was there.
    if (!replace_file(normalize_path(path.view()).view(), bytes.view())) log_line("Could not save map ", path);
}

// Only logs the call; the map holds no tilesets.
void TileMap::delete_all_tilesets() { log_line("TileMap::delete_all_tilesets"); }

void TileMap::set_tile_size(int32_t width, int32_t height) {
    log_line("TileMap::set_tile_size: ", width, " ", height);
}
