// Moving between the map, levels and the editor: entering a level from the map, leaving one from
// the pause menu by one of three ways, switching into play, a single level's win, and the
// editor's start-world button and number widget.
#include <filesystem>
#include <fstream>

#include "../in_game_test.h"

#include "game/constants/string_constants.h"
#include "game/events/ingame/level_files.h"
#include "game/frame/state.h"
#include "support/temp_folder.h"

namespace {

// Each test starts in world "w" on level "5level" (strings 1 and 2 of Data_general). The file path
// and the saved previous level checked below are built from these two strings.
class LevelMoves : public InGameTest<InTempFolder> {
protected:
    void SetUp() override {
        InGameTest<InTempFolder>::SetUp();
        set_str(f.instances_Data_general, 1, RuntimeString("w"));
        set_str(f.instances_Data_general, 2, RuntimeString("5level"));
    }
    // Reads key str_Previous from section "w" of the save ini. It stays empty until a level is
    // really entered.
    const RuntimeString& previous() { return ini_string(f.instances_Ini_save, RuntimeString("w"), str_Previous); }
};

// The icon's string 3 names the target level, and its numbers 12 and 13 reach the script's
// sublevel call as its two integer arguments (4 and 1). The map file's existence alone decides
// whether that call and the transition happen.
TEST_F(LevelMoves, EnteringALevelNeedsItsMapFile) {
    FrameObject* icon = make("level");
    set_str(icon, 3, RuntimeString("7level"));
    set_num(icon, 12, 4);
    set_num(icon, 13, 1);
    // Data_vars number 0 holds a reference to the icon, which the enterlevel loop follows. Later
    // it is swapped for a stale reference, which makes the loop stop before even the scripts'
    // query.
    set_num(f.instances_Data_vars, 0, fixed_value(icon));

    f.run_loop<Loop::enterlevel>(1);  // no "7level.l": only the scripts' query
    EXPECT_EQ(h.call_names(), Strings{"getlevelsurrounds"});
    EXPECT_TRUE(previous().empty());

    // The file's content is not checked: any file named after the icon's string 3 lets the same
    // run go on to sublevel and the transition, save "5level" as the previous level and set
    // Data_general number 19 to 9.
    std::filesystem::create_directories("Data/Worlds/w");
    std::ofstream("Data/Worlds/w/7level.l") << "map";
    // Records are cleared before each run so that call_names lists only the calls of the run that
    // follows.
    h.clear_records();
    f.run_loop<Loop::enterlevel>(1);
    EXPECT_EQ(h.call_names(), (Strings{"getlevelsurrounds", "sublevel", "dotransition"}));
    EXPECT_EQ(h.calls[1].text(), "sublevel(string 7level, integer 4, integer 1)");
    EXPECT_EQ(previous().str(), "5level");
    EXPECT_EQ(num(f.instances_Data_general, 19), 9);
    EXPECT_EQ(num(f.instances_Data_general_3, 24), 1);

    h.clear_records();
    set_num(f.instances_Data_vars, 0, stale_value());
    f.run_loop<Loop::enterlevel>(1);
    EXPECT_TRUE(h.calls.empty()) << "no icon: nothing";
}

// Each case reaches exactly one of changelevel, uplevel or handlecustomparent. Whatever that
// script returns ends up in string 0 of Data_general_2, so the target checked at the end shows
// which path ran.
TEST_F(LevelMoves, ThePauseMenuLeavesALevelByExactlyOneWay) {
    struct Case {
        const char* world_m;  // string 8 of Data_general, the main world
        const char* stem;
        const char* custom_return;
        Strings calls;
    };
    // First case: the main world equals the current world "w" on "200level", giving changelevel.
    // Second case: main world "keki" differs, giving uplevel and then do_mod_hook. Third case: a
    // non-empty custom return replaces uplevel with handlecustomparent, which runs before the
    // transition.
    const Case cases[] = {
        {"w", "200level", "", {"dolog", "closemenu", "dotransition", "changelevel"}},
        {"keki", "5level", "", {"dolog", "closemenu", "dotransition", "uplevel", "do_mod_hook"}},
        {"keki", "5level", "9level", {"dolog", "closemenu", "handlecustomparent", "dotransition", "do_mod_hook"}},
    };
    // The three answers are distinct, so the target string tells the paths apart: "106level" for
    // changelevel, "up" for uplevel, "parent" for handlecustomparent.
    h.answer("changelevel", {"'106level'"});
    h.answer("uplevel", {"'up'"});
    h.answer("handlecustomparent", {"'parent'"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem + std::string(" ") + c.custom_return);
        h.clear_records();
        set_str(f.instances_Data_general, 8, RuntimeString(c.world_m));
        set_str(f.instances_Data_general, 2, RuntimeString(c.stem));
        newest_ini(f.instances_Ini_levels)->set_string(str_general, str_customreturn, RuntimeString(c.custom_return));
        // The menu is re-armed for each case. Data_editor string 2 is set to pause and
        // Data_editor_2 number 7 is cleared, because a run sets number 7 to 1 and a run with it at
        // 1 does nothing.
        set_str(f.instances_Data_editor, 2, str_pause);
        set_num(f.instances_Data_editor_2, 7, 0);
        f.run_loop<Loop::returntomap>(1);
        EXPECT_EQ(h.call_names(), c.calls);
        EXPECT_EQ(num(f.instances_Data_editor_2, 7), 1);
        // On every path the run sets Data_general number 14 to 5 and number 19 to 1.
        EXPECT_EQ(num(f.instances_Data_general, 14), 5);
        EXPECT_EQ(num(f.instances_Data_general, 19), 1);
        const std::string target = str(f.instances_Data_general_2, 0).str();
        EXPECT_EQ(target, c.custom_return[0] ? "parent" : c.stem == std::string("200level") ? "106level" : "up");
    }
    h.clear_records();
    // Data_editor_2 number 7 is left at 1 from the last case.
    f.run_loop<Loop::returntomap>(1);
    EXPECT_TRUE(h.calls.empty()) << "the guard holds until other events reset it";
}

// Clearing between levels removes what the level made and hides its counters, keeps the letters
// that are not the level's (number 8 set), and puts the level's state back.
TEST_F(LevelMoves, ClearingRemovesTheLevelsObjectsAndState) {
    std::vector<std::pair<const char*, FrameObject*>> removed;
    for (const char* type : {"object001", "edge", "level", "Editor_levelnum", "Editor_thumbnail", "Prize",
                             "Level_particle", "Victorytext", "Background_image", "effect_bling", "ControlIcon",
                             "Flower_petal", "Flower_center", "specialobject", "customsprite", "Hud_gateindicator",
                             "Ending_theend", "Ending_sprout", "Ending_done_blob", "Ending_credits", "Secret_art",
                             "Special_infinity", "Hud_customtext", "Level_decor", "Signpost", "Editor_selection",
                             "Editor_line_indicator", "Tutorial_arrow_base"})
        removed.emplace_back(type, make(type));
    // This letter keeps number 8 at its default and is removed. The next one has number 8 set to 1
    // and must survive.
    removed.emplace_back("Letter", make("Letter"));
    FrameObject* kept_letter = make("Letter");
    set_num(kept_letter, 8, 1);
    std::vector<std::pair<const char*, FrameObject*>> hidden, counters;
    for (const char* type : {"Hud_prize", "Hud_clear", "Hud_bonus"}) {
        hidden.emplace_back(type, make(type));
        // They are made visible first, so finding them hidden afterwards shows that clear hid
        // them.
        hidden.back().second->set_visible(true);
    }
    for (const char* type : {"Hud_prizecount", "Hud_prizecount_needed", "Hud_clearcount", "Hud_bonuscount"}) {
        counters.emplace_back(type, make(type));
        // Number 4 starts at 3 so that reading 0 afterwards shows clear zeroed it.
        set_num(counters.back().second, 4, 3);
    }
    // Every slot clear is expected to reset starts at 2, so a 0 afterwards cannot be the slot's
    // starting value.
    for (int k : {0, 1, 2, 3, 7}) set_num(f.instances_Data_ending, k, 2);
    for (int k : {1, 2, 4, 23}) set_num(f.instances_Data_general_2, k, 2);
    set_num(f.instances_Data_editor, 13, 2);
    f.run_loop<Loop::clear>(1);
    for (auto [type, o] : removed) EXPECT_TRUE(o->flags & object_destroyed) << type;
    EXPECT_FALSE(kept_letter->flags & object_destroyed);
    for (auto [type, o] : hidden) EXPECT_FALSE(o->flags & object_visible) << type;
    for (auto [type, o] : counters) EXPECT_EQ(num(o, 4), 0) << type;
    for (int k : {0, 1, 2, 3, 7}) EXPECT_EQ(num(f.instances_Data_ending, k), 0) << k;
    for (int k : {1, 2, 4, 23}) EXPECT_EQ(num(f.instances_Data_general_2, k), 0) << k;
    EXPECT_EQ(num(f.instances_Data_editor, 13), 0);
    // Data_editor_4 number 17 is never set here, yet clear leaves it at -1.
    EXPECT_EQ(num(f.instances_Data_editor_4, 17), -1);
}

// Playing flips the groups from editor to in-game. It zeroes Data_general number 2, Data_editor
// numbers 0 and 1 and the selector's number 0. It restarts the level (exactly one clearunits) and
// ends with updatecolours.
TEST_F(LevelMoves, PlayingSwitchesFromTheEditorToTheGame) {
    f.group_ingame = 0;
    f.group_editor = 1;
    set_num(f.instances_Data_general, 2, 4);
    set_num(f.instances_Data_editor, 0, 3);
    set_num(f.instances_Data_editor, 1, 2);
    FrameObject* selector = make("Editor_selector");
    set_num(selector, 0, 3);
    f.run_loop<Loop::playlevel>(1);
    EXPECT_TRUE(f.group_ingame);
    EXPECT_FALSE(f.group_editor);
    EXPECT_EQ(num(f.instances_Data_general, 2), 0);
    EXPECT_EQ(num(f.instances_Data_editor, 0), 0);
    EXPECT_EQ(num(f.instances_Data_editor, 1), 0);
    EXPECT_EQ(num(selector, 0), 0);
    const Strings names = h.call_names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(h.call_count("clearunits"), 1) << "the level started anew";
    EXPECT_EQ(names.back(), "updatecolours");
}

// Data_general string 4 "1level" is the key counted in the "w_prize" section. The three runs use
// Data_general_4 number 25 as 1, 0, 0: the first, blocked run adds nothing, and of the two
// unblocked runs only one counts. That leaves 1 for "1level", a total of 1, and 3 stored for
// "5level".
TEST_F(LevelMoves, ASingleLevelsWinCountsItsPrizeOnce) {
    set_str(f.instances_Data_general, 4, RuntimeString("1level"));
    set_num(f.instances_Data_general, 2, 0);
    for (double blocked : {1.0, 0.0, 0.0}) {
        set_num(f.instances_Data_general_4, 25, blocked);
        f.run_loop<Loop::win_single>(1);
    }
    EXPECT_EQ(world_save_value(RuntimeString("5level")), 3);
    EXPECT_EQ(ini_value(f.instances_Ini_save, RuntimeString("w_prize"), RuntimeString("1level")), 1);
    EXPECT_EQ(ini_value(f.instances_Ini_save, RuntimeString("w_prize"), str_total), 1);
}

TEST_F(LevelMoves, TheEditorsStartWorldButtonAndNumberWidget) {
    f.group_editor = 1;
    FrameObject* button = make("Editor_editorbutton");
    set_str(button, 0, str_editor_start_world);
    for (double setting : {0.0, 1.0}) {
        h.clear_records();
        // The button's number 12 and Data_editor_2 number 18 start equal to setting. One run
        // inside the editor turns number 12 into 1 - setting, so 0 becomes 1 and 1 becomes 0. Each
        // such run calls only updatecolours.
        set_num(f.instances_Data_editor_2, 18, setting);
        set_num(button, 12, setting);
        // A run with group_editor cleared must leave number 12 untouched.
        f.group_editor = 0;
        f.run_loop<Loop::unlockworlds>(1);
        EXPECT_EQ(num(button, 12), setting) << "only in the editor";
        f.group_editor = 1;
        f.run_loop<Loop::unlockworlds>(1);
        EXPECT_EQ(num(button, 12), 1 - setting);
        EXPECT_EQ(h.call_names(), Strings{"updatecolours"});
    }
    button->destroy();
    // The tick processes the destruction, so the following run finds no start-world button at all.
    h.tick();
    h.clear_records();
    f.run_loop<Loop::unlockworlds>(1);
    EXPECT_TRUE(h.calls.empty()) << "no button, no recolouring";

    FrameObject* widget = make("Editor_number");
    FrameObject* other = make("Editor_number");
    // Only this widget gets str_objectedit; the other Editor_number keeps its default string and
    // is not destroyed.
    set_str(widget, 0, str_objectedit);
    f.group_editor = 0;
    f.run_loop<Loop::removelevelnum_hack>(1);
    EXPECT_FALSE(destroyed(widget)) << "only in the editor";
    f.group_editor = 1;
    f.run_loop<Loop::removelevelnum_hack>(1);
    EXPECT_TRUE(destroyed(widget));
    EXPECT_FALSE(destroyed(other));
}

}  // namespace
