// Loading a level end to end: a map level of the fixture world, written by the game's own
// writers, started through "new" and "load" with the real loops.
#include "../level_fixture.h"

#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "objects/active.h"
#include "objects/tile_map.h"
#include "render/image.h"

#include <filesystem>

namespace {

// The palette: pixel (0, 4) is the background colour, every other pixel grey.
uint32_t palette_pixel(int x, int y) { return x == 0 && y == 4 ? 0xFF302010u : 0xFF808080u; }
uint32_t picture_pixel(int, int) { return 0xFF0000FFu; }

class LevelLoadingTest : public LevelTest {
protected:
    // A 5 x 4 map level with two level icons (one leading to a completed level), one path, one
    // special object and one picture.
    void write_map_level() {
        write_map(world_path("1level", ".l"), 5, 4,
                  {
                      {0, 0, 0, 3, 3},     // a border cell holding another tile: the border tile replaces it
                      {0, 1, 1, 1, 0, 2},  // object001, data 2
                      {0, 2, 2, 0, 0},     // an inner cell holding the border tile: marked
                      {1, 2, 1, 0, 5, 7},  // object002 on layer 1, data 7
                      {2, 3, 2, 9, 9},     // a tile whose name names no object type
                  });
        write_data(world_path("1level", ".ld"),
                   {{"general", "name", "The map"},  {"general", "palette", "default.png"},
                    {"general", "leveltype", "1"},   {"general", "levels", "2"},
                    {"general", "paths", "1"},       {"general", "specials", "1"},
                    {"general", "music", "crystal_beta"}, {"general", "levelz", "5"},
                    {"images", "total", "1"},        {"images", "0", "back"},
                    {"levels", "0file", "2level"},   {"levels", "0name", "icon two"},
                    {"levels", "0X", "1"},           {"levels", "0Y", "2"},
                    {"levels", "0Z", "3"},           {"levels", "0state", "2"},
                    {"levels", "0number", "4"},      {"levels", "0style", "1"},
                    {"levels", "0dir", "2"},         {"levels", "0colour", "3,4"},
                    {"levels", "0clearcolour", "1,1"}, {"levels", "1file", "3level"},
                    {"levels", "1X", "3"},           {"levels", "1Y", "1"}});
        write_data(world_path("2level", ".ld"), {{"general", "name", "Second"}, {"general", "leveltype", "0"}});
        write_png("./Data\\Palettes\\default.png", 8, 8, palette_pixel);
        write_png(world_path("Images\\back_1", ".png"), 4, 4, picture_pixel);
        ini_set_value(f.instances_Ini_save, RuntimeString("fixture_complete"), RuntimeString("2level"), 1);
        ini_set_value(f.instances_Ini_save, RuntimeString("fixture"), RuntimeString("2level"), 3);
    }
};

TEST_F(LevelLoadingTest, AMapLevelLoadsThroughTheRealLoops) {
    h.unrecorded = {"do_mod_hook(string always,"};  // the other mod hooks are part of what this test follows
    write_map_level();
    FrameObject* prize_count = create_instance_by_name(RuntimeString("Hud_prizecount"), 0, 0, 2);
    h.answer("getleveltree", {"'1level'"});
    h.answer("getleveltree_id", {"'map'"});
    h.answer("newid", {"7"});
    set_str(f.instances_Data_general_2, 3, RuntimeString("around"));
    start_level("1level");

    // The room is the map's layer 0, fitted at the stepped scale 2 and centred.
    EXPECT_EQ(num(f.instances_Data_general, 10), 5);
    EXPECT_EQ(num(f.instances_Data_general, 12), 4);
    EXPECT_EQ(num(f.instances_Data_sprite, 2), 2);
    EXPECT_EQ(num(f.instances_Data_general_2, 15), 307);
    EXPECT_EQ(num(f.instances_Data_general_2, 16), 144);
    EXPECT_EQ(position_x(newest(f.instances_Game_topleft)), 307);
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(map()->get_layer_count(), 3u);

    // Units: their type from the scripts' name, at the centre of their cell, their direction
    // (number 5) from the cell's data byte; the cells they came from are empty now.
    std::vector<FrameObject*> first = all(f.instances_object001), second = all(f.instances_object002);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(position_x(first[0]), 307 + 48 + 24);
    EXPECT_EQ(position_y(first[0]), 144 + 48 + 24);
    EXPECT_EQ(num(first[0], 3), 1);
    EXPECT_EQ(num(first[0], 4), 1);
    EXPECT_EQ(num(first[0], 5), 2);
    EXPECT_EQ(num(first[0], 0), 1);
    EXPECT_TRUE(flag(first[0], 9));
    EXPECT_EQ(num(second[0], 3), 2);
    EXPECT_EQ(num(second[0], 5), 7);  // layer 1's data byte
    EXPECT_EQ(first[0]->layer, &f.layers[0]);
    EXPECT_EQ(second[0]->layer, &f.layers[0]);
    EXPECT_EQ(map()->get_tile(0, 1, 1), -1);
    EXPECT_EQ(map()->get_tile(1, 2, 1), -1);
    // The unknown name made nothing and left its tile.
    EXPECT_EQ(map()->get_tile(2, 3, 2), 9009);
    // The border ring of layer 0 holds the border tile; the inner border tile got its mark.
    EXPECT_EQ(map()->get_tile(0, 0, 0), 0);
    EXPECT_EQ(map()->get_tile(0, 4, 3), 0);
    std::vector<FrameObject*> marks = all(f.instances_Debug_symbol);
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(position_x(marks.back()), 307 + 96);
    EXPECT_EQ(position_y(marks.back()), 144 + 96);
    EXPECT_EQ(calls_of("addunit").size(), 4u);  // two units, two icons
    EXPECT_EQ(calls_of("addunit")[0].find("addunit(number "), 0u);
    EXPECT_NE(calls_of("addunit")[0].find(", nil, boolean true)"), std::string::npos);

    // Level icons from the rows: fields, the child's name and id, the flower of a completed child.
    std::vector<FrameObject*> icons = all(f.instances_level);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(str(icons[0], 3), "2level");
    EXPECT_EQ(str(icons[0], 4), "Second");
    EXPECT_EQ(str(icons[0], 9), "3,4");
    EXPECT_EQ(num(icons[0], 3), 1);
    EXPECT_EQ(num(icons[0], 4), 2);
    EXPECT_EQ(num(icons[0], 8), 3);
    EXPECT_EQ(num(icons[0], 11), 2);
    EXPECT_EQ(num(icons[0], 12), 4);
    EXPECT_EQ(num(icons[0], 13), 1);
    EXPECT_EQ(num(icons[0], 5), 2);
    EXPECT_EQ(num(icons[0], 14), 5);  // "levelz"
    EXPECT_EQ(icons[0]->colour & 0xFFFFFF, 0x808080u) << "its palette cell (3, 4)";
    EXPECT_EQ(num(icons[0], 20), 7) << "the child's id from the scripts";
    EXPECT_EQ(position_x(icons[0]), 307 + 48 + 24);
    EXPECT_EQ(position_y(icons[0]), 144 + 96 + 24);
    EXPECT_EQ(str(icons[1], 4), "");  // its child has no data file
    std::vector<FrameObject*> flowers = all(f.instances_Flower_center);
    ASSERT_EQ(flowers.size(), 1u);
    EXPECT_EQ(str(flowers[0], 0), "1,1");
    EXPECT_FALSE(flowers[0]->flags & object_visible);
    EXPECT_EQ(num(flowers[0], 9), 2);
    // One ordinary child saved as won counts towards the map's prizes.
    EXPECT_EQ(num(f.instances_Data_general_4, 7), 1);
    EXPECT_EQ(ini_value(f.instances_Ini_save, RuntimeString("fixture_prize"), RuntimeString("1level")), 1);
    EXPECT_EQ(num(prize_count, 2), 1) << "the counter on the screen shows it";
    // The map keeps its level tree.
    const RuntimeString world("fixture");
    EXPECT_EQ(ini_string(f.instances_Ini_save, world, str_leveltree), "1level");
    EXPECT_EQ(ini_string(f.instances_Ini_save, world, str_leveltree_id), "map");
    EXPECT_EQ(ini_string(f.instances_Ini_save, world, str_levelsurrounds), "around");
    // Ini_levels ends on the map's own file.
    EXPECT_EQ(ini_string(f.instances_Ini_levels, str_general, str_name), "The map");

    // Rows handed to the scripts; the level's own settings.
    EXPECT_EQ(calls_of("addpath"), std::vector<std::string>{"addpath(integer 0)"});
    EXPECT_EQ(calls_of("addspecial"), std::vector<std::string>{"addspecial(integer 0)"});
    EXPECT_EQ(str(f.instances_Data_general, 3), "The map");
    EXPECT_EQ(str(f.instances_Data_general_2, 4), "crystal");
    EXPECT_EQ(str(f.instances_Data_general_2, 5), "crystal");
    EXPECT_EQ(str(f.instances_Data_general_2, 7), "Data\\Music\\");
    EXPECT_EQ(num(f.instances_Data_general_5, 20), 5);

    // The built-in palette and the background colour from its pixel (0, 4).
    EXPECT_EQ(num(f.instances_Data_colours, 0), 1);
    EXPECT_EQ(f.background_colour & 0xFFFFFF, 0x302010u);
    EXPECT_EQ(num(f.instances_Data_sprite, 9), 0x10);
    EXPECT_EQ(num(f.instances_Data_sprite, 13), 0x20);
    EXPECT_EQ(num(f.instances_Data_sprite, 14), 0x30);
    EXPECT_EQ(icons[0]->colour & 0xFFFFFF, 0x808080u);

    // The level's picture: one tile in from the corner, direction 0, its picture loaded.
    std::vector<FrameObject*> pictures = all(f.instances_Background_image);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(position_x(pictures[0]), 307 + 24);
    EXPECT_EQ(num(pictures[0], 14), -8);
    EXPECT_EQ(str(f.instances_Data_general_5, 0), "back,");
    Image* shown = static_cast<Active*>(pictures[0])->frame_image;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 4);

    // Every recorded script call of the start, in order ("loadtile" is defined, so not recorded).
    std::vector<std::string> order;
    for (const std::string& name : h.call_names())
        if (name != "addunit" && name != "newid") order.push_back(name);
    // The level start first removes the old units and map ("clearunits", "clear").
    EXPECT_EQ(order, (std::vector<std::string>{"clearunits", "clear", "setseedingtype", "updateroomsize", "updatescreen", "levelborder",
                                               "checkmaplevel", "checkmaplevel", "addpath", "addspecial", "loadpathgate", "createcobjectlist", "setfixedrandom",
                                               "overrideundoseeding", "getleveltree", "getleveltree_id",
                                               "loadlevelcompletion", "updatecolours", "createobjectpalette", "code",
                                               "mapcursor_load", "undostate", "startblock", "animate", "clear",
                                               "undostate", "code", "cursorcheck", "do_mod_hook"}));
}

TEST_F(LevelLoadingTest, HostileLevelDataLoadsWhatItCanAndStaysInItsFolders) {
    // Names that try to leave the world's folder, counts no level needs, names of no object type,
    // files that are missing (no map at all: the room is taken as 0 x 0).
    const std::string escape = "..\\..\\..\\..\\..\\quillow-escape";
    std::string many_names = "no_such_object";
    for (int i = 0; i < 2; ++i) many_names += ",object001";
    write_data(world_path("bad", ".ld"),
               {{"general", "levels", "2000000000"}, {"general", "paths", "99999"}, {"general", "specials", "-5"},
                {"general", "palette", escape + ".png"}, {"general", "contrastpalette", escape},
                {"general", "customobjects", "x"}, {"images", "total", "70000"}, {"images", "0", escape},
                {"levels", "0file", escape}, {"levels", "1file", "C:\\Windows\\x"},
                {"tiles", "changed", many_names}, {"tiles", "changed_count", "2000000000"},
                {"tiles", "object001_image", escape}});
    h.answer("getpath", {"'../../'"});
    map()->delete_all_layers();
    std::string log = logged([&] { start_level("bad"); });

    EXPECT_NE(log.find("Room size: the tile map has no layer 0"), std::string::npos);
    EXPECT_NE(log.find("Level data states 2000000000 level rows; reading the first 4096"), std::string::npos);
    for (const std::string& refused : {"./Data\\Worlds\\fixture\\" + escape, "../../Palettes\\" + escape,
                                       "./Data\\Worlds\\fixture\\Images\\" + escape})
        EXPECT_NE(log.find("Refused the file name \"" + refused), std::string::npos) << refused;
    EXPECT_NE(log.find("No object type named \"no_such_object\""), std::string::npos);
    EXPECT_NE(log.find("more than 4096 changed objects at once"), std::string::npos);
    EXPECT_EQ(all(f.instances_level).size(), size_t(max_level_rows));
    EXPECT_EQ(calls_of("addpath").size(), size_t(max_level_rows));
    EXPECT_TRUE(calls_of("addspecial").empty());
    EXPECT_EQ(all(f.instances_Background_image).size(), size_t(max_level_rows));
    // Nothing was read or made outside the game's folder, and the map's data file stays current.
    for (const char* outside : {"../quillow-escape", "../../quillow-escape", "../../../quillow-escape", "C:"})
        EXPECT_FALSE(std::filesystem::exists(outside)) << outside;
    EXPECT_EQ(ini_value(f.instances_Ini_levels, str_general, str_levels), 2000000000);
    EXPECT_EQ(num(f.instances_Data_general, 10), 0);

    // A world name that leaves the worlds' folder opens no file of it.
    set_str(f.instances_Data_general, 1, RuntimeString(escape));
    log = logged([&] { start_level("bad"); });
    EXPECT_NE(log.find("Refused the file name \"./Data\\Worlds\\" + escape), std::string::npos);
    EXPECT_EQ(ini_value(f.instances_Ini_levels, str_general, str_levels), 0);
}

// Only the play context 0 keeps a map's prize count, and only contexts other than 5 and 6 its
// level tree and completion; a map with no won level leaves the prize count saved before. A child
// map that cannot be completed takes no mouse clicks.
TEST_F(LevelLoadingTest, AMapKeepsItsTreeAndPrizesByThePlayContext) {
    write_map_level();
    write_data(world_path("3level", ".ld"), {{"general", "leveltype", "1"}, {"general", "notcompleteable", "1"}});
    ini_set_value(f.instances_Ini_save, RuntimeString("fixture"), RuntimeString("2level"), 2);
    ini_set_value(f.instances_Ini_save, RuntimeString("fixture_prize"), RuntimeString("1level"), 2);
    for (double context : {5.0, 6.0, 0.0}) {
        SCOPED_TRACE(context);
        set_num(f.instances_Data_general_2, 17, context);
        h.clear_records();
        start_level("1level");
        EXPECT_EQ(calls_of("getleveltree").size(), context == 0 ? 1u : 0u);
        EXPECT_EQ(h.pass_count("loop_mapcompletecheck"), context == 0 ? 1 : 0);
        EXPECT_EQ(ini_value(f.instances_Ini_save, RuntimeString("fixture_prize"), RuntimeString("1level")), 2);
    }
    for (FrameObject* icon : all(f.instances_level))
        EXPECT_EQ(bool(icon->flags & object_no_mouse), str(icon, 3) == RuntimeString("3level")) << str(icon, 3).str();
}

// One row of each kind is read, and the level's music and particle settings are taken.
TEST_F(LevelLoadingTest, ALevelsSingleRowsAndItsMusicAndParticlesAreTaken) {
    write_map(world_path("single", ".l"), 3, 3, {});
    write_data(world_path("single", ".ld"),
               {{"general", "levels", "1"},       {"general", "paths", "1"},        {"general", "specials", "2"},
                {"general", "localmusic", "1"},   {"general", "forcemusic", "1"},   {"general", "music", "song"},
                {"general", "particles", "snow"}, {"images", "total", "1"},         {"images", "0", "back"},
                {"levels", "0file", "2level"}});
    for (double particles_off : {1.0, 0.0}) {
        SCOPED_TRACE(particles_off);
        set_num(f.instances_Data_general, 22, particles_off);
        h.clear_records();
        start_level("single");
        EXPECT_EQ(all(f.instances_level).size(), 1u);
        EXPECT_EQ(calls_of("addpath"), std::vector<std::string>{"addpath(integer 0)"});
        EXPECT_EQ(calls_of("addspecial"), (std::vector<std::string>{"addspecial(integer 0)", "addspecial(integer 1)"}));
        EXPECT_EQ(num(f.instances_Data_general_5, 19), 1) << "the pictures to load";
        EXPECT_EQ(num(f.instances_Data_colours, 3), 1);
        EXPECT_EQ(num(f.instances_Data_colours, 4), 1);
        EXPECT_EQ(str(f.instances_Data_general_2, 7), "Data\\Worlds\\fixture\\Music\\");
        EXPECT_EQ(str(f.instances_Data_general_2, 5), "song");
        EXPECT_EQ(calls_of("levelparticles"),
                  particles_off ? std::vector<std::string>{} : std::vector<std::string>{"levelparticles(string snow)"});
    }
    // With its first clearing off, the debug list is emptied only when asked for.
    auto* debug = static_cast<ListObject*>(f.instances_Debug_list.newest);
    ASSERT_NE(debug, nullptr);
    set_num(f.instances_Data_general_2, 10, 1);
    for (double asked : {0.0, 1.0}) {
        debug->add_line(RuntimeString("kept?"));
        set_num(f.instances_Data_general_3, 7, asked);
        start_level("single");
        EXPECT_EQ(debug->get_count() == 0, asked == 1) << asked;
    }
}

// Level rows that name files folders deep: reading a row's data file makes no folder, and a name
// beyond what the system takes (a path over 4096 bytes) is refused with one line.
TEST_F(LevelLoadingTest, DeepLevelRowsMakeNoFolders) {
    auto deep = [](const std::string& folder, int depth) {
        std::string name;
        for (int i = 0; i < depth; ++i) name += folder + "\\";
        return name + "x";
    };
    write_map(world_path("deep", ".l"), 3, 3, {});
    write_data(world_path("deep", ".ld"), {{"general", "levels", "3"},
                                           {"levels", "0file", deep("a", 1000)},
                                           {"levels", "1file", deep("ab", 2000)},
                                           {"levels", "2file", deep("a", 100000)}});
    auto entries = [] {
        size_t n = 0;
        for (auto it = std::filesystem::recursive_directory_iterator("."); it != decltype(it)(); ++it) ++n;
        return n;
    };
    const size_t before = entries();
    std::string log = logged([&] { start_level("deep"); });

    EXPECT_EQ(entries(), before) << "no folder was made";
    EXPECT_EQ(all(f.instances_level).size(), 3u);
    const std::string world = "./Data\\Worlds\\fixture\\";
    EXPECT_NE(log.find("Could not load file .\\Data\\Worlds\\fixture\\" + deep("a", 1000) + ".ld"), std::string::npos);
    auto count = [&](const std::string& text) {
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    const std::string too_long = "\": it is longer than the system allows";
    EXPECT_EQ(count("Refused the file name \"" + world + "ab\\ab\\"), 1u);
    EXPECT_EQ(count("... (" + std::to_string(world.size() + 200004) + " bytes)" + too_long), 1u);
}

TEST_F(LevelLoadingTest, TheEditorsOpeningLoopsTakeNamesWhileOtherFilesAreOpen) {
    write_data(world_path("child", ".ld"), {{"general", "name", "Child"}});
    write_data(world_path("parent", ".ld"), {{"general", "name", "Parent"}, {"levels", "0file", "child"}});
    write_data("./Data\\Temp\\temp.ld", {{"general", "name", "Play-test"}});
    f.group_ingame = 0;
    f.group_editor = 1;
    set_str(f.instances_Data_general, 2, RuntimeString("parent"));
    // The loop makes an icon from the open level's row, opens the icon's file to copy its name,
    // and opens the editor's own file again.
    ini_load(f.instances_Ini_levels, RuntimeString(world_path("parent", ".ld")));
    h.run_script("MF_loop('loadl', 1)");
    FrameObject* icon = f.instances_level.newest;
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(str(icon, 3), "child");
    EXPECT_EQ(str(icon, 4), "Child");
    EXPECT_EQ(ini_string(f.instances_Ini_levels, str_general, str_name), "Parent");
    set_num(f.instances_Data_editor_4, 8, 1);
    h.run_script("MF_loop('loadl', 1)");
    EXPECT_EQ(ini_string(f.instances_Ini_levels, str_general, str_name), "Play-test");

    // The custom parent's name is taken while its file is open; the play-test file is opened
    // again after it only when a play-test is open.
    set_str(f.instances_Data_editor_2, 0, RuntimeString("child"));
    for (double play_test : {0.0, 1.0}) {
        ini_load(f.instances_Ini_levels, RuntimeString(world_path("child", ".ld")));
        set_num(f.instances_Data_editor_4, 8, play_test);
        h.run_script("MF_loop('customparent', 1)");
        EXPECT_EQ(str(f.instances_Data_editor_2, 1), "Child");
        EXPECT_NE(ini_string(f.instances_Ini_levels, str_general, str_name) == "Play-test", play_test == 0) << play_test;
    }

    set_str(f.instances_Editor_levelplacer, 0, RuntimeString("object001"));
    set_num(f.instances_Editor_levelplacer, 3, 4);
    set_num(f.instances_Editor_levelplacer, 4, 5);
    h.run_script("MF_loop('loadtileset', 1)");
    EXPECT_EQ(str(f.instances_Editor_levelplacer, 0), "");
    EXPECT_EQ(num(f.instances_Editor_levelplacer, 3), -1);
    EXPECT_EQ(num(f.instances_Editor_levelplacer, 4), -1);
    EXPECT_FALSE(f.instances_Editor_levelplacer.newest->flags & object_visible);

    // In play none of them acts.
    f.group_editor = 0;
    f.group_ingame = 1;
    set_str(icon, 4, RuntimeString("kept"));
    h.run_script("MF_loop('loadl', 1)");
    EXPECT_EQ(str(icon, 4), "kept");
}

}  // namespace
