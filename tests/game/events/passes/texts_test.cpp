// The passes that draw sign texts and interface texts: which signs ask the scripts, which lines
// they queue where and in which colour, and the colour, effect, size and place of a custom text.
#include "game/events/script_function_test.h"
#include "objects/keki_object.h"
#include "objects/keki_text.h"

namespace {

// Fixture for the text passes; the command and effect lists of text_service start and end each
// test empty, so queued() shows only what the test's own passes produced.
class TextPasses : public ScriptFunctionTest {
protected:
    void SetUp() override {
        ScriptFunctionTest::SetUp();
        text_service.commands.clear();
        text_service.effects.clear();
    }
    void TearDown() override {
        text_service.commands.clear();
        text_service.effects.clear();
        // The text colour and effect are set through KekiObject's static calls, so they outlive a
        // test; putting back opaque white and effect 0 keeps the set_text_colour(1, 2, 3, 4) of
        // the custom text test out of later tests.
        KekiObject::set_text_colour(255, 255, 255, 255);
        KekiObject::set_text_effect(0, empty_string);
        ScriptFunctionTest::TearDown();
    }
    // The queued texts as "text size x y centred colour", the colour as r,g,b.
    static Strings queued() {
        // Alpha is left out of the string and "l" marks a text that is not centred; for example a
        // centred shadow line "one" of size 14 at (201, 77) in colour 8,8,8 reads "one 14 201 77 c
        // 8,8,8".
        Strings out;
        for (const TextCommand& c : text_service.commands)
            out.push_back(c.text.str() + " " + std::to_string(c.size) + " " + std::to_string(c.x) + " " + std::to_string(c.y) +
                          (c.centred ? " c " : " l ") + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                          std::to_string(c.blue));
        return out;
    }
    void run_sign(FrameObject* sign) {
        // Only the given sign is selected, so signs of earlier cases or tests don't take part in
        // the pass.
        select_only(f.instances_object012, sign);
        run_pass(f.instances_object012, f.foreach_sign_text_slot, &Frames::foreach_sign_text);
    }
    void run_text(FrameObject* text) {
        // Cleared here as well as in SetUp, because the custom text test runs several passes and
        // compares each one's output alone.
        text_service.commands.clear();
        select_only(f.instances_Hud_customtext, text);
        run_pass(f.instances_Hud_customtext, f.foreach_custom_text_slot, &Frames::foreach_custom_text);
    }
};

TEST_F(TextPasses, SignsAskTheScriptsByTheViewsRulesAndDrawWhenTheyAgree) {
    // In the table below, a shadow line and the next shadow line of the same sign sit 7 apart (77,
    // then 84).
    set_num(f.instances_Data_sprite, 8, 10);  // line spacing
    // view is Data_sprite number 16 and depth is the sign's number 14; "=" splits the text; answer
    // is what the script's displaysigntext returns. drawn[0] is checked against the first queued
    // entry and drawn[1] against entry `lines`, because the queue holds every shadow line first
    // and then every white line. Each shadow is one pixel right and one pixel down from its white
    // line (201, 77 against 200, 76).
    struct Case {
        double view, depth;
        bool flag21, flag22, shown;
        int x;
        const char* text;
        const char* answer;
        Strings calls;   // the arguments of each "displaysigntext" call
        Strings drawn;   // the first shadow and the first white line; {} for none
        size_t lines;    // lines per colour
        std::pair<size_t, std::string> also = {};  // another line by its place in the queue
    };
    const Case cases[] = {
        {0, 0, false, false, true, 200, "one=two", "true", {"4,5"}, {"one 14 201 77 c 8,8,8", "one 14 200 76 c 255,255,255"}, 3,
         {1, "two 14 201 84 c 8,8,8"}},
        {0, 30, false, false, false, 200, "a=b=c=d=e=f", "true", {"4,5"},
         {"a 14 201 63 c 8,8,8", "a 14 200 62 c 255,255,255"}, 5},
        {1, 12, true, true, true, 200, "one=two", "true", {"4,5", "4,5"}, {"one 35 428 113 c 8,8,8", "one 35 427 112 c 255,255,255"}, 3},
        {1, 12, true, false, true, 200, "a=b=c=d", "true", {"4,5"}, {"a 35 428 49 c 8,8,8", "a 35 427 48 c 255,255,255"}, 5,
         {4, " 35 428 177 c 8,8,8"}},
        {1, 25, false, false, false, 200, "one", "true", {"4,5"}, {}, 0},  // the level view needs the sign shown
        {1, 5, false, false, true, 0, "one", "true", {"4,5,true"}, {}, 0},  // not asked by a rule: reported
        {1, 18, false, false, true, 900, "one", "true", {"4,5,true"}, {}, 0},
        {1, 12, false, false, false, 200, "one", "true", {}, {}, 0},
        // The bounds of the rules: far signs above depth 20; 15 < depth <= 20 inside the view;
        // 10 < depth <= 15 by each flag; nearer ones inside the view (0 < x < 854).
        {1, 20, false, false, true, 900, "one", "true", {"4,5,true"}, {}, 0},
        {1, 20, false, false, true, 200, "one", "true", {"4,5"}, {}, 3},
        {1, 15, true, true, true, 200, "one", "true", {"4,5", "4,5"}, {}, 3},
        {1, 15, true, false, true, 200, "one", "true", {"4,5"}, {}, 3},
        {1, 15, false, false, true, 200, "one", "true", {"4,5,true"}, {}, 0},
        {1, 10, false, false, true, 200, "one", "true", {"4,5"}, {}, 3},
        {1, 10, true, true, true, 200, "one", "true", {"4,5"}, {}, 3},
        {1, 10, false, false, true, 854, "one", "true", {"4,5,true"}, {}, 0},
        {1, 10, false, false, true, 853, "one", "true", {"4,5"}, {}, 3},
        {0, 0, false, false, true, 200, "one", "false", {"4,5"}, {}, 0},
        {0, 0, false, false, true, 200, "one", "1", {"4,5"}, {"", ""}, 3},
        {0, 0, false, false, true, 200, "a=b=c", "true", {"4,5"}, {"a 14 201 77 c 8,8,8", "a 14 200 76 c 255,255,255"}, 3},
    };
    // Each case gets a new sign; its numbers 3 and 4 (4 and 5) are what displaysigntext receives,
    // so "4,5" in calls means one plain call and "4,5,true" a call with a third argument of true.
    for (const Case& c : cases) {
        FrameObject* sign = make("object012", c.x, 100);
        set_str(sign, 6, RuntimeString(c.text));
        set_num(sign, 3, 4);
        set_num(sign, 4, 5);
        set_num(sign, 14, c.depth);
        set_flag(sign, 21, c.flag21);
        set_flag(sign, 22, c.flag22);
        sign->set_visible(c.shown);
        set_num(f.instances_Data_sprite, 16, c.view);
        h.answer("displaysigntext", {c.answer});
        // Records are cleared after the answer is set, so h.calls holds only this case's calls.
        h.clear_records();
        text_service.commands.clear();
        run_sign(sign);
        std::string label = std::to_string(c.view) + " " + std::to_string(c.depth) + " " + c.text + " " + c.answer;
        Strings calls;
        for (const RecordedCall& call : h.calls) {
            ASSERT_EQ(call.name, "displaysigntext");
            std::string args;
            // Each recorded argument is "type value"; keeping what follows the first space and
            // joining with commas turns the arguments into strings such as "4,5" or "4,5,true".
            for (const std::string& a : call.args) args += (args.empty() ? "" : ",") + a.substr(a.find(' ') + 1);
            calls.push_back(args);
        }
        EXPECT_EQ(calls, c.calls) << label;
        Strings drawn = queued();
        // Twice the lines: one shadow and one white entry for every line. The case answering "1"
        // draws 3 per colour and the one answering "false" draws none.
        EXPECT_EQ(drawn.size(), 2 * c.lines) << label;
        // A drawn pair with an empty first entry, as in the case answering "1", checks only the
        // count.
        if (c.drawn.size() == 2 && !c.drawn[0].empty() && drawn.size() == 2 * c.lines) {
            EXPECT_EQ(drawn[0], c.drawn[0]) << label;
            EXPECT_EQ(drawn[c.lines], c.drawn[1]) << label;
        }
        // also picks one more entry by its index, such as index 1 for the second shadow line "two"
        // at y 84, or index 4 for an empty line.
        if (!c.also.second.empty() && drawn.size() > c.also.first) {
            EXPECT_EQ(drawn[c.also.first], c.also.second) << label;
        }
        // Destroyed so each case starts with its own sign only.
        sign->destroy();
    }
}

// With group_ingame at 0 the script is not asked, nothing is queued, and Data_vars number 5 keeps
// its 7.
TEST_F(TextPasses, SignsAreNeitherAskedNorDrawnOutOfTheGame) {
    FrameObject* sign = make("object012", 200, 100);
    set_str(sign, 6, RuntimeString("one"));
    set_num(f.instances_Data_sprite, 16, 0);
    set_num(f.instances_Data_vars, 5, 7);
    h.answer("displaysigntext", {"true"});
    h.clear_records();
    f.group_ingame = 0;
    run_sign(sign);
    EXPECT_TRUE(h.calls.empty());
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(num(f.instances_Data_vars, 5), 7);
}

TEST_F(TextPasses, ASignScriptThatIsNoFunctionIsReportedAndDrawsNothing) {
    FrameObject* sign = make("object012", 200, 100);
    set_str(sign, 6, RuntimeString("one"));
    set_num(f.instances_Data_sprite, 16, 0);
    // displaysigntext is defined as the number 5, not a function: one error is recorded and
    // nothing is drawn.
    h.define("displaysigntext", "5");
    run_sign(sign);
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(h.errors.size(), 1u);
}

TEST_F(TextPasses, CustomTextsTakeTheirPaletteColourSizeAndPlace) {
    TestPalette palette(f);
    set_num(f.instances_Data_general_5, 9, 2);
    FrameObject* text = make("Hud_customtext", 100, 50);
    set_str(text, 0, RuntimeString("Hello"));
    // Number 11 at 3.9 gives the same colour as palette entry (3, 4), so it is taken as 3.
    set_num(text, 11, 3.9);
    set_num(text, 12, 4);
    set_num(text, 3, 4);
    set_num(text, 4, 5);
    set_num(text, 5, 6);
    uint32_t c = TestPalette::colour(3, 4);
    // The palette colour holds red in its low byte, green in the next and blue from bit 16, which
    // gives the r,g,b order that queued() prints.
    std::string colour = std::to_string(c & 0xFF) + "," + std::to_string((c >> 8) & 0xFF) + "," + std::to_string(c >> 16);
    run_text(text);
    // Size 28 and x 105 are the same for both alignments; only the left-aligned text sits one
    // pixel lower (57 against 56).
    EXPECT_EQ(queued(), Strings{"Hello 28 105 57 l " + colour});  // one pixel below: half the increment, less 1
    EXPECT_EQ(text_service.colour[0], 255);
    set_num(text, 1, 1);
    run_text(text);
    EXPECT_EQ(queued(), Strings{"Hello 28 105 56 c " + colour});
    // Number 1 at 2 draws nothing; number 1 at 0 is left-aligned and at 1 centred.
    set_num(text, 1, 2);
    run_text(text);
    EXPECT_TRUE(queued().empty());
    set_num(text, 1, 0);
    set_num(text, 3, 1e9);  // no size a text can have
    run_text(text);
    EXPECT_TRUE(queued().empty());
    set_num(text, 3, 4);
    set_num(f.instances_Data_general_3, 24, 1);  // texts hidden
    KekiObject::set_text_colour(1, 2, 3, 4);
    run_text(text);
    EXPECT_TRUE(queued().empty());
    // With texts hidden the pass queues nothing and leaves the text colour at the 1, 2, 3, 4 set
    // just before it.
    EXPECT_EQ(text_service.colour[0], 1);
}

TEST_F(TextPasses, CustomTextsTakeTheirEffectWhileItsConditionHolds) {
    // state is Data_general number 2, effect is the text's string 2, congrats and ending are
    // Data_ending numbers 6 and 7, and type is the letter effect the single queued command must
    // carry.
    struct Case {
        double state;
        const char* effect;
        double congrats, ending;
        uint8_t type;
    };
    // Wave only at state 0; congrats only at state 1 with congrats at 1; the ending effect only at
    // state 2 with ending at 1 and no named effect. Every other row gives letter_effect_none,
    // though the command still has an effect.
    const Case cases[] = {
        {0, "wave", 0, 0, letter_effect_wave},      {1, "wave", 0, 0, letter_effect_none},
        {1, "congrats", 1, 0, letter_effect_congrats}, {1, "congrats", 0, 0, letter_effect_none},
        {2, "", 0, 1, letter_effect_ending},        {2, "wave", 0, 1, letter_effect_none},
        {2, "", 0, 0, letter_effect_none},
    };
    for (const Case& c : cases) {
        FrameObject* text = make("Hud_customtext", 10, 10);
        set_str(text, 0, RuntimeString("Text"));
        set_str(text, 2, RuntimeString(c.effect));
        set_num(f.instances_Data_general, 2, c.state);
        set_num(f.instances_Data_ending, 6, c.congrats);
        set_num(f.instances_Data_ending, 7, c.ending);
        run_text(text);
        ASSERT_EQ(text_service.commands.size(), 1u) << c.effect;
        ASSERT_NE(text_service.commands[0].effect, nullptr);
        EXPECT_EQ(text_service.commands[0].effect->type, c.type) << c.state << " " << c.effect;
        EXPECT_EQ(text_service.effect_kind, 0);  // reset after each text
        // Destroyed so the next case's pass runs over its own text only.
        text->destroy();
    }
    // Each text of the ending has an effect state of its own.
    set_num(f.instances_Data_general, 2, 2);
    set_num(f.instances_Data_ending, 7, 1);
    // Effects are cleared so the count below sees only the states of these two texts.
    text_service.effects.clear();
    for (int k = 0; k < 2; ++k) {
        FrameObject* text = make("Hud_customtext");
        set_str(text, 0, RuntimeString("Thanks"));
        run_text(text);
    }
    int ending_states = 0;
    // Only entries whose kind is 5000 or more and whose type is the ending effect are counted; two
    // texts must give two such entries.
    for (const auto& [kind, state] : text_service.effects) ending_states += kind >= 5000 && state.type == letter_effect_ending;
    EXPECT_EQ(ending_states, 2);
}

}  // namespace
