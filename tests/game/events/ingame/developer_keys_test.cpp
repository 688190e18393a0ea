// The developer shortcuts: off without the settings, the keys' calls with "debug" on, opening
// every level and path with "debug_openall", completing the opened levels into the save file,
// closing the paths' gates, and the grid cell under a click.
#include <SDL.h>

#include <algorithm>

#include "game/events/ingame/map_test.h"
#include "objects/data_objects.h"

namespace {

class MapDeveloperKeys : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The keys act only while the window has focus, so every test starts focused and the first
        // test takes focus away itself.
        h.set_focus(true);
    }
    // Writes the value under the "settings" section of the settings ini, where the events read
    // "debug" and "debug_openall".
    void setting(const char* item, int value) {
        ini_set_value(f.instances_Ini_settings, str_settings, RuntimeString(item), value);
    }
    // The keys pressed together in one tick (held keys first); the calls of the tick.
    Strings keys(std::initializer_list<int> held, int pressed) {
        // Held keys go down before the last key so that all of them are down in the same tick.
        for (int k : held) h.press_key(k);
        h.press_key(pressed);
        Strings calls = tick_calls();
        // Everything is released and one more tick runs, so the next call starts with every key up
        // and its keys count as new presses.
        for (int k : held) h.release_key(k);
        h.release_key(pressed);
        h.tick();
        return calls;
    }
    Strings click(int x, int y) {
        h.move_mouse(x, y);
        h.press_mouse(1);
        Strings calls;
        // Only the calls whose text starts with "debugpoint(" are kept; rfind from position 0
        // tests just that prefix.
        for (const std::string& t : tick_calls())
            if (t.rfind("debugpoint(", 0) == 0) calls.push_back(t);
        h.release_mouse(1);
        h.tick();
        return calls;
    }
    static bool has(const Strings& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
};

TEST_F(MapDeveloperKeys, TheKeysActOnlyWithTheDebugSettingAndTheWindowFocused) {
    auto* list = static_cast<ListObject*>(f.instances_Debug_list.newest);
    ASSERT_NE(list, nullptr);
    FrameObject* unit = make("object000");
    set_flag(unit, 9, true);
    EXPECT_FALSE(has(keys({}, SDLK_v), "listrules()"));
    EXPECT_FALSE(has(keys({SDLK_LCTRL}, SDLK_m), "victory()"));
    EXPECT_TRUE(click(50, 50).empty());

    setting("debug", 1);
    // A stale line shows that "listrules" empties the debug list as well as making its call.
    list->add_line(RuntimeString("old rule"));
    EXPECT_TRUE(has(keys({}, SDLK_v), "listrules()"));
    EXPECT_EQ(list->get_count(), 0);
    EXPECT_FALSE(has(keys({}, SDLK_m), "victory()")) << "without Control";
    // A value of 2 here blocks Control+M, as the message below says.
    set_num(f.instances_Data_editor, 14, 2);
    EXPECT_FALSE(has(keys({SDLK_LCTRL}, SDLK_m), "victory()")) << "verifying for an upload";
    set_num(f.instances_Data_editor, 14, 0);
    // The victory shortcut also clears flag 9 of the unit, which is set beforehand so the change
    // can be seen.
    EXPECT_TRUE(flag(unit, 9));
    EXPECT_TRUE(has(keys({SDLK_LCTRL}, SDLK_m), "victory()"));
    EXPECT_FALSE(flag(unit, 9));
    h.set_focus(false);
    EXPECT_FALSE(has(keys({}, SDLK_v), "listrules()"));
    EXPECT_FALSE(has(keys({SDLK_LCTRL}, SDLK_m), "victory()"));
}

TEST_F(MapDeveloperKeys, OpenAllOpensEveryLevelAndPathOfTheMap) {
    FrameObject* closed = make("level");
    FrameObject* done = make("level");
    FrameObject* path = make("path");
    // Value 11 is each object's open state: the closed, hidden level at 0 goes to 2 and is shown,
    // the path at -2 goes to 2, and the level already at 3 keeps it.
    set_num(closed, 11, 0);
    closed->set_visible(false);
    set_num(done, 11, 3);
    set_num(path, 11, -2);
    h.tick();
    EXPECT_EQ(num(closed, 11), 0) << "off by default";
    setting("debug_openall", 1);
    h.tick();
    EXPECT_EQ(num(closed, 11), 2);
    EXPECT_TRUE(closed->flags & object_visible);
    EXPECT_EQ(num(done, 11), 3);
    EXPECT_EQ(num(path, 11), 2);
}

TEST_F(MapDeveloperKeys, CompletingStoresTheOpenedLevelsInTheSaveFile) {
    // The save starts with only "1level" at 2; completing raises opened levels from 2 to 3 and
    // writes just those, so "2level" at 0 stays out of the file.
    open_save("0ke.ki", "[lake]\r\n1level=2\r\n");
    set_world("lake", "map");
    setting("debug", 1);
    FrameObject* opened = make("level");
    FrameObject* hidden = make("level");
    set_str(opened, 3, RuntimeString("1level")), set_num(opened, 11, 2);
    set_str(hidden, 3, RuntimeString("2level")), set_num(hidden, 11, 0);
    keys({SDLK_LCTRL}, SDLK_BACKSLASH);
    EXPECT_EQ(num(opened, 11), 2) << "Shift is needed too";
    keys({SDLK_LCTRL, SDLK_LSHIFT}, SDLK_BACKSLASH);
    EXPECT_EQ(num(opened, 11), 3);
    EXPECT_EQ(num(hidden, 11), 0);
    EXPECT_EQ(saved("0ke.ki", "lake", "1level"), "3");
    EXPECT_EQ(saved("0ke.ki", "lake", "2level"), "<missing>");
}

TEST_F(MapDeveloperKeys, ControlGClosesTheObjectsThePathsHold) {
    setting("debug", 1);
    FrameObject* unit = make("object000");
    FrameObject* path = make("path");
    FrameObject* empty_path = make("path");
    // The path holds the unit through its fixed value in slot 16; Control+G sets that unit's state
    // to -2, and a path holding nothing keeps its own state.
    set_num(path, 16, fixed_value(unit));
    set_num(unit, 11, 2);
    set_num(empty_path, 11, 1);
    keys({SDLK_LCTRL}, SDLK_g);
    EXPECT_EQ(num(unit, 11), -2);
    EXPECT_EQ(num(empty_path, 11), 1);
}

// Cells of 24 pixels from the grid's corner, truncated toward zero.
TEST_F(MapDeveloperKeys, AClickReportsTheCellUnderTheMouse) {
    setting("debug", 1);
    FrameObject* corner = single(f.instances_Game_topleft, "Game_topleft");
    corner->set_position(100, 50);
    // From the corner (100, 50): (90 - 100) / 24 = -0.42 gives 0 and (100 - 50) / 24 = 2.08 gives
    // 2; (70, 50) gives -1.25, so -1; (172, 49) gives 3 and -0.04, so 0.
    EXPECT_EQ(click(90, 100), Strings{"debugpoint(integer 0, integer 2)"});
    EXPECT_EQ(click(70, 50), Strings{"debugpoint(integer -1, integer 0)"});
    EXPECT_EQ(click(100 + 24 * 3, 49), Strings{"debugpoint(integer 3, integer 0)"});
    set_num(f.instances_Data_general, 2, 5);
    EXPECT_TRUE(click(90, 100).empty()) << "not in the editor";
}

}  // namespace
