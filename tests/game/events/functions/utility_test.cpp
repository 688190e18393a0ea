// Script functions of general use, called from scripts with typical and bad arguments: a sprite
// frame from a file, frames set and read, level data in the editor's pickers, the debug marker
// and value, and the state queries.
#include <set>

#include "game/events/functions/function_results.h"
#include "game/events/in_game_test.h"
#include "game/events/test_palette.h"
#include "objects/random.h"
#include "platform/paths.h"
#include "render/image_files.h"
#include "support/temp_folder.h"

namespace {

class UtilityFunctions : public InGameTest<InTempFolder> {
protected:
    void SetUp() override {
        InGameTest<InTempFolder>::SetUp();
        // Delimiters are given on top of the base set-up for every test of this fixture; the level
        // data test below relies on a string such as "3,4.5" being split into two numbers.
        give_parser_delimiters(f);
    }
    // The picture of frame `frame` of direction `direction` of animation 0 of the sprite's type.
    static Image* frame_picture(FrameObject* o, int direction, int frame) {
        return static_cast<Active*>(o)->animations->animations[0]->directions[direction]->frames[frame];
    }
    // Only an image flagged image_file is read as an ExternalImage with a path. Anything else,
    // null included, gives "<not a file>", so a failed replacement shows up as a readable
    // mismatch.
    static std::string picture_path(const Image* image) {
        return image && (image->flags & image_file) ? std::string(static_cast<const ExternalImage*>(image)->path.view())
                                                    : "<not a file>";
    }
};

// The arguments run (object, name, direction, source, frame). The cases show that source 0 looks
// in Data/Sprites, source 1 looks in the Sprites folder of the world named by string 1 of
// Data_general, and source 2 loads nothing.
TEST_F(UtilityFunctions, AFrameComesFromTheSpritesFolderOrTheWorldsOwn) {
    // A type no other test uses: its frames stay replaced for the rest of the process.
    FrameObject* unit = make("object155");
    // A second instance of the same type is made so the end of the test can check that both share
    // one animations object.
    FrameObject* twin = make("object155");
    write_png("Data/Sprites/loadframe_plain.png", 6, 4, 0xFF0000FFu);
    write_png("Data/Worlds/loadframe_world/Sprites/loadframe_own.png", 2, 2, 0xFF00FF00u);
    set_str(f.instances_Data_general, 1, RuntimeString("loadframe_world"));
    // Kept so the end of the test can prove that direction 1 frame 2 was really replaced by the
    // 1.9, 2.9 case.
    Image* before = frame_picture(unit, 1, 2);

    struct Case {
        std::string call;
        int direction, frame;
        std::string path;  // of the picture the frame shows afterwards; "" = unchanged
    };
    const Case cases[] = {
        {"MF_loadframe(u, 'loadframe_plain', 1, 2, 2)", 1, 2, ""},  // source 2: nothing
        {"MF_loadframe(0, 'loadframe_plain', 1, 0, 2)", 1, 2, ""},
        {"MF_loadframe(stale, 'loadframe_plain', 1, 0, 2)", 1, 2, ""},
        {"MF_loadframe(u, 'loadframe_plain', 40, 0, 2)", 1, 2, ""},  // no such direction
        {"MF_loadframe(u, 'loadframe_plain', 1, 0, 9)", 1, 2, ""},   // no such frame
        {"MF_loadframe(u, 'no_such_sprite', 1, 0, 2)", 1, 2, ""},
        {"MF_loadframe(u, 'loadframe_plain', 1.9, 0, 2.9)", 1, 2, ".\\Data\\Sprites\\loadframe_plain.png"},
        {"MF_loadframe(u, 'loadframe_own', 0, 1, 0)", 0, 0,
         ".\\Data\\Worlds\\loadframe_world\\Sprites\\loadframe_own.png"},
    };
    // Each case compares the frame it names before and after the call. Unchanged cases must keep
    // the very same Image pointer, and the others must point at a file with the expected
    // backslashed relative path.
    for (const Case& c : cases) {
        Image* old = frame_picture(unit, c.direction, c.frame);
        // u and stale are defined again before every call, so no earlier case can leave them
        // changed.
        h.define("u", arg(unit));
        h.define("stale", lua_number(stale_value()));
        EXPECT_EQ(h.results(c.call), Strings{}) << c.call;
        Image* now = frame_picture(unit, c.direction, c.frame);
        if (c.path.empty()) {
            EXPECT_EQ(now, old) << c.call;
        } else {
            EXPECT_EQ(picture_path(now), c.path) << c.call;
            // The loaded frame's hot spot is put at half its width: 3 for the 6 x 4 picture and 1
            // for the 2 x 2 one.
            EXPECT_EQ(now->hot_spot_x, now->width / 2) << "centred";
        }
    }
    // Direction 1.9 and frame 2.9 are truncated to 1 and 2, so the seventh case is the one that
    // changed this frame.
    EXPECT_NE(frame_picture(unit, 1, 2), before);
    EXPECT_EQ(static_cast<Active*>(twin)->animations, static_cast<Active*>(unit)->animations) << "the whole type";
    // A nil name is an argument error: the first result is the error text, which contains "string
    // expected".
    EXPECT_NE(h.results("MF_loadframe(u, nil, 1, 0, 2)")[0].find("string expected"), std::string::npos);
}

// Set frames are clamped into 0..2. Here 1.8 becomes 1, 99 becomes 2, -5 becomes 0 and NaN leaves
// 0. MF_getframe gives two integers for a sprite and nothing for a non-object, a missing argument,
// a string or a list object.
TEST_F(UtilityFunctions, FramesAreSetAndReadWithinTheFramesThereAre) {
    FrameObject* unit = make("object001");  // 3 frames in each direction
    h.define("u", arg(unit));
    struct Case {
        const char* call;
        Strings results;
    };
    const Case cases[] = {
        {"MF_getframe(u)", {"integer 0", "integer 0"}},
        {"MF_setframe(u, 1.8)", {}},
        {"MF_getframe(u)", {"integer 1", "integer 0"}},
        {"MF_setframe(u, 99)", {}},
        {"MF_getframe(u)", {"integer 2", "integer 0"}},
        {"MF_setframe(u, -5)", {}},
        {"MF_getframe(u)", {"integer 0", "integer 0"}},
        {"MF_setframe(u, 0/0)", {}},
        {"MF_getframe(u)", {"integer 0", "integer 0"}},
        {"MF_getframe(0)", {}},
        {"MF_getframe()", {}},
        {"MF_getframe('u')", {}},
        {"MF_setframe(list, 1)", {}},  // a list object has no frames
        {"MF_getframe(list)", {}},
    };
    // Defined before the loop because the last two cases use it; a levellist instance is not a
    // sprite.
    h.define("list", arg(f.instances_levellist.newest));
    for (const Case& c : cases) EXPECT_EQ(h.results(c.call), c.results) << c.call;
    // Setting a frame does not force it: forced_frame stays -1.
    EXPECT_EQ(static_cast<Active*>(unit)->forced_frame, -1) << "the animation plays on from the frame";
}

// String 9 of the level "3,4.5" fills numbers 3 and 4 of the first picker, and string 8 "7" fills
// the second picker's number 3, leaving its number 4 at 0. Level numbers 12, 13 and 11 go into
// numbers 1, 2 and 4 of the display whose number 0 is 0.
TEST_F(UtilityFunctions, LevelDataFillsThePickersAndTheLevelsNumberDisplays) {
    FrameObject* shown = make("Editor_number");
    FrameObject* other = make("Editor_number");
    set_num(other, 0, 1);
    set_num(other, 1, -1);
    FrameObject* level = make("level");
    set_str(level, 9, RuntimeString("3,4.5"));
    set_str(level, 8, RuntimeString("7"));
    set_num(level, 12, 12), set_num(level, 13, 13), set_num(level, 11, 11);
    // The picker's value before the bad calls, which must leave it unchanged.
    double picker = num(f.instances_Editor_palettepicker, 3);
    for (const char* bad : {"MF_leveldata(0)", "MF_leveldata()", "MF_leveldata(stale)"}) {
        h.define("stale", lua_number(stale_value()));
        h.run_script(bad);
        EXPECT_EQ(num(f.instances_Editor_palettepicker, 3), picker) << bad;
        EXPECT_EQ(num(shown, 1), 0) << bad;
    }
    h.define("lv", arg(level));
    h.run_script("MF_leveldata(lv)");
    EXPECT_EQ(num(f.instances_Editor_palettepicker, 3), 3);
    EXPECT_EQ(num(f.instances_Editor_palettepicker, 4), 4.5);
    EXPECT_EQ(num(f.instances_Editor_palettepicker_2, 3), 7);
    EXPECT_EQ(num(f.instances_Editor_palettepicker_2, 4), 0);
    EXPECT_EQ((std::vector<double>{num(shown, 1), num(shown, 2), num(shown, 4)}), (std::vector<double>{12, 13, 11}));
    EXPECT_EQ(num(other, 1), -1) << "a display of another kind is left";

    // Without a display of the level's numbers nothing changes.
    set_num(shown, 0, 2);
    // With the only display of kind 0 switched to kind 2, this new "1,1" must not reach the
    // picker, which keeps the 3 from before.
    set_str(level, 9, RuntimeString("1,1"));
    h.run_script("MF_leveldata(lv)");
    EXPECT_EQ(num(f.instances_Editor_palettepicker, 3), 3);
}

// The tile size is 24 and the top-left anchor is at (100, 50), so the marker sits at anchor + tile
// * 24 + 12. For (2, 1.5) that gives x = 100 + 48 + 12 = 160 and y = 50 + 36 + 12 = 98. Directions
// wrap into 0..31, so 35 gives 3 and -1 gives 31. With no arguments the marker goes to tile (0, 0)
// with direction 0.
TEST_F(UtilityFunctions, TheDebugMarkerSitsOnTheTileCentreTurnedAtRandom) {
    set_num(f.instances_Data_general, 9, 24);
    f.instances_Game_topleft.newest->set_position(100, 50);
    struct Case {
        const char* call;
        int x, y, direction;
    };
    const Case cases[] = {
        {"MF_debug(0, 0, 3)", 112, 62, 3},
        {"MF_debug(2, 1.5, 35)", 100 + 48 + 12, 50 + 36 + 12, 3},
        {"MF_debug(-1, 0, -1)", 100 - 24 + 12, 62, 31},
        {"MF_debug()", 112, 62, 0},
    };
    for (const Case& c : cases) {
        // Reseeding before each case gives every case the same draw. One step of the generator
        // from 77 gives 19010012. Its bits 16 to 30 are 290, and 290 * 360 / 32768 in integer
        // division gives an angle of 3 degrees.
        FrameHarness::seed_random(77);
        uint32_t state = 77 * 214013u + 2531011u;  // the shared generator's next draw
        int expected_angle = int((state >> 16) & 0x7FFF) * 360 / 32768;
        EXPECT_EQ(h.results(c.call), Strings{}) << c.call;
        FrameObject* marker = f.instances_Debug_symbol.newest;
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(first_selected(f.instances_Debug_symbol), marker);
        EXPECT_EQ(marker->layer, &f.layers[2]);
        EXPECT_EQ(position_x(marker), c.x) << c.call;
        EXPECT_EQ(position_y(marker), c.y) << c.call;
        EXPECT_EQ(marker->get_direction(), c.direction) << c.call;
        EXPECT_EQ(marker->get_angle(), float(expected_angle)) << c.call;
    }
}

TEST_F(UtilityFunctions, StateQueries) {
    struct Case {
        double mode, unfinished;
        Strings result;
    };
    const Case cases[] = {{0, 0, {"boolean false"}}, {0, 2.7, {"boolean true"}}, {0, 0.5, {"boolean false"}},
                          {0, -1, {"boolean true"}}, {1, 5, {"boolean false"}},  {2, 5, {}}};
    for (const Case& c : cases) {
        set_num(f.instances_Data_general_2, 10, c.mode);
        set_num(f.instances_Data_general_3, 7, c.unfinished);
        EXPECT_EQ(h.results("MF_unfinished()"), c.result) << c.mode << " " << c.unfinished;
    }
    EXPECT_EQ(h.results("MF_getversion()"), Strings{"string 481d"});
    // With no controller connected the query gives nil and an empty name.
    EXPECT_EQ(h.results("MF_profilefound()"), (Strings{"nil", "string "})) << "no controller";
    h.press_pad_button(1);  // a controller connects
    // The pad press is only seen after a tick.
    h.tick();
    Strings found = h.results("MF_profilefound()");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], "boolean true");
    EXPECT_NE(found[1], "string ") << "its name";
    h.run_script("MF_debugmode(2.5)");
    EXPECT_EQ(num(f.instances_Data_general_3, 22), 2.5);
    // A non-number argument sets the debug value to 0.
    h.run_script("MF_debugmode('x')");
    EXPECT_EQ(num(f.instances_Data_general_3, 22), 0);
}

// The bounds may come in either order, and fractions are cut toward zero, so -2.9 reads as -2. A
// value out of range or NaN reads as the lowest integer. Missing or string bounds read as 0.
TEST_F(UtilityFunctions, RandomIntegersStayBetweenTheBoundsWhicheverWayTheyCome) {
    struct Case {
        const char* bounds;
        int low, high;
    };
    const Case cases[] = {
        {"3, 3", 3, 3},
        {"1, 6", 1, 6},
        {"6, 1", 1, 6},  // the wrong way round
        {"-2.9, 2.9", -2, 2},
        {"-2147483648, 2147483647", INT32_MIN, INT32_MAX},
        {"2147483647, -2147483648", INT32_MIN, INT32_MAX},
        {"1e300, -5", INT32_MIN, -5},  // out of range reads as the lowest integer
        {"0/0, 0/0", INT32_MIN, INT32_MIN},
        {"", 0, 0},
        {"'a', 'b'", 0, 0},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 200; ++i) {
            Strings r = h.results(std::string("MF_random(") + c.bounds + ")");
            ASSERT_EQ(r.size(), 1u) << c.bounds;
            ASSERT_EQ(r[0].rfind("integer ", 0), 0u) << c.bounds;
            // Parsed as long long because a result may be anywhere in the full 32-bit range.
            long long v = std::stoll(r[0].substr(8));
            ASSERT_GE(v, c.low) << c.bounds;
            ASSERT_LE(v, c.high) << c.bounds;
        }
    }
    // 300 draws over a range of six values; the set of distinct results must reach all six.
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) seen.insert(h.results("MF_random(6, 1)")[0]);
    EXPECT_EQ(seen.size(), 6u) << "every value of the range comes up";
}

}  // namespace
