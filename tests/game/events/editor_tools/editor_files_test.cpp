// The editor's files: a level opened and saved unchanged, the tile walk over layers of their own
// sizes, a failed open, new worlds, level slots and copies, and themes with their palettes.
#include "../level_fixture.h"
#include "../events_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "game/frame/level_saving.h"
#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "objects/active.h"
#include "objects/ini.h"
#include "objects/ini_format.h"
#include "objects/tile_map.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

uint32_t blue(int, int) { return 0xFFFF0000u; }
uint32_t red(int, int) { return 0xFF0000FFu; }

std::string os(const std::string& game_path) { return os_path_as_written(normalize_path(game_path).view()); }
std::string on_disk(const std::string& game_path, const std::string& group, const std::string& key) {
    return ini_on_disk(os(game_path), group, key);
}

// Every item of an INI file on disk as "group/key" -> value.
std::map<std::string, std::string> ini_items(const std::string& game_path) {
    std::string text = read_file_text(os(game_path));
    IniContents contents;
    parse_ini_into(RuntimeString(std::string_view(text)), contents);
    std::map<std::string, std::string> items;
    for (const auto& [group, entries] : contents)
        for (const auto& [key, value] : entries) items[group.str() + "/" + key.str()] = value.str();
    return items;
}

// Every cell of every layer of a map file: tile x, tile y and data byte, with each layer's size.
std::vector<std::vector<int>> map_planes(const std::string& game_path) {
    TileMap map(0, 0, 2);
    std::vector<std::vector<int>> planes;
    if (!map.load(RuntimeString(game_path))) return planes;
    for (uint32_t z = 0; z < map.get_layer_count(); ++z) {
        std::vector<int> plane{map.get_layer_width(int32_t(z)), map.get_layer_height(int32_t(z))};
        for (int y = 0; y < plane[1]; ++y)
            for (int x = 0; x < plane[0]; ++x) {
                plane.push_back(map.get_tile_x(int32_t(z), x, y));
                plane.push_back(map.get_tile_y(int32_t(z), x, y));
                plane.push_back(map.get_data(int32_t(z), x, y));
            }
        planes.push_back(plane);
    }
    return planes;
}

class EditorFilesTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        f.group_ingame = 0;
        f.group_editor = 1;
        set_num(f.instances_Data_general, 2, 5);
        set_str(f.instances_Data_editor, 2, str_editor);
    }
    void open(const std::string& stem) {
        set_str(f.instances_Data_editor, 3, RuntimeString(stem));
        set_str(f.instances_Data_general, 2, RuntimeString(stem));
        f.run_loop<Loop::loadeditor>(1);
    }
    // A press of the menu's button as the press-detection events hand it on: one pass of
    // "buttonpress" with the menu lock off and the press unhandled.
    void press(const std::string& menu, const std::string& button) {
        set_num(f.instances_Data_editor, 7, 0);
        set_str(f.instances_Data_editor, 2, RuntimeString(menu));
        set_str(f.instances_Data_editor_2, 2, RuntimeString(button));
        set_num(f.instances_Data_editor_2, 7, 0);
        f.run_loop<Loop::buttonpress>(1);
    }
    // Writes what the INI objects hold, as the main loop's deferred save does.
    // The start of the next update writes a save that waited for its picture (no frame is drawn
    // here), and the INI objects' deferred saves follow.
    static void flush() {
        finish_level_save();
        flush_pending_ini_files();
    }
};

// The level data file of the round trip: every key that a save writes, with values that differ
// from the defaults.
const std::vector<LevelItem> full_level = {
    {"general", "name", "Round trip"},      {"general", "customparent", ""},
    {"general", "palette", "default.png"},  {"general", "paletteroot", "1"},
    {"general", "music", "forest"},         {"general", "localmusic", "0"},
    {"general", "particles", "snow"},       {"general", "author", "someone"},
    {"general", "subtitle", "sub"},         {"general", "rhythm", "12"},
    {"general", "levelz", "7"},             {"general", "levelid", "0042"},
    {"general", "customruleword", "word"},  {"general", "contrastpalette", "dark.png"},
    {"general", "levels", "1"},             {"general", "paths", "1"},
    {"general", "specials", "1"},           {"general", "leveltype", "1"},
    {"general", "disableparticles", "1"},   {"general", "disableruleeffect", "1"},
    {"general", "disableshake", "1"},       {"general", "unlockcount", "3"},
    {"general", "selectorX", "4"},          {"general", "selectorY", "2"},
    {"images", "total", "0"},               {"levels", "levelid", "0007"},
    {"levels", "0name", "Second"},          {"levels", "0file", "2level"},
    {"levels", "0colour", "1,2"},           {"levels", "0clearcolour", "3,4"},
    {"levels", "0X", "5"},                  {"levels", "0Y", "6"},
    {"levels", "0Z", "3"},                  {"levels", "0state", "2"},
    {"levels", "0number", "9"},             {"levels", "0style", "1"},
    {"levels", "0dir", "2"},                {"paths", "0object", "object001"},
    {"paths", "0unlock", "key"},            {"paths", "0X", "1"},
    {"paths", "0Y", "2"},                   {"paths", "0Z", "1"},
    {"paths", "0dir", "3"},                 {"paths", "0style", "2"},
    {"paths", "0gate", "1"},                {"paths", "0requirement", "4"},
    {"specials", "0X", "7"},                {"specials", "0Y", "8"},
    {"specials", "0Z", "4"},                {"specials", "0data", "text"},
    {"tiles", "changed", "object001,"},     {"hotbar", "saved", "1"},
};

TEST_F(EditorFilesTest, ALevelOpenedAndSavedUnchangedKeepsItsKeysAndMap) {
    write_data(world_path("1level", ".ld"), full_level);
    write_data(world_path("2level", ".ld"), {{"general", "name", "Second"}});
    write_map(world_path("1level", ".l"), 6, 5, {{0, 1, 1, 1, 0, 2}, {1, 4, 3, 0, 5, 7}, {2, 5, 4, 2, 2, 1}});
    auto before = ini_items(world_path("1level", ".ld"));
    auto planes = map_planes(world_path("1level", ".l"));
    open("1level");
    EXPECT_EQ(str(f.instances_Data_general, 3), "Round trip");
    EXPECT_EQ(num(f.instances_Data_general_5, 17), 12);
    // The level list's entry reopened the edited level's data file afterwards.
    EXPECT_EQ(newest_ini(f.instances_Ini_levels)->path, normalize_path(world_path("1level", ".ld")));
    // What the open read is forgotten: the save has to write every key and the whole map again.
    INI* data = newest_ini(f.instances_Ini_levels);
    for (const char* group : {"general", "images", "levels", "paths", "specials", "tiles", "hotbar"})
        data->delete_group(RuntimeString(group));
    // The world's folder goes too, with nothing left to write: the save makes the folder again, as
    // every save of a data file does.
    flush_pending_ini_files();
    fs::remove_all(os("./Data\\Worlds\\fixture"));

    f.run_loop<Loop::handlefullsave>(1);
    flush();
    EXPECT_EQ(ini_items(world_path("1level", ".ld")), before);
    EXPECT_EQ(map_planes(world_path("1level", ".l")), planes);
    // Nothing is left beside the files by the replacing writes.
    EXPECT_FALSE(fs::exists(os(world_path("1level", ".ld")) + ".tmp"));
}

// A level whose picture's name is as long as the system takes, counted in bytes, is saved with its
// map in one replacement; a longer stem is refused where it is chosen, with the door's line.
TEST_F(EditorFilesTest, ALevelNamedAsLongAsTheSystemTakesIsSaved) {
    for (const char* piece : {"n", "a\u00e9\u6f22\U0001F600"}) {
        const std::string stem = name_of_bytes(251, piece);
        SCOPED_TRACE(stem);
        write_data(world_path(stem, ".ld"), {{"general", "name", "Before"}});
        write_map(world_path(stem, ".l"), 4, 3, {{0, 1, 1, 1, 0, 2}, {2, 3, 2, 0, 5, 7}});
        auto planes = map_planes(world_path(stem, ".l"));
        open(stem);
        set_str(f.instances_Data_general, 3, RuntimeString("After"));
        flush_pending_ini_files();
        fs::remove_all(os("./Data\\Worlds\\fixture"));

        f.run_loop<Loop::handlefullsave>(1);
        flush();
        EXPECT_EQ(on_disk(world_path(stem, ".ld"), "general", "name"), "After");
        EXPECT_EQ(map_planes(world_path(stem, ".l")), planes);
        EXPECT_EQ(num(f.instances_Data_editor_3, 15), 0) << "the level reads as saved";
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(os("./Data\\Worlds\\fixture")))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{stem + ".l", stem + ".ld"}));
    }
    const std::string too_long = name_of_bytes(252, "n");
    std::string log = logged([&] { EXPECT_FALSE(level_name_allowed(RuntimeString("fixture"), RuntimeString(too_long))); });
    EXPECT_NE(log.find("Refused the file name \"./Data\\Worlds\\fixture\\" + too_long +
                       ".png\": it is longer than the system allows"),
              std::string::npos)
        << log;
}

TEST_F(EditorFilesTest, EachLayerIsWalkedOverItsOwnSize) {
    TileMap file(0, 0, 2);
    file.add_layer(2, 2);
    file.add_data_plane();
    file.add_layer(4, 3);
    file.add_data_plane();
    file.select_layer(1);
    file.set_tile(3, 2, 1, 0);
    file.set_data(1, 3, 2, 6);
    file.set_tile(0, 0, 0, 0);  // tile (0, 0) is skipped like an empty cell
    fs::create_directories(os("./Data\\Worlds\\fixture"));
    file.save(RuntimeString(world_path("odd", ".l")));
    open("odd");
    EXPECT_EQ(calls_of("placetile"),
              std::vector<std::string>{"placetile(string object001, integer 3, integer 2, integer 1, integer 6, boolean true)"});
}

// A map that cannot be read opens as a new level's empty layers at the level's size: nothing of
// the previous level is left to save, and there is a map to draw on.
TEST_F(EditorFilesTest, AMapThatCannotBeReadOpensEmptyAtTheLevelsSize) {
    write_data(world_path("1level", ".ld"), {{"general", "name", "First"}});
    write_map(world_path("1level", ".l"), 6, 5, {{0, 1, 1, 1, 0, 2}});
    open("1level");
    ASSERT_EQ(map()->get_layer_count(), 3u);

    h.calls.clear();
    std::string log = logged([&] { open("9level"); });  // no files
    EXPECT_NE(log.find("Could not read map"), std::string::npos);
    EXPECT_TRUE(calls_of("placetile").empty());
    f.run_loop<Loop::handlefullsave>(1);
    flush();
    std::vector<int> empty_plane{6, 5};
    for (int cell = 0; cell < 6 * 5; ++cell) empty_plane.insert(empty_plane.end(), {-1, -1, 3});
    EXPECT_EQ(map_planes(world_path("9level", ".l")), std::vector<std::vector<int>>(3, empty_plane));
    EXPECT_EQ(on_disk(world_path("1level", ".ld"), "general", "name"), "First");
}

// A damaged map loads with no layer: it opens as one that cannot be read does, and the save
// writes the three empty layers over it, not a map without layers.
TEST_F(EditorFilesTest, ADamagedMapOpensEmptyAtTheLevelsSize) {
    const struct {
        const char* damage;
        void (*apply)(std::string& bytes);
    } cases[] = {
        {"cut off", [](std::string& bytes) { bytes.resize(bytes.size() - 3); }},
        {"too many layers", [](std::string& bytes) { bytes[28] = 17; }},  // the layer count
        {"a layer too large", [](std::string& bytes) {  // the first layer's width: 5000
             bytes[30] = char(0x88);
             bytes[31] = 0x13;
         }},
    };
    std::vector<int> empty_plane{7, 4};
    for (int cell = 0; cell < 7 * 4; ++cell) empty_plane.insert(empty_plane.end(), {-1, -1, 3});
    int n = 0;
    for (const auto& c : cases) {
        std::string stem = std::to_string(++n) + "level";
        write_data(world_path(stem, ".ld"), {{"general", "name", c.damage}});
        write_map(world_path(stem, ".l"), 6, 5, {{0, 1, 1, 1, 0, 2}});
        std::string bytes = read_file_text(os(world_path(stem, ".l")));
        c.apply(bytes);
        std::ofstream(os(world_path(stem, ".l")), std::ios::binary | std::ios::trunc) << bytes;
        set_num(f.instances_Data_general, 10, 7);
        set_num(f.instances_Data_general, 12, 4);
        std::string log = logged([&] { open(stem); });
        EXPECT_NE(log.find("The editor opens the level with an empty map"), std::string::npos) << c.damage;
        EXPECT_EQ(map()->get_layer_count(), 3u) << c.damage;
        f.run_loop<Loop::handlefullsave>(1);
        flush();
        EXPECT_EQ(map_planes(world_path(stem, ".l")), std::vector<std::vector<int>>(3, empty_plane)) << c.damage;
        EXPECT_EQ(on_disk(world_path(stem, ".ld"), "general", "name"), c.damage);
    }
}

TEST_F(EditorFilesTest, ANewWorldGetsItsFoldersAndNameFile) {
    ini_set_string(f.instances_Ini_settings, str_editor, str_author, RuntimeString("maker"));
    set_num(f.instances_Data_editor, 3, 1);
    set_str(f.instances_Data_editor, 0, RuntimeString("My World"));
    h.answer("findfreeworldslot", {"3"});
    f.run_loop<Loop::name>(1);
    flush();
    for (const char* sub : {"Palettes", "Sprites", "Themes", "Music"})
        EXPECT_TRUE(fs::is_directory(os(std::string("./Data\\Worlds\\3world\\") + sub))) << sub;
    EXPECT_EQ(on_disk(("./Data\\Worlds\\3world\\world_data.txt"), "general", "name"), "My World");
    EXPECT_EQ(on_disk(("./Data\\Worlds\\3world\\world_data.txt"), "general", "author"), "maker");
    // The typed name is no part of any path.
    EXPECT_FALSE(fs::exists(os("./Data\\Worlds\\My World")));
}

TEST_F(EditorFilesTest, ACopyLandsInAFreeSlotAndNeverOverAnotherLevel) {
    write_data(world_path("1level", ".ld"), {{"general", "name", "First"}});
    write_map(world_path("1level", ".l"), 6, 5, {{0, 1, 1, 1, 0, 2}});
    open("1level");
    set_str(f.instances_Data_vars, 0, RuntimeString("First copy"));
    h.answer("findfreelevelslot", {"7"});
    f.run_loop<Loop::copylevel>(1);
    flush();
    EXPECT_EQ(on_disk(world_path("7level", ".ld"), "general", "name"), "First copy");
    EXPECT_EQ(map_planes(world_path("7level", ".l")), map_planes(world_path("1level", ".l")));
    EXPECT_FALSE(fs::exists(os(world_path("7level", ".png"))));
    EXPECT_EQ(on_disk(world_path("1level", ".ld"), "general", "name"), "First");
    EXPECT_EQ(newest_ini(f.instances_Ini_levels)->path, normalize_path(world_path("1level", ".ld")));

    // A slot that turns out taken is left alone, and so is the open level.
    write_data(world_path("8level", ".ld"), {{"general", "name", "Eighth"}});
    h.answer("findfreelevelslot", {"8"});
    f.run_loop<Loop::copylevel>(1);
    flush();
    EXPECT_EQ(on_disk(world_path("8level", ".ld"), "general", "name"), "Eighth");
    EXPECT_FALSE(fs::exists(os(world_path("8level", ".l"))));
    EXPECT_EQ(on_disk(world_path("1level", ".ld"), "general", "name"), "First");

    // A source that cannot be read leaves no half level behind.
    fs::remove(os(world_path("1level", ".l")));
    h.answer("findfreelevelslot", {"9"});
    f.run_loop<Loop::copylevel>(1);
    EXPECT_FALSE(fs::exists(os(world_path("9level", ".ld"))));
    EXPECT_FALSE(fs::exists(os(world_path("9level", ".l"))));
}

// A slot that turns out taken is refused before anything changes: the open level keeps its names,
// size, map and level id (its next save writes them back as they were), and the world's counters
// are as they were.
TEST_F(EditorFilesTest, ANewLevelTakesOnlyAFreeSlot) {
    const std::string world = "./Data\\Worlds\\fixture\\world_data.txt";
    write_data(world, {{"levels", "rolling_levelid", "9"}});
    write_data(world_path("1level", ".ld"), {{"general", "name", "First"}, {"general", "levelid", "0042"}});
    write_map(world_path("1level", ".l"), 6, 5, {{0, 1, 1, 1, 0, 2}});
    ini_load(f.instances_Ini_map, RuntimeString(world));
    open("1level");
    auto world_before = ini_items(world);
    auto planes = map_planes(world_path("1level", ".l"));
    h.answer("findfreelevelslot", {"1"});
    f.run_loop<Loop::newlevel_init>(1);
    EXPECT_EQ(str(f.instances_Data_general, 2), "1level");
    EXPECT_EQ(num(f.instances_Data_general, 10), 6);
    EXPECT_EQ(num(f.instances_Data_general, 12), 5);
    EXPECT_EQ(str(f.instances_Data_general_5, 1), "0042");
    EXPECT_EQ(map()->get_layer_width(0), 6);
    f.run_loop<Loop::handlefullsave>(1);
    flush();
    EXPECT_EQ(ini_items(world), world_before);
    EXPECT_EQ(on_disk(world_path("1level", ".ld"), "general", "levelid"), "0042");
    EXPECT_EQ(map_planes(world_path("1level", ".l")), planes);

    h.answer("findfreelevelslot", {"12"});
    f.run_loop<Loop::newlevel_init>(1);
    EXPECT_EQ(str(f.instances_Data_editor, 3), "12level");
    EXPECT_EQ(str(f.instances_Data_general, 2), "12level");
    EXPECT_EQ(str(f.instances_Data_colours, 2), "0012");
    EXPECT_EQ(ini_value(f.instances_Ini_map, str_levels, str_levelid), 1);
    EXPECT_EQ(str(f.instances_Data_general_5, 1), "0010");
    ASSERT_EQ(map()->get_layer_count(), 3u);
    for (int z = 0; z < 3; ++z) {
        EXPECT_EQ(map()->get_layer_width(z), 26);
        EXPECT_EQ(map()->get_layer_height(z), 20);
        EXPECT_EQ(map()->get_data(z, 25, 19), 3);
    }
}

// A new level refused at the theme question ends the new-level flow at the level list: the theme
// list does not open in its new-level form, so a theme picked there cannot be loaded into the level
// still open, whose layers, units and files stay as they were.
TEST_F(EditorFilesTest, ARefusedNewLevelEndsItsFlowAndLeavesTheOpenLevel) {
    write_data(world_path("1level", ".ld"), {{"general", "name", "First"},
                                             {"general", "levels", "1"},
                                             {"levels", "0file", "2level"},
                                             {"levels", "0X", "2"},
                                             {"levels", "0Y", "3"}});
    write_map(world_path("1level", ".l"), 6, 5, {{0, 1, 1, 1, 0, 2}});
    open("1level");
    const auto data = ini_items(world_path("1level", ".ld"));
    const auto planes = map_planes(world_path("1level", ".l"));
    ASSERT_EQ(all(f.instances_level).size(), 1u);
    ASSERT_EQ(map()->get_tile(0, 1, 1), 1000);
    set_num(f.instances_Data_editor_3, 3, 2);  // the level list's page
    h.answer("findfreelevelslot", {"1"});       // the open level's own slot
    for (const char* answer : {"yes", "no"}) {
        h.clear_records();
        press("themeload_confirm_newlevel", answer);
        EXPECT_EQ(calls_of("changemenu"), std::vector<std::string>{"changemenu(string level, integer 2)"}) << answer;
        EXPECT_TRUE(calls_of("submenu").empty()) << answer;
        EXPECT_EQ(num(f.instances_Data_editor_3, 12), 0) << answer;
        EXPECT_EQ(num(f.instances_Data_editor_4, 11), 0) << answer;
        // A theme entry asks first, as it does for a level being edited.
        press("themeload", "1theme.txt,0");
        EXPECT_EQ(calls_of("submenu"), std::vector<std::string>{"submenu(string themeload_confirm)"}) << answer;
        EXPECT_EQ(all(f.instances_level).size(), 1u) << answer;
        EXPECT_EQ(map()->get_tile(0, 1, 1), 1000) << answer;
        EXPECT_EQ(str(f.instances_Data_editor, 3), "1level") << answer;
    }
    flush();
    EXPECT_EQ(ini_items(world_path("1level", ".ld")), data);
    f.run_loop<Loop::handlefullsave>(1);
    flush();
    EXPECT_EQ(map_planes(world_path("1level", ".l")), planes);
    EXPECT_EQ(on_disk(world_path("1level", ".ld"), "general", "name"), "First");
}

TEST_F(EditorFilesTest, AThemeSavedAndLoadedBackKeepsItsPalette) {
    write_data(world_path("1level", ".ld"), {{"general", "name", "First"}, {"general", "palette", "own.png"}});
    write_map(world_path("1level", ".l"), 6, 5, {{0, 1, 1, 1, 0, 2}});
    write_png("./Data\\Worlds\\fixture\\Palettes\\own.png", 2, 2, blue);
    h.answer("getpath", {"'Data\\\\Worlds\\\\fixture\\\\'"});
    open("1level");
    ASSERT_EQ(str(f.instances_Data_colours, 0), "own.png");
    set_num(f.instances_Data_colours, 0, 0);
    set_str(f.instances_Data_editor_3, 0, RuntimeString("Blue"));
    set_str(f.instances_Data_vars, 1, RuntimeString("1theme.txt"));
    f.run_loop<Loop::savetheme>(1);
    EXPECT_EQ(newest_ini(f.instances_Ini_levels)->path, normalize_path(world_path("1level", ".ld")));
    flush();
    EXPECT_EQ(on_disk("./Data\\Worlds\\fixture\\Themes\\1theme.txt", "general", "palette"), "own.png");

    // Another palette, then the theme again.
    set_str(f.instances_Data_colours, 0, RuntimeString("default.png"));
    set_num(f.instances_Data_colours, 0, 1);
    write_png("./Data\\Palettes\\red.png", 2, 2, red);
    replace_palette(RuntimeString("./Data\\Palettes\\red.png"));
    ASSERT_EQ(static_cast<Active*>(newest(f.instances_Data_colours))->get_pixel(1, 1), 0x0000FFu);
    set_str(f.instances_Data_vars, 0, RuntimeString("1theme.txt"));
    set_num(f.instances_Data_vars, 1, 0);
    f.run_loop<Loop::loadtheme_init>(1);
    EXPECT_EQ(str(f.instances_Data_colours, 0), "own.png");
    EXPECT_EQ(num(f.instances_Data_colours, 0), 0);
    EXPECT_EQ(static_cast<Active*>(newest(f.instances_Data_colours))->get_pixel(1, 1), 0xFF0000u);
    EXPECT_EQ(str(f.instances_Data_editor_3, 0), "Blue");
    EXPECT_EQ(newest_ini(f.instances_Ini_levels)->path, normalize_path(world_path("1level", ".ld")));
    for (int z = 0; z < 3; ++z) EXPECT_EQ(map()->get_tile(z, 1, 1), -1);

    // A theme file name that would leave the game's folder is neither written nor read.
    set_str(f.instances_Data_vars, 1, RuntimeString("..\\..\\..\\..\\..\\escape.txt"));
    f.run_loop<Loop::savetheme>(1);
    flush();
    EXPECT_FALSE(fs::exists("../escape.txt"));
    EXPECT_EQ(newest_ini(f.instances_Ini_levels)->path, normalize_path(world_path("1level", ".ld")));
}

}  // namespace
