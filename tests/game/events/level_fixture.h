#pragma once
// Levels for the tests of level loading, written into a world folder under the test's own
// folder by the game's writers: the data file (".ld") by the INI writer, the map (".l") by
// TileMap::save, pictures by the PNG writer. The harness then runs the real loops on them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/frame_harness.h"
#include "support/temp_folder.h"

class TileMap;

// One INI item: group, key, value.
struct LevelItem {
    std::string group, key, value;
};

// One cell of a map layer: its tile and its data byte.
struct LevelCell {
    int layer, x, y, tile_x, tile_y, data = 0;
};

// The tests' world is "fixture"; tiles 24 pixels; the scripts answer "loadtile" for the tiles
// (1, 0) with "object001" and (0, 5) with "object002", and any other tile with a name that names
// no object type.
class LevelTest : public ::testing::Test {
protected:
    TempFolder dir;
    InFolder inside{dir.path()};
    FrameHarness h;
    Frames& f = h.frame();

    void SetUp() override;

    // "./Data\Worlds\fixture\" + stem + ".ld" / ".l"; also other files of the game's folder.
    static std::string world_path(const std::string& stem, const std::string& extension);
    void write_data(const std::string& game_path, const std::vector<LevelItem>& items);
    // A map of three layers of w x h cells, each with a data plane.
    void write_map(const std::string& game_path, int w, int h, const std::vector<LevelCell>& cells);
    // A PNG of w x h pixels, each pixel(x, y) as 0xAABBGGRR.
    void write_png(const std::string& game_path, int w, int h, uint32_t (*pixel)(int x, int y));

    // Starts level `stem` of the world as a player does: the loop "new", which runs "load".
    void start_level(const std::string& stem);
    TileMap* map();
    // Gives the frame's tile map three empty layers of w x h cells instead of its own.
    void room(int w, int h);

    // The recorded calls of one script function, as text.
    std::vector<std::string> calls_of(const std::string& name) const;
    // What the program logged while `run` ran.
    static std::string logged(const std::function<void()>& run);
    // Every instance of a list, oldest first.
    static std::vector<FrameObject*> all(const InstanceList& list);
};
