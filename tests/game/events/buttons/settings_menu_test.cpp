// The settings menu's buttons: the on/off settings written to the settings file, the zoom
// choices, and leaving the menu by game mode.
#include "button_fixture.h"

namespace {

// Each test starts with SettingsC.txt loaded into the newest settings ini. setting() reads the
// settings section with -9 as its fallback, a value no toggle writes, so -9 means the key was
// never written.
class SettingsMenu : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        newest_ini(f.instances_Ini_settings)->load(RuntimeString("./SettingsC.txt"), false);
    }
    int32_t setting(const char* key) { return ini_value(f.instances_Ini_settings, str_settings, RuntimeString(key), -9); }
    // Clears number 7 of Data_editor, which the title tests show holding back later presses while
    // it is set, and drops the recorded calls, so each press acts and each count covers that press
    // alone.
    void again() {
        set_num(f.instances_Data_editor, 7, 0);
        h.clear_records();
    }
};

// Each toggle is pressed twice starting from 0. The first press must give 1 and the second 0, both
// in the file and in number k of the case's object, with one recolour call per press; for "grid"
// the first call ends "integer 1, table {string m_settings_grid_no, string m_settings_grid})".
TEST_F(SettingsMenu, ToggleButtonsFlipWriteAndRecolour) {
    struct Case {
        const char* button;
        const char* key;
        const char* labels;  // the table given with the value, if any
        InstanceList& object;
        int k;
    };
    for (const Case& c :
         {Case{"grid", "grid", ", table {string m_settings_grid_no, string m_settings_grid}", f.instances_Data_general_4, 0},
          Case{"hand", "m_hand", ", table {string m_settings_hand_right, string m_settings_hand_left}",
               f.instances_Data_controls_editor_3, 20},
          Case{"shake", "shake", "", f.instances_Data_general_4, 20},
          Case{"restartask", "restartask", "", f.instances_Data_general_4, 4},
          Case{"fullscreen", "fullscreen", "", f.instances_Debug_list, 0},
          Case{"wobble", "wobble", ", table {string m_settings_wobble, string m_settings_wobble_no}",
               f.instances_Data_general_4, 1},
          Case{"pointers", "m_pointers", ", table {string m_settings_pointers_on, string m_settings_pointers_off}",
               f.instances_Data_controls_editor_3, 21},
          Case{"particles", "particles", ", table {string m_settings_particles, string m_settings_particles_no}",
               f.instances_Data_general, 22},
          Case{"contrast", "contrast", "", f.instances_Data_colours, 1},
          Case{"blinking", "blinking", "", f.instances_Data_general_5, 24}}) {
        set_num(c.object, c.k, 0);
        // Built once per case and completed on each press with the value and the labels; with
        // empty labels the call ends right after the value.
        std::string colour = "updatebuttoncolour(" + fixed_arg(button(c.button));
        for (int expected : {1, 0}) {
            again();
            press("settings", c.button);
            EXPECT_EQ(setting(c.key), expected) << c.button;
            EXPECT_EQ(num(c.object, c.k), expected) << c.button;
            EXPECT_EQ(times_called(colour + ", integer " + std::to_string(expected) + c.labels + ")"), 1) << c.button;
            EXPECT_TRUE(handled());
        }
    }
}

// Number 22 of Data_general going from 0 to 1 is the change this test calls turning particles off.
// The "grid" press shows that another toggle leaves the particle standing.
TEST_F(SettingsMenu, TurningParticlesOffRemovesTheLevelsParticles) {
    set_num(f.instances_Data_general, 22, 0);
    FrameObject* particle = create_instance(f.instances_Level_particle, 0, 0, 1);
    button("grid");
    press("settings", "grid");
    EXPECT_FALSE(particle->flags & object_destroyed);
    button("particles");
    // The grid press left number 7 set, so it is cleared before the particles press.
    again();
    press("settings", "particles");
    EXPECT_TRUE(particle->flags & object_destroyed);
}

// The names are set directly and the loop runs once with no button instance made, so the press
// stays unhandled and "grid" reads the -9 fallback.
TEST_F(SettingsMenu, AButtonWithoutItsInstanceIsLeftOpen) {
    set_str(f.instances_Data_editor, 2, str_settings);
    set_str(f.instances_Data_editor_2, 2, str_grid);
    set_num(f.instances_Data_editor_2, 7, 0);
    f.run_loop<Loop::buttonpress>(1);
    EXPECT_FALSE(handled());
    EXPECT_EQ(setting("grid"), -9);
}

// A zoom of 2, outside the 0 and 1 the choices write, is still flipped by "zoom" and gives -1.
// "zoom3" writes 2 but leaves number 3 of Data_sprite at 0, unlike zoom1 and zoom2, and selects
// entry 3.
TEST_F(SettingsMenu, ZoomFlipsAnyValueAndTheChoicesSelectByMode) {
    set_num(f.instances_Data_general_4, 10, 2);
    press("settings", "zoom");
    EXPECT_EQ(setting("zoom"), -1);
    again();
    press("settings", "zoom3");
    EXPECT_EQ(setting("zoom"), 2);
    EXPECT_EQ(num(f.instances_Data_sprite, 3), 0);
    EXPECT_EQ(times_called("makeselection(table {string zoom2, string zoom1, string zoom3}, integer 3)"), 1);
}

// Mode is number 2 of Data_general and transition is number 18. Mode 1 leaves even during a
// transition, with row 1; mode 0 leaves with row 3 and mode 3 with row 2; mode 0 during a
// transition stays and keeps row 9. Only mode 1 sets group_title and the "settings" cursor.
TEST_F(SettingsMenu, ReturnLeavesByGameMode) {
    struct Case {
        double mode, transition;
        bool leaves;
        double row;
    };
    for (const Case& c : {Case{1, 1, true, 1}, Case{0, 0, true, 3}, Case{3, 0, true, 2}, Case{0, 1, false, 9}}) {
        again();
        f.group_title = 0;
        set_num(f.instances_Data_general, 2, c.mode);
        set_num(f.instances_Data_general, 18, c.transition);
        set_num(f.instances_Data_editor_2, 2, 9);
        press("settings", "return");
        EXPECT_EQ(times_called("closemenu()"), c.leaves ? 1 : 0) << c.mode;
        EXPECT_EQ(num(f.instances_Data_editor_2, 2), c.row) << c.mode;
        EXPECT_EQ(str(f.instances_Data_editor_4, 8) == "settings", c.mode == 1) << "the title's cursor on its opener";
        // Cleared so the next pass's cursor check depends only on that pass.
        set_str(f.instances_Data_editor_4, 8, empty_string);
        EXPECT_EQ(f.group_title, c.mode == 1 ? 1 : 0);
    }
}

// The press is unhandled until number 5 of Data_general holds str_n; after that it writes 1 and
// selects entry 2 of a list whose first entry is empty.
TEST_F(SettingsMenu, TheStickSwitchIsOnlyTheNEditions) {
    press("settings", "disable_stick");
    EXPECT_FALSE(handled());
    set_str(f.instances_Data_general, 5, str_n);
    press("settings", "disable_stick");
    EXPECT_EQ(setting("disablestick"), 1);
    EXPECT_EQ(times_called("makeselection(table {string , string disable_stick}, integer 2)"), 1);
}

// The order zoom2, zoom1, zoom3 gives the indexes: zoom1 writes mode 1 and selects 2, while zoom2
// writes 0 and selects 1. Both put the mode in number 10 of Data_general_4 and set the sprite's
// number 3 to 2.
TEST_F(SettingsMenu, TheZoomChoicesSelectTheirMode) {
    struct Case {
        const char* button;
        int mode, index;
    };
    // Made once; its number 21 is reset to 0 on each pass, so the 7 comes from that press.
    FrameObject* unit = create_instance_by_name(RuntimeString("object003"), 0, 0, 0);
    for (const Case& c : {Case{"zoom1", 1, 2}, Case{"zoom2", 0, 1}}) {
        set_num(f.instances_Data_sprite, 3, 0);
        set_num(unit, 21, 0);
        again();
        press("settings", c.button);
        EXPECT_EQ(num(unit, 21), 7) << "the level's units are placed again";
        EXPECT_EQ(setting("zoom"), c.mode) << c.button;
        EXPECT_EQ(num(f.instances_Data_general_4, 10), c.mode) << c.button;
        EXPECT_EQ(num(f.instances_Data_sprite, 3), 2) << c.button;
        EXPECT_EQ(times_called("makeselection(table {string zoom2, string zoom1, string zoom3}, integer " +
                               std::to_string(c.index) + ")"),
                  1)
            << c.button;
    }
}

// The submenus of the settings and controls menus open only outside a transition.
TEST_F(SettingsMenu, SubmenuButtonsWaitForTheTransition) {
    struct Case {
        const char* menu;
        const char* button;
        const char* submenu;
    };
    for (const Case& c : {Case{"settings", "language", "languages"}, Case{"settings", "controls", "controls"},
                          Case{"controls", "gamepad", "gamepad"}, Case{"controls", "keyboard", "keyboard"}}) {
        SCOPED_TRACE(c.button);
        // With transition 1 the press is unhandled, makes no call and keeps row 9; with 0 it opens
        // only the named submenu and sets the row to 0.
        for (double transition : {1, 0}) {
            again();
            set_num(f.instances_Data_general, 18, transition);
            set_num(f.instances_Data_editor_2, 2, 9);
            press(c.menu, c.button);
            EXPECT_EQ(handled(), transition == 0);
            EXPECT_EQ(menu_calls(), transition == 0 ? std::vector<std::string>{"submenu(string " + std::string(c.submenu) + ")"}
                                                    : std::vector<std::string>{});
            EXPECT_EQ(num(f.instances_Data_editor_2, 2), transition == 0 ? 0 : 9);
        }
    }
}

}  // namespace
