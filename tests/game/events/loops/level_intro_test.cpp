// The level intro: a map gets none, a level's lines are decoded by the scripts and drawn letter
// by letter, the author line of a shared level, and a level without a subtitle.
#include "../in_game_test.h"

#include "game/constants/string_constants.h"
#include "game/events/functions/function_results.h"
#include "game/frame/state.h"

namespace {

// The decode_mmf2 answer "1,2,3" makes each line three letters. langtext always answers 'By', and
// items 6 and 3 of the general data object hold the two lines decoded before the subtitle.
class IntroLoops : public InGameTest<> {
protected:
    void SetUp() override {
        InGameTest<>::SetUp();
        give_parser_delimiters(f);
        h.answer("decode_mmf2", {"'1,2,3'", "false"});
        h.answer("langtext", {"'By'"});
        set_str(f.instances_Data_general, 6, RuntimeString("Level 4"));
        set_str(f.instances_Data_general, 3, RuntimeString("Name"));
    }
    void subtitle(const char* text) {
        // The subtitle lives in the general group of the level's INI file.
        newest_ini(f.instances_Ini_levels)->set_string(str_general, str_subtitle, RuntimeString(text));
    }
};

// With editor item 17 set, the loop makes no script call and no intro text. It also clears general
// items 17 and 18 and item 24 of the third general object.
TEST_F(IntroLoops, AMapGetsNoIntro) {
    set_num(f.instances_Data_editor, 17, 1);
    for (int k : {17, 18}) set_num(f.instances_Data_general, k, 1);
    set_num(f.instances_Data_general_3, 24, 1);
    f.run_loop<Loop::showlevelintro>(1);
    EXPECT_TRUE(h.calls.empty());
    EXPECT_EQ(instance_count(f.instances_Level_introtext), 0);
    EXPECT_EQ(num(f.instances_Data_general, 17), 0);
    EXPECT_EQ(num(f.instances_Data_general, 18), 0);
    EXPECT_EQ(num(f.instances_Data_general_3, 24), 0);
}

// Three lines give three decode calls, title first and subtitle last, then submenu. That makes 3 ×
// 3 = 9 letter objects, and item 8 of the third general object goes from 3 to 0.
TEST_F(IntroLoops, ALevelsLinesBecomeLettersAndTheSubMenuOpens) {
    subtitle("Sub");
    set_num(f.instances_Data_general_3, 8, 3);
    f.run_loop<Loop::showlevelintro>(1);
    EXPECT_EQ(num(f.instances_Data_general_3, 8), 0);
    EXPECT_EQ(h.call_names(), (Strings{"decode_mmf2", "decode_mmf2", "decode_mmf2", "submenu"}));
    EXPECT_EQ(h.calls[0].text(), "decode_mmf2(string Level 4)");
    EXPECT_EQ(h.calls[2].text(), "decode_mmf2(string Sub)");
    EXPECT_EQ(h.calls[3].text(), "submenu(string levelintro)");
    EXPECT_EQ(instance_count(f.instances_Level_introtext), 9) << "three letters in each of three lines";
    EXPECT_EQ(str(f.instances_Data_general_4, 0).str(), "Sub");

    // Each line keeps whether the scripts leave it out; a main-world level's subtitle comes in
    // the player's language.
    h.define("decode_mmf2", "function(text) return '1,2', text == 'Name' end");
    // Copying item 8 into the world item makes this a main-world level, so the subtitle is looked
    // up as 4level_subtitle in the language texts.
    set_str(f.instances_Data_general, 1, str(f.instances_Data_general, 8));
    set_str(f.instances_Data_general, 2, RuntimeString("4level"));
    set_str(f.instances_Data_general, 7, RuntimeString("de"));
    newest_ini(f.instances_Ini_lang)->set_string(str_texts, RuntimeString("4level_subtitle"), RuntimeString("Unter"));
    h.clear_records();
    f.run_loop<Loop::levelintro>(1);
    EXPECT_EQ(str(f.instances_Data_general_4, 0).str(), "Unter");
    // decode now returns true only for "Name", the second line, so only item 1 of the fifth
    // general object becomes 1.
    for (int k : {0, 1, 2}) EXPECT_EQ(num(f.instances_Data_general_5, k), k == 1) << k;
}

// With editor item 14 at 2, the first call asks langtext for "author" or "noauthor". The first
// line becomes "By: " plus the name, which may be empty. With no subtitle there are only two
// decode calls, and the old subtitle text is cleared.
TEST_F(IntroLoops, ASharedLevelNamesItsAuthorAndALevelWithoutSubtitleHasTwoLines) {
    subtitle("");
    set_str(f.instances_Data_general_4, 0, RuntimeString("old"));
    set_num(f.instances_Data_editor, 14, 2);
    for (const char* author : {"Ann", ""}) {
        h.clear_records();
        set_str(f.instances_Data_editor_2, 4, RuntimeString(author));
        f.run_loop<Loop::levelintro>(1);
        EXPECT_EQ(h.calls[0].text(), std::string("langtext(string ") + (*author ? "author" : "noauthor") +
                                         ", boolean false)");
        EXPECT_EQ(str(f.instances_Data_general, 6).str(), std::string("By: ") + author);
        EXPECT_EQ(h.call_count("decode_mmf2"), 2);
        EXPECT_TRUE(str(f.instances_Data_general_4, 0).empty());
    }
}

}  // namespace
