// Object sprites from PNG files: every direction of a type from a sprite's files, and the
// animations of an object changed by the level.
#include "../level_fixture.h"

#include <cstdio>

#include "game/constants/string_constants.h"
#include "game/objects/object_types.h"
#include "platform/files.h"
#include "render/image.h"
#include "script/lua_callbacks.h"

namespace {

uint32_t opaque(int, int) { return 0xFF336699u; }

// What MF_restoredefaults does with its arguments: the loop's 32 passes, one direction each.
void restore_all_directions() {
    for (int32_t i = 0; i < 32; ++i) {
        frames.loop(Loop::restoredefaults).index = i;
        frames.restore_game_sprite();
        frames.restore_game_still();
        frames.restore_game_from_0();
        frames.restore_world_sprite();
        frames.restore_world_still();
        frames.restore_world_from_0();
    }
}

class SpriteLoadingTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        register_lua_function(RuntimeString("restore_directions"), script_function_wrapper<&restore_all_directions>);
    }
    // A sprite file of w x w pixels.
    void sprite(const std::string& game_path, int w) { write_png(game_path, w, w, opaque); }
    static int width(int32_t type_id, int animation, int direction, int frame) {
        Image* image = object_type(type_id).animations->animations[animation]->directions[direction]->frames[frame];
        return image ? image->width : -1;
    }
    std::string call(FrameObject* object, const char* name, int source) {
        char text[200];
        std::snprintf(text, sizeof text, "restore_directions(%.17g, '%s', %d)", fixed_value(object), name, source);
        return text;
    }
};

TEST_F(SpriteLoadingTest, EveryDirectionGetsItsOwnFramesAStillOrDirectionZeros) {
    for (int k = 1; k <= 3; ++k) {
        sprite("./Data\\Sprites\\restoreA_0_" + std::to_string(k) + ".png", 2);
        sprite("./Data\\Sprites\\restoreA_1_" + std::to_string(k) + ".png", 3);
    }
    sprite("./Data\\Sprites\\restoreA_2_1.png", 4);
    sprite("./Data\\Sprites\\restoreA_2_2.png", 9);  // never read: the direction has no third picture
    FrameObject* unit = create_instance(f.instances_object001, 0, 0, 0);
    int32_t type = unit->type_id;
    int before = width(type, 0, 5, 1);
    h.run_script(call(unit, "restoreA", 2));  // no such source: nothing
    h.run_script(call(unit, "restoreA", 0));  // the world has no such sprite: nothing
    EXPECT_EQ(width(type, 0, 5, 1), before);

    h.run_script(call(unit, "restoreA", 1));
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(width(type, 0, 0, frame), 2) << frame;
        EXPECT_EQ(width(type, 0, 1, frame), 3) << frame;
        EXPECT_EQ(width(type, 0, 2, frame), 4) << frame;
        EXPECT_EQ(width(type, 0, 31, frame), 2) << frame;
    }
    EXPECT_TRUE(h.errors.empty()) << (h.errors.empty() ? "" : h.errors[0]);

    // A name that leaves the sprite folder reads nothing.
    std::string log = logged([&] { h.run_script(call(unit, "..\\\\..\\\\..\\\\restoreA", 1)); });
    EXPECT_NE(log.find("Refused the file name \"./Data\\Sprites\\..\\..\\..\\restoreA_\""), std::string::npos) << log;
}

TEST_F(SpriteLoadingTest, EachCallSeesTheSpriteFilesAsTheFileLayerLeftThem) {
    for (int k = 1; k <= 3; ++k) sprite("./Data\\Sprites\\restoreB_0_" + std::to_string(k) + ".png", 2);
    sprite("./Data\\new.png", 5);
    FrameObject* unit = create_instance(f.instances_object003, 0, 0, 0);
    int32_t type = unit->type_id;
    char text[200];
    std::snprintf(text, sizeof text, "MF_restoredefaults(%.17g, 'restoreB', 1)", fixed_value(unit));
    auto direction_3 = [&] {
        h.run_script(text);
        return std::to_string(width(type, 0, 3, 0)) + " " + std::to_string(width(type, 0, 3, 1)) + " " +
               std::to_string(width(type, 0, 3, 2));
    };
    EXPECT_EQ(direction_3(), "2 2 2");  // direction 0's pictures
    ASSERT_TRUE(copy_file("./Data\\new.png", "./Data\\Sprites\\restoreB_3_1.png"));
    EXPECT_EQ(direction_3(), "5 5 5");  // its own first picture, as a still
    ASSERT_TRUE(delete_file("./Data\\Sprites\\restoreB_3_1.png"));
    EXPECT_EQ(direction_3(), "2 2 2");
    EXPECT_EQ(width(type, 0, 0, 0), 2);

    // Each event that reads a refused name logs it, as it always has: three a pass.
    std::snprintf(text, sizeof text, "MF_restoredefaults(%.17g, '../../../restoreB', 1)", fixed_value(unit));
    std::string log = logged([&] { h.run_script(text); });
    const std::string refusal = "Refused the file name";
    size_t refusals = 0;
    for (size_t at = log.find(refusal); at != std::string::npos; at = log.find(refusal, at + 1)) ++refusals;
    EXPECT_EQ(refusals, 3u * 32u) << log;
}

TEST_F(SpriteLoadingTest, AChangedObjectTakesOneAnimationDirectionPerPass) {
    for (int k = 1; k <= 3; ++k) {
        sprite(world_path("Sprites\\changed_0_" + std::to_string(k), ".png"), 5);
        sprite(world_path("Sprites\\changed_33_" + std::to_string(k), ".png"), 6);
    }
    FrameObject* unit = create_instance(f.instances_object002, 0, 0, 0);
    int32_t type = unit->type_id;
    set_num(f.instances_Data_vars, 0, fixed_value(unit));
    set_str(f.instances_Data_editor, 8, RuntimeString("Worlds\\fixture\\Sprites"));
    set_str(f.instances_Data_editor, 7, RuntimeString("changed"));
    h.run_script("MF_loop('ctile_image', 64)");
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(width(type, 0, 0, frame), 5) << frame;
        EXPECT_EQ(width(type, 1, 1, frame), 6) << frame;
    }
    EXPECT_EQ(num(f.instances_Data_editor_2, 8), 0);  // the last pass found no file

    // An object outside the in-game units, or a folder that leaves the game's: nothing.
    int before = width(f.instances_Debug_symbol.newest->type_id, 0, 0, 0);
    set_num(f.instances_Data_vars, 0, fixed_value(f.instances_Debug_symbol.newest));
    h.run_script("MF_loop('ctile_image', 1)");
    EXPECT_EQ(width(f.instances_Debug_symbol.newest->type_id, 0, 0, 0), before);
    set_num(f.instances_Data_vars, 0, fixed_value(unit));
    set_str(f.instances_Data_editor, 8, RuntimeString("..\\..\\Worlds\\fixture\\Sprites"));
    std::string log = logged([&] { h.run_script("MF_loop('ctile_image', 1)"); });
    EXPECT_NE(log.find("Refused the file name \"./Data\\..\\..\\Worlds"), std::string::npos) << log;
}

}  // namespace
