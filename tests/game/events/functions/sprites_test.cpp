// Script functions that replace a unit type's pictures from files, set the secret art and use
// the tile map's data plane, called from scripts with good and bad arguments.
#include "game/events/script_function_test.h"
#include "objects/tile_map.h"

namespace {

// Covers script functions that replace a unit type's frames from image files, look sprites up, set
// the secret art, and read and write a tile map's data plane. Each test writes PNG files into the
// world's or the game's Sprites folder, runs script text through h, and then checks the strings,
// loop counters and recorded calls of f, or the unit's frame images. SetUp names the world "home"
// and makes the one unit the tests change. no_sprites lists values that must leave frames alone: a
// stale value, small numbers, nil, a string, a number far beyond any integer, and a data object.
class SpriteFunctions : public ScriptFunctionTest {
protected:
    void SetUp() override {
        ScriptFunctionTest::SetUp();
        // The expected paths "Data/Worlds/home/..." and "Worlds\\home\\Sprites" come from this
        // world name.
        set_str(f.instances_Data_general, 1, RuntimeString("home"));
        unit = make("object012");
    }
    FrameObject* unit = nullptr;
    // Fixed values that name no sprite: a stale one, small numbers, a data object.
    std::vector<std::string> no_sprites() {
        // 0x1p600 is far outside every integer range, so converting it must fail. The last entry
        // is a real instance, which is why restoredefaults runs for it.
        return {lua_number(stale_value()), "0", "-1", "nil", "'text'", lua_number(0x1p600),
                arg(f.instances_Ini_save.newest)};
    }
};

TEST_F(SpriteFunctions, ChangeSpriteStoresTheFolderAndFillsEveryDirection) {
    // Only the world folder has this file, so a frame 2 pixels wide can only come from a call that
    // read the world folder.
    write_png("Data/Worlds/home/Sprites/tiled_32_1.png", 2, 2, 0xFF0000FFu);
    struct Case {
        std::string call;
        std::string folder;  // string 8 of Data_editor afterwards
        std::string tiling;  // the argument of "setspecialtiling", empty: not called
        int passes;  // of loop "ctile_image"
    };
    // The cases run in order. A third argument of 0 picks the world folder and runs 64 passes with
    // tiling on. Any other value, 5 included, picks Sprites and runs 32 passes with tiling off.
    // String 8 follows the third argument even when the unit is stale or 0, or the name climbs out
    // with "..". Those calls only skip the loop and the setspecialtiling call.
    const Case cases[] = {
        {"MF_changesprite(" + arg(unit) + ", 'tiled', 0)", "Worlds\\home\\Sprites", "boolean true", 64},
        {"MF_changesprite(" + arg(unit) + ", 'plain', 1)", "Sprites", "boolean false", 32},
        {"MF_changesprite(" + arg(unit) + ", 'tiled', 1)", "Sprites", "boolean false", 32},
        {"MF_changesprite(" + arg(unit) + ", 'tiled', 5)", "Sprites", "boolean false", 32},  // folder kept
        {"MF_changesprite(" + lua_number(stale_value()) + ", 'tiled', 0)", "Worlds\\home\\Sprites", "", 0},
        {"MF_changesprite(0, 'tiled', 1)", "Sprites", "", 0},
        {"MF_changesprite(" + arg(unit) + ", '..\\\\..\\\\..\\\\..\\\\..\\\\x', 0)", "Worlds\\home\\Sprites", "", 0},
    };
    for (const Case& c : cases) {
        // Clears what the previous case recorded, so that h.calls holds only this call's calls.
        h.clear_records();
        // Resets the loop so that index counts the passes of this call alone.
        f.loop(Loop::ctile_image) = {0, 0};
        h.run_script(c.call);
        EXPECT_EQ(str(f.instances_Data_editor, 8), c.folder) << c.call;
        EXPECT_EQ(f.loop(Loop::ctile_image).index, c.passes) << c.call;
        // An empty tiling marks a refused call, which must reach no recorded call at all.
        if (c.tiling.empty()) {
            EXPECT_TRUE(h.calls.empty()) << c.call;
            continue;
        }
        ASSERT_EQ(h.calls.size(), 1u) << c.call;
        EXPECT_EQ(h.calls[0].text(), "setspecialtiling(string object012, " + c.tiling + ")");
        // Before setspecialtiling runs, Data_vars gets the type name in string 0 and the unit's
        // fixed value in number 0.
        EXPECT_EQ(str(f.instances_Data_vars, 0), "object012");
        EXPECT_EQ(object_from_fixed(num(f.instances_Data_vars, 0)), unit);
    }
    // The refused last call named "..\\..\\x", yet string 7 still holds the last accepted name.
    EXPECT_EQ(str(f.instances_Data_editor, 7), "tiled");
    EXPECT_EQ(frame_width(unit, 1, 0, 0), 2);  // pass 32 of the first call loaded the world's file
}

TEST_F(SpriteFunctions, RestoreDefaultsRunsADirectionPassEachForAUnitOnly) {
    // The loop runs one pass per direction, and only for a value that names an instance.
    auto passes = [&](const std::string& args) {
        // Each call starts from index 0, so the returned index is that call's pass count.
        f.loop(Loop::restoredefaults) = {0, 0};
        h.run_script("MF_restoredefaults(" + args + ")");
        return f.loop(Loop::restoredefaults).index;
    };
    // The extra arguments do not change the pass count, which is one pass per direction.
    EXPECT_EQ(passes(arg(unit) + ", 'x', 1"), 32);
    int ran = 0;
    // Adds 1 for each value that still produced all 32 passes.
    for (const std::string& value : no_sprites()) ran += passes(value) == 32;
    EXPECT_EQ(ran, 1);  // the data object is an instance too
}

TEST_F(SpriteFunctions, LoadSpriteTakesThreeFramesFromTheChosenFolder) {
    // File k becomes frame k-1, and its width is k, so each frame's width shows which file it came
    // from.
    for (int k = 1; k <= 3; ++k) write_png("Data/Sprites/walker_" + std::to_string(k) + ".png", k, 1, 0xFF0000FFu);
    write_png("Data/Worlds/home/Sprites/walker_1.png", 7, 1, 0xFF00FF00u);  // the world has frame 0 only
    // 5.9 is truncated to direction 5. For this function a last argument of 0 reads the game's
    // Sprites folder.
    h.run_script("MF_loadsprite(" + arg(unit) + ", 'walker', 5.9, 0)");
    EXPECT_EQ(frame_width(unit, 0, 5, 0), 1);
    EXPECT_EQ(frame_width(unit, 0, 5, 1), 2);
    EXPECT_EQ(frame_width(unit, 0, 5, 2), 3);
    // The hot spot of the 3-pixel frame sits at its middle, 3 / 2 = 1 in integer division.
    Image* centred = frame_image(unit, 0, 5, 2);
    EXPECT_EQ(centred->hot_spot_x, 1);
    // A last argument of 1 reads the world folder. It holds only walker_1, so frame 0 becomes 7
    // wide and frames 1 and 2 keep their images.
    h.run_script("MF_loadsprite(" + arg(unit) + ", 'walker', 5, 1)");
    EXPECT_EQ(frame_width(unit, 0, 5, 0), 7);
    EXPECT_EQ(frame_width(unit, 0, 5, 1), 2);  // no world file: kept
    // No call in the refused batch below may replace this direction-6 frame.
    Image* before = frame_image(unit, 0, 6, 0);
    std::string log = logged([&] {
        // Each of these calls is refused: folder value 2, a name that climbs out of the folder,
        // and direction 40.
        for (const std::string& call : {"MF_loadsprite(" + arg(unit) + ", 'walker', 6, 2)",
                                        "MF_loadsprite(" + arg(unit) + ", '../../../walker', 6, 0)",
                                        "MF_loadsprite(" + arg(unit) + ", 'walker', 40, 0)"})
            h.run_script(call);
        for (const std::string& value : no_sprites()) h.run_script("MF_loadsprite(" + value + ", 'walker', 6, 0)");
    });
    EXPECT_EQ(frame_image(unit, 0, 6, 0), before);
    // The refused name is logged as built: "./Data\\Sprites\\", the name, then "_1.png".
    EXPECT_TRUE(has(log, "Refused the file name \"./Data\\Sprites\\../../../walker_1.png\"")) << log;
    // Refusals are only logged and raise no script error.
    EXPECT_TRUE(h.errors.empty());
}

TEST_F(SpriteFunctions, SingleFramesComeFromTheSpritesFolderOrAGivenPath) {
    write_png("Data/Sprites/single.png", 4, 1, 0xFF0000FFu);
    write_png("Data/Worlds/home/special.png", 5, 1, 0xFF0000FFu);
    // The arguments are direction 3, frame 1 and a name, which is read from Data/Sprites as
    // "single.png".
    h.run_script("MF_defaultsprite(" + arg(unit) + ", 3, 1, 'single')");
    EXPECT_EQ(frame_width(unit, 0, 3, 1), 4);
    // The path is used as given. The call also turns the unit to the direction it names.
    h.run_script("MF_loadsprite_special(" + arg(unit) + ", 9, 2, 'Data/Worlds/home/special.png')");
    EXPECT_EQ(frame_width(unit, 0, 9, 2), 5);
    EXPECT_EQ(unit->direction, 9);
    // Frames and directions the type does not have, and paths that leave the game folder.
    Image* kept = frame_image(unit, 0, 4, 0);
    std::string log = logged([&] {
        // Frame 3, direction -1 and names or paths leading out of the game folder are all refused.
        h.run_script("MF_defaultsprite(" + arg(unit) + ", 4, 3, 'single')");
        h.run_script("MF_defaultsprite(" + arg(unit) + ", -1, 0, 'single')");
        h.run_script("MF_defaultsprite(" + arg(unit) + ", 4, 0, '../../../single')");
        h.run_script("MF_loadsprite_special(" + arg(unit) + ", 4, 0, '../../etc/special.png')");
    });
    EXPECT_EQ(frame_image(unit, 0, 4, 0), kept);
    EXPECT_EQ(unit->direction, 4);  // it still turns
    EXPECT_TRUE(has(log, "Refused the file name \"./Data\\Sprites\\../../../single.png\"")) << log;
    // A path given to loadsprite_special is logged exactly as written.
    EXPECT_TRUE(has(log, "Refused the file name \"../../etc/special.png\"")) << log;
    // A data object is turned but has no frames to replace.
    FrameObject* data = f.instances_Ini_save.newest;
    // The turn happens even though a data object has no frames.
    h.run_script("MF_loadsprite_special(" + arg(data) + ", 7, 0, 'Data/Worlds/home/special.png')");
    EXPECT_EQ(data->direction, 7);
}

TEST_F(SpriteFunctions, FindSpriteLooksInTheWorldOrTheGameFolder) {
    write_png("Data/Worlds/home/Sprites/own.png", 1, 1, 0xFF0000FFu);
    write_png("Data/Sprites/shared.png", 1, 1, 0xFF0000FFu);
    // A second argument of 0 searches the world's Sprites folder, 1 the game's, and any other
    // value finds nothing. A hit returns true then false, and a miss returns false alone.
    const std::pair<std::string, Strings> cases[] = {
        {"MF_findsprite('own.png', 0)", {"boolean true", "boolean false"}},
        {"MF_findsprite('own.png', 1)", {"boolean false"}},
        {"MF_findsprite('shared.png', 1)", {"boolean true", "boolean false"}},
        {"MF_findsprite('shared.png', 0)", {"boolean false"}},
        {"MF_findsprite('shared.png', 2)", {"boolean false"}},
        {"MF_findsprite('../Sprites/shared.png', 0)", {"boolean false"}},
        {"MF_findsprite('Sprites', 1)", {"boolean false"}},  // a folder is no sprite
    };
    for (const auto& [call, results] : cases) EXPECT_EQ(h.results(call), results) << call;
    // A table for the name gives a "string expected" error instead of a result.
    EXPECT_NE(h.results("MF_findsprite({}, 0)")[0].find("string expected"), std::string::npos);
}

TEST_F(SpriteFunctions, SetArtTurnsEverySecretArtInGameOnly) {
    FrameObject* arts[] = {make("Secret_art"), make("Secret_art")};
    // Outside the game the call must change no art's string.
    f.group_ingame = 0;
    h.run_script("MF_setart(3, 'hidden')");
    for (FrameObject* art : arts) EXPECT_EQ(str(art, 0), "");
    f.group_ingame = 1;
    h.run_script("MF_setart(35.5, 'shown')");
    for (FrameObject* art : arts) {
        EXPECT_EQ(str(art, 0), "shown");
        EXPECT_EQ(art->direction, 3);
    }
}

TEST_F(SpriteFunctions, TheDataPlaneIsWrittenOnTheSelectedLayerAndReadAsSignedBytes) {
    // The map is the newest Tile_Map instance of the frame.
    auto* map = static_cast<TileMap*>(f.instances_Tile_Map.newest);
    ASSERT_NE(map, nullptr);
    // Starts from no layers, so the four added here are layers 0 to 3.
    map->delete_all_layers();
    for (int n = 0; n < 4; ++n) {
        map->add_layer(5, 4);
        if (n != 2) map->add_data_plane();  // layer 2 has none
    }
    map->select_layer(0);
    // MF_sublayer writes a byte at x, y of the selected layer. 300 is stored as 300 - 256 = 44.
    h.run_script("MF_sublayer(7, 1, 2, 300)");          // on layer 0, whatever its first argument
    // The fourth argument picks the layer before the write, and 200 reads back as 200 - 256 = -56.
    h.run_script("MF_setsublayer(0, 2, 3, 3, 200)");    // selects layer 3
    // 4.9 is truncated to x 4. -1 is stored as byte 255 and read back as -1.
    h.run_script("MF_sublayer(0, 4.9, 0, -1)");         // still layer 3
    h.run_script("MF_setsublayer(0, 1, 1, 2, 9)");      // layer 2: no plane
    h.run_script("MF_sublayer(0, 1, 1, 9)");
    h.run_script("MF_setsublayer(0, 1, 1, 20, 9)");     // no such layer: none selected
    h.run_script("MF_sublayer(0, 0, 0, 9)");
    // This selects layer 0, writes 9 at cell (0, 0), then tries x 5 on a 5-wide map, x -1 and y
    // 1e12. None of these three writes lands.
    h.run_script("MF_setsublayer(0, 0, 0, 0, 9) MF_sublayer(0, 5, 0, 1) MF_sublayer(0, -1, 0, 1) MF_sublayer(0, 0, 1e12, 1)");
    // The layer comes first. A missing layer, plane or cell, an out-of-range coordinate or NaN all
    // read as 0.
    const std::pair<std::string, Strings> cases[] = {
        {"MF_getsublayer(0, 1, 2)", {"integer 44"}},   {"MF_getsublayer(3, 2, 3)", {"integer -56"}},
        {"MF_getsublayer(3, 4, 0)", {"integer -1"}},   {"MF_getsublayer(2, 1, 1)", {"integer 0"}},
        {"MF_getsublayer(0, 0, 0)", {"integer 9"}},    {"MF_getsublayer(1, 0, 0)", {"integer 0"}},
        {"MF_getsublayer(9, 0, 0)", {"integer 0"}},    {"MF_getsublayer(-1, 0, 0)", {"integer 0"}},
        {"MF_getsublayer(0, 5, 0)", {"integer 0"}},    {"MF_getsublayer(0, 0, -3)", {"integer 0"}},
        {"MF_getsublayer(0, 1e12, 0/0)", {"integer 0"}},
    };
    for (const auto& [call, results] : cases) EXPECT_EQ(h.results(call), results) << call;
}

}  // namespace
