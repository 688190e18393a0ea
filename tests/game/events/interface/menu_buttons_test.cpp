// Menu buttons: hover looks and the click sound, the press countdown and the fixed highlight, the
// touch edition's click by lifting a finger, and the editor buttons' frame pieces and shades.
#include "game/constants/string_constants.h"
#include "game/events/interface_test.h"
#include "platform/input.h"

namespace {

using MenuButtons = InterfaceTest;

TEST_F(MenuButtons, HoveringPlaysOneClickPerArrivalAndOnlyWhereItCanBeHeard) {
    FrameObject* a = button("Editor_editorbutton", 100, 100);
    FrameObject* b = button("Editor_levelbutton", 100, 100);  // under the pointer with a
    h.move_mouse(105, 105);
    EXPECT_EQ(sounds_in(), 1) << "two buttons hovered in one tick make one sound";
    EXPECT_EQ(a->get_direction(), 1);
    EXPECT_EQ(b->get_direction(), 1);
    FrameObject* lit = button("Editor_editorbutton", 600, 100);
    lit->set_direction(1, true);
    expect_shared_variant([&] { f.menu_button_hover_sound(); }, "click_", 5);
    lit->destroy();
    EXPECT_EQ(sounds_in(3), 0) << "resting on them";

    h.move_mouse(400, 300);
    EXPECT_EQ(sounds_in(), 0);
    EXPECT_EQ(a->get_direction(), 0);
    EXPECT_FALSE(flag(a, 6));

    // Without the focus the button lights up but waits for its sound.
    h.set_focus(false);
    h.move_mouse(105, 105);
    EXPECT_EQ(sounds_in(), 0);
    EXPECT_EQ(a->get_direction(), 1);
    h.set_focus(true);
    EXPECT_EQ(sounds_in(), 1);

    // During a transition the hover is marked silently, and stays silent after it.
    h.move_mouse(400, 300);
    h.tick();
    set_num(f.instances_Data_general_3, 18, 1);
    h.move_mouse(105, 105);
    EXPECT_EQ(sounds_in(), 0);
    set_num(f.instances_Data_general_3, 18, 0);
    EXPECT_EQ(sounds_in(2), 0);

    // A button that appears under the resting pointer is silent until the pointer has left it.
    h.move_mouse(400, 300);
    h.tick();
    a->set_visible(false);
    b->set_visible(false);
    h.move_mouse(105, 105);
    h.tick();
    a->set_visible(true);
    EXPECT_EQ(sounds_in(), 0);
    EXPECT_EQ(a->get_direction(), 1);

    // Only a pointer inside the 854 x 480 frame makes the sound.
    h.move_mouse(400, 300);
    h.tick();
    struct Edge {
        int32_t x, y;
        int sounds;
    } edges[] = {{0, 0, 1}, {-1, 5, 0}, {5, -1, 0}, {853, 479, 1}, {854, 5, 0}, {5, 480, 0}};
    for (const Edge& e : edges) {
        FrameObject* edge = button("Editor_editorbutton", e.x - 10, e.y - 10);
        h.move_mouse(e.x, e.y);
        EXPECT_EQ(sounds_in(), e.sounds) << e.x << ", " << e.y;
        EXPECT_EQ(edge->get_direction(), 1);
        edge->destroy();
        h.move_mouse(400, 300);
        h.tick(2);
    }
}

TEST_F(MenuButtons, APressShowsForFiveTicksAndFixedHighlightsKeepTheirLook) {
    paint_palette(0, 1, 0x102030);
    FrameObject* pressed = button("Editor_spritebutton", 10, 10);
    FrameObject* tinted = button("Continue_box", 200, 10);
    FrameObject* kept = button("Editor_hotbarbutton", 400, 10);
    set_num(pressed, 13, 5);
    set_num(pressed, 14, 1);
    set_num(tinted, 12, 1);
    set_num(kept, 12, 2);
    kept->set_direction(2, true);
    tinted->set_direction(1, true);
    h.move_mouse(405, 15);  // hovering does not change a fixed highlight either
    std::vector<int32_t> looks;
    for (int i = 0; i < 7; ++i) {
        h.tick();
        looks.push_back(pressed->get_direction());
        EXPECT_EQ(num(pressed, 14), 0) << "the pulse lasts until the next tick";
    }
    EXPECT_EQ(looks, (std::vector<int32_t>{2, 2, 2, 2, 2, 0, 0}));
    EXPECT_EQ(tinted->colour & 0xFFFFFF, 0x102030u);
    EXPECT_EQ(tinted->get_direction(), 1);
    EXPECT_EQ(kept->colour & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(kept->get_direction(), 2);
}

TEST_F(MenuButtons, TheTouchEditionClicksWhenTheFingerLiftsOffTheButtonItRested) {
    set_str(f.instances_Data_general, 5, str_m);
    FrameObject* a = button("Editor_objlistbutton", 100, 100);
    FrameObject* b = button("Editor_letterbutton", 100, 100);
    FrameObject* elsewhere = button("Editor_levelbutton", 300, 300);

    h.move_mouse(105, 105);
    h.tick();
    EXPECT_EQ(a->get_direction(), 0) << "a pointer alone lights nothing";

    h.press_mouse(1);
    h.tick();
    EXPECT_EQ(a->get_direction(), 1);
    EXPECT_TRUE(flag(a, 7));
    EXPECT_EQ(elsewhere->get_direction(), 0) << "only the buttons under the finger";
    EXPECT_FALSE(flag(elsewhere, 7));
    double touched = num(f.instances_Data_general_5, 11);
    EXPECT_TRUE(touched == fixed_value(a) || touched == fixed_value(b));

    h.release_mouse(1);
    h.tick();
    for (FrameObject* o : {a, b}) {
        EXPECT_EQ(num(o, 13), 4) << "clicked, and counting down in the same tick";
        EXPECT_EQ(num(o, 14), 1);
        EXPECT_EQ(o->get_direction(), 2);
        EXPECT_FALSE(flag(o, 7));
    }
    EXPECT_EQ(num(f.instances_Data_general_4, 8), 1);
    EXPECT_EQ(num(f.instances_Data_general_5, 11), 0);
    EXPECT_EQ(num(elsewhere, 14), 0);

    // A finger that slides off before lifting clicks nothing.
    set_num(f.instances_Data_general_4, 8, 0);
    h.move_mouse(305, 305);
    h.press_mouse(1);
    h.tick();
    h.move_mouse(600, 400);
    h.tick();
    h.release_mouse(1);
    h.tick();
    EXPECT_EQ(num(elsewhere, 13), 0);

    // While clicks are blocked a tap does nothing and disarms at once. (The click lock of a click
    // still being handled is let go by the menus once the pointer is up, before this tick's taps.)
    set_num(f.instances_Data_general, 18, 1);
    h.move_mouse(305, 305);
    h.press_mouse(1);
    h.tick();
    h.release_mouse(1);
    h.tick();
    EXPECT_EQ(num(elsewhere, 13), 0);
    EXPECT_FALSE(flag(elsewhere, 7));
    set_num(f.instances_Data_general, 18, 0);

    // Nor does a lift without the window's focus, or off a button hidden in between.
    for (bool hidden : {false, true}) {
        h.press_mouse(1);
        h.tick();
        ASSERT_TRUE(flag(elsewhere, 7));
        if (hidden) elsewhere->set_visible(false);
        else h.set_focus(false);
        h.release_mouse(1);
        h.tick();
        EXPECT_EQ(num(elsewhere, 13), 0) << hidden;
        h.set_focus(true);
        elsewhere->set_visible(true);
        h.tick();
    }
}

TEST_F(MenuButtons, EditorButtonPiecesFollowAndShadesShowByTheirSwitches) {
    FrameObject* owner = make("Editor_editorbutton");
    make("Editor_editorbutton");
    owner->set_position(120, 60);
    FrameObject* piece = make("Editor_button_u_edge");
    set_num(piece, 0, fixed_value(owner));
    struct Case {
        double on, suppressed;
        bool visible_before, visible_after;
    };
    const Case cases[] = {{0, 0, true, false}, {1, 0, false, true}, {1, 1, true, false},
                          {1, -1, true, true}, {2, 0, true, true},  {2, 0, false, false}};
    std::vector<FrameObject*> shades;
    for (const Case& c : cases) {
        FrameObject* shade = make("Editor_button_s_edge");
        set_num(shade, 15, c.on);
        set_num(shade, 2, c.suppressed);
        shade->set_visible(c.visible_before);
        shades.push_back(shade);
    }
    h.tick();
    EXPECT_EQ((std::vector<int>{position_x(piece), position_y(piece)}), (std::vector<int>{120, 60}))
        << "a piece follows its button";
    for (size_t i = 0; i < shades.size(); ++i) EXPECT_EQ(is_shown(shades[i]), cases[i].visible_after) << i;
}

}  // namespace
