// What follows a won level at the transition's turning point: the next level, the credits when
// the world has them, the title menu, the editor after a test play (and the upload question),
// the level-sharing list, or play again in game mode 3; at most one per transition.
#include <gtest/gtest.h>

#include "audio/audio_test_support.h"
#include "audio/channels.h"
#include "game/constants/string_constants.h"
#include "game/events/events_fixture.h"

namespace {

using AfterWinTest = RunningLevelTest;

TEST_F(AfterWinTest, TheTurningPointLeadsWhereThePlayCameFrom) {
    h.unrecorded = {"do_mod_hook(string always,"};  // the other mod hooks are part of what this test follows
    // Clearing the old level ("clear"), then the level start ("new") of an empty level of the world,
    // to its mod hook.
    const std::vector<std::string> level_start = {
        "clear()", "clearunits()", "clear()", "setseedingtype(integer 0)", "updateroomsize(integer 24, integer 35, integer 20)",
        "updatescreen(integer 7, integer 0)", "levelborder()", "getpath(integer 0)", "loadpathgate()",
        "createcobjectlist()", "setfixedrandom(string lake)", "overrideundoseeding()", "loadlevelcompletion()",
        "updatecolours()", "createobjectpalette()", "code()", "mapcursor_load()", "undostate(boolean false)",
        "startblock()", "animate()", "clear()", "undostate(boolean true)", "code()", "cursorcheck()",
        "do_mod_hook(string level_start)"};
    struct Case {
        const char* what;
        double mode, context, ending;
        const char* credits_file;  // in the world's folder, or null
        double mode_after;
        bool ingame_after, title_after;
        std::vector<std::string> calls;
        Loop loop;  // a loop the event starts
    };
    const Case cases[] = {
        {"next level", 0, 0, 0, nullptr, 0, true, false, level_start, Loop::new_},
        {"credits", 0, 0, 1, "credits.txt", 2, false, false,
         {"clearunits()", "clear()", "changemenu(string main)", "submenu(string credits)", "resetleveltree()"}, Loop::clear},
        {"credits after completion", 0, 0, 2, "credits_done.txt", 2, false, false,
         {"clearunits()", "clear()", "changemenu(string main)", "submenu(string credits)", "resetleveltree()"}, Loop::clear},
        {"no credits: title", 0, 0, 2, "credits.txt", 4, false, true,
         {"clearunits()", "clear()", "changemenu(string main)", "resetleveltree()"}, Loop::clear},
        {"test play", 0, 1, 0, nullptr, 0, true, false, {}, Loop::swapeditor},
        {"upload check", 0, 2, 0, nullptr, 0, true, false, {"submenu(string upload_do_ask)"}, Loop::swapeditor},
        {"shared level", 0, 3, 0, nullptr, 4, false, true,
         {"clearunits()", "resetleveltree()", "clear()", "changemenu(string playlevels)"}, Loop::clear},
        {"mode 3", 3, 0, 0, nullptr, 0, true, false, level_start, Loop::new_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder world_game;
        InFolder inside_world(world_game.path());
        if (c.credits_file) world_game.write(std::string("Data/Worlds/lake/") + c.credits_file, "thanks\n");
        Frames& f = h.frame();
        f.group_ingame = 1;
        f.group_title = 0;
        set_str(f.instances_Data_general, 1, RuntimeString("lake"));
        set_num(f.instances_Data_general, 19, 1);
        set_num(f.instances_Data_general, 17, 1);
        set_num(f.instances_Data_general, 2, c.mode);
        set_num(f.instances_Data_editor, 14, c.context);
        set_num(f.instances_Data_ending, 10, c.ending);
        set_num(f.instances_Data_general, 18, 1);
        set_num(f.instances_Data_general, 20, 1);
        set_str(f.instances_Data_general_2, 5, RuntimeString("held name"));
        set_num(f.instances_Data_general_2, 13, 1);  // a level code pending
        f.instances_Pausemenu_background.newest->set_visible(false);
        play_music_file(game_channels, RuntimeString(fixture_path("tone.ogg")), 2, 0);  // the music
        ASSERT_NE(game_channels[2].voice, nullptr);
        set_channel_volume(game_channels, 2, 10);
        set_num(f.instances_Data_general_3, 5, 80);  // the sound volume
        h.clear_records();
        f.loop(c.loop).index = 0;  // a run leaves its count here
        h.tick();
        EXPECT_EQ(num(f.instances_Data_general, 17), 0);
        EXPECT_EQ(num(f.instances_Data_general, 18), 0);
        EXPECT_EQ(num(f.instances_Data_general, 20), 0);
        EXPECT_EQ(num(f.instances_Data_general, 2), c.mode_after);
        EXPECT_EQ(bool(f.group_ingame), c.ingame_after);
        EXPECT_EQ(bool(f.group_title), c.title_after);
        EXPECT_EQ(calls_besides_ticking(h), c.calls);
        EXPECT_EQ(f.loop(c.loop).index, 1);
        if (c.context == 2) {
            EXPECT_EQ(num(f.instances_Data_editor, 14), 1) << "asked once";
            EXPECT_TRUE(f.instances_Pausemenu_background.newest->flags & object_visible) << "behind the question";
            EXPECT_TRUE(str(f.instances_Data_general_2, 5).empty());
        }
        if (c.context >= 2) {
            EXPECT_EQ(num(f.instances_Data_general_2, 13), 0) << "no level code pending";
        }
        if (c.mode == 3) {
            EXPECT_EQ(game_channels[2].voice, nullptr) << "the music stopped";
            EXPECT_EQ(get_channel_volume(game_channels, 2), 80);
        }
        if (c.context == 3) {
            EXPECT_EQ(num(f.instances_Data_editor, 7), 2)
                << "5, then the three countdowns of the title it returns to: its own two and the one off the editor screen";
        }
        h.clear_records();
        f.loop(c.loop).index = 0;
        h.tick();
        EXPECT_EQ(f.loop(c.loop).index, 0) << "once per transition";
    }
}

}  // namespace
