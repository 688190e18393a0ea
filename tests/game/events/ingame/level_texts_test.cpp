// The main world's hint map drops its control hints once its intro was seen; the level intro's
// letters.
#include "../level_fixture.h"

#include "game/constants/string_constants.h"
#include "objects/active.h"
#include "objects/data_objects.h"

namespace {

// Texts fixture: the world, the main world and level strings are set per test, and intro letters
// are written one line at a time.
class LevelTextsTest : public LevelTest {
protected:
    // Sets the world and main world to keki and the level to 106level. intro_seen is stored as 1
    // or 0 under key "106level_intro" of the keki section in the save ini; only 1 lets
    // keki_map_hardcoded destroy the hints.
    void on_hint_map(bool intro_seen) {
        set_str(f.instances_Data_general, 1, str_keki);
        set_str(f.instances_Data_general, 8, str_keki);
        set_str(f.instances_Data_general, 2, str_106level);
        ini_set_value(f.instances_Ini_save, str_keki, RuntimeString("106level_intro"), intro_seen ? 1 : 0);
    }
    // Creates an instance of the list at (10, 10) with string k set to text, so a test can mark
    // which objects the event should match.
    FrameObject* make(InstanceList& list, int k, const RuntimeString& text) {
        FrameObject* o = create_instance(list, 10, 10, 1);
        set_str(o, k, text);
        return o;
    }
    static bool destroyed(FrameObject* o) { return o->flags & object_destroyed; }
    // The letters of one line: pass k of its loop for each element of the parser's source.
    std::vector<FrameObject*> write_line(const char* codes, Loop loop, void (Frames::*letter)()) {
        auto* parser = static_cast<StringParser*>(f.instances_String_Parser_comma.newest);
        parser->set_source(RuntimeString(codes));
        size_t before = all(f.instances_Level_introtext).size();
        for (int32_t k = 0; k < parser->get_element_count(); ++k) {
            f.loop(loop).index = k;
            (h.frame().*letter)();
        }
        std::vector<FrameObject*> letters = all(f.instances_Level_introtext);
        // Only the letters this call created; the earlier ones stay in the list but are excluded.
        return {letters.begin() + ptrdiff_t(before), letters.end()};
    }
};

TEST_F(LevelTextsTest, TheHintMapDropsItsHintsOnceItsIntroWasSeen) {
    FrameObject* hint = make(f.instances_object001, 2, str_control_move);
    FrameObject* enter_hint = make(f.instances_object002, 2, str_control_enter);
    FrameObject* other = make(f.instances_object001, 2, RuntimeString("baba"));
    // The custom text, the letter with str_InGame, the control icon and the special object are
    // removed along with the two control hints. The "menu" letter and the "baba" object are the
    // non-matching controls.
    FrameObject* text = make(f.instances_Hud_customtext, 1, str_InGame);
    FrameObject* letter = make(f.instances_Letter, 0, str_InGame);
    FrameObject* kept_letter = make(f.instances_Letter, 0, RuntimeString("menu"));
    FrameObject* icon = make(f.instances_ControlIcon, 0, empty_string);
    FrameObject* special = make(f.instances_specialobject, 0, empty_string);

    // With the intro unseen, nothing is removed.
    on_hint_map(false);
    f.run_loop<Loop::keki_map_hardcoded>(1);
    for (FrameObject* o : {hint, enter_hint, text, letter, icon, special}) EXPECT_FALSE(destroyed(o));

    on_hint_map(true);
    f.run_loop<Loop::keki_map_hardcoded>(1);
    for (FrameObject* o : {hint, enter_hint, text, letter, icon, special}) EXPECT_TRUE(destroyed(o));
    EXPECT_FALSE(destroyed(kept_letter));
    EXPECT_FALSE(destroyed(other));

    // Its conditions held in this update already: a second run in it does nothing.
    make(f.instances_Letter, 0, str_InGame);
    // The fresh letter would match, yet this second run keeps it.
    f.run_loop<Loop::keki_map_hardcoded>(1);
    EXPECT_FALSE(destroyed(all(f.instances_Letter).back()));
}

// With the pause background shown, a run keeps the control icon and special object even though the
// intro was seen.
TEST_F(LevelTextsTest, ControlIconsAndSpecialsStayWhileThePauseMenuShows) {
    on_hint_map(true);
    FrameObject* icon = make(f.instances_ControlIcon, 0, empty_string);
    FrameObject* special = make(f.instances_specialobject, 0, empty_string);
    FrameObject* pause = newest(f.instances_Pausemenu_background);
    pause->set_visible(true);
    // The background's own visible flag and its layer's visible flag are both set.
    pause->flags |= object_layer_visible;
    f.run_loop<Loop::keki_map_hardcoded>(1);
    EXPECT_FALSE(destroyed(icon));
    EXPECT_FALSE(destroyed(special));
}

// Five codes are laid out 24 pixels apart around x = 427, at x = 427 + (k - 2) * 24. That gives
// 379, 403, 427, 451 and 475; code 57 makes no letter, so 427 is missing. A one-element line sits
// at 427 itself.
TEST_F(LevelTextsTest, IntroLettersAreCentredTwentyFourPixelsApart) {
    std::vector<FrameObject*> name = write_line("1,2,57,4,5", Loop::levelname, &Frames::levelintro_name);
    ASSERT_EQ(name.size(), 4u);  // no letter for 57; the others keep their places
    std::vector<int32_t> xs;
    for (FrameObject* o : name) {
        xs.push_back(position_x(o));
        // The name line sits at y = 240; the number line at 192 and the subtitle at 288, 48 pixels
        // either side.
        EXPECT_EQ(position_y(o), 240);
        // Number 12 keeps a copy of the letter's starting x.
        EXPECT_EQ(num(o, 12), position_x(o));
        EXPECT_EQ(num(o, 5), 1);  // the type's own value: only the other lines set it
        EXPECT_EQ(o->layer, &f.layers[2]);
        EXPECT_GE(num(o, 1), -0.71);
        EXPECT_LE(num(o, 1), 0.71);
    }
    EXPECT_EQ(xs, (std::vector<int32_t>{379, 403, 451, 475}));
    EXPECT_EQ(static_cast<Active*>(name[3])->get_frame(), 5);  // the code is the letter's frame
    // Letters start almost flat, at an x scale of 0.01.
    EXPECT_FLOAT_EQ(static_cast<Active*>(name[0])->x_scale, 0.01f);

    std::vector<FrameObject*> number = write_line("7", Loop::levelnumber, &Frames::levelintro_number);
    ASSERT_EQ(number.size(), 1u);
    EXPECT_EQ(position_x(number[0]), 427);
    EXPECT_EQ(position_y(number[0]), 192);
    EXPECT_EQ(num(number[0], 5), 0.5);
    EXPECT_EQ(position_y(write_line("7", Loop::levelsubtitle, &Frames::levelintro_subtitle)[0]), 288);

    // A line the scripts switch off, or all lines, get no letters.
    set_num(f.instances_Data_general_5, 1, 1);
    EXPECT_TRUE(write_line("1,2", Loop::levelname, &Frames::levelintro_name).empty());
    set_num(f.instances_Data_general_5, 1, 0);
    // The line switch is cleared first, so the empty result comes from Data_general_4 number 22
    // alone.
    set_num(f.instances_Data_general_4, 22, 1);
    EXPECT_TRUE(write_line("1,2", Loop::levelname, &Frames::levelintro_name).empty());
}

// The subtitle is translated only in the main world keki, with a non-English language and a
// non-empty subtitle. The translation is looked up in the texts section of the language ini under
// the level name plus "_subtitle". Data_vars string 0 starts as "as written" and is only
// overwritten on translation.
TEST_F(LevelTextsTest, SubtitlesAreTranslatedOnlyInTheMainWorldOutsideEnglish) {
    struct Case {
        const char* world;
        const char* language;
        const char* subtitle;
        const char* result;
    };
    const Case cases[] = {{"keki", "fr", "sub", "translated"},
                          {"keki", "en", "sub", "as written"},
                          {"fixture", "fr", "sub", "as written"},
                          {"keki", "fr", "", "as written"}};
    for (const Case& c : cases) {
        // Each case rewrites and reloads the level file, so the empty-subtitle case really reads
        // an empty subtitle.
        write_data(world_path("intro", ".ld"), {{"general", "subtitle", c.subtitle}});
        ini_load(f.instances_Ini_levels, RuntimeString(world_path("intro", ".ld")));
        set_str(f.instances_Data_general, 1, RuntimeString(c.world));
        set_str(f.instances_Data_general, 8, str_keki);
        set_str(f.instances_Data_general, 2, RuntimeString("intro"));
        set_str(f.instances_Data_general, 7, RuntimeString(c.language));
        ini_set_string(f.instances_Ini_lang, str_texts, RuntimeString("intro_subtitle"), RuntimeString("translated"));
        set_str(f.instances_Data_vars, 0, RuntimeString("as written"));
        f.levelintro_translate_subtitle();
        EXPECT_EQ(str(f.instances_Data_vars, 0), c.result) << c.world << " " << c.language << " " << c.subtitle;
    }
}

}  // namespace
