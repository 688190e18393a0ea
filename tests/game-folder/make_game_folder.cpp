// Writes our small game folder: the scripts and the music of tests/game-folder/Data, the font, a
// world of two levels written by the game's own writers, the palette, the units' sprites, and an
// Assets.dat with the images, sounds and shader programs that the title and play draw and play.
//
//   make_game_folder <scripts folder> <font file> <output folder>
#include <stb/stb_image_write.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/channels.h"
#include "frame/frame_object.h"
#include "game_folder.h"
#include "game/objects/object_types.h"
#include "objects/ini_format.h"
#include "objects/tile_map.h"
#include "render/effect_table.h"
#include "support/asset_package_writer.h"
#include "support/game_scripts.h"
#include "support/shader_assembly.h"

namespace fs = std::filesystem;

namespace {

using namespace game_folder;

uint32_t palette_pixel(int x, int y) {
    if (x == 0 && y == 4) return 0xFF000000u | background_rgb;
    if (x == 1 && y == 0) return 0xFF000000u | interface_rgb;
    if (x == 0 && y == 3) return 0xFF000000u | text_rgb;
    return 0xFF808080u;
}

// --- The units' pictures, a cell (24 x 24) each; transparent where they return 0.

uint32_t player_pixel(int x, int y) {
    const double dx = x - 11.5, dy = y - 5.5;
    const bool head = dx * dx + dy * dy <= 12;
    const bool body = (x == 11 || x == 12) && y >= 9 && y <= 16;
    const bool arms = (y == 11 || y == 12) && x >= 5 && x <= 18;
    const bool legs = y >= 16 && y <= 22 && std::abs(std::abs(dx) - (y - 15.5)) <= 1;
    return head || body || arms || legs ? 0xFF000000u | unit_rgb : 0;
}

uint32_t goal_pixel(int x, int y) {
    const bool pole = (x == 5 || x == 6) && y >= 2 && y <= 21;
    const bool foot = (y == 21 || y == 22) && x >= 2 && x <= 9;
    const bool flag = x >= 7 && y >= 2 && y <= 14 && x - 7 <= 14 - 2 * std::abs(y - 8);
    if (pole || foot) return 0xFF000000u | pole_rgb;
    return flag ? 0xFF000000u | goal_rgb : 0;
}

// A victory blob: a white disc, which the game tints with the interface colour.
uint32_t blob_pixel(int x, int y) {
    const double dx = x - 11.5, dy = y - 11.5;
    return dx * dx + dy * dy <= 121 ? 0xFFFFFFFFu : 0;
}

std::vector<uint8_t> rgba_bytes(int w, int h, uint32_t (*pixel)(int, int)) {
    std::vector<uint8_t> bytes(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = pixel(x, y);
            for (int i = 0; i < 4; ++i) bytes[size_t((y * w + x) * 4 + i)] = uint8_t(c >> (8 * i));
        }
    return bytes;
}

bool write_png(const fs::path& path, int w, int h, uint32_t (*pixel)(int, int)) {
    fs::create_directories(path.parent_path());
    std::vector<uint8_t> bytes = rgba_bytes(w, h, pixel);
    return stbi_write_png(path.c_str(), w, h, 4, bytes.data(), w * 4) != 0;
}

// A unit's sprite for every direction: the three frames of direction 0, one still picture.
bool write_sprite(const fs::path& sprites, const std::string& name, uint32_t (*pixel)(int, int)) {
    for (const char* frame : {"_0_1.png", "_0_2.png", "_0_3.png"})
        if (!write_png(sprites / (name + frame), 24, 24, pixel)) return false;
    return true;
}

bool write_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

bool write_ini(const fs::path& path, const std::vector<std::array<const char*, 3>>& items) {
    IniContents contents;
    for (const auto& [group, key, value] : items) contents[group][key] = RuntimeString(std::string_view(value));
    return write_text(path, serialize_ini(contents).str());
}

// --- The world: two levels of a 4 x 4 room (a border ring around 2 x 2 cells). The player's
// unit (tile 1,0) starts top left, the goal (tile 2,0) lies bottom right.

struct Cell {
    int x, y, tile_x, tile_y;
};

void write_map(const fs::path& path, const std::vector<Cell>& cells) {
    TileMap map(0, 0, 2);
    for (int layer = 0; layer < 3; ++layer) {
        map.add_layer(4, 4);
        map.add_data_plane();
    }
    map.select_layer(0);
    for (const Cell& c : cells) map.set_tile(c.x, c.y, c.tile_x, c.tile_y);
    // The map writer takes the game's own path form: relative to the folder it runs in.
    map.save(RuntimeString(path.string()));
}

// The parent "<win>" marks the last level: its win ends the game.
bool write_level(const fs::path& world, const char* stem, const char* name, const char* parent,
                 const std::vector<Cell>& cells) {
    write_map(world / (std::string(stem) + ".l"), cells);
    return write_ini(world / (std::string(stem) + ".ld"), {{"general", "name", name},
                                                            {"general", "customparent", parent},
                                                            {"general", "palette", "default.png"},
                                                            {"general", "leveltype", "0"}}) &&
           write_png(world / (std::string(stem) + ".png"), 4, 4, [](int, int) { return 0xFF000000u | background_rgb; });
}

// --- Assets.dat

// A picture held by its middle.
ImageEntry centred_image(uint16_t w, uint16_t h, uint32_t (*pixel)(int, int)) {
    ImageEntry image;
    image.width = w;
    image.height = h;
    image.hot_spot_x = int16_t(w / 2);
    image.hot_spot_y = int16_t(h / 2);
    image.pixels = rgba_bytes(w, h, pixel);
    return image;
}

const ObjectType* type_named(std::string_view name) {
    for (const ObjectType& type : object_types)
        if (type.name->view() == name) return &type;
    return nullptr;
}

// Every frame of the type's own records shows the image.
void set_type_images(AssetPackageWriter& package, std::string_view type_name, const ImageEntry& image) {
    const ObjectType* type = type_named(type_name);
    if (!type || !type->image_ids) return;
    for (uint32_t i = 0; i < type->frame_count; ++i) package.set_image(type->image_ids[i], image);
}

bool write_assets(const fs::path& path) {
    AssetPackageWriter package;
    // Every image the game may ask for reads; the ones these paths do not draw are one
    // transparent pixel.
    const ImageEntry nothing = centred_image(1, 1, [](int, int) { return 0u; });
    for (uint32_t id = 0; id < asset_entry_counts[asset_images]; ++id) package.set_image(id, nothing);
    ImageEntry palette;
    palette.width = palette.height = palette_size;
    palette.pixels = rgba_bytes(palette_size, palette_size, palette_pixel);
    set_type_images(package, "Data_colours", palette);
    set_type_images(package, "Victoryblob", centred_image(24, 24, blob_pixel));

    // A short click for the sounds of the menus, the turns and the undo.
    std::vector<int16_t> click(441);
    for (size_t i = 0; i < click.size(); ++i) click[i] = int16_t(i % 40 < 20 ? 3000 : -3000);
    const std::vector<uint8_t> wav = wav_file(click, 44100, 1);
    for (uint32_t id = 0; id < asset_entry_counts[asset_sounds]; ++id) {
        std::string_view name = sound_names[id];
        if (name == "noise" || name == "confirm" || name == "confirm_short" || name.starts_with("click_") ||
            name.starts_with("undo") || name.starts_with("move") || name == "restart")
            package.set_sound(id, 1, wav);
    }

    // The programs our play draws with, each the texture times the vertex colour: the default
    // one, bound whenever no effect is, and the one of every turned image (the victory's blobs).
    const std::vector<uint8_t> vertex = assemble_shader(passthrough_vertex_shader());
    const std::vector<uint8_t> pixel =
        assemble_shader(default_pixel_shader, {{ShaderSymbolSpec::sampler2d, "$texture", 0}});
    for (const ShaderProgram* program : {&default_shader(), find_effect(smooth_rotation_effect)->program})
        package.set_shader(program->entry, vertex, pixel);
    return package.write(path.string());
}

bool copy_scripts(const fs::path& from, const fs::path& data) {
    std::error_code error;
    fs::copy(from, data, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) return false;
    // The boot script runs every one of its files: the ones this game does not need are empty.
    for (const char* file : boot_script_files)
        if (!fs::exists(data.parent_path() / file) && !write_text(data.parent_path() / file, "")) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_game_folder <scripts folder> <font file> <output folder>\n");
        return 2;
    }
    const fs::path scripts = argv[1], font = argv[2], out = argv[3];
    fs::remove_all(out);
    const fs::path data = out / "Data";
    fs::create_directories(data);
    std::error_code error;
    bool ok = copy_scripts(scripts, data);
    fs::copy_file(font, data / "merged.ttf", error);
    ok = ok && !error;
    ok = ok && write_png(data / "Palettes" / "default.png", palette_size, palette_size, palette_pixel);
    ok = ok && write_sprite(data / "Sprites", "player", player_pixel) && write_sprite(data / "Sprites", "goal", goal_pixel);
    // The picture a level's icon slots fall back on.
    ok = ok && write_png(data / "Sprites" / "icon.png", 24, 24, blob_pixel);
    // A play log id: the end of the game writes the session's play log into Logs/.
    ok = ok && write_text(out / "data.txt", "[data]\nid=session\n");

    // The map writer and the level loading name paths from the game folder.
    fs::current_path(out);
    const fs::path world = fs::path("Data") / "Worlds" / "keki";
    ok = ok && write_ini(world / "world_data.txt", {{"general", "name", "Our world"}});
    ok = ok && write_level(world, "1level", "First", "", {{1, 1, 1, 0}, {2, 2, 2, 0}});
    ok = ok && write_level(world, "2level", "Second", "<win>", {{2, 1, 1, 0}, {1, 2, 2, 0}});
    ok = ok && write_assets("Assets.dat");
    if (!ok) std::fprintf(stderr, "make_game_folder: could not write the game folder %s\n", out.c_str());
    return ok ? 0 : 1;
}
