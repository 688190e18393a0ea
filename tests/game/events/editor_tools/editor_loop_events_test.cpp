// Editor loop events: the edited object turned to its stored direction, a pick from the
// current-object list, and the border cells of the level area emptied.
#include <SDL.h>

#include "../in_game_test.h"

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/ini.h"
#include "objects/tile_map.h"

namespace {

class EditorLoopEvents : public InGameTest<> {
protected:
    void SetUp() override {
        InGameTest<>::SetUp();
        // The tests run loops with the editor group on and the in-game group off, so only editor
        // events take part unless a test switches the groups.
        f.group_ingame = 0;
        f.group_editor = 1;
    }
};

TEST_F(EditorLoopEvents, OnlyTurnableKindsTakeTheirStoredDirection) {
    struct Case {
        double kind;
        int32_t direction;
    };
    // Number 5 holds the stored direction 3. Kinds 0, 2 and 3 show it as direction 24, while kind
    // 1 keeps direction 0.
    for (const Case& c : {Case{0, 24}, Case{1, 0}, Case{2, 24}, Case{3, 24}}) {
        FrameObject* o = make("object002");
        set_num(o, 2, c.kind);
        set_num(o, 5, 3);
        // Number 5 of the tile placer names the object under the cursor by its fixed value, which
        // is how the loop finds what to turn.
        set_num(f.instances_Editor_tileplacer, 5, fixed_value(o));
        f.run_loop<Loop::updateobjdir>(1);
        EXPECT_EQ(o->get_direction(), c.direction) << c.kind;
    }
    // This pass has no expectation: it only runs the loop with no object named.
    set_num(f.instances_Editor_tileplacer, 5, 0);  // no object under the cursor
    f.run_loop<Loop::updateobjdir>(1);
}

TEST_F(EditorLoopEvents, APickCallsTheScriptsAndPlacesTheControlRing) {
    set_str(f.instances_Data_editor, 2, str_currobjlist);
    set_num(f.instances_Data_editor, 1, 3);
    FrameObject* button = make("Editor_objlistbutton");
    set_str(button, 0, RuntimeString("12,rock"));
    FrameObject* up = make("ControlIcon");
    FrameObject* left = make("ControlIcon");
    for (FrameObject* o : {up, left}) {
        set_num(o, 7, 400);
        set_num(o, 8, 300);
    }
    set_num(up, 11, 90);
    set_num(left, 11, 180);
    h.answer("editor_pickobj", {"'object012'"});

    // A held left Control blocks the pick even with the list open and a button under its cursor.
    h.press_key(SDLK_LCTRL);
    h.tick();
    // The editor group is switched on again after each tick so the direct event call is not left
    // out by whatever the tick set.
    f.group_editor = 1;
    // The list finds the button under its cursor afresh every tick.
    set_num(f.instances_Data_editor_3, 22, fixed_value(button));
    h.clear_records();
    f.currobjlist_pick();
    EXPECT_TRUE(h.calls.empty()) << "left Control held";
    h.release_key(SDLK_LCTRL);
    h.tick();
    f.group_editor = 1;
    set_num(f.instances_Data_editor_3, 22, fixed_value(button));
    h.clear_records();
    // The list is swapped for the editor menu to show the pick needs the current-object list. It
    // is restored before the successful pick.
    set_str(f.instances_Data_editor, 2, str_editor);
    f.currobjlist_pick();
    EXPECT_TRUE(h.calls.empty()) << "only in the list";
    set_str(f.instances_Data_editor, 2, str_currobjlist);

    // The pick hides both overlays, so they are made visible first to prove it.
    f.instances_Pausemenu_background.newest->set_visible(true);
    f.instances_Intro_selector.newest->set_visible(true);
    f.currobjlist_pick();
    EXPECT_FALSE(f.instances_Pausemenu_background.newest->flags & object_visible);
    EXPECT_FALSE(f.instances_Intro_selector.newest->flags & object_visible);
    ASSERT_GE(h.calls.size(), 2u);
    // The button's text "12,rock" reaches the script split at the comma, as an integer and a
    // string.
    EXPECT_EQ(h.calls[0].text(), "editor_pickobj(integer 12, string rock)");
    EXPECT_EQ(h.calls[1].name, "closemenu");
    EXPECT_EQ(str(f.instances_Data_editor, 5), RuntimeString("object012"));
    EXPECT_EQ(str(f.instances_Data_editor, 9), RuntimeString("object012"));
    EXPECT_EQ(num(f.instances_Data_editor, 7), 10);
    // Both icons start at (400, 300). The one at angle 90 moves 240 up to y 60, and the one at 180
    // moves 240 left to x 160.
    EXPECT_EQ(position_x(up), 400);
    EXPECT_EQ(position_y(up), 60);
    EXPECT_EQ(position_x(left), 160);
    EXPECT_EQ(position_y(left), 300);
}

TEST_F(EditorLoopEvents, TheEdgesAreClearedWithinEachLayer) {
    auto* map = static_cast<TileMap*>(f.instances_Tile_Map.newest);
    ASSERT_NE(map, nullptr);
    // Two fresh 4 x 3 layers, each filled with tile 1, show that every layer is cleared and not
    // just the selected one.
    map->delete_all_layers();
    map->add_layer(4, 3);
    map->add_layer(4, 3);
    for (int layer = 0; layer < 2; ++layer) {
        map->select_layer(layer);
        map->fill_tiles(0, 0, 3, 2, 1, 1);
    }
    // With a level width of 9 the right border column lies past the layer's last column 3, so
    // column 3 keeps its tile. The height of 3 puts the borders on rows 0 and 2.
    set_num(f.instances_Data_general, 10, 9);  // wider than the layers
    set_num(f.instances_Data_general, 12, 3);
    f.run_loop<Loop::clearedges>(1);
    for (int layer = 0; layer < 2; ++layer) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(map->get_tile_x(layer, x, 0), -1);
            EXPECT_EQ(map->get_tile_x(layer, x, 2), -1);
        }
        EXPECT_EQ(map->get_tile_x(layer, 0, 1), -1);
        EXPECT_EQ(map->get_tile_x(layer, 3, 1), 1) << "the right border lies outside the layer";
    }
    // A 1 x 1 level has cell (0, 0) as its only border, so only that cell is emptied.
    set_num(f.instances_Data_general, 10, 1);
    set_num(f.instances_Data_general, 12, 1);
    map->select_layer(0);
    map->fill_tiles(0, 0, 3, 2, 1, 1);
    f.run_loop<Loop::clearedges>(1);
    EXPECT_EQ(map->get_tile_x(0, 0, 0), -1) << "empty";
    EXPECT_EQ(map->get_tile_x(0, 1, 1), 1);
    EXPECT_EQ(map->get_tile_x(0, 1, 0), 1) << "beyond the level's width";
    EXPECT_EQ(map->get_tile_x(0, 0, 1), 1) << "below its height";
}

// The swap of the play-test: from the editor (mode 5) it tests the level, from play (mode 0) it
// returns, only while number 14 of Data_general is 0; both mark Data_editor_4 0 with -1.
TEST_F(EditorLoopEvents, TheSwapTestsFromTheEditorAndReturnsFromPlay) {
    struct Case {
        double mode, lock;
        int tests, returns;
    } cases[] = {{5, 0, 1, 0}, {0, 0, 0, 1}, {5, 5, 0, 0}, {0, 1, 0, 0}, {4, 0, 0, 0}};
    for (const Case& c : cases) {
        f.group_editor = 1;
        f.group_ingame = 0;
        set_num(f.instances_Data_general, 2, c.mode);
        set_num(f.instances_Data_general, 14, c.lock);
        // The 7 marks number 0 as untouched. It must read -1 after either loop runs and stay 7
        // otherwise.
        set_num(f.instances_Data_editor_4, 0, 7);
        h.clear_records();
        f.run_loop<Loop::swapeditor>(1);
        EXPECT_EQ(h.pass_count("loop_testlevel"), c.tests) << c.mode << " " << c.lock;
        EXPECT_EQ(h.pass_count("loop_returntoeditor"), c.returns) << c.mode << " " << c.lock;
        EXPECT_EQ(num(f.instances_Data_editor_4, 0), c.tests + c.returns ? -1 : 7) << c.mode << " " << c.lock;
    }
}

// The pairing switch flips, and the settings keep it plus one (0 and missing mean "as it is").
TEST_F(EditorLoopEvents, ThePairingSwitchFlipsAndIsKeptPlusOne) {
    INI* settings = static_cast<INI*>(f.instances_Ini_settings.newest);
    // Starting from 0, the first run flips to 1 and stores 2, and the second flips back to 0 and
    // stores 1.
    set_num(f.instances_Data_editor_2, 12, 0);
    for (double expected : {1.0, 0.0}) {
        h.clear_records();
        f.run_loop<Loop::changedopairs>(1);
        EXPECT_EQ(num(f.instances_Data_editor_2, 12), expected);
        // The default -1 makes a missing key fail the check.
        EXPECT_EQ(settings->get_value(str_editor, str_dopairs, -1), expected + 1);
        ASSERT_EQ(h.calls.size(), 1u);
        EXPECT_EQ(h.calls[0].text(), "changemenu(string currobjlist_update)");
    }
    // With the editor group off the value stays at 0, where a run would have flipped it to 1.
    f.group_editor = 0;
    f.run_loop<Loop::changedopairs>(1);
    EXPECT_EQ(num(f.instances_Data_editor_2, 12), 0) << "only in the editor";
}

// The level icons' labels marked with flag 1 are hidden by "hideicons"; "disablebuttons" holds
// every menu button with its fixed highlight.
TEST_F(EditorLoopEvents, IconLabelsHideAndMenuButtonsAreHeld) {
    FrameObject* marked = make("Editor_levelnum");
    set_flag(marked, 1, true);
    FrameObject* plain = make("Editor_levelnum");
    for (FrameObject* o : {marked, plain}) o->set_visible(true);
    // The hide event needs the editor group, so with it off the marked label stays shown.
    f.group_editor = 0;
    f.run_loop<Loop::hideicons>(1);
    EXPECT_TRUE(marked->flags & object_visible) << "only in the editor";
    f.group_editor = 1;
    f.run_loop<Loop::hideicons>(1);
    EXPECT_FALSE(marked->flags & object_visible);
    EXPECT_TRUE(plain->flags & object_visible);
    // "removeicons" destroys the same labels.
    f.run_loop<Loop::removeicons>(1);
    EXPECT_TRUE(destroyed(marked));
    EXPECT_FALSE(destroyed(plain));

    FrameObject* button = make("Editor_editorbutton");
    FrameObject* other = make("Editor_levelbutton");
    // Two different button kinds both end with number 12 set to 1.
    f.run_loop<Loop::disablebuttons>(1);
    EXPECT_EQ(num(button, 12), 1);
    EXPECT_EQ(num(other, 12), 1);
}

}  // namespace
