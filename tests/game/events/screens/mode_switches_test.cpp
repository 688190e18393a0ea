// The first events of the sheet: the game mode switches groups, menus and screens, the credits
// text loads once per stay in the credits, the input mode follows the last device, and the intro
// of a first start plays its effects once.
#include <gtest/gtest.h>

#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/events/events_fixture.h"
#include "objects/data_objects.h"
#include "objects/tile_map.h"

namespace {

class ModeTest : public EventTest {
protected:
    void SetUp() override {
        start();
        ini_set_value(h.frame().instances_Ini_save, str_keki, str_firsttime, 1);  // no first-start intro
    }
    void set_mode(double mode) { set_num(h.frame().instances_Data_general, 2, mode); }
    ListObject* levellist() { return static_cast<ListObject*>(h.frame().instances_levellist.newest); }
};

TEST_F(ModeTest, EachGameModeSwitchesTheGroupsAndMenusOnce) {
    h.unrecorded = {"do_mod_hook(string always,"};  // the other mod hooks are part of what this test follows
    struct Case {
        double mode;
        bool title, ingame, editor;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {5, false, false, true, {}},
        {5, false, false, true, {}},  // already there: nothing again
        {4, true, false, false, {"updateroomsize(integer 24, integer 35, integer 20)", "updatescreen(integer 7, integer 0)",
                                 "levelborder()", "clear()", "clearunits()", "changemenu(string main)", "setbackcolour()"}},
        {0, false, true, false, {"clearunits()", "clear()", "clearunits()", "clear()", "changemenu(string ingame)"}},  // around the level start
        {6, false, false, false, {"clear()", "clearunits()", "changemenu(string thankyou)"}},
        {6, false, false, false, {}},  // once per stay in the mode
    };
    Frames& f = h.frame();
    FrameObject* cell_selector = create_instance(f.instances_Editor_selector, 0, 0, 2);
    set_num(cell_selector, 0, 3);
    auto* map = static_cast<TileMap*>(f.instances_Tile_Map.newest);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        h.clear_records();
        set_mode(c.mode);
        h.tick();
        EXPECT_EQ(bool(f.group_title), c.title);
        EXPECT_EQ(bool(f.group_ingame), c.ingame);
        EXPECT_EQ(bool(f.group_editor), c.editor);
        std::vector<std::string> calls;
        bool in_level_start = false;  // from the level start's first call to its mod hook
        for (const RecordedCall& call : h.calls) {
            if (c.mode == 0 && call.name == "setseedingtype") in_level_start = true;
            if (!in_level_start) calls.push_back(call.text());
            if (call.text() == "do_mod_hook(string level_start)") in_level_start = false;
        }
        if (c.mode == 0) calls.resize(std::min<size_t>(calls.size(), 5));  // then the level's own start events
        EXPECT_EQ(calls, c.calls);
        if (c.mode == 5) {
            EXPECT_EQ(num(cell_selector, 0), 0);
        }
        if (c.mode == 4) {
            EXPECT_EQ(map->get_layer_width(0), 35);
            EXPECT_EQ(str(f.instances_Data_colours, 0).str(), "default.png");
            EXPECT_EQ(num(f.instances_Data_general, 10), 35);  // the room measured
        }
        if (c.mode == 0) {
            EXPECT_EQ(h.call_count("clearunits"), 2) << "the switch's own and the level start's";
        }
    }
    // The thank-you screen ends the title: every title and intro object goes.
    for (InstanceList** l = f.qualifier_4.lists; *l; ++l)
        for (int32_t i = 1; i <= (*l)->instance_count(); ++i)
            EXPECT_TRUE((*l)->slots[size_t(i)].instance->flags & (object_destroyed | object_disappearing));
}

TEST_F(ModeTest, TheCreditsTextOfTheWorldLoadsOncePerStayInTheCredits) {
    struct Case {
        bool main_world;
        double kind, part, ending;  // numbers 6, 7 and 10 of Data_ending
        std::string file;
    };
    const Case cases[] = {
        {true, 0, 0, 2, "credits"},        {false, 0, 0, 1, "credits"},         {false, 0, 0, 1.5, "credits_done"},
        {true, 1, 0, 0, "credits_short"},  {false, 1, 3, 0, "credits_short2"},
    };
    for (const char* file : {"credits", "credits_done", "credits_short", "credits_short2"})
        game.write(std::string("Data/Worlds/lake/") + file + ".txt", std::string(file) + "\nsecond line\n");
    Frames& f = h.frame();
    set_str(f.instances_Data_general, 1, RuntimeString("lake"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        set_str(f.instances_Data_general, 8, RuntimeString(c.main_world ? "lake" : "keki"));
        set_num(f.instances_Data_ending, 6, c.kind);
        set_num(f.instances_Data_ending, 7, c.part);
        set_num(f.instances_Data_ending, 10, c.ending);
        set_num(f.instances_Data_general_3, 14, 0);
        set_num(f.instances_Data_general_4, 17, -10);  // the line timer still running
        f.group_title = 1;
        set_mode(-1);
        h.tick();
        set_mode(2);
        h.tick();
        ASSERT_EQ(levellist()->get_count(), 2);
        EXPECT_EQ(levellist()->get_line(0).str(), c.file);
        EXPECT_EQ(num(f.instances_Data_general_3, 14), 1) << "the roll starts at the first line";
        EXPECT_FALSE(f.group_title);
        EXPECT_EQ(num(f.instances_Data_general, 14), 20 - 1) << "counted down once later in the tick";
        levellist()->clear();
        h.tick(3);
        EXPECT_EQ(levellist()->get_count(), 0) << "loaded once while the mode stays";
    }
}

TEST_F(ModeTest, FromTheEditorTheTitlesCursorFindsTheEditorButton) {
    Frames& f = h.frame();
    set_num(f.instances_Data_general_2, 5, 1);  // navigation on: the cursor looks for its button
    for (const char* menu : {"playlevels_single", "main"}) {
        SCOPED_TRACE(menu);
        set_mode(5);
        h.tick();
        set_str(f.instances_Data_editor, 2, RuntimeString(menu));
        h.clear_records();
        set_mode(4);
        h.tick();
        EXPECT_EQ(h.call_count("findmenupos"), std::string(menu) == "main" ? 1 : 0);
    }
}

TEST_F(ModeTest, TheInputModeFollowsTheLastDevice) {
    struct Case {
        bool pad;  // a controller button, else a key
        double pad_disabled;
        const char* edition;
        double before, after;
    };
    const Case cases[] = {
        {true, 0, "release", 0, 1}, {true, 1, "release", 0, 0}, {false, 0, "release", 1, 0}, {false, 0, "n", 0, 1},
    };
    Frames& f = h.frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pad) + c.edition);
        set_num(f.instances_Data_general_4, 23, c.pad_disabled);
        set_str(f.instances_Data_general, 5, RuntimeString(c.edition));
        set_num(f.instances_Data_general_2, 24, c.before);
        if (c.pad) h.press_pad_button(1);
        else h.press_key(SDLK_a);
        h.tick();
        EXPECT_EQ(num(f.instances_Data_general_2, 24), c.after);
        h.release_pad_button(1);
        h.release_key(SDLK_a);
        h.tick();
    }
}

TEST_F(ModeTest, AFirstStartOnTheTitleScreenStartsTheIntroEffectsOnce) {
    Frames& f = h.frame();
    h.tick();  // with the save's mark: nothing
    ini_set_value(f.instances_Ini_save, str_keki, str_firsttime, 0);
    h.tick(3);
    // The room is fitted again after the intro's effects.
    ASSERT_EQ(h.call_names(), (std::vector<std::string>{"levelparticles", "levelborder", "updateroomsize", "updatescreen",
                                                        "levelborder"}));
    EXPECT_EQ(h.calls[0].args, std::vector<std::string>{"string soot"});
    EXPECT_EQ(num(f.instances_Data_ending, 5), 1);
    f.group_title = 0;  // the title left for a tick, and back
    h.tick();
    f.group_title = 1;
    h.tick();
    EXPECT_EQ(h.call_names().size(), 10u);  // once more, with its room
}

}  // namespace
