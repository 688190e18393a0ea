// The level intro: in the tick after a load the objects are scattered as floating soot and the
// hints hidden, then "dointro" runs the intro every tick; in state 6 the particles shrink and go,
// in state 7 the soot settles, the hidden control icons come back one every 20 ticks and at 140
// the move hints puff and the in-game letters or texts return.
#include <cmath>

#include "game/constants/string_constants.h"
#include "game/events/ingame/sequence_test.h"
#include "game/events/test_palette.h"
#include "objects/active.h"
#include "objects/random.h"

namespace {

class LevelIntro : public SequenceTest {
protected:
    void SetUp() override {
        SequenceTest::SetUp();
        set_num(f.instances_Data_general, 9, 24);
        set_num(f.instances_Data_general, 10, 12);
        set_num(f.instances_Data_general, 12, 8);
        set_num(f.instances_Data_sprite, 2, 1);
        f.instances_Game_topleft.newest->set_position(100, 50);
    }
    void set_state(double state, double timer) {
        set_num(ending(), 4, state);
        set_num(ending(), 1, timer);
    }
    FrameObject* unit(const char* kind, const RuntimeString& group = empty_string) {
        FrameObject* o = make(f.instances_object003, 200, 200);
        set_num(o, 0, 2);  // seen and not appearing
        set_str(o, 1, RuntimeString(kind));
        set_str(o, 2, group);
        return o;
    }
};

TEST_F(LevelIntro, TheSetUpTickScattersTheLevelAsSootAndHidesTheHints) {
    TestPalette palette(f);
    FrameObject* soot = unit("object");
    FrameObject* text = unit("text");
    FrameObject* help = unit("object", str_movehelp);
    FrameObject* letter = make(f.instances_Letter);
    FrameObject* other_letter = make(f.instances_Letter);
    FrameObject* custom = make(f.instances_Hud_customtext);
    FrameObject* edge = make(f.instances_edge);
    set_str(letter, 0, str_InGame);
    set_str(custom, 1, str_InGame);
    h.run_script("MF_intro()");
    EXPECT_EQ(num(f.instances_Data_general_4, 2), 1) << "the intro under way";
    set_num(f.instances_Data_general, 11, 2);
    h.clear_records();
    h.tick();
    EXPECT_EQ(calls_of({"levelparticles", "dointro"}),
              (Strings{"levelparticles(string soot)", "dointro(" + number_arg(ending().newest) + ")"}));
    EXPECT_EQ(num(ending(), 4), 2);
    EXPECT_EQ(num(ending(), 1), 0);
    EXPECT_EQ(num(edge, 14), 30);
    for (FrameObject* o : {soot, help}) {
        EXPECT_EQ(num(o, 10), 3);
        // Anywhere from one tile in to one tile short of the far side, bobbing half a tile.
        EXPECT_GE(position_x(o), 100 + 24);
        EXPECT_LE(position_x(o), 100 + 24 * 12 - 24);
        EXPECT_EQ(position_x(o), to_int(num(o, 13)));
        EXPECT_LE(std::abs(position_y(o) - num(o, 11)), 12);
        EXPECT_GE(num(o, 11), 50 + 24);
        EXPECT_LE(num(o, 11), 50 + 24 * 8 - 24);
        EXPECT_TRUE(num(o, 14) == 4 || num(o, 14) == 5);
        EXPECT_EQ(o->colour & 0xFFFFFF, TestPalette::colour(1, int(num(o, 14)) - 4));
        EXPECT_GE(num(o, 12), 0.4);
        EXPECT_LE(num(o, 12), 1.1);
    }
    EXPECT_EQ(num(text, 10), 0) << "texts are hidden, not scattered";
    EXPECT_FALSE(is_shown(text));
    EXPECT_FALSE(is_shown(help));
    EXPECT_TRUE(is_shown(soot));
    EXPECT_FALSE(is_shown(letter));
    EXPECT_TRUE(is_shown(other_letter));
    EXPECT_EQ(num(custom, 2), 1);

    // The soot spins and bobs, from a known state: turned to 0 and spinning back by 0.2, half a
    // degree short of a full bob, 1 degree a tick, about (150.7, 100); the set-up does not come again.
    soot->set_angle(0, false);
    set_num(soot, 9, -0.2);
    set_num(soot, 8, 359.5), set_num(soot, 12, 1);
    set_num(soot, 13, 150.7), set_num(soot, 11, 100);
    h.tick();
    EXPECT_EQ(calls_of({"levelparticles", "dointro"}).size(), 1u);
    EXPECT_NEAR(soot->get_angle(), 359.8, 1e-4);
    EXPECT_EQ(position_x(soot), 150);
    EXPECT_EQ(position_y(soot), 111) << "placed before this tick's step: 100 + 12 x cos 359.5, truncated";
    EXPECT_EQ(num(soot, 8), 0.5) << "the phase wraps at 360";
}

TEST_F(LevelIntro, WithoutALoadTickTheRequestWaits) {
    FrameObject* text = unit("text");
    FrameObject* letter = make(f.instances_Letter);
    FrameObject* custom = make(f.instances_Hud_customtext);
    FrameObject* icon = make(f.instances_ControlIcon);
    FrameObject* particle = make(f.instances_Level_particle, 300, 300);
    set_str(letter, 0, str_InGame);
    set_str(custom, 1, str_InGame);
    set_str(icon, 1, str_InGame);
    set_num(icon, 0, -1);
    FrameObject* soot = unit("object");  // soot left floating: it bobs from state 1 on
    set_num(soot, 10, 3);
    set_num(soot, 13, 150.7), set_num(soot, 11, 100);
    set_state(1, 0);
    set_num(f.instances_Data_general, 11, 0);
    h.clear_records();
    h.tick(3);
    EXPECT_TRUE(calls_of({"levelparticles", "dointro"}).empty());
    EXPECT_EQ(num(ending(), 4), 1);
    for (FrameObject* o : {text, letter, icon}) EXPECT_TRUE(is_shown(o));
    EXPECT_EQ(num(custom, 2), 0);
    EXPECT_FALSE(destroyed(particle));
    EXPECT_EQ(position_x(soot), 150);
    // The running intro (state 2) hides the in-game control icons.
    set_state(2, 0);
    h.tick();
    EXPECT_FALSE(is_shown(icon));
}

TEST_F(LevelIntro, StateSixShrinksTheParticlesAwayAndStateSevenSettlesTheSoot) {
    TestPalette palette(f);
    auto* particle = static_cast<Active*>(make(f.instances_Level_particle, 300, 300));
    set_state(6, 50);
    h.tick();
    EXPECT_FLOAT_EQ(particle->x_scale, 0.99f);
    set_state(6, 100);
    h.tick();
    EXPECT_TRUE(destroyed(particle));

    FrameObject* soot = unit("object");
    set_num(soot, 10, 3);
    set_num(f.instances_Data_general_4, 2, 1);
    set_num(f.instances_Data_general_3, 19, 0);
    set_state(7, 1);
    h.tick();
    EXPECT_EQ(num(soot, 10), 0);
    EXPECT_EQ(num(soot, 21), -10);
    EXPECT_EQ(soot->colour & 0xFFFFFF, TestPalette::colour(0, 3));
    EXPECT_EQ(num(ending(), 5), 0);
    EXPECT_EQ(num(f.instances_Data_general_4, 2), 0);
    EXPECT_EQ(num(f.instances_Data_general_3, 19), 1);
}

TEST_F(LevelIntro, HiddenControlIconsComeBackOneEveryTwentyTicks) {
    // Two hidden icons in cell (2, 1) and one left out of mouse tests, which is never picked.
    FrameObject* icons[3];
    for (FrameObject*& icon : icons) {
        icon = make(f.instances_ControlIcon, 100 + 48, 50 + 24);
        icon->set_visible(false);
    }
    icons[2]->flags |= object_no_mouse;
    auto shown = [&] { return int(is_shown(icons[0])) + int(is_shown(icons[1])) + int(is_shown(icons[2])); };
    struct Step {
        double timer;
        int shown;
    };
    for (Step s : {Step{45, 0}, Step{40, 0}, Step{60, 1}, Step{61, 1}, Step{80, 2}, Step{100, 2}}) {
        SCOPED_TRACE(s.timer);
        set_state(7, s.timer);
        h.clear_records();
        forget_sounds();
        const uint32_t seed = shared_random_state;
        h.tick();
        EXPECT_EQ(shown(), s.shown);
        const bool popped = s.timer == 60 || s.timer == 80;
        EXPECT_EQ(calls_of({"particles"}),
                  popped ? Strings{"particles(string hot, integer 2, integer 1, integer 10, table {integer 0, integer 3})"}
                         : Strings{});
        EXPECT_EQ(sound_on(2).rfind("whoosh_quiet", 0) == 0, popped);
        if (!popped) {
            EXPECT_EQ(shared_random_state, seed) << "no draw without a pick";
        }
    }
    EXPECT_FALSE(is_shown(icons[2]));
}

TEST_F(LevelIntro, AtOneFortyTheHintsComeBack) {
    FrameObject* help = unit("object", str_movehelp);
    set_num(help, 3, 4);
    set_num(help, 4, 2.5);
    FrameObject* letter = make(f.instances_Letter);
    FrameObject* custom = make(f.instances_Hud_customtext);
    set_str(letter, 0, str_InGame);
    set_str(custom, 1, str_InGame);
    for (double texts_mode : {0, 1}) {
        letter->set_visible(false);
        set_num(custom, 2, 1);
        set_num(f.instances_Data_general_4, 22, texts_mode);
        set_state(7, 140);
        h.clear_records();
        h.tick();
        EXPECT_EQ(calls_of({"particles"}),
                  Strings{"particles(string hot, integer 4, number 2.5, integer 10, table {integer 0, integer 3})"});
        EXPECT_EQ(is_shown(letter), texts_mode == 0);
        EXPECT_EQ(num(custom, 2), texts_mode == 0 ? 1 : 0);
    }
}

TEST_F(LevelIntro, TheMainWorldsFirstLevelsKeepTheirMoveHintsHidden) {
    FrameObject* help = unit("object", str_movehelp);
    set_str(f.instances_Data_general, 8, RuntimeString("main"));
    struct Case {
        const char *world, *level;
        bool hidden;
    };
    for (const Case& c : {Case{"main", "0level", true}, Case{"main", "106level", true}, Case{"main", "5level", false},
                          Case{"other", "0level", false}}) {
        help->set_visible(true);
        set_str(f.instances_Data_general, 1, RuntimeString(c.world));
        set_str(f.instances_Data_general, 2, RuntimeString(c.level));
        h.tick();
        EXPECT_EQ(is_shown(help), !c.hidden) << c.world << " " << c.level;
    }
}

}  // namespace
