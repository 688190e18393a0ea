// The map layer that the editor draws on follows the chosen layer, and none while the level or the
// special brush is chosen.
#include "game/events/editor_tools/editor_tools_test.h"

namespace {

class LayersAndBrushes : public EditorToolTest {};

// A level icon or special object stands on the brush's own layer (3 or 4), off the tile layers:
// turning it under its brush must leave every tile layer's direction bytes alone.
TEST_F(LayersAndBrushes, TurningAnObjectUnderTheLevelOrSpecialBrushWritesNoTileLayer) {
    struct Case {
        const char* type;
        const RuntimeString& kind;
        int brush, layer, x;
    };
    const Case cases[] = {{"level", str_level, 1, 3, 3}, {"specialobject", str_specialobject, 4, 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        FrameObject* icon = place(c.type, c.x, 4, c.layer);
        set_str(icon, 2, c.kind);
        // Tile layer 1 was the last one drawn on.
        set_num(f.instances_Data_editor, 8, 1);
        h.tick();
        set_num(f.instances_Data_editor, 1, c.brush);
        set_num(f.instances_Data_editor, 8, c.layer);
        set_str(f.instances_Editor_levelplacer, 0, c.kind);
        cursor_at(c.x, 4);
        h.tick();
        std::vector<uint8_t> before = map_planes();
        h.press_key(SDLK_DOWN);
        h.tick();
        h.release_key(SDLK_DOWN);
        EXPECT_EQ(num(icon, 5), 3) << "the object turned";
        EXPECT_EQ(map_planes(), before);
        icon->destroy();
        h.tick();
    }
}

// A layer button (or left Ctrl with its digit) makes its layer the current one: the brush goes back
// to tiles, the choice is kept for the brushes that leave the tile layers, and the cell may be
// placed on again.
TEST_F(LayersAndBrushes, ALayerButtonOrCtrlDigitChoosesTheLayer) {
    struct Case {
        void (*event)(Frames&);
        const char* button;  // or null for the key
        int key;
        double layer;
    };
    const Case cases[] = {
        {[](Frames& fr) { fr.editor_layer_select_1(); }, "layer1", 0, 0},
        {[](Frames& fr) { fr.editor_layer_select_2(); }, "layer2", 0, 1},
        {[](Frames& fr) { fr.editor_layer_select_3(); }, "layer3", 0, 2},
        {nullptr, nullptr, SDLK_2, 1},
    };
    FrameObject* button = make("Editor_editorbutton");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "Ctrl+2");
        for (auto [list, n] : {std::pair{&f.instances_Data_editor, 8}, {&f.instances_Data_editor_3, 9}})
            set_num(*list, n, c.layer == 2 ? 0 : 2);
        set_num(f.instances_Data_editor, 1, 3);
        set_num(f.instances_Data_editor, 7, 0);
        set_num(f.instances_Editor_tileplacer, 6, 1);
        h.clear_records();
        if (c.button) {
            set_str(button, 0, RuntimeString(c.button));
            set_num(button, 14, 1);
            c.event(f);
            set_num(button, 14, 0);
        } else {
            h.press_key(SDLK_LCTRL);
            h.press_key(c.key);
            h.tick();
            h.release_key(c.key);
            h.release_key(SDLK_LCTRL);
        }
        EXPECT_EQ(num(f.instances_Data_editor, 8), c.layer);
        EXPECT_EQ(num(f.instances_Data_editor_3, 9), c.layer);
        EXPECT_EQ(num(f.instances_Data_editor, 1), 0);
        EXPECT_EQ(args_of("makeselection").back(), "integer " + std::to_string(int(c.layer) + 1));
        if (c.button) {
            EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
            EXPECT_EQ(num(f.instances_Editor_tileplacer, 6), 0);
        }
    }
}

// A brush button of the current-object list chooses the brush, its layer (the last tile layer for
// tiles and paths) and the kind the placer puts down.
TEST_F(LayersAndBrushes, ABrushButtonChoosesTheBrushItsLayerAndKind) {
    struct Case {
        void (*event)(Frames&);
        const char* button;
        double brush, layer;
        const char* kind;
    };
    const Case cases[] = {
        {[](Frames& fr) { fr.editor_brush_select_normal(); }, "brush_normal", 0, 2, ""},
        {[](Frames& fr) { fr.editor_brush_select_level(); }, "brush_level", 1, 3, "level"},
        {[](Frames& fr) { fr.editor_brush_select_path(); }, "brush_path", 3, 2, "path"},
        {[](Frames& fr) { fr.editor_brush_select_special(); }, "brush_special", 4, 4, "specialobject"},
    };
    menu(str_currobjlist);
    make("Editor_preview_icon");  // the cursor's picture, which follows the kind
    FrameObject* button = make("Editor_editorbutton");
    set_num(button, 14, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        set_str(button, 0, RuntimeString(c.button));
        set_num(f.instances_Data_editor_3, 9, 2);
        set_num(f.instances_Data_editor, 8, 0);
        set_num(f.instances_Data_editor, 7, 0);
        h.clear_records();
        c.event(f);
        EXPECT_EQ(num(f.instances_Data_editor, 1), c.brush);
        EXPECT_EQ(num(f.instances_Data_editor, 8), c.layer);
        EXPECT_EQ(str(f.instances_Editor_levelplacer, 0), RuntimeString(c.kind));
        EXPECT_EQ(num(f.instances_Data_editor, 7), 4);
        EXPECT_EQ(args_of("makeselection").back(), "integer " + std::to_string(int(c.brush) + 1));
        EXPECT_EQ(args_of("updatecursorthumbnail").at(0), "string " + std::string(c.kind));
    }
}

// A special object no longer in hand drops its brush back to tiles on the last tile layer, shown to
// the scripts and in the cursor; the cursor faces its brush; resting selectors park off the map.
TEST_F(LayersAndBrushes, TheSpecialBrushDropsAndTheSelectorsRest) {
    make("Editor_preview_icon");
    set_num(f.instances_Data_editor, 1, 4);
    set_num(f.instances_Data_editor, 8, 4);
    set_num(f.instances_Data_editor_3, 9, 2);
    set_str(f.instances_Editor_levelplacer, 0, RuntimeString("wall"));
    h.clear_records();
    f.editor_brush_drop_special();
    EXPECT_EQ(num(f.instances_Data_editor, 1), 0);
    EXPECT_EQ(num(f.instances_Data_editor, 8), 2);
    EXPECT_EQ(args_of("makeselection").back(), "integer 1");
    EXPECT_EQ(h.call_count("updatecursorthumbnail"), 1);

    set_num(f.instances_Data_editor, 1, 3);
    f.editor_tileplacer_brush_direction();
    EXPECT_EQ(f.instances_Editor_tileplacer.newest->get_direction(), 3);

    set_num(f.instances_Data_general, 9, 24);
    FrameObject* resting = make("Editor_selector", 50, 50);
    set_num(resting, 3, 0);
    set_num(resting, 4, 0);
    FrameObject* on_row = make("Editor_selector", 50, 50);
    set_num(on_row, 3, 0);
    set_num(on_row, 4, 2);
    for (FrameObject* o : {resting, on_row}) o->set_visible(true);
    f.editor_selector_park();
    EXPECT_EQ((std::vector<int>{position_x(resting), position_y(resting)}), (std::vector<int>{-24, -24}));
    EXPECT_EQ((std::vector<double>{num(resting, 3), num(resting, 4)}), (std::vector<double>{-1, -1}));
    EXPECT_EQ(position_x(on_row), 50);
    f.editor_selector_hide();
    EXPECT_FALSE(is_shown(resting));
    EXPECT_TRUE(is_shown(on_row));
}

TEST_F(LayersAndBrushes, ThePathSetUpButtonOpensItsMenu) {
    menu(str_currobjlist);
    FrameObject* button = make("Editor_editorbutton");
    set_str(button, 0, RuntimeString("brush_pathsetup"));
    set_num(button, 14, 1);
    FrameObject* selector = make("Editor_selector");
    selector->set_visible(true);
    set_num(f.instances_Data_editor, 12, 3);
    h.clear_records();
    f.editor_pathsetup_open();
    EXPECT_EQ(args_of("submenu"), (Strings{"string setpath", "integer 0"}));
    EXPECT_FALSE(is_shown(selector));
    EXPECT_EQ(num(f.instances_Data_editor, 12), 0);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
}

}  // namespace
