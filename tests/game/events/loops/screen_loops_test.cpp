// Small loops of the title and the screens: clearing keeps the texts below level 3, the particle
// setting, the editor's cursor preview only in the editor group, and hiding the title.
#include "../screens/screen_fixture.h"

#include "objects/ini.h"
#include "platform/log.h"
#include "support/stdout_capture.h"

namespace {

using ScreenLoops = ScreenTest;

TEST_F(ScreenLoops, ClearRemovesOnlyTheTextsOfLevelThreeAndUp) {
    FrameObject* kept = make(f.instances_Level_introtext);
    FrameObject* gone = make(f.instances_Level_introtext);
    // Number 9 of an intro text holds its level. Clear destroys the text at 3 and keeps the one at
    // 2.
    set_num(kept, 9, 2);
    set_num(gone, 9, 3);
    frames.run_loop<Loop::clear>(1);
    EXPECT_FALSE(kept->flags & object_destroyed);
    EXPECT_TRUE(gone->flags & object_destroyed);
}

TEST_F(ScreenLoops, TheParticleSettingRemovesOrAsksForTheLevelsParticles) {
    // The levels ini names "snow" as the level's particles.
    newest_ini(f.instances_Ini_levels)->set_string(str_general, str_particles, RuntimeString("snow"));
    struct Case {
        double setting;
        bool removed;
        int asked;
    };
    // Setting 1 (number 22 of Data_general) destroys existing particles, setting 0 calls
    // levelparticles with the ini's name, and setting 2 does neither.
    for (const Case& c : {Case{1, true, 0}, Case{0, false, 1}, Case{2, false, 0}}) {
        h.clear_records();
        FrameObject* particle = make(f.instances_Level_particle);
        set_num(f.instances_Data_general, 22, c.setting);
        frames.run_loop<Loop::settings_particle>(1);
        EXPECT_EQ(bool(particle->flags & object_destroyed), c.removed) << c.setting;
        EXPECT_EQ(times_called("levelparticles(string snow)"), c.asked) << c.setting;
    }
}

TEST_F(ScreenLoops, TheCursorPreviewIsRefreshedOnlyInTheEditorGroup) {
    FrameObject* icon = make(f.instances_Editor_preview_icon);
    set_str(f.instances_Editor_levelplacer, 0, RuntimeString("baba"));
    frames.run_loop<Loop::updatecursor>(1);
    // Outside the editor group the loop calls nothing.
    EXPECT_TRUE(h.calls.empty());
    f.group_editor = 1;
    frames.run_loop<Loop::updatecursor>(1);
    ASSERT_EQ(h.call_names(), std::vector<std::string>{"updatecursorthumbnail"});
    EXPECT_EQ(h.calls[0].args[0], "string baba");
    // With both preview icons, an icon of the shared sprites loads its object's sprite from the
    // shared folder, one of the world's sprites from the world's; a nameless icon loads nothing.
    set_str(icon, 0, RuntimeString("baba"));
    // Number 7 picks the folder (1 for Data\Sprites, 0 for the world's Sprites folder under
    // Data\Worlds and string 1 of Data_general). Number 5 appears in the file name, as in
    // baba_8_1.png and keke_0_1.png.
    set_num(icon, 5, 8);
    set_num(icon, 7, 1);
    set_str(f.instances_Data_general, 1, RuntimeString("home"));
    // Runs the loop once with logging on and returns what it printed. The log is flushed before
    // the capture is read, so the lines written during the run are included.
    auto loaded = [&] {
        StdoutCapture out;
        {
            LogEnabledScope logging;
            frames.run_loop<Loop::updatecursor>(1);
        }
        log_flush();
        return out.text();
    };
    // With one preview icon no sprite file is loaded.
    EXPECT_EQ(loaded().find("baba_8_1.png"), std::string::npos) << "not with one preview icon";
    FrameObject* second = make(f.instances_Editor_preview_icon);
    std::string log = loaded();
    EXPECT_NE(log.find("Data\\Sprites\\baba_8_1.png"), std::string::npos) << log;
    // The second icon has no name yet, so no file starting with an underscore is loaded.
    EXPECT_EQ(log.find("Sprites\\_"), std::string::npos) << "the nameless second icon";
    EXPECT_EQ(times_named("updatecursorthumbnail"), 2) << "only in the two runs with exactly one preview";
    set_str(second, 0, RuntimeString("keke"));
    set_num(second, 5, 0);
    set_num(second, 7, 0);
    log = loaded();
    EXPECT_NE(log.find("Data\\Worlds\\home\\Sprites\\keke_0_1.png"), std::string::npos) << log;
}

// One pass of the credits' end check: lines at or above the gone line keep the credits going
// (but for a "main" text); with none, the ending's state decides how they end.
TEST_F(ScreenLoops, TheCreditsEndWhenNoLineIsLeftOnScreen) {
    set_num(f.instances_Data_general, 9, 24);  // the gone line: -60
    struct Case {
        const char* what;
        double intro_y, custom_y;  // 0: no such line
        const char* custom_tag;
        bool blob;
        double shown6, shown7, stage;  // numbers 6, 7 and 0 of Data_ending
        int transitions, clears;
        double stage_after;
    };
    const Case cases[] = {
        {"nothing left", 0, 0, "", false, 0, 0, 0, 1, 0, 0},
        {"a line at the gone line", -60, 0, "", false, 0, 0, 0, 0, 0, 0},
        {"a main text at it", 0, -60, "main", false, 0, 0, 0, 1, 0, 0},
        {"another text at it", 0, -60, "x", false, 0, 0, 0, 0, 0, 0},
        {"a transition blob flying", 0, 0, "", true, 0, 0, 0, 0, 0, 0},
        {"the ending shown and counted", 0, 0, "", false, 1, 1, 2, 1, 1, 6},
        {"the ending shown, nothing counted", 0, 0, "", false, 1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (InstanceList* list : {&f.instances_Level_introtext, &f.instances_Hud_customtext, &f.instances_Transition_blob})
            destroy_all(*list);
        h.tick();
        FrameObject* below = make(f.instances_Level_introtext);
        // A text at -61, past the gone line, is created in every case and must be destroyed by
        // each pass.
        set_num(below, 4, -61);
        if (c.intro_y) set_num(make(f.instances_Level_introtext), 4, c.intro_y);
        if (c.custom_y) {
            FrameObject* text = make(f.instances_Hud_customtext);
            set_num(text, 8, c.custom_y);
            set_str(text, 1, RuntimeString(c.custom_tag));
        }
        if (c.blob) make(f.instances_Transition_blob);
        InstanceList& ending = f.instances_Data_ending;
        set_num(ending, 6, c.shown6);
        set_num(ending, 7, c.shown7);
        set_num(ending, 0, c.stage);
        // Before each pass, number 2 of Data_general_4 and number 0 of Data_vars are set to 1, and
        // the transition flag, number 18 of Data_general_3, is set to 0.
        set_num(f.instances_Data_general_4, 2, 1);
        set_num(f.instances_Data_general_3, 18, 0);
        set_num(f.instances_Data_vars, 0, 1);
        h.clear_records();
        frames.run_loop<Loop::checkcreditend>(1);
        EXPECT_TRUE(below->flags & object_destroyed);
        EXPECT_EQ(times_called("dotransition()"), c.transitions);
        EXPECT_EQ(times_called("clearunits()"), c.clears);
        // Only with both shown numbers set and stage 2 are the units cleared and the stage moved
        // to 6. With number 7 at 0 nothing happens, not even a transition.
        EXPECT_EQ(num(ending, 0), c.stage_after);
        // After a transition, number 19 of Data_general is 16, the transition flag is 1, and
        // number 2 of Data_general_4 stays 1 only when number 6 of Data_ending was set.
        if (c.transitions) {
            EXPECT_EQ(num(f.instances_Data_general, 19), 16);
            EXPECT_EQ(num(f.instances_Data_general_3, 18), 1) << "the transition runs";
            EXPECT_EQ(num(f.instances_Data_general_4, 2), c.shown6 ? 1 : 0);
        }
    }
}

TEST_F(ScreenLoops, HideTitleHidesEveryTitleObject) {
    FrameObject* letter = make(f.instances_Title_h);
    frames.run_loop<Loop::hidetitle>(1);
    EXPECT_FALSE(letter->flags & object_visible);
    // The newest object of Intro_gamejam_2 is hidden as well.
    EXPECT_FALSE(f.instances_Intro_gamejam_2.newest->flags & object_visible);
}

}  // namespace
