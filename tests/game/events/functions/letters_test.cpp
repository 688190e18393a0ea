// Script functions of letters and credits, called from scripts: the letters they create and where,
// what they clear and hide by tag or owner, the credit letters of the four styles, and the lines
// of the ending credits they move and retire.
#include <cmath>

#include "game/events/script_function_test.h"

namespace {

// Fixture for letter and credit calls: made_by turns a call's single result into the instance it
// names, and tagged makes an instance that carries a tag.
class LetterFunctions : public ScriptFunctionTest {
protected:
    // Only a single result of the form "number X" counts, where X is an instance's fixed value
    // read past the seven characters of "number ". An empty result, several results or an error
    // text gives nullptr.
    static Active* made_by(const Strings& results) {
        if (results.size() != 1 || results[0].rfind("number ", 0) != 0) return nullptr;
        return static_cast<Active*>(object_from_fixed(std::stod(results[0].substr(7))));
    }
    // Letters and icons keep their tag in string 0 and custom texts keep it in string 1, so each
    // caller passes the slot as k.
    FrameObject* tagged(const char* type, int k, const char* tag) {
        FrameObject* o = make(type);
        set_str(o, k, RuntimeString(tag));
        return o;
    }
};

TEST_F(LetterFunctions, ALetterStandsAtItsPlaceOrAtItsOffsetFromItsOwner) {
    // Number 9 of this data object is set first; with it set, the free letter below is expected at
    // an x scale of 1.5 and without resampling.
    set_num(f.instances_Data_general_5, 9, 0.5);
    FrameObject* button = make("Editor_editorbutton", 40, 30);
    // A free letter with owner -1, tag 'menu', place 100.7,20 and layer argument 3. Layer argument
    // 3 puts it on layers[2], just as layer argument 1 puts the owned letter below on layers[0].
    Active* free_letter = made_by(h.results("MF_letter(2, -1, 'menu', 100.7, 20, 3, 7)"));
    ASSERT_NE(free_letter, nullptr);
    EXPECT_EQ(free_letter, f.instances_Letter.newest);
    EXPECT_EQ(free_letter->layer, &f.layers[2]);
    EXPECT_EQ(position_x(free_letter), 100);
    EXPECT_EQ(position_y(free_letter), 20);
    // Numbers 0 to 7 of the free letter hold the owner -1, the first argument 2, a zero, the place
    // as given (100.7, 20), the place in whole units (100, 20) and the last argument 7.
    const double numbers[] = {-1, 2, 0, 100.7, 20, 100, 20, 7};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(num(free_letter, k), numbers[k]) << k;
    EXPECT_EQ(str(free_letter, 0), "menu");
    EXPECT_FLOAT_EQ(free_letter->x_scale, 1.5f);
    EXPECT_FALSE(free_letter->active_flags & active_resample);

    // An owned letter stands at its owner plus the offset. The button is at 40,30, so the offset
    // 10,-4 puts the letter at 50,26, while numbers 3 and 4 keep the offset itself.
    Active* owned = made_by(h.results("MF_letter(0, " + arg(button) + ", 'label', 10, -4, 1, 2.5)"));
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(position_x(owned), 50);
    EXPECT_EQ(position_y(owned), 26);
    EXPECT_EQ(num(owned, 3), 10);
    EXPECT_EQ(num(owned, 4), -4);
    EXPECT_EQ(num(owned, 7), 0);  // not a whole number
    EXPECT_EQ(owned->layer, &f.layers[0]);
    // Number 0 holds the owner as a fixed value, which object_from_fixed turns back into the
    // button.
    EXPECT_EQ(object_from_fixed(num(owned, 0)), button);

    Active* unmoved = made_by(h.results("MF_letter(0, 0, '', 1, 1, 99, 0)"));
    ASSERT_NE(unmoved, nullptr);
    EXPECT_EQ(unmoved->layer, &f.layers[2]);  // no layer 98: it stays where it was made
    // Owners that name no instance (5, 0.5, not-a-number, a stale value) give no result and make
    // no letter. The count taken here is checked unchanged after the loop.
    int letters = f.instances_Letter.instance_count();
    for (const std::string& owner : {std::string("5"), std::string("0.5"), std::string("0/0"), lua_number(stale_value())})
        EXPECT_EQ(h.results("MF_letter(0, " + owner + ", 'x', 0, 0, 1, 0)"), Strings{}) << owner;
    // A table where the tag belongs fails with the script error instead of making a letter.
    EXPECT_NE(h.results("MF_letter(0, 0, {}, 0, 0, 1, 0)")[0].find("string expected"), std::string::npos);
    EXPECT_EQ(f.instances_Letter.instance_count(), letters);
}

TEST_F(LetterFunctions, TagsClearAndHideLettersIconsAndTexts) {
    FrameObject* letter = tagged("Letter", 0, "t");
    FrameObject* icon = tagged("Editor_ebutton_icon", 0, "t");
    FrameObject* text = tagged("Hud_customtext", 1, "t");
    FrameObject* other_letter = tagged("Letter", 0, "u");
    FrameObject* other_text = tagged("Hud_customtext", 1, "u");
    // shown is the expected visibility of the tag's letter and icon; text_hidden is the expected
    // number 2 of its text.
    struct Case {
        const char* call;
        bool shown;
        double text_hidden;
    };
    // The cases run in order on the same instances: 0 and 2 hide, 1 shows again, and 0.5 leaves
    // them shown. Because the state carries over, the last case would also pass if 0.5 changed
    // nothing.
    const Case cases[] = {{"MF_letterhide('t', 0)", false, 1}, {"MF_letterhide('t', 2)", false, 1},
                          {"MF_letterhide('t', 1)", true, 0}, {"MF_letterhide('t', 0.5)", true, 0}};
    // Texts are not hidden through their flags. The flags are saved here and must stay unchanged
    // after each call, while number 2 carries the hidden mark.
    const uint32_t text_flags = text->flags;
    for (const Case& c : cases) {
        h.run_script(c.call);
        EXPECT_EQ(bool(letter->flags & object_visible), c.shown) << c.call;
        EXPECT_EQ(bool(icon->flags & object_visible), c.shown) << c.call;
        EXPECT_EQ(num(text, 2), c.text_hidden) << c.call;
        EXPECT_EQ(text->flags, text_flags) << c.call;  // only marked
    }
    // Instances tagged 'u' keep their visibility and their mark through all four calls.
    EXPECT_TRUE(other_letter->flags & object_visible);
    EXPECT_EQ(num(other_text, 2), 0);

    // Letters and texts tagged "timedmessage" are cleared along with tag 't', but an icon with
    // that tag is kept, as the checks below show.
    FrameObject* timed_letter = tagged("Letter", 0, "timedmessage");
    FrameObject* timed_text = tagged("Hud_customtext", 1, "timedmessage");
    FrameObject* timed_icon = tagged("Editor_ebutton_icon", 0, "timedmessage");
    h.run_script("MF_letterclear('t')");
    for (FrameObject* o : {letter, icon, text, timed_letter, timed_text}) EXPECT_TRUE(destroyed(o)) << o->get_name()->view();
    for (FrameObject* o : {other_letter, other_text, timed_icon}) EXPECT_FALSE(destroyed(o)) << o->get_name()->view();
}

TEST_F(LetterFunctions, AButtonsLettersIconsAndTextsAreClearedByOwner) {
    FrameObject* button = make("Editor_editorbutton");
    std::vector<FrameObject*> owned, others;
    for (const char* type : {"Letter", "Editor_ebutton_icon", "Hud_customtext"}) {
        owned.push_back(make(type));
        // Number 0 holds the owner's fixed value; the clear destroys the letters, icons and texts
        // whose number 0 matches its argument.
        set_num(owned.back(), 0, fixed_value(button));
        others.push_back(make(type));
        // An owner of -1 marks these as free, so the first clear leaves them and the second, given
        // -1, takes them.
        set_num(others.back(), 0, -1);
    }
    h.run_script("MF_buttonletterclear(" + arg(button) + ")");
    for (FrameObject* o : owned) EXPECT_TRUE(destroyed(o)) << o->get_name()->view();
    for (FrameObject* o : others) EXPECT_FALSE(destroyed(o)) << o->get_name()->view();
    h.run_script("MF_buttonletterclear(-1)");  // free letters have an owner of their own kind
    for (FrameObject* o : others) EXPECT_TRUE(destroyed(o)) << o->get_name()->view();
}

TEST_F(LetterFunctions, CreditLettersTakeTheirStyle) {
    // Number 20 of this data object is set to 1 before every call, and the expected places and
    // numbers below are checked with it set.
    set_num(f.instances_Data_general_3, 20, 1);
    struct Case {
        const char* style;
        double state;  // number 0; 0: no letter
        double speed;  // number 5
    };
    // Styles 1, 0 and -3 give state 1 and speed 0.85. Styles 2, 3 and 4 give state -1 and speed 1.
    // A fraction, 5 and not-a-number make no letter at all.
    const Case cases[] = {{"1", 1, 0.85}, {"0", 1, 0.85}, {"-3", 1, 0.85}, {"2", -1, 1}, {"3", -1, 1},
                          {"4", -1, 1},   {"1.5", 0, 0},  {"5", 0, 0},     {"0/0", 0, 0}};
    for (const Case& c : cases) {
        // Every case shares place 30,40, tag 'credits' and the other arguments, so only the style
        // changes between them.
        Strings r = h.results(std::string("MF_creditsletter(4, 30, 40, 3, ") + c.style + ", 3, 'credits')");
        Active* letter = made_by(r);
        if (c.state == 0) {
            EXPECT_EQ(r, Strings{}) << c.style;
            continue;
        }
        ASSERT_NE(letter, nullptr) << c.style;
        EXPECT_EQ(num(letter, 0), c.state) << c.style;
        EXPECT_EQ(num(letter, 5), c.speed) << c.style;
        EXPECT_EQ(letter->layer, &f.layers[1]) << c.style;
        EXPECT_EQ(position_x(letter), 7) << c.style;  // the given place is kept in numbers 3 and 4
        EXPECT_EQ(num(letter, 3), 30) << c.style;
        EXPECT_EQ(num(letter, 4), 40) << c.style;
        EXPECT_EQ(str(letter, 0), "credits") << c.style;
        // Credit letters start at a hundredth of their size with resampling on.
        EXPECT_FLOAT_EQ(letter->x_scale, 0.01f) << c.style;
        EXPECT_TRUE(letter->active_flags & active_resample) << c.style;
        // State-1 letters get number 2 at -7, number 7 at 1, and a number 8 within half a unit of
        // zero. State -1 letters instead copy the given place into numbers 12 and 13.
        if (c.state == 1) {
            EXPECT_EQ(num(letter, 2), -7) << c.style;
            EXPECT_EQ(num(letter, 7), 1) << c.style;
            EXPECT_LE(std::fabs(num(letter, 8)), 0.5) << c.style;
        } else {
            EXPECT_EQ(num(letter, 12), 30) << c.style;
            EXPECT_EQ(num(letter, 13), 40) << c.style;
        }
    }
    // Style 4 leaves along 30 degrees per index: index 3 straight up.
    Active* rising = made_by(h.results("MF_creditsletter(0, 0, 0, 2, 4, 3, 'c')"));
    ASSERT_NE(rising, nullptr);
    // For style 4, number 6 is -11, where style 2 below gives -7. At index 3, number 8 is 260,
    // number 1 stays 0 and number 2 takes the whole -0.2.
    EXPECT_EQ(num(rising, 6), -11);
    EXPECT_EQ(num(rising, 8), 260);
    EXPECT_EQ(num(rising, 1), 0);
    EXPECT_DOUBLE_EQ(num(rising, 2), -0.2);
    // Styles 2 and 3 drift by random hundredths, 3 up to four times further.
    for (int k = 0; k < 20; ++k) {
        Active* drifting = made_by(h.results("MF_creditsletter(0, 0, 0, 2, 2, 1, 'c')"));
        ASSERT_NE(drifting, nullptr);
        EXPECT_EQ(num(drifting, 6), -7);
        for (int n : {1, 2}) {
            EXPECT_LE(std::fabs(num(drifting, n)), 0.2 + 1e-12);
            EXPECT_NEAR(num(drifting, n) * 100, std::round(num(drifting, n) * 100), 1e-9);
        }
    }
    // The count is taken before one more text with another tag is added. The clear destroys only
    // the six 'credits' letters from the style cases, not the 'c' letters or the 'other' text.
    int texts = f.instances_Level_introtext.instance_count();
    tagged("Level_introtext", 0, "other");
    h.run_script("MF_creditsletterclear('credits')");
    int cleared = 0;
    each_instance(f.instances_Level_introtext, [&](FrameObject* o) { cleared += destroyed(o); });
    EXPECT_EQ(cleared, 6);
    // The six destroyed letters are still counted here, so the count equals the earlier one plus
    // the 'other' text.
    EXPECT_EQ(f.instances_Level_introtext.instance_count(), texts + 1);
}

// Ending credit lines are chosen by the tag in string 1. The 'other' line gets the same starting
// values to show that it is left alone.
TEST_F(LetterFunctions, EndingCreditLinesMoveByStepsAndRetire) {
    FrameObject* line = tagged("Ending_credits", 1, "thanks");
    FrameObject* other = tagged("Ending_credits", 1, "other");
    for (FrameObject* o : {line, other}) {
        set_num(o, 1, 8);
        set_num(o, 2, -6);
        o->set_direction(2, true);
    }
    // Starting from numbers 1 and 2 at 8 and -6, this call sets numbers 14 and 15 to 192 and -48,
    // halves numbers 1 and 2 to 4 and -3, and turns the line to direction 5.
    h.run_script("MF_hack_movecredit('thanks', '2', '-0.5', 5)");
    EXPECT_EQ(num(line, 14), 192);
    EXPECT_EQ(num(line, 15), -48);
    EXPECT_EQ(num(line, 1), 4);
    EXPECT_EQ(num(line, 2), -3);
    EXPECT_EQ(line->direction, 5);
    h.run_script("MF_hack_movecredit('thanks', '', 'x', -1)");  // no steps, no turn
    EXPECT_EQ(num(line, 14), 192);
    // Number 1 halves again, from 4 to 2, on a call with no steps, while number 14 and the
    // direction stay put.
    EXPECT_EQ(num(line, 1), 2);
    EXPECT_EQ(line->direction, 5);
    EXPECT_EQ(num(other, 1), 8);
    EXPECT_EQ(other->direction, 2);

    // Retiring sets number 0 of the tagged line to 4; the 'other' line keeps 0.
    h.run_script("MF_hack_removecredit('thanks')");
    EXPECT_EQ(num(line, 0), 4);
    EXPECT_EQ(num(other, 0), 0);
}

}  // namespace
