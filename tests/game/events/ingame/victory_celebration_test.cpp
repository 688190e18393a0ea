// The victory text's celebration: one confetti piece or flower puff every second update while the
// text's animation plays, the words once per appearance, the script-drawn text outside English,
// and the cleanup when the closing animation ends.
#include "../in_game_test.h"

#include <cmath>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"

namespace {

// Runs the victory celebration's events by hand, one call per event, so each test counts updates
// exactly without the rest of a tick in between.
class VictoryCelebration : public InGameTest<> {
protected:
    // The direction holds the text's kind: kind 1 throws confetti and asks for the clear words,
    // kind 2 throws flower puffs and asks for the complete words.
    FrameObject* text(int32_t kind) {
        FrameObject* o = make("Victorytext");
        o->set_direction(kind, false);
        auto* sprite = static_cast<Active*>(o);
        sprite->current_animation = 0;
        sprite->repeat = -1;
        return o;
    }
    // The celebration's events of one update, in their order.
    void update() {
        // The counting events run first, then the colour events, the spawns, the counter resets
        // and the words; loop_count advances last, once per update.
        f.victory_clear_text_count();
        f.victory_complete_text_count();
        f.victory_clear_colour();
        f.victory_confetti_spawn();
        f.victory_clear_counter_reset();
        f.victory_complete_colour();
        f.victory_flower_puff_spawn();
        f.victory_complete_counter_reset();
        f.victory_words_victory();
        f.victory_words_clear();
        f.victory_words_complete();
        f.loop_count++;
    }
    // Confetti pieces and flower puffs are both Level_particle instances, so this counts every
    // piece thrown.
    int32_t pieces() { return instance_count(f.instances_Level_particle); }
};

TEST_F(VictoryCelebration, APieceEverySecondUpdateOneForAllTextsAndNoneWhileBlocked) {
    // The answer is a colour name and two palette indices; the spawned piece keeps the name and
    // takes palette_colour(2, 3) as its colour.
    h.answer("genflowercolour", {"'pink'", "2", "3"});
    struct Case {
        int32_t kind;
        int32_t texts;
        bool blocked;
        int32_t pieces;  // after six updates
    };
    // Six updates give three pieces whether there are one or two texts, since all texts share one
    // count; a block (Data_general_5 number 5 at 1) stops every piece.
    const Case cases[] = {{1, 1, false, 3}, {1, 2, false, 3}, {2, 1, false, 3}, {1, 1, true, 0}, {2, 1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.texts << " " << c.blocked);
        destroy_all(f.instances_Victorytext);
        destroy_all(f.instances_Level_particle);
        // One tick lets the destroyed objects go before the records are cleared and the in-game
        // group is turned on for the hand-run updates.
        h.tick();
        h.clear_records();
        f.group_ingame = 1;
        for (int i = 0; i < c.texts; ++i) set_num(text(c.kind), 0, 5);  // mid-phase for kind 2
        set_num(f.instances_Data_general_5, 5, c.blocked ? 1 : 0);
        for (int i = 0; i < 6; ++i) update();
        EXPECT_EQ(pieces(), c.pieces);
        // The colour is still asked for three times when blocked, so the block stops only the
        // spawning.
        EXPECT_EQ(h.call_count("genflowercolour"), 3) << "asked every second update, blocked or not";
        EXPECT_EQ(num(f.instances_Victorytext, 2), 0) << "the counter wrapped";
        if (c.pieces == 0) continue;
        FrameObject* piece = f.instances_Level_particle.newest;
        EXPECT_TRUE(str_is(piece, 0, c.kind == 1 ? str_confetti : str_flower));
        EXPECT_EQ(str(piece, 9), RuntimeString("pink"));
        EXPECT_EQ(piece->colour & 0xFFFFFF, palette_colour(2, 3));
        EXPECT_TRUE(flag(piece, 1));
        EXPECT_EQ(piece->get_direction(), c.kind == 1 ? 1 : 4);
    }
}

TEST_F(VictoryCelebration, AFlowerPuffStartsOnTheCircleAndFliesOutward) {
    h.answer("genflowercolour", {"'red'", "0", "0"});
    // Number 0 at 5 puts a kind 2 text inside the phase that throws puffs; two updates give the
    // first one.
    set_num(text(2), 0, 5);
    for (int i = 0; i < 2; ++i) update();
    ASSERT_EQ(pieces(), 1);
    FrameObject* puff = f.instances_Level_particle.newest;
    // The puff starts about 24 pixels from the frame's centre, and its velocity numbers 1 and 2
    // share the signs of its offset.
    const double dx = position_x(puff) - f.width / 2.0, dy = position_y(puff) - f.height / 2.0;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 24, 1.5);
    EXPECT_GE(num(puff, 1) * dx, 0) << "outward in x";
    EXPECT_GE(num(puff, 2) * dy, 0) << "outward in y";
}

TEST_F(VictoryCelebration, AKindTwoTextOutsideItsPhaseThrowsNothing) {
    FrameObject* t = text(2);
    // Phases 1 and 15 both lie outside the throwing phase, so the counter stays at 0 and no piece
    // appears.
    for (double phase : {1.0, 15.0}) {
        set_num(t, 0, phase);
        for (int i = 0; i < 4; ++i) update();
        EXPECT_EQ(num(t, 2), 0);
    }
    EXPECT_EQ(pieces(), 0);
}

TEST_F(VictoryCelebration, WordsAreFetchedOncePerAppearance) {
    h.answer("langtext", {"'Clear!'"});
    FrameObject* first = text(1);
    for (int i = 0; i < 3; ++i) update();
    EXPECT_EQ(h.call_count("langtext"), 1);  // (the clear text also asks for confetti colours)
    EXPECT_EQ(h.calls[0].text(), "langtext(string ingame_clear)");
    EXPECT_EQ(str(first, 0), RuntimeString("Clear!"));
    first->destroy();
    h.tick();
    f.group_ingame = 1;
    // This update sees no clear text, so the next clear text counts as a new appearance.
    update();  // a tick without any clear text
    text(1);
    text(0);
    update();
    // Two more fetches follow, and the last one asks for the clear words.
    EXPECT_EQ(h.call_count("langtext"), 3);
    EXPECT_EQ(h.calls.back().text(), "langtext(string ingame_clear)");
    text(2);
    update();
    EXPECT_EQ(h.call_count("langtext"), 4);
    EXPECT_EQ(h.calls.back().text(), "langtext(string ingame_complete)");
}

TEST_F(VictoryCelebration, TheClosedTextGoesWithItsBackingAndBlobs) {
    FrameObject* closing = text(0);
    FrameObject* early = text(0);
    FrameObject* back = make("Victorytext_back");
    FrameObject* blob = make("Victoryblob");
    // Both texts have finished animation 12, but only the one whose number 0 is 15 is removed; at
    // 14 the cleanup leaves the text, its backing and the blob alone.
    static_cast<Active*>(early)->finished_animation = 12;
    set_num(early, 0, 14);
    f.victory_text_cleanup();
    EXPECT_FALSE(destroyed(early) || destroyed(back) || destroyed(blob));
    static_cast<Active*>(closing)->finished_animation = 12;
    set_num(closing, 0, 15);
    f.victory_text_cleanup();
    EXPECT_TRUE(destroyed(closing) && destroyed(back) && destroyed(blob));
    EXPECT_FALSE(destroyed(early));
}

TEST_F(VictoryCelebration, OutsideEnglishTheScriptsDrawTheCompletionWords) {
    FrameObject* t = text(2);
    FrameObject* back = make("Victorytext_back");
    // With English selected, the hide check makes no call and the text stays shown; any other
    // language draws the words through displaybigtext and hides both the text and its backing.
    set_str(f.instances_Data_general, 7, str_en);
    f.run_loop<Loop::checkvictorytexthide>(1);
    EXPECT_TRUE(h.calls.empty());
    EXPECT_TRUE(is_shown(t));
    set_str(f.instances_Data_general, 7, RuntimeString("fi"));
    f.run_loop<Loop::checkvictorytexthide>(1);
    ASSERT_EQ(h.calls.size(), 1u);
    EXPECT_EQ(h.calls[0].text(),
              "displaybigtext(string ingame_complete, table {integer 0, integer 3, integer 1, integer 3}, boolean true)");
    EXPECT_FALSE(is_shown(t) || is_shown(back));
}

}  // namespace
