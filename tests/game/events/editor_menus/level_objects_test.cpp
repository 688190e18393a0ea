// The world map's objects in the editor: E over a level marker opens the level, markers of closed
// levels are faint, the path set-up menu keeps its objects in order, and the developer keys.
#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/events/editor_tools/editor_tools_test.h"
#include "game/events/interface_test.h"
#include "objects/data_objects.h"
#include "objects/ini.h"
#include "objects/tile_map.h"

namespace {

class LevelObjects : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        f.group_editor = 1;
        set_str(f.instances_Data_editor, 2, str_editor);
        set_num(f.instances_Data_general, 14, 0);  // no play-test cooldown
    }
    void press(int key, int held = 0) {
        if (held) h.press_key(held);
        h.press_key(key);
        h.tick();
        h.release_key(key);
        if (held) h.release_key(held);
    }
    // The object placed on map cell (x, y) of the current layer and the mouse over it: the map
    // cursor names it as the unit under it.
    void point_at(FrameObject* o, int x, int y) {
        set_num(o, 0, 3);
        set_num(o, 3, x);
        set_num(o, 4, y);
        set_num(o, 8, num(f.instances_Data_editor, 8));
        mouse_on_cell(h, x, y);
    }
    void debug_setting_on() {
        static_cast<INI*>(f.instances_Ini_settings.newest)->set_value(str_settings, str_debug, 1);
    }
};

TEST_F(LevelObjects, EOverALevelMarkerOpensThatLevel) {
    FrameObject* path = make("path");
    point_at(path, 2, 2);
    press(SDLK_e);
    EXPECT_TRUE(calls_of({"clearunits", "changemenu"}).empty()) << "a path is no level";

    FrameObject* marker = make("level");
    set_str(marker, 3, RuntimeString("12level"));
    point_at(marker, 3, 2);
    // Not while something is held or the level-click mode sets the map's start level.
    for (auto [k, value] : {std::pair{0, 1.0}, {1, 2.0}}) {
        set_num(f.instances_Data_editor, k, value);
        press(SDLK_e);
        set_num(f.instances_Data_editor, k, 0);
        EXPECT_EQ(h.pass_count("loop_fullsave"), 0) << k;
    }
    FrameObject* label = make("Editor_levelnum");
    FrameObject* selector = f.instances_Editor_selector.newest;
    FrameObject* number = make("Editor_number");
    set_num(f.instances_Data_editor_3, 9, 2);
    set_num(f.instances_Data_editor_3, 15, 1);
    h.clear_records();
    press(SDLK_e);
    EXPECT_EQ(calls_of({"clearunits", "clearobjlist", "changemenu"}),
              (std::vector<std::string>{"clearunits", "clearobjlist", "changemenu"}));
    for (const RecordedCall& c : h.calls) {
        if (c.name == "changemenu") {
            EXPECT_EQ(c.args, (std::vector<std::string>{"string editor"}));
        }
    }
    EXPECT_EQ(h.pass_count("loop_fullsave"), 1);
    EXPECT_EQ(h.pass_count("loop_clear"), 1);
    EXPECT_EQ(h.pass_count("loop_loadeditor"), 1);
    EXPECT_EQ(str(f.instances_Data_general, 2), "12level");
    EXPECT_EQ(str(f.instances_Data_editor, 3), "12level");
    EXPECT_EQ(num(f.instances_Data_editor_3, 15), 0) << "no unsaved changes in the level just opened";
    EXPECT_EQ(num(f.instances_Data_editor, 7), 4) << "set to 5, then counted down later in the tick";
    EXPECT_EQ(num(f.instances_Data_editor, 8), 2);
    EXPECT_TRUE(destroyed(label));
    EXPECT_TRUE(destroyed(number));
    // The opened level places the selector at its own cell: 12level has no data file, so cell (0, 0).
    EXPECT_EQ(num(selector, 3), 0);
    EXPECT_EQ(num(selector, 4), 0);

    h.calls.clear();
    press(SDLK_e);
    EXPECT_TRUE(calls_of({"clearunits"}).empty()) << "not while the menu cooldown runs";
}

// The marker's level row becomes the name of the level's files: one that would leave the game's
// folder opens nothing, so no later save of level data can go there.
TEST_F(LevelObjects, EOverAMarkerWhoseRowLeavesTheGameFolderOpensNothing) {
    FrameObject* marker = make("level");
    set_str(marker, 3, RuntimeString("../../../escape"));
    point_at(marker, 3, 2);
    set_str(f.instances_Data_general, 2, RuntimeString("open"));
    h.clear_records();
    press(SDLK_e);
    EXPECT_TRUE(calls_of({"clearunits", "clearobjlist", "changemenu"}).empty());
    EXPECT_EQ(h.pass_count("loop_loadeditor"), 0);
    EXPECT_EQ(str(f.instances_Data_general, 2), "open");
}

TEST_F(LevelObjects, ClosedLevelsAreFaintAndThePathSetUpMenuKeepsItsObjects) {
    FrameObject* closed = make("level");
    set_num(closed, 11, 0);
    FrameObject* open = make("level");
    h.tick();
    EXPECT_EQ(closed->colour >> 24, 135u);
    EXPECT_EQ(open->colour >> 24, 255u);

    set_str(f.instances_Data_editor, 2, str_setpath);
    FrameObject* path = make("path");
    FrameObject* number = make("Editor_number");
    set_str(number, 1, str_PathSetup);
    FrameObject* background = make("Editor_background");
    background->set_visible(false);
    set_num(f.instances_Data_editor, 12, fixed_value(path));
    set_num(f.instances_Data_editor, 16, 2);
    set_num(f.instances_Data_editor, 22, 3);
    set_num(f.instances_Data_editor, 23, 4);
    set_num(f.instances_Data_general, 9, 24);
    set_num(f.instances_Data_general, 10, 35);
    set_num(f.instances_Data_general, 12, 20);
    h.tick();
    EXPECT_EQ(num(path, 12), 2);
    EXPECT_EQ(num(path, 13), 3);
    EXPECT_EQ(num(path, 15), 4);
    EXPECT_EQ(num(number, 1), 4);
    EXPECT_TRUE(is_shown(background));
    EXPECT_FALSE(is_shown(f.instances_Editor_tileplacer.newest));
    // 24-pixel tiles on a 35 x 20 map, from the level area's top left at (188, -160).
    EXPECT_EQ(position_x(f.instances_Editor_Topleft.newest), int32_t(188 + 24 * 35 * 0.25 - 24));
    EXPECT_EQ(position_y(f.instances_Editor_Topleft.newest), int32_t(-160 + 20 * 24 * 0.4));

    // A value that names no path changes nothing.
    set_num(f.instances_Data_editor, 12, fixed_value(number));
    set_num(f.instances_Data_editor, 16, 9);
    h.tick();
    EXPECT_EQ(num(path, 12), 2);
    EXPECT_EQ(num(number, 12), 0);
}

TEST_F(LevelObjects, DeveloperKeysFollowTheDebugSettingOrTheEdition) {
    press(SDLK_v, SDLK_LCTRL);
    EXPECT_TRUE(calls_of({"editordebug"}).empty()) << "the debug setting is off";
    debug_setting_on();
    ListObject* debug_list = static_cast<ListObject*>(f.instances_Debug_list.newest);
    debug_list->add_line(RuntimeString("old"));
    press(SDLK_v, SDLK_LCTRL);
    press(SDLK_m, SDLK_LCTRL);
    EXPECT_EQ(calls_of({"editordebug", "fixspriteroot"}), (std::vector<std::string>{"editordebug", "fixspriteroot"}));
    EXPECT_EQ(debug_list->get_count(), 0);
    f.group_ingame = 1;
    h.calls.clear();
    press(SDLK_m, SDLK_LCTRL);
    press(SDLK_v, SDLK_LCTRL);
    EXPECT_TRUE(calls_of({"fixspriteroot", "editordebug"}).empty()) << "not while a level is played";
    f.group_ingame = 0;

    TileMap* map = static_cast<TileMap*>(f.instances_Tile_Map.newest);
    for (int i = 0; i < 3; ++i) map->add_layer(35, 20);
    h.clear_records();
    press(SDLK_g, SDLK_LCTRL);
    EXPECT_EQ(num(f.instances_Data_general, 10), 35) << "the room keys need the debug edition";
    set_str(f.instances_Data_general, 5, str_debug);
    press(SDLK_g, SDLK_LCTRL);
    EXPECT_EQ(num(f.instances_Data_general, 10), 30);
    EXPECT_EQ(num(f.instances_Data_general, 12), 18);
    for (int layer = 0; layer < 3; ++layer) {
        EXPECT_EQ(map->get_layer_width(layer), 30);
        EXPECT_EQ(map->get_layer_height(layer), 18);
    }
    EXPECT_EQ(h.pass_count("loop_roomsize"), 1);
    EXPECT_EQ(h.pass_count("loop_clearedges"), 1) << "the border cleared before the resize";
    press(SDLK_g, SDLK_LSHIFT);
    EXPECT_EQ(map->get_layer_width(2), 20);
    h.clear_records();
    press(SDLK_g, SDLK_SPACE);
    EXPECT_EQ(h.pass_count("loop_clearedges"), 1);
    EXPECT_EQ(h.pass_count("loop_roomsize"), 0);
}

}  // namespace
