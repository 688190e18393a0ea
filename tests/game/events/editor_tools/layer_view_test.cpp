// The layers in the editor: objects off the current layer are faint, a hovered layer button or
// left Ctrl with a digit shows one layer alone for the tick, and paths take their style's alpha.
#include "game/events/editor_tools/editor_tools_test.h"
#include "game/events/interface/binding_fixture.h"

namespace {

// Fixture that places three object001 units on layers 0, 1 and 2, at x 1, 2 and 3.
class LayerView : public EditorToolTest {
protected:
    std::vector<FrameObject*> units;
    void SetUp() override {
        EditorToolTest::SetUp();
        for (int layer = 0; layer < 3; ++layer) units.push_back(place("object001", 1 + layer, 1, layer));
    }
    // Shown (visible flag) per layer, after everything was shown as each tick begins.
    std::vector<bool> shown_after_tick() {
        // Every unit is made visible first, so a hidden one afterwards was hidden by this tick.
        for (FrameObject* o : units) o->set_visible(true);
        h.tick();
        std::vector<bool> out;
        for (FrameObject* o : units) out.push_back(o->flags & object_visible);
        return out;
    }
    // The alpha is the top byte of colour.
    static uint32_t alpha(FrameObject* o) { return o->colour >> 24; }
};

TEST_F(LayerView, ObjectsOffTheCurrentLayerAreFaint) {
    // With current layer 1 (number 8 of Data_editor), the units on layers 0 and 2 drop to 135 and
    // the unit on layer 1 keeps 255.
    set_num(f.instances_Data_editor, 8, 1);
    // Made but not placed, so it keeps 255.
    FrameObject* unplaced = make("object002");
    h.tick();
    EXPECT_EQ(alpha(units[0]), 135u);
    EXPECT_EQ(alpha(units[1]), 255u);
    EXPECT_EQ(alpha(units[2]), 135u);
    EXPECT_EQ(alpha(unplaced), 255u) << "only placed objects";
    set_num(f.instances_Data_editor, 8, 0);
    h.tick();
    EXPECT_EQ((std::vector<uint32_t>{alpha(units[0]), alpha(units[1]), alpha(units[2])}),
              (std::vector<uint32_t>{255, 135, 135}));
    // In another menu the alpha of 200 set here is left as it is.
    menu(str_currobjlist);
    for (FrameObject* o : units) set_alpha(o, 200);
    h.tick();
    EXPECT_EQ(alpha(units[0]), 200u) << "only in the map view";
}

TEST_F(LayerView, ALayerIsShownAloneWhileItsButtonIsHoveredOrItsKeyHeld) {
    // The button covers 300,300; hovering at 305,305 leaves only the layer-1 unit shown. The mouse
    // then moves off to 600,400.
    FrameObject* l2 = button("Editor_editorbutton", 300, 300);
    set_str(l2, 0, str_l2);
    EXPECT_EQ(shown_after_tick(), (std::vector<bool>{true, true, true}));

    h.move_mouse(305, 305);
    EXPECT_EQ(shown_after_tick(), (std::vector<bool>{false, true, false}));
    h.move_mouse(600, 400);

    h.press_key(SDLK_LCTRL);
    h.press_key(SDLK_3);
    EXPECT_EQ(shown_after_tick(), (std::vector<bool>{false, false, true}));
    h.press_key(SDLK_1);
    EXPECT_EQ(shown_after_tick(), (std::vector<bool>{false, false, false})) << "Ctrl+1+3: each hides the others";
    h.release_key(SDLK_1);
    // The tutorial is number 22 of Data_editor_4.
    set_num(f.instances_Data_editor_4, 22, 1);
    EXPECT_EQ(shown_after_tick(), (std::vector<bool>{true, true, true})) << "not in the tutorial";
    set_num(f.instances_Data_editor_4, 22, 0);
    menu(str_currobjlist);
    EXPECT_EQ(shown_after_tick(), (std::vector<bool>{true, true, true})) << "only in the map view";
    menu(str_editor);
    h.release_key(SDLK_3);
    h.release_key(SDLK_LCTRL);

    // The controller's layer control shows the current layer alone.
    set_num(f.instances_Data_editor, 8, 2);
    // RowHook sets control 5 of Data_controls_editor_2 when the named row runs. With current layer
    // 2, only the third unit stays shown.
    RowHook held("editor_layer_preview_l1", [&] { set_num(f.instances_Data_controls_editor_2, 5, 1); });
    EXPECT_EQ(shown_after_tick(), (std::vector<bool>{false, false, true}));
}

// Objects of looks -1 and 4 face right while placed; look 4 not in the object editor. The map
// view clears numbers 10 and 11 of Data_editor every tick.
TEST_F(LayerView, TwoLooksFaceRightAndTwoValuesAreCleared) {
    struct Case {
        double look, state;
        const RuntimeString* menu;
        int32_t direction;
    } cases[] = {{-1, 3, &str_editor, 0}, {4, 3, &str_editor, 0}, {-1, 1, &str_editor, 8},
                 {2, 3, &str_editor, 8},  {4, 3, &str_objectedit, 8}, {-1, 3, &str_objectedit, 0}};
    for (const Case& c : cases) {
        menu(*c.menu);
        FrameObject* o = make("object001");
        set_num(o, 2, c.look);
        set_num(o, 0, c.state);
        // Every object starts at direction 8, so a turn to 0 can be seen.
        o->set_direction(8, true);
        h.tick();
        EXPECT_EQ(o->get_direction(), c.direction) << c.look << " " << c.state << " " << c.menu->str();
    }
    for (const RuntimeString* m : {&str_currobjlist, &str_editor}) {
        menu(*m);
        set_num(f.instances_Data_editor, 10, 4);
        set_num(f.instances_Data_editor, 11, 5);
        h.tick();
        // The numbers are cleared only in the editor menu; in the object list 4 and 5 remain.
        const bool cleared = m == &str_editor;
        EXPECT_EQ(num(f.instances_Data_editor, 10), cleared ? 0 : 4);
        EXPECT_EQ(num(f.instances_Data_editor, 11), cleared ? 0 : 5);
    }
}

TEST_F(LayerView, PathsTakeTheirStylesAlphaInEveryMenu) {
    set_str(f.instances_Data_editor, 2, str_currobjlist);
    FrameObject* faint = make("path");
    FrameObject* solid = make("path");
    FrameObject* other = make("path");
    // Style number 12 decides the alpha: 0 gives 105, 1 gives 255, and 2 leaves the 200 set here.
    set_num(solid, 12, 1);
    set_num(other, 12, 2);
    for (FrameObject* o : {faint, solid, other}) set_alpha(o, 200);
    h.tick();
    EXPECT_EQ(alpha(faint), 105u);
    EXPECT_EQ(alpha(solid), 255u);
    EXPECT_EQ(alpha(other), 200u);
}

}  // namespace
