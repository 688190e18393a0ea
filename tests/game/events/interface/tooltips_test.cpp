// Editor tooltips: the hovered button by mouse or gamepad cursor, the count to the tooltip, the
// right click, and the tooltip drawn beside its anchor and kept inside the frame; thumbnails and
// the hover mark of hidden buttons.
#include <algorithm>

#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"
#include "objects/keki_object.h"

namespace {

class Tooltips : public InterfaceTest {
protected:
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
    h.tick();
    EXPECT_TRUE(requested());
    int32_t w = KekiObject::get_text_width(tip, 14);
    int32_t x = tooltip_x(105, w), y = tooltip_y(105);
    EXPECT_TRUE(drawn_at(x, y));
    EXPECT_TRUE(is_shown(box()));
    EXPECT_EQ(position_x(box()), x - 2);
    EXPECT_EQ(position_y(box()), y - 13);
    EXPECT_FLOAT_EQ(static_cast<Active*>(box())->x_scale, float((w + 4) * 0.25));

    // Leaving withdraws the request in the same tick; coming back counts from 0 again.
    h.move_mouse(600, 400);
    text_service.commands.clear();
    h.tick();
    EXPECT_EQ(hovered(), 0);
    EXPECT_FALSE(requested());
    EXPECT_FALSE(is_shown(box()));
    EXPECT_FALSE(drawn_at(x, y));
    h.move_mouse(105, 105);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_editor_3, 25), 0);

    // A right click asks at once, for the button hovered in the update before.
    h.press_mouse(3);
    h.tick();
    h.release_mouse(3);
    EXPECT_TRUE(requested());

    // In gamepad mode the mouse hovers nothing.
    set_num(f.instances_Data_controls_editor, 2, 1);
    h.tick();
    EXPECT_EQ(hovered(), 0);
}

TEST_F(Tooltips, TheGamepadCursorHoversByNameAndTheTooltipStaysInsideTheFrame) {
    FrameObject* b = make("Editor_editorbutton", 400, 200);
    set_str(b, 0, RuntimeString("save"));
    // The menus' script names the button at the cursor and has the cursor marker drawn 450, 279
    // pixels from it: at (850, 479).
    h.answer("menu_position", {"'save'", "0", "0", "450", "279", "'cursor'"});
    set_num(f.instances_Data_general_2, 5, 1);
    set_num(f.instances_Data_controls_editor, 2, 1);
    h.tick(90);
    EXPECT_EQ(hovered(), fixed_value(b));
    EXPECT_FALSE(requested());
    text_service.commands.clear();
    h.tick();
    EXPECT_TRUE(requested()) << "the 91st tick with the gamepad";
    int32_t w = KekiObject::get_text_width(str(b, 5), 14);
    EXPECT_TRUE(drawn_at(tooltip_x(850, w), tooltip_y(479)));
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

    FrameObject* hidden = make("Editor_spritebutton");
    set_flag(hidden, 8, true);
    hidden->set_visible(false);
    set_flag(b, 8, true);
    FrameObject* thumbnail = make("Editor_thumbnail_active");
    set_num(thumbnail, 4, 1);
    set_num(thumbnail, 0, fixed_value(b));
    set_num(thumbnail, 1, 3);
    set_num(thumbnail, 2, 4);
    h.tick();
    EXPECT_FALSE(flag(hidden, 8));
    EXPECT_TRUE(flag(b, 8));
    EXPECT_EQ((std::vector<int>{position_x(thumbnail), position_y(thumbnail)}), (std::vector<int>{103, 104}))
        << "the thumbnail follows its button";
}

}  // namespace
