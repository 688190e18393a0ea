/*
 * Sets up and builds levels for the level-loading tests. SetUp runs the start once with a scripted
 * loadtile answer, then switches the frame to play in the "fixture" world. The writers put a
 * level's data file, map and pictures on disk, and start_level then runs loop "new" on them. The
 * remaining helpers read back recorded script calls, live instances and logged output.
 */
#include "level_fixture.h"

#include <stb/stb_image_write.h>

#include <filesystem>

#include "game/constants/string_constants.h"
#include "objects/data_objects.h"
#include "objects/ini.h"
#include "objects/tile_map.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "render/image_bank.h"
#include "support/stdout_capture.h"

namespace fs = std::filesystem;

void LevelTest::SetUp() {
    // The palette's bank picture keeps its pixels, as the program's preload makes it.
    mark_kept_images();
    h.define("loadtile",
             "function(x, y) if x == 1 and y == 0 then return 'object001' elseif x == 0 and y == 5 then "
             "return 'object002' end return 'no_such_object' end");
    h.tick();
    // What the start did (the boot script finds no game scripts here) is not the tests'.
    h.clear_records();
    // In play, not on the title screen the start leads to.
    f.group_ingame = 1;
    f.group_title = 0;
    f.group_editor = 0;
    // This world name matches the folder world_path builds. Data_general number 9 is the 24-pixel
    // tile size the tests rely on.
    set_str(f.instances_Data_general, 1, RuntimeString("fixture"));
    set_num(f.instances_Data_general, 9, 24);
}

std::string LevelTest::world_path(const std::string& stem, const std::string& extension) {
    // The path stays in the game's own backslash form. For example, world_path("a", ".ld") gives
    // "./Data\Worlds\fixture\a.ld". write_map and write_png turn it into an OS path before
    // creating folders.
    return "./Data\\Worlds\\fixture\\" + stem + extension;
}

void LevelTest::write_data(const std::string& game_path, const std::vector<LevelItem>& items) {
    RuntimeString path(game_path);
    INI* ini = create_ini(0, 0, 154, nullptr);
    // Auto-save is turned off so the file is written by the explicit save below.
    ini->auto_save = false;
    for (const LevelItem& item : items)
        ini->set_string(RuntimeString(item.group), RuntimeString(item.key), RuntimeString(item.value));
    ASSERT_TRUE(ini->save(path, true));
    ini->dispose();
    // A path the cache holds from an earlier test is read again.
    INI::clear_cache(path);
}

void LevelTest::write_map(const std::string& game_path, int w, int h, const std::vector<LevelCell>& cells) {
    // The world folder is created first so that map.save has somewhere to write.
    fs::create_directories(fs::path(os_path_as_written(normalize_path(game_path).view())).parent_path());
    TileMap map(0, 0, 2);
    for (int layer = 0; layer < 3; ++layer) {
        map.add_layer(w, h);
        map.add_data_plane();
    }
    for (const LevelCell& c : cells) {
        // set_tile and set_data act on the selected layer, so each cell selects its own layer
        // first. Its data byte goes into plane 0.
        map.select_layer(c.layer);
        map.set_tile(c.x, c.y, c.tile_x, c.tile_y);
        map.set_data(0, c.x, c.y, c.data);
    }
    map.save(RuntimeString(game_path));
}

void LevelTest::write_png(const std::string& game_path, int w, int h, uint32_t (*pixel)(int x, int y)) {
    std::string os_path = os_path_as_written(normalize_path(game_path).view());
    fs::create_directories(fs::path(os_path).parent_path());
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[size_t(y * w + x)] = pixel(x, y);
    ASSERT_TRUE(stbi_write_png(os_path.c_str(), w, h, 4, pixels.data(), w * 4));
}

void LevelTest::start_level(const std::string& stem) {
    set_str(f.instances_Data_general, 2, RuntimeString(stem));
    f.run_loop<Loop::new_>(1);
}

TileMap* LevelTest::map() { return static_cast<TileMap*>(f.instances_Tile_Map.newest); }

void LevelTest::room(int w, int h) {
    // Unlike write_map, the new layers get no data planes.
    map()->delete_all_layers();
    for (int layer = 0; layer < 3; ++layer) map()->add_layer(w, h);
}

std::vector<std::string> LevelTest::calls_of(const std::string& name) const {
    std::vector<std::string> out;
    // Each call is rendered as text, in the form "editor_autopick(string wall)".
    for (const RecordedCall& c : h.calls)
        if (c.name == name) out.push_back(c.text());
    return out;
}

std::vector<FrameObject*> LevelTest::all(const InstanceList& list) {
    std::vector<FrameObject*> out;
    // Slot 0 is skipped, as are empty slots and instances flagged object_destroyed.
    for (size_t i = 1; i < list.slots.size(); ++i)
        if (FrameObject* o = list.slots[i].instance; o && !(o->flags & object_destroyed)) out.push_back(o);
    return out;
}

std::string LevelTest::logged(const std::function<void()>& run) {
    StdoutCapture out;
    {
        LogEnabledScope logging;
        run();
    }
    // Flushing happens after logging ends but while the capture still lives, so buffered log lines
    // reach the captured text.
    log_flush();
    return out.text();
}
