// Editor tooltips: the hovered button by mouse or gamepad cursor, the count to the tooltip, the
// right click, and the tooltip drawn beside its anchor and kept inside the frame; thumbnails and
// the hover mark of hidden buttons.
#include <algorithm>

#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"
#include "objects/keki_object.h"
#include "objects/text_fixture.h"

namespace {

class Tooltips : public InterfaceTest {
protected:
    RenderNotes notes;
    void TearDown() override {
        if (render_notes == &notes) {
            render_notes = nullptr;
            reset_text_state();
        }
        InterfaceTest::TearDown();
    }
    // A font, so that the tooltips' texts have a width.
    void use_font() {
        reset_text_state();
        render_notes = &notes;
        set_font(dejavu_sans);
        ASSERT_TRUE(text_service.font_ready);
    }
    // The tooltip text queued in the last update, null when there is none.
    const TextCommand* tooltip_text(const RuntimeString& text) {
        for (const TextCommand& c : text_service.commands)
            if (c.size == 14 && c.text == text) return &c;
        return nullptr;
    }
    double hovered() { return num(f.instances_Data_editor_3, 6); }
    bool requested() { return num(f.instances_Data_editor_3, 7) == 1; }
    FrameObject* box() { return f.instances_Editor_tooltip_background.newest; }
    // The place of the tooltip text queued in the last update, when there is one.
    bool drawn_at(int32_t x, int32_t y) {
        for (const TextCommand& c : text_service.commands)
            if (c.size == 14 && c.x == x && c.y == y) return true;
        return false;
    }
    // Where the tooltip of a text of width w stands for an anchor.
    static int32_t tooltip_x(int32_t anchor, int32_t w) { return std::min(854 - w - 8, std::max(anchor + 8, 16)); }
    static int32_t tooltip_y(int32_t anchor) { return std::min(480 - 16, std::max(anchor - 12, 16)); }
};

TEST_F(Tooltips, TheMouseRestingOnAButtonAsksForItsTooltipOnTheFiftyFirstTick) {
    use_font();
    FrameObject* b = button("Editor_editorbutton", 100, 100);  // made with a tooltip text
    const RuntimeString tip = str(b, 5);
    ASSERT_FALSE(tip.empty());
    h.move_mouse(105, 105);
    h.tick();
    EXPECT_EQ(hovered(), fixed_value(b));
    EXPECT_EQ(num(f.instances_Data_editor_3, 25), 0) << "0 in the first tick on it";
    h.tick(49);
    EXPECT_FALSE(requested());
    text_service.commands.clear();
    KekiObject::set_text_colour(10, 20, 30, 40);  // left by another text
    h.tick();
    EXPECT_TRUE(requested());
    int32_t w = KekiObject::get_text_width(tip, 14);
    ASSERT_GT(w, 0);
    int32_t x = tooltip_x(105, w), y = tooltip_y(105);
    EXPECT_TRUE(drawn_at(x, y));
    const TextCommand* text = tooltip_text(tip);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ((std::vector<int32_t>{text->red, text->green, text->blue, text->alpha}),
              (std::vector<int32_t>{255, 255, 255, 255})) << "white";
    EXPECT_TRUE(is_shown(box()));
    EXPECT_EQ(position_x(box()), x - 2);
    EXPECT_EQ(position_y(box()), y - 13);
    Active* stretched = static_cast<Active*>(box());
    EXPECT_FLOAT_EQ(stretched->x_scale, float((w + 4) * 0.25));
    EXPECT_FLOAT_EQ(stretched->y_scale, 4.5f);
    EXPECT_FALSE(stretched->active_flags & active_resample);

    // Leaving withdraws the request in the same tick; coming back counts from 0 again. The box is
    // parked in front of its layer every tick.
    move_to_back(box());
    h.move_mouse(600, 400);
    text_service.commands.clear();
    h.tick();
    EXPECT_EQ(hovered(), 0);
    EXPECT_FALSE(requested());
    EXPECT_FALSE(is_shown(box()));
    EXPECT_EQ((std::vector<int>{position_x(box()), position_y(box())}), (std::vector<int>{173, -95})) << "parked";
    EXPECT_NE(box()->layer->first(), box());
    EXPECT_FALSE(drawn_at(x, y));
    h.move_mouse(105, 105);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor_3, 25), 0);

    // A right click asks at once, for the button hovered in the update before.
    h.press_mouse(3);
    h.tick();
    h.release_mouse(3);
    EXPECT_TRUE(requested());

    // A button without a tooltip text is not hovered.
    FrameObject* silent = button("Editor_levelbutton", 300, 300);
    ASSERT_TRUE(str(silent, 5).empty());
    h.move_mouse(305, 305);
    h.tick();
    EXPECT_EQ(hovered(), 0);

    // Near the frame's top left corner the tooltip keeps 16 pixels from both edges.
    button("Editor_editorbutton", 0, 0);
    h.move_mouse(2, 2);
    h.tick(50);
    text_service.commands.clear();
    h.tick();
    EXPECT_TRUE(drawn_at(16, 16));

    // In gamepad mode the mouse hovers nothing.
    set_num(f.instances_Data_controls_editor, 2, 1);
    h.tick();
    EXPECT_EQ(hovered(), 0);
}

TEST_F(Tooltips, TheGamepadCursorHoversByNameAndTheTooltipStaysInsideTheFrame) {
    use_font();
    FrameObject* b = make("Editor_editorbutton", 400, 200);
    set_str(b, 0, RuntimeString("save"));
    // The menus' script names the button at the cursor and has the cursor marker drawn 450, 279
    // pixels from it: at (850, 479).
    h.answer("menu_position", {"'save'", "0", "0", "450", "279", "'cursor'"});
    set_num(f.instances_Data_controls_editor, 2, 1);
    // The cursor's tooltips need number 5 of Data_general_2 (as the query of the button does).
    set_str(f.instances_Data_editor_2, 2, RuntimeString("save"));
    h.tick();
    EXPECT_EQ(hovered(), 0);
    set_num(f.instances_Data_general_2, 5, 1);
    h.tick(90);
    EXPECT_EQ(hovered(), fixed_value(b));
    EXPECT_FALSE(requested());
    text_service.commands.clear();
    h.tick();
    EXPECT_TRUE(requested()) << "the 91st tick with the gamepad";
    int32_t w = KekiObject::get_text_width(str(b, 5), 14);
    ASSERT_GT(w, 0);
    EXPECT_TRUE(drawn_at(854 - 8 - w, tooltip_y(479)));
    EXPECT_EQ(tooltip_y(479), 464);

    // The first button named so decides: without a tooltip text it blocks the hover.
    FrameObject* silent = make("Editor_levelbutton");
    set_str(silent, 0, RuntimeString("save"));
    h.tick();
    EXPECT_EQ(hovered(), 0);

    // In the current-object list the cursor hovers only when the list allows it.
    silent->destroy();
    set_str(f.instances_Data_editor, 2, str_currobjlist);
    h.tick(2);
    EXPECT_EQ(hovered(), 0);
    set_num(f.instances_Data_editor_3, 23, 1);
    h.tick();
    EXPECT_EQ(hovered(), fixed_value(b));
}

TEST_F(Tooltips, ActionElevenAsksOutsideTheMapViewAndHiddenButtonsLoseTheirHoverMark) {
    FrameObject* b = button("Editor_editorbutton", 100, 100);
    set_str(f.instances_Data_editor, 2, RuntimeString("editormenu"));
    set_num(f.instances_Data_controls_editor_2, 11, 1);
    h.tick();
    EXPECT_FALSE(requested()) << "nothing hovered";
    h.move_mouse(105, 105);
    h.tick();
    set_num(f.instances_Data_controls_editor_2, 11, 1);
    set_str(f.instances_Data_editor, 2, str_editor);
    h.tick();
    EXPECT_FALSE(requested()) << "not in the map view";
    set_str(f.instances_Data_editor, 2, RuntimeString("editormenu"));
    set_num(f.instances_Data_controls_editor_2, 11, 1);  // held anew: the editor's reset clears it every tick
    h.tick();
    EXPECT_TRUE(requested());
    // In the current-object list it asks for the hovered button too.
    set_str(f.instances_Data_editor, 2, str_currobjlist);
    struct ListCase {
        bool on_button, held, asks;
    } list_cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const ListCase& c : list_cases) {
        h.move_mouse(c.on_button ? 105 : 600, 105);
        h.tick();  // a new hover withdraws the request
        set_num(f.instances_Data_editor_3, 7, 0);
        set_num(f.instances_Data_controls_editor_2, 11, c.held);
        h.tick();
        EXPECT_EQ(requested(), c.asks) << c.on_button << c.held;
    }
    set_num(f.instances_Data_controls_editor_2, 11, 0);

    FrameObject* hidden = make("Editor_spritebutton");
    set_flag(hidden, 8, true);
    hidden->set_visible(false);
    set_flag(b, 8, true);
    // Active thumbnails follow their button while number 4 is 1 and number 5 is 0; level ones
    // whenever they name a button; active ones come to the front of their layer.
    auto thumbnail = [&](double shown, double held) {
        FrameObject* o = make("Editor_thumbnail_active", 7, 7);
        set_num(o, 4, shown);
        set_num(o, 5, held);
        set_num(o, 0, fixed_value(b));
        set_num(o, 1, 3);
        set_num(o, 2, 4);
        return o;
    };
    FrameObject* following = thumbnail(1, 0);
    FrameObject* held = thumbnail(1, 1);
    FrameObject* unshown = thumbnail(0, 0);
    FrameObject* level = make("Editor_thumbnail_level", 7, 7);
    set_num(level, 0, fixed_value(b));
    h.tick();
    EXPECT_FALSE(flag(hidden, 8));
    EXPECT_TRUE(flag(b, 8));
    EXPECT_EQ((std::vector<int>{position_x(following), position_y(following)}), (std::vector<int>{103, 104}))
        << "the thumbnail follows its button";
    EXPECT_EQ(position_x(held), 7);
    EXPECT_EQ(position_x(unshown), 7);
    EXPECT_EQ((std::vector<int>{position_x(level), position_y(level)}), (std::vector<int>{100, 100}));
    // Brought to the front newest first, the first one made ends in front of the others.
    EXPECT_TRUE(in_front_of(following, unshown));
    move_to_back(following);
    set_num(f.instances_Data_editor_4, 22, 1);
    h.tick();
    EXPECT_FALSE(in_front_of(following, unshown)) << "left where it is during the tutorial";
}

}  // namespace
