// Moving the whole map with D, W, A, S or the controller, and clearing it with left Ctrl + Delete.
#include "game/events/editor_tools/editor_tools_test.h"
#include "objects/tile_map.h"

namespace {

using MapMoves = EditorToolTest;

TEST_F(MapMoves, AHeldKeyMovesTheMapAndWaitsForTheCooldown) {
    FrameObject* marker = make("Editor_multidir");
    // Mass-direction mode is on, with its marker, to show that a move ends it.
    set_flag(f.instances_Data_general_5, 1, true);
    h.press_key(SDLK_w);
    h.press_key(SDLK_d);
    h.tick();
    // Only one move is made: D's right (integer 0); the cooldown it starts stops W in the same
    // tick.
    EXPECT_EQ(calls_of({"editor_moveall"}), (Strings{"editor_moveall"})) << "right first; the cooldown stops up";
    EXPECT_EQ(args_of("editor_moveall"), (Strings{"integer 0"}));
    // A move sets the cooldown to 7 and number 15 of Data_editor_3 to 1.
    EXPECT_EQ(num(f.instances_Data_editor, 7), 7);
    EXPECT_EQ(num(f.instances_Data_editor_3, 15), 1);
    EXPECT_FALSE(flag(f.instances_Data_general_5, 1));
    EXPECT_TRUE(destroyed(marker));
    // The cooldown is cleared so the event can run again.
    set_num(f.instances_Data_editor, 7, 0);
    expect_shared_variant([&] { f.editor_moveall_key_right(); }, "move", 6);
    h.release_key(SDLK_d);
    h.release_key(SDLK_w);

    struct Case {
        const char* what;
        std::function<void()> setup;
    } blocked[] = {
        {"left Ctrl held", [&] { h.press_key(SDLK_LCTRL); }},
        {"controller cursor mode", [&] { set_num(f.instances_Data_controls_editor, 2, 1); }},
        {"a save's countdown", [&] { set_num(f.instances_Data_3d, 10, 3); }},
        {"another brush", [&] { set_num(f.instances_Data_editor, 1, 2); }},
        {"the tutorial", [&] { set_num(f.instances_Data_editor_4, 22, 1); }},
    };
    for (Case& c : blocked) {
        SCOPED_TRACE(c.what);
        // The cooldown is cleared for each case, so only the case's blocker can stop S.
        set_num(f.instances_Data_editor, 7, 0);
        c.setup();
        h.calls.clear();
        h.press_key(SDLK_s);
        h.tick();
        h.release_key(SDLK_s);
        h.release_key(SDLK_LCTRL);
        EXPECT_TRUE(calls_of({"editor_moveall"}).empty());
        // Every blocker is reset after each case, so each case tests exactly one.
        set_num(f.instances_Data_controls_editor, 2, 0);
        set_num(f.instances_Data_3d, 10, 0);
        set_num(f.instances_Data_editor, 1, 0);
        set_num(f.instances_Data_editor_4, 22, 0);
    }
    set_num(f.instances_Data_editor, 7, 0);
    h.calls.clear();
    // A with left Ctrl held does not move the map.
    press_with(SDLK_a, SDLK_LCTRL);
    EXPECT_TRUE(calls_of({"editor_moveall"}).empty()) << "A with left Ctrl";
}

TEST_F(MapMoves, TheControllerMovesWithItsMoveMapControlInControllerMode) {
    struct Case {
        int axis;
        double value;
        const char* direction;
    } cases[] = {{8, 1, "integer 0"}, {9, -1, "integer 1"}, {8, -1, "integer 2"}, {9, 1, "integer 3"}};
    for (const Case& c : cases) {
        set_num(f.instances_Data_editor, 7, 0);
        // Controller mode (number 2 of Data_controls_editor) and the held move control (22 of
        // Data_controls_editor_2) are both needed.
        set_num(f.instances_Data_controls_editor, 2, 1);
        set_num(f.instances_Data_controls_editor, c.axis, c.value);
        set_num(f.instances_Data_controls_editor_2, 22, 1);
        h.calls.clear();
        h.tick();
        EXPECT_EQ(args_of("editor_moveall"), (Strings{c.direction})) << c.axis << " " << c.value;
    }
}

TEST_F(MapMoves, CtrlDeleteClearsAMapWithPlacedObjects) {
    press_with(SDLK_DELETE, SDLK_LCTRL);
    EXPECT_TRUE(calls_of({"clearunits"}).empty()) << "nothing placed";
    // One placed object, so a clear has something to remove.
    place("object001", 2, 2, 0, 0, 1, 1);
    struct Case {
        const char* what;
        std::function<void()> press;
    } kept[] = {
        {"Delete alone", [&] { h.press_key(SDLK_DELETE); h.tick(); h.release_key(SDLK_DELETE); }},
        {"a selection shown", [&] {
             // The same 2 x 2 select-tool selection that the hotkey tests use.
             set_num(f.instances_Data_editor_2, 13, 4);
             for (int k : {19, 20}) set_num(f.instances_Data_editor_4, k, 2);
             set_num(f.instances_Data_editor_4, 21, 1);
             press_with(SDLK_DELETE, SDLK_LCTRL);
         }},
        {"the tutorial", [&] { set_num(f.instances_Data_editor_4, 22, 1); press_with(SDLK_DELETE, SDLK_LCTRL); }},
        {"another menu", [&] { menu(str_currobjlist); press_with(SDLK_DELETE, SDLK_LCTRL); }},
    };
    for (Case& c : kept) {
        h.calls.clear();
        c.press();
        EXPECT_TRUE(calls_of({"clearunits"}).empty()) << c.what;
        // Clears all the blockers, the tool and the menu between cases.
        for (int k : {19, 20, 21, 22}) set_num(f.instances_Data_editor_4, k, 0);
        set_num(f.instances_Data_editor_2, 13, 0);
        menu(str_editor);
        set_num(f.instances_Data_editor, 7, 0);
    }
    h.clear_records();
    auto* map = static_cast<TileMap*>(f.instances_Tile_Map.newest);
    ASSERT_GE(map->get_layer_count(), 3u);
    // The tile at 0,0 of layer 2 is read before the map is filled and taken as the empty value;
    // layer 2's width is kept to check that the clear leaves the size unchanged.
    const int32_t width = map->get_layer_width(2), empty = map->get_tile(2, 0, 0);
    for (int32_t layer = 0; layer < 3; ++layer) {
        map->select_layer(layer);
        // A data plane is added where a layer has none, so set_data has somewhere to write.
        if (!map->get_layer(layer)->data) map->add_data_plane();
        map->set_tile(1, 1, 2, 0);
        map->set_data(layer, 1, 1, 5);
    }
    press_with(SDLK_DELETE, SDLK_LCTRL);
    for (int32_t layer = 0; layer < 3; ++layer) {
        // Every filled cell returns to the empty tile with data 0 on all three layers.
        EXPECT_EQ(map->get_tile(layer, 1, 1), empty) << layer;
        EXPECT_EQ(map->get_data(layer, 1, 1), 0) << layer;
    }
    EXPECT_EQ(map->get_layer_width(2), width);
    // clearunits runs before resetundo_editor, and clearunits receives true.
    EXPECT_EQ(calls_of({"clearunits", "resetundo_editor"}), (Strings{"clearunits", "resetundo_editor"}));
    EXPECT_EQ(args_of("clearunits"), (Strings{"boolean true"}));
    EXPECT_EQ(h.pass_count("loop_editor_clearmap"), 1);
    EXPECT_EQ(h.pass_count("loop_clear_editor"), 1);
    // A new object is placed, since the clear removed the previous one.
    place("object001", 2, 2, 0, 0, 1, 1);
    set_num(f.instances_Data_editor, 7, 0);
    h.press_key(SDLK_LCTRL);
    h.press_key(SDLK_DELETE);
    h.tick();  // cleared once more; Delete still counts as pressed for this tick's events
    place("object001", 2, 2, 0, 0, 1, 1);
    set_num(f.instances_Data_editor, 7, 0);
    // The cooldown is cleared and a new object placed, so the clear can run again.
    expect_shared_variant([&] { f.editor_clear_map(); }, "burn", 6, "_short");
    h.release_key(SDLK_DELETE);
    h.release_key(SDLK_LCTRL);
}

TEST_F(MapMoves, SpecialObjectsStayHiddenInEditionNOrWithTheModeOff) {
    FrameObject* special = make("specialobject");
    // Number 18 of Data_editor_2 set to 1 shows special objects; setting it to 0 hides them again.
    set_num(f.instances_Data_editor_2, 18, 1);
    h.tick();
    EXPECT_TRUE(special->flags & object_visible);
    set_num(f.instances_Data_editor_2, 18, 0);
    h.tick();
    EXPECT_FALSE(special->flags & object_visible);
}

}  // namespace
