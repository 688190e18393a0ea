// Small loops of the menus: the settings sliders stepped by the direction controls, the level
// size counters, and the switch from the editor into playing its level.
#include "../buttons/button_fixture.h"

#include "objects/data_objects.h"

namespace {

// Fixture whose helpers build editor sliders and select one menu item. Each test can then run a
// single loop against a known selection and read back the slider's number 5.
class MenuLoops : public ButtonTest {
protected:
    // Makes an Editor_slider. Its text 0 names it, and numbers 5, 6 and 7 hold its value, lower
    // bound and upper bound, so a step past either bound can be checked against number 5.
    FrameObject* slider(const char* name, double value, double low, double high) {
        FrameObject* o = make(f.instances_Editor_slider);
        set_str(o, 0, RuntimeString(name));
        set_num(o, 5, value);
        set_num(o, 6, low);
        set_num(o, 7, high);
        return o;
    }
    // Writes the menu name to Data_editor text 2 and the item name to Data_editor_2 text 2, and
    // sets Data_editor_2 number 7 back to 0 before every step.
    void highlight(const char* menu, const char* name) {
        set_str(f.instances_Data_editor, 2, RuntimeString(menu));
        set_str(f.instances_Data_editor_2, 2, RuntimeString(name));
        set_num(f.instances_Data_editor_2, 7, 0);
    }
};

TEST_F(MenuLoops, SlidersStepWithinTheirRangeAndTheSettingsOnesAreWritten) {
    // The settings file is loaded first so that ini_value reads what the slider step writes,
    // rather than the -1 default.
    newest_ini(f.instances_Ini_settings)->load(RuntimeString("./SettingsC.txt"), false);
    FrameObject* music = slider("music", 0, 0, 100);
    highlight("settings", "music");
    f.run_loop<Loop::sliderleft>(1);
    EXPECT_EQ(num(music, 5), 0) << "at its lowest it stays";
    EXPECT_EQ(ini_value(f.instances_Ini_settings, str_settings, str_music, -1), 0) << "and is written all the same";
    EXPECT_EQ(h.call_names(), std::vector<std::string>{}) << "the settings sliders are not reported";

    highlight("settings", "music");
    f.run_loop<Loop::sliderright>(1);
    EXPECT_EQ(ini_value(f.instances_Ini_settings, str_settings, str_music, -1), 1);

    // Range 0 to 5 with value 5: a right step stays at 5. Unlike the music slider, this one is
    // reported through slidermoved with its name, its fixed value and the value 5, and it sets
    // Data_general number 14 to 1.
    FrameObject* zoom = slider("zoomlevel", 5, 0, 5);
    highlight("settings", "zoomlevel");
    f.run_loop<Loop::sliderright>(1);
    EXPECT_EQ(num(zoom, 5), 5);
    EXPECT_EQ(h.calls.back().text(), "slidermoved(string zoomlevel, " + fixed_arg(zoom) + ", integer 5, integer 1)");
    EXPECT_EQ(num(f.instances_Data_general, 14), 1);

    // Each settings slider steps both ways; the delay slider waits longer before its next step.
    struct Case {
        const char* name;
        double cooldown;
    };
    // Each slider starts at 3 within 0 to 10. A left step gives 2, then a right step from 2 gives
    // 3. Number 14 is reset to 0 before each step, so the cooldown checked (1, or 5 for delay)
    // comes from that step alone.
    for (const Case& c : {Case{"music", 1}, Case{"sound", 1}, Case{"delay", 5}}) {
        FrameObject* o = slider(c.name, 3, 0, 10);
        for (auto [loop, value] : {std::pair{Loop::sliderleft, 2}, std::pair{Loop::sliderright, 3}}) {
            set_num(f.instances_Data_general, 14, 0);
            highlight("settings", c.name);
            f.run_loop(loop, 1);
            EXPECT_EQ(num(o, 5), value) << c.name;
            EXPECT_EQ(num(f.instances_Data_general, 14), c.cooldown) << c.name;
        }
        o->destroy();
    }
    // The editor's own slider locks its menu.
    f.group_editor = 1;
    FrameObject* autodelay = slider("autodelay", 3, 0, 10);
    highlight("editorsettingsmenu", "autodelay");
    // Cleared so that the 4 read afterwards can only come from this step.
    set_num(f.instances_Data_editor, 7, 0);
    f.run_loop<Loop::sliderleft>(1);
    EXPECT_EQ(num(autodelay, 5), 2);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 4) << "the menu waits";
}

// The width and height come from the newest comma StringParser and lose a border of 2 each: "14,8"
// gives 12 and 6. With "14" alone, the height element is missing and reads 0, so its counter shows
// 0 - 2 = -2.
TEST_F(MenuLoops, SizeCountersShowTheSizeLessTheBorder) {
    f.group_editor = 1;
    FrameObject* w = make(f.instances_Editor_counter);
    set_str(w, 0, RuntimeString("levelw"));
    FrameObject* h_counter = make(f.instances_Editor_counter);
    set_str(h_counter, 0, RuntimeString("levelh"));
    static_cast<StringParser*>(f.instances_String_Parser_comma.newest)->set_source(RuntimeString("14,8"));
    f.run_loop<Loop::setlevelsizecounters>(1);
    EXPECT_EQ(num(w, 0), 12);
    EXPECT_EQ(num(h_counter, 0), 6);
    static_cast<StringParser*>(f.instances_String_Parser_comma.newest)->set_source(RuntimeString("14"));
    f.run_loop<Loop::setlevelsizecounters>(1);
    EXPECT_EQ(num(h_counter, 0), -2) << "a missing element counts as 0";
}

TEST_F(MenuLoops, PlayTestSwitchesFromTheEditorToItsLevel) {
    f.group_editor = 1;
    set_str(f.instances_Data_editor, 1, RuntimeString("wood"));
    set_str(f.instances_Data_editor, 3, RuntimeString("3level"));
    FrameObject* selector = make(f.instances_Editor_currobjlist_selector);
    // Data_editor number 14 is raised to at least 1: context 0 becomes 1, while 3 stays 3. Two
    // runs account for changemenu twice and clearunits four times.
    for (double context : {0.0, 3.0}) {
        set_num(f.instances_Data_editor, 14, context);
        f.run_loop<Loop::testlevel>(1);
        EXPECT_EQ(num(f.instances_Data_editor, 14), std::max(context, 1.0));
    }
    EXPECT_TRUE(f.group_ingame);
    EXPECT_FALSE(f.group_editor);
    // The editor's texts 1 and 3 are copied into Data_general texts 1 and 2 for the level that is
    // started.
    EXPECT_EQ(str(f.instances_Data_general, 1), "wood");
    EXPECT_EQ(str(f.instances_Data_general, 2), "3level");
    EXPECT_EQ(times_called("changemenu(string ingame)"), 2);
    EXPECT_EQ(times_called("clearunits()"), 4) << "the switch's own and the level start's, each time";
    EXPECT_FALSE(selector->flags & object_visible);
}

TEST_F(MenuLoops, TheLevelSizeFramesGoTogether) {
    f.group_editor = 1;
    std::vector<FrameObject*> frames_made{make(f.instances_Editor_levelsizeframe), make(f.instances_Editor_levelsize_w),
                                          make(f.instances_Editor_levelsize_h)};
    // A single run destroys every kind of frame that was made, not just the one the loop is named
    // after.
    f.run_loop<Loop::levelsize_delete>(1);
    for (FrameObject* o : frames_made) EXPECT_TRUE(o->flags & object_destroyed);
}

// The scripts' "clearunits" sees the game already switched to play: the pause background hidden,
// mode 0, the editor's set mode and its number 1 cleared.
TEST_F(MenuLoops, PlayTestClearsTheUnitsOnceTheGameIsInPlay) {
    // Nonzero values go in first, so reading 0 in the script proves that the switch cleared them
    // before clearunits ran.
    f.group_editor = 1;
    set_num(f.instances_Data_general, 2, 5);
    set_num(f.instances_Data_editor, 0, 2);
    set_num(f.instances_Data_editor, 1, 3);
    FrameObject* background = f.instances_Pausemenu_background.newest;
    // Asserted because the background is dereferenced and proxied below.
    ASSERT_NE(background, nullptr);
    background->set_visible(true);
    // Builds a Lua expression for an object from its fixed value. The script's values[k+1] reads
    // number k, so values[3] is Data_general number 2, which was set to 5 above.
    auto proxy = [](FrameObject* o) { return "mmf.newObject(" + lua_number(fixed_value(o)) + ")"; };
    const std::string general = proxy(f.instances_Data_general.newest), editor = proxy(f.instances_Data_editor.newest);
    // The level start calls it again: the first call is the switch's own.
    h.run_script("playtest_seen = nil");
    h.define("clearunits", "function() playtest_seen = rawget(_G, 'playtest_seen') or {" + general + ".values[3], " +
                               editor + ".values[1], " + editor + ".values[2], " + proxy(background) + ".visible} end");
    f.run_loop<Loop::testlevel>(1);
    EXPECT_EQ(h.results("table.unpack(playtest_seen)"),
              (std::vector<std::string>{"integer 0", "integer 0", "integer 0", "boolean false"}));
}

}  // namespace
