// The fixed moves late in the tick: each list goes behind or in front of its layer at its place
// among the tail's own moves, so the last move of the tick decides; meanwhile backgrounds and
// transition blobs turn, completion icons take their direction and frame, and hotbar thumbnails
// without a text are hidden.
#include <utility>

#include "game/constants/string_constants.h"
#include "game/events/draw_order/display_order.h"
#include "objects/active.h"

namespace {

using FixedMoveTest = LayerOrderTest;

Active* sprite(FrameObject* o) { return static_cast<Active*>(o); }

TEST_F(FixedMoveTest, EachListTakesItsPlaceAtItsStepOfTheTail) {
    // Layer 1, where set-up puts the HUD slash, the editor's direction mark and the object-list
    // selector.
    names[f.instances_Hud_prizecount_slash.newest] = "slash";
    names[f.instances_Editor_direction.newest] = "direction";
    names[f.instances_Editor_currobjlist_selector.newest] = "objlist selector";
    set_flag(make("front effect", "effect_glow", 1), 16, true);
    make("back effect", "effect_glow", 1);
    make("background", "Background_effect", 1);
    make("signpost", "Signpost", 1);
    make("tool", "Editor_toolindicator", 1);
    make("flower", "Flower_center", 1);
    make("counter", "Hud_counter", 1);
    make("path", "path", 1);
    make("decoration", "Level_decor", 1);
    set_num(f.instances_Data_general, 2, 5);  // the editor's screen: paths come to the front
    h.tick();
    // Back moves: background, signpost, then the effects without flag 16. Front moves:
    // decorations (the tail's own), slash, counter and flower, tool and direction mark, paths (the
    // tail's own), the effects with flag 16, the object-list selector (the tail's own).
    EXPECT_EQ(order(1), (Names{"back effect", "signpost", "background", "decoration", "slash", "counter", "flower",
                               "tool", "direction", "path", "front effect", "objlist selector"}));
}

TEST_F(FixedMoveTest, BackgroundsAndBlobsTurnAndCompletionIconsTakeTheirLooks) {
    struct Case {
        double turn, angle, after;
    };
    for (Case c : {Case{2, 359, 1}, Case{0, 45, 45}, Case{-90, 30, 300}}) {
        Active* background = sprite(make("background", "Background_effect"));
        background->set_angle(float(c.angle), false);
        set_num(background, 5, c.turn);
        h.tick();
        EXPECT_EQ(background->get_angle(), float(c.after)) << c.turn << " from " << c.angle;
    }

    Active* blob = sprite(make("blob", "Transition_blob"));
    h.tick(90);
    EXPECT_EQ(blob->get_angle(), 90.0f);

    struct Icon {
        double direction, frame;
        int32_t shown_direction, shown_frame;
    };
    // Direction 31 has 50 frames, directions 0 to 6 one each (the others borrow those).
    for (Icon c : {Icon{-1, 2.9, 31, 2}, Icon{9.7, 2.9, 9, 0}, Icon{40, -3, 8, 0}}) {
        Active* icon = sprite(make("icon", "Hud_completionicon"));
        set_num(icon, 0, c.direction);
        set_num(icon, 1, c.frame);
        h.tick();
        EXPECT_EQ(icon->get_direction(), c.shown_direction) << c.direction;
        EXPECT_EQ(icon->get_frame(), c.shown_frame) << c.frame;
    }
}

// Also in the tail: raised slider knobs turn to direction 2; the single-level list shrinks the
// active thumbnails; the victory texts hide while number 22 of Data_general_4 is 1; a menu repeat
// delay under 8 ends when no direction is held.
TEST_F(FixedMoveTest, TheTailSetsLooks) {
    FrameObject* raised = make("raised", "Editor_sliderknob");
    set_flag(raised, 1, true);
    FrameObject* resting = make("resting", "Editor_sliderknob");
    Active* thumbnail = sprite(make("thumbnail", "Editor_thumbnail_active"));
    FrameObject* text = make("text", "Victorytext");
    FrameObject* back = make("back", "Victorytext_back");
    set_str(f.instances_Data_editor, 2, str_playlevels_single);
    set_num(f.instances_Data_general_4, 22, 1);
    set_num(f.instances_Data_general_2, 21, 5);
    h.tick();
    EXPECT_EQ(raised->get_direction(), 2);
    EXPECT_EQ(resting->get_direction(), 0);
    EXPECT_EQ(std::pair(thumbnail->x_scale, thumbnail->y_scale), std::pair(0.35f, 0.5f));
    EXPECT_FALSE(is_shown(text));
    EXPECT_FALSE(is_shown(back));
    EXPECT_EQ(num(f.instances_Data_general_2, 21), 0);

    set_str(f.instances_Data_editor, 2, str_currobjlist);
    set_num(f.instances_Data_general_4, 22, 0);
    text->set_visible(true);
    Active* other = sprite(make("other", "Editor_thumbnail_active"));
    h.tick();
    EXPECT_EQ(std::pair(other->x_scale, other->y_scale), std::pair(1.0f, 1.0f));
    EXPECT_TRUE(is_shown(text));
}

TEST_F(FixedMoveTest, HotbarThumbnailsWithoutATextAreHidden) {
    FrameObject* empty = make("empty", "Editor_thumbnail_hotbar");
    FrameObject* blank = make("blank", "Editor_thumbnail_hotbar");
    set_str(blank, 0, RuntimeString(" "));
    h.tick();
    EXPECT_FALSE(empty->flags & object_visible);
    EXPECT_TRUE(blank->flags & object_visible);
    set_str(empty, 0, RuntimeString("keke"));
    h.tick();
    EXPECT_FALSE(empty->flags & object_visible) << "showing it again is not done here";
}

}  // namespace
