// Starting a level ("new") and the editor's level slots, identifiers and copies.
#include "../level_fixture.h"

#include "audio/channels.h"
#include "game/constants/string_constants.h"

namespace {

class LevelStartTest : public LevelTest {
protected:
    // Reads a value of the save file as text, so numbers saved there are compared in the form they
    // are written, for example "125".
    RuntimeString save_text(const char* group, const char* key) {
        return ini_string(f.instances_Ini_save, RuntimeString(group), RuntimeString(key));
    }
};

TEST_F(LevelStartTest, NothingStartsOutsideTheGame) {
    // With the in-game group off, the start still runs its own loop but must do nothing inside it.
    f.group_ingame = 0;
    h.clear_records();
    // Both record stores are emptied so the checks below see only this start.
    h.calls.clear();
    start_level("1level");
    EXPECT_TRUE(h.calls.empty());
    // The only loop pass expected is the start's own `new_` loop, and no per-object pass may run.
    EXPECT_EQ(h.loop_passes, std::vector<int32_t>{int32_t(Loop::new_)}) << "no loop but the start's own";
    EXPECT_TRUE(h.each_passes.empty());
}

TEST_F(LevelStartTest, TheLevelsSeedingWinsOverTheSettingWhenItHasOne) {
    struct Case {
        std::vector<LevelItem> level;
        const char* call;
    };
    const Case cases[] = {
        {{{"general", "seeding", "0"}}, "setseedingtype(integer 0)"},
        {{{"general", "seeding", ""}}, "setseedingtype(integer 2)"},
        {{}, "setseedingtype(integer 2)"},
    };
    // The setting is 2, so any case that does not use the level's own value shows up as "integer
    // 2".
    ini_set_value(f.instances_Ini_settings, str_settings, str_seeding, 2);
    int n = 0;
    for (const Case& c : cases) {
        // The seeding is read from the data file open when the start begins.
        std::string stem = "seed" + std::to_string(n++);
        write_data(world_path(stem, ".ld"), c.level);
        ini_load(f.instances_Ini_levels, RuntimeString(world_path(stem, ".ld")));
        // Only this start's `setseedingtype` call is compared; an empty seeding value counts as
        // having none.
        h.calls.clear();
        start_level(stem);
        EXPECT_EQ(calls_of("setseedingtype"), std::vector<std::string>{c.call}) << stem;
    }
}

TEST_F(LevelStartTest, AStartIsRecordedAndTheScriptsBuildTheLevelsState) {
    h.unrecorded = {"do_mod_hook(string always,"};  // the other mod hooks are part of what this test follows
    // The time is saved whole: 125.9 is written as "125".
    set_num(f.instances_Data_general_3, 3, 125.9);
    set_num(f.instances_Data_general_4, 13, 7000);
    // The answer 4 of `cursorcheck` is expected to end up in value 9 of `Data_editor_2`.
    h.answer("cursorcheck", {"4"});
    // The old level's units go marked as removed, and its effects, letters and texts go too.
    FrameObject* old_unit = create_instance(f.instances_object001, 0, 0, 1);
    FrameObject* old_effect = create_instance(f.instances_effect_poof, 0, 0, 1);
    FrameObject* letter = create_instance_by_name(RuntimeString("Letter"), 0, 0, 1);
    FrameObject* text = create_instance_by_name(RuntimeString("Hud_customtext"), 0, 0, 1);
    set_num(f.instances_Data_ending, 5, 0);  // no ending music playing
    // The volume is raised to 60 first so that its drop to 0 is seen.
    set_channel_volume(game_channels, 1, 60);
    start_level("1level");
    EXPECT_TRUE(old_unit->flags & object_destroyed);
    EXPECT_TRUE(flag(old_unit, 15));
    EXPECT_TRUE(old_effect->flags & object_destroyed);
    EXPECT_TRUE(letter->flags & object_destroyed);
    EXPECT_TRUE(text->flags & object_destroyed);
    EXPECT_EQ(get_channel_volume(game_channels, 1), 0) << "the last level's music channel silenced";
    EXPECT_EQ(save_text("fixture", "1level_intro"), "1");
    EXPECT_EQ(save_text("fixture", "time"), "125");
    EXPECT_EQ(save_text("fixture", "time_frames"), "7000");
    EXPECT_EQ(num(f.instances_Data_editor_2, 9), 4);
    // `undostate` is called twice, first with false and then with true.
    EXPECT_EQ(calls_of("undostate"), (std::vector<std::string>{"undostate(boolean false)", "undostate(boolean true)"}));
    EXPECT_EQ(calls_of("do_mod_hook"), std::vector<std::string>{"do_mod_hook(string level_start)"});
    EXPECT_EQ(calls_of("clearunits"), std::vector<std::string>{"clearunits()"});

    // With the ending music flagged, the same start leaves channel 1 at 60.
    set_num(f.instances_Data_ending, 5, 1);  // the ending's music plays on
    set_channel_volume(game_channels, 1, 60);
    start_level("1level");
    EXPECT_EQ(get_channel_volume(game_channels, 1), 60);
}

TEST_F(LevelStartTest, ReturningFromAWinShowsTheClearCountLessTheNewClear) {
    // Six clears are saved in total.
    ini_set_value(f.instances_Ini_save, RuntimeString("fixture_clears"), str_total, 6);
    set_num(f.instances_Data_general_2, 17, 2);
    set_num(f.instances_Data_general_2, 19, 1);
    // When the level is saved as cleared, the count shown is 6 - 1 = 5; when it is not, the full 6
    // is shown.
    for (int cleared : {0, 1}) {  // the level just won is taken off the clears shown
        ini_set_value(f.instances_Ini_save, RuntimeString("fixture_clears"), RuntimeString("1level"), cleared);
        start_level("1level");
        EXPECT_EQ(num(f.instances_Hud_clearcount, 0), cleared ? 5 : 6) << cleared;
    }
}

// The start of the map after a win (win stage 1) shows the map's counts, marks the won level as
// the one to go back to and lets the scripts unlock what it opens; stage 6 puts the cursor on it.
TEST_F(LevelStartTest, ReturningFromAWinMarksTheWonLevelOnTheMap) {
    // The map has one level row, the child 2level at X 1, Y 2.
    write_map(world_path("1level", ".l"), 5, 5, {});
    write_data(world_path("1level", ".ld"), {{"general", "leveltype", "1"},
                                             {"general", "levels", "1"},
                                             {"levels", "0file", "2level"},
                                             {"levels", "0X", "1"},
                                             {"levels", "0Y", "2"}});
    // The map's prizes are 3 and all prizes are 8; both are expected to be shown one lower, as 2
    // and 7.
    ini_set_value(f.instances_Ini_save, RuntimeString("fixture_prize"), RuntimeString("1level"), 3);
    ini_set_value(f.instances_Ini_save, RuntimeString("fixture_prize"), str_total, 8);
    ini_set_value(f.instances_Ini_save, RuntimeString("fixture_clears"), str_total, 6);
    FrameObject* prizes = create_instance(f.instances_Hud_prizecount, 0, 0, 2);
    // The level won, which the start must save as "Previous" in the world's group.
    set_str(f.instances_Data_general_2, 0, RuntimeString("2level"));
    // Value 17 is expected to move from 1 to 2, and value 18 from 1 to 0.
    set_num(f.instances_Data_general_2, 17, 1);
    set_num(f.instances_Data_general_2, 18, 1);
    h.calls.clear();
    start_level("1level");
    EXPECT_EQ(num(prizes, 2), 2) << "the map's prizes";
    EXPECT_EQ(num(prizes, 1), 7) << "all prizes";
    EXPECT_EQ(num(f.instances_Hud_clearcount, 0), 6);
    EXPECT_EQ(num(f.instances_Data_general, 18), 1);
    EXPECT_EQ(num(f.instances_Data_general_2, 17), 2);
    EXPECT_EQ(num(f.instances_Data_general_2, 18), 0);
    EXPECT_EQ(save_text("fixture", "Previous"), "2level");
    // The arguments 1 and 2 are the same numbers as the row's X and Y.
    EXPECT_EQ(calls_of("unlocklevels"), std::vector<std::string>{"unlocklevels(integer 1, integer 2)"});
    EXPECT_EQ(calls_of("hiddendata"), std::vector<std::string>{"hiddendata(integer 1, integer 2)"});

    // With value 17 at 6, the cursor is set once and nothing is unlocked.
    set_num(f.instances_Data_general_2, 17, 6);
    h.calls.clear();
    start_level("1level");
    ASSERT_EQ(calls_of("mapcursor_hardset").size(), 1u);
    EXPECT_EQ(calls_of("unlocklevels").size(), 0u);
    // With value 17 at 5, the clear count shown is again 6 less one.
    set_num(f.instances_Data_general_2, 17, 5);
    start_level("1level");
    EXPECT_EQ(num(f.instances_Hud_clearcount, 0), 5) << "less the new clear";
}

TEST_F(LevelStartTest, TheMuseumTakesBackAnEarlyClearOfItsLastLevelOnce) {
    // Another world keeps its clear of a level of that name.
    set_str(f.instances_Data_general, 1, RuntimeString("wood"));
    ini_set_value(f.instances_Ini_save, RuntimeString("museum_clears"), str_109level, 1);
    start_level("1level");
    EXPECT_EQ(save_text("museum_clears", "109level"), "1");
    for (const char* world : {"museum", "museum_m"}) {
        std::string clears = std::string(world) + "_clears";
        set_str(f.instances_Data_general, 1, RuntimeString(world));
        ini_set_value(f.instances_Ini_save, RuntimeString(clears), str_109level, 1);
        ini_set_value(f.instances_Ini_save, RuntimeString(clears), str_total, 5);
        // The museum world is started twice so the check proves the clear is taken back only once:
        // the total goes from 5 to 4 and not to 3, and the world's own value for the level becomes
        // 2.
        for (int start = 0; start < 2; ++start) {
            start_level("1level");
            EXPECT_EQ(save_text(clears.c_str(), "109level"), "0") << world;
            EXPECT_EQ(save_text(clears.c_str(), "total"), "4") << world;
            EXPECT_EQ(save_text(world, "109level"), "2") << world;
        }
    }
}

TEST_F(LevelStartTest, NewLevelsGetFourDigitIdentifiers) {
    f.group_editor = 1;
    struct Case {
        int counter, lock;
        const char* id;
    };
    // Each id is the counter plus one, cut to its last four digits: 6 gives 7, written "0007", and
    // 12344 gives 12345, written "2345". With value 22 of `Data_editor_4` at 1, the counter 99 is
    // not used, and the id keeps "2345".
    const Case cases[] = {{6, 0, "0007"}, {12344, 0, "2345"}, {99, 1, "2345"}};
    for (const Case& c : cases) {
        ini_set_value(f.instances_Ini_map, str_levels, str_rolling_levelid, c.counter);
        set_num(f.instances_Data_editor_4, 22, c.lock);
        // The width is zeroed so that the check below sees the loop setting it again.
        set_num(f.instances_Data_general, 10, 0);
        f.run_loop<Loop::newlevel_init>(1);
        EXPECT_EQ(str(f.instances_Data_general_5, 1), c.id) << c.counter;
        EXPECT_EQ(num(f.instances_Data_general, 10), 26) << "a new level starts at the default width";
    }
    // Value 23 of `Data_general_5` still holds 12345 from the second case after the locked third
    // case.
    EXPECT_EQ(num(f.instances_Data_general_5, 23), 12345);
}

TEST_F(LevelStartTest, SlotsAndCopiesAdvanceTheWorldsCounters) {
    f.group_editor = 1;
    ini_set_value(f.instances_Ini_map, str_levels, str_levelid, 3);
    h.answer("findfreelevelslot", {"7"});
    // The first slot request raises the level id from 3 to 4. The second request, made with value
    // 22 of `Data_editor_4` at 1, still asks the scripts for a slot but leaves the id at 4.
    f.run_loop<Loop::getlevelslot>(1);
    set_num(f.instances_Data_editor_4, 22, 1);
    f.run_loop<Loop::getlevelslot>(1);
    EXPECT_EQ(ini_value(f.instances_Ini_map, str_levels, str_levelid), 4);
    EXPECT_EQ(calls_of("findfreelevelslot").size(), 2u);
    // The scripts' slot 7 gives the file stem "7level" and the four-digit id "0007".
    EXPECT_EQ(str(f.instances_Data_general, 2), "7level");
    EXPECT_EQ(str(f.instances_Data_colours, 2), "0007");

    h.answer("getlevelcopyname", {"'The map (copy)'"});
    set_str(f.instances_Data_general, 3, RuntimeString("The map"));
    f.run_loop<Loop::getcopyname>(1);
    EXPECT_EQ(calls_of("getlevelcopyname"), std::vector<std::string>{"getlevelcopyname(string The map)"});
    // The copy is expected to take this counter plus one, 42, as its id.
    ini_set_value(f.instances_Ini_map, str_levels, str_rolling_levelid, 41);
    // The open level is copied into the free slot the scripts chose, and the editor goes back to it.
    write_data(world_path("1level", ".ld"), {{"general", "name", "The map"}});
    write_map(world_path("1level", ".l"), 2, 2, {});
    set_str(f.instances_Data_editor, 3, RuntimeString("1level"));
    f.run_loop<Loop::copylevel>(1);
    // After the copy, the open level's own file is loaded again.
    EXPECT_EQ(ini_string(f.instances_Ini_levels, str_general, str_name), "The map");
    EXPECT_EQ(calls_of("findfreelevelslot").size(), 3u);
    // The copy's own file is loaded here to check the name the scripts gave and the new id.
    ini_load(f.instances_Ini_levels, RuntimeString(world_path("7level", ".ld")));
    EXPECT_EQ(ini_string(f.instances_Ini_levels, str_general, str_name), "The map (copy)");
    EXPECT_EQ(ini_string(f.instances_Ini_levels, str_general, str_levelid), "42");

    // Outside the editor none of them acts.
    f.group_editor = 0;
    // The counter stays at 42, so no copy was made.
    f.run_loop<Loop::copylevel>(1);
    EXPECT_EQ(ini_value(f.instances_Ini_map, str_levels, str_rolling_levelid), 42);
}

TEST_F(LevelStartTest, AWorldsBasicDataGoesToTheEditor) {
    f.group_editor = 1;
    ini_set_string(f.instances_Ini_map, str_general, str_author, RuntimeString("someone"));
    ini_set_string(f.instances_Ini_map, str_general, str_firstlevel, RuntimeString("1level"));
    ini_set_string(f.instances_Ini_map, str_general, str_start, RuntimeString("map"));
    f.run_loop<Loop::basicworlddata>(1);
    EXPECT_EQ(str(f.instances_Data_editor_2, 8), "someone");
    EXPECT_EQ(str(f.instances_Editor_startselector, 0), "1level");
    EXPECT_EQ(str(f.instances_Editor_mapselector, 0), "map");
    // An empty author is copied too, clearing what the editor showed.
    ini_set_string(f.instances_Ini_map, str_general, str_author, empty_string);
    f.run_loop<Loop::basicworlddata>(1);
    EXPECT_EQ(str(f.instances_Data_editor_2, 8), "");
}

}  // namespace
