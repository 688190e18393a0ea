// The events of "load" that read the level's files: play-test files, the small-screen edition's
// tile sizes, defaults of the data file, translated names, palettes and converted levels.
#include "../level_fixture.h"

#include "game/constants/string_constants.h"
#include "objects/active.h"

namespace {

uint32_t red(int, int) { return 0xFF0000FFu; }
uint32_t green(int, int) { return 0xFF00FF00u; }

class LoadEventsTest : public LevelTest {
protected:
    void load(const std::string& stem) {
        set_str(f.instances_Data_general, 2, RuntimeString(stem));
        f.run_loop<Loop::load>(1);
    }
    uint32_t palette_pixel() { return static_cast<Active*>(newest(f.instances_Data_colours))->get_pixel(0, 0); }
};

TEST_F(LoadEventsTest, APlayTestReadsTheTemporaryFilesOnly) {
    write_map(world_path("1level", ".l"), 4, 4, {});
    write_data(world_path("1level", ".ld"), {{"general", "name", "world copy"}});
    write_map("./Data\\Temp\\temp.l", 6, 5, {});
    write_data("./Data\\Temp\\temp.ld", {{"general", "name", "play-test copy"}});
    set_num(f.instances_Data_editor_3, 14, 1);
    load("1level");
    EXPECT_EQ(str(f.instances_Data_general, 3), "play-test copy");
    EXPECT_EQ(num(f.instances_Data_general, 10), 6);
    EXPECT_EQ(num(f.instances_Data_general, 11), 1);

    // Any other value opens neither.
    set_num(f.instances_Data_editor_3, 14, 2);
    set_num(f.instances_Data_general, 11, 0);
    load("1level");
    EXPECT_EQ(str(f.instances_Data_general, 3), "play-test copy");
    EXPECT_EQ(num(f.instances_Data_general, 11), 0);
}

TEST_F(LoadEventsTest, TheSmallScreenEditionSizesTilesByTheRoom) {
    struct Case {
        int w, h;
        const char* edition;
        double tile;
    };
    const Case cases[] = {{31, 10, "m", 24}, {30, 18, "m", 30}, {17, 11, "m", 30},
                          {17, 10, "m", 24}, {30, 18, "release", 22}};
    for (const Case& c : cases) {
        std::string stem = std::to_string(c.w) + "x" + std::to_string(c.h);
        write_map(world_path(stem, ".l"), c.w, c.h, {});
        set_str(f.instances_Data_general, 5, RuntimeString(c.edition));
        set_num(f.instances_Data_general, 9, 22);
        set_num(f.instances_Data_sprite, 0, 2);
        load(stem);
        EXPECT_EQ(num(f.instances_Data_general, 9), c.tile) << stem << " " << c.edition;
        if (c.tile != 22) {
            EXPECT_EQ(num(f.instances_Data_sprite, 1), c.tile / 2) << stem;
        }
    }
}

TEST_F(LoadEventsTest, MissingKeysKeepTheirDefaults) {
    struct Case {
        std::vector<LevelItem> items;
        double levelz;
        const char* contrast;
    };
    const Case cases[] = {
        {{}, 20, "contrast.png"},
        {{{"general", "levelz", ""}, {"general", "contrastpalette", ""}}, 20, "contrast.png"},
        {{{"general", "levelz", "0"}, {"general", "contrastpalette", "dark.png"}}, 0, "dark.png"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string stem = "defaults" + std::to_string(n++);
        write_data(world_path(stem, ".ld"), c.items);
        load(stem);
        EXPECT_EQ(num(f.instances_Data_general_5, 20), c.levelz) << stem;
        EXPECT_EQ(str(f.instances_Data_colours, 3), c.contrast) << stem;
        EXPECT_EQ(num(f.instances_Data_editor, 17), 0) << stem;
    }
    // The level's switches for particles, rule effects and shaking.
    write_data(world_path("switches", ".ld"), {{"general", "disableparticles", "1"},
                                               {"general", "disableruleeffect", "1"},
                                               {"general", "disableshake", "1"}});
    load("switches");
    for (int k : {5, 6, 7}) EXPECT_EQ(num(f.instances_Data_general_5, k), 1) << k;
}

TEST_F(LoadEventsTest, LevelNamesAreTranslatedOutsideEnglish) {
    struct Case {
        const char* world;
        const char* language;
        const char* name;
    };
    const Case cases[] = {
        {"keki", "en", "file name"},   {"keki", "fr", "level text"},     {"keki_m", "fr", "level text"},
        {"fixture", "fr", "world text"}, {"fixture", "en", "file name"},
    };
    for (const Case& c : cases) {
        write_data("./Data\\Worlds\\" + std::string(c.world) + "\\5level.ld", {{"general", "name", "file name"}});
        set_str(f.instances_Data_general, 1, RuntimeString(c.world));
        set_str(f.instances_Data_general, 7, RuntimeString(c.language));
        ini_set_string(f.instances_Ini_lang, str_texts, RuntimeString("5level"), RuntimeString("level text"));
        ini_set_string(f.instances_Ini_lang, str_texts, RuntimeString("fixture_5level"), RuntimeString("world text"));
        load("5level");
        EXPECT_EQ(str(f.instances_Data_general, 3), c.name) << c.world << " " << c.language;
    }
}

TEST_F(LoadEventsTest, PalettesComeFromTheirFolders) {
    write_png("./Data\\Worlds\\fixture\\Palettes\\own.png", 2, 2, red);
    write_png("./Data\\Palettes\\dark.png", 2, 2, green);
    write_data(world_path("own", ".ld"), {{"general", "palette", "own.png"}, {"general", "paletteroot", "2"},
                                          {"general", "contrastpalette", "dark.png"}});
    h.answer("getpath", {"'Data\\\\Worlds\\\\fixture\\\\'"});
    load("own");
    EXPECT_EQ(calls_of("getpath"), std::vector<std::string>{"getpath(integer 2)"});
    EXPECT_EQ(palette_pixel(), 0x0000FFu);
    EXPECT_EQ(num(f.instances_Data_colours, 0), 2);

    // In the high-contrast mode the world's palette is not looked up: the contrast palette is read.
    h.calls.clear();
    set_num(f.instances_Data_colours, 1, 1);
    load("own");
    EXPECT_TRUE(calls_of("getpath").empty());
    EXPECT_EQ(palette_pixel(), 0x00FF00u);
}

// The author's line shows for levels played before an upload or from the level-sharing list.
TEST_F(LoadEventsTest, TheAuthorIsShownForUploadedAndSharedLevels) {
    write_data(world_path("7level", ".ld"), {{"general", "author", "Ann"}});
    for (double context : {0, 1, 2, 3}) {
        set_str(f.instances_Data_general, 6, RuntimeString("before"));
        set_num(f.instances_Data_editor, 14, context);
        load("7level");
        EXPECT_EQ(str(f.instances_Data_general, 6), context >= 2 ? "Ann" : "before") << context;
    }
    write_data(world_path("9level", ".ld"), {});  // no author: the line stays as it was
    set_str(f.instances_Data_general, 6, RuntimeString("before"));
    load("9level");
    EXPECT_EQ(str(f.instances_Data_general, 6), "before");
}

// The special objects the level holds are handed to the scripts by their kind.
TEST_F(LoadEventsTest, TheLevelsSpecialObjectsAreHandled) {
    write_data(world_path("8level", ".ld"), {});
    FrameObject* special = create_instance(f.instances_specialobject, 0, 0, 1);
    set_str(special, 5, RuntimeString("level,5level"));
    load("8level");
    EXPECT_EQ(calls_of("handlespecial").size(), 1u);
}

TEST_F(LoadEventsTest, ConvertedLevelsRunOnlyWhenTheSaveFileHasRows) {
    write_data(world_path("6level", ".ld"), {});
    load("6level");
    EXPECT_TRUE(calls_of("handleconvertedlevels").empty());
    ini_set_value(f.instances_Ini_save, RuntimeString("fixture_6level_convert"), str_converts, 1);
    ini_set_string(f.instances_Ini_save, RuntimeString("fixture_6level_convert"), RuntimeString("0"),
                   RuntimeString("A,B"));
    load("6level");
    EXPECT_EQ(calls_of("handleconvertedlevels"), std::vector<std::string>{"handleconvertedlevels(string A, table {})"});
}

}  // namespace
