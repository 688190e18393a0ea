// The language file from the platform's language: loaded when it exists and the player has
// chosen none.
#include "../in_game_test.h"

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "support/temp_folder.h"

namespace {

// Fixture: run feeds the command line to the string parser and sets the language item to "xx"
// beforehand, so an unchanged language reads back as "xx". The game folder is entered only while
// the loop runs.
class LanguageFile : public InGameTest<> {
protected:
    TempFolder game;
    void run(const char* code) {
        auto* words = static_cast<StringParser*>(f.instances_String_Parser_space_quote.newest);
        ASSERT_NE(words, nullptr);
        words->set_source(RuntimeString(code));
        set_str(f.instances_Data_general, 7, RuntimeString("xx"));
        InFolder inside(game.path());
        // The loop runs once for each word the parser found.
        f.run_loop<Loop::cmdline>(words->get_element_count());
    }
    std::string language() { return std::string(str(f.instances_Data_general, 7).view()); }
    std::string hello() {
        return std::string(ini_string(f.instances_Ini_lang, RuntimeString("texts"), RuntimeString("hello")).view());
    }
};

// No file, or the wrong case in "lang_", changes nothing. A found file sets the code after the
// prefix, hyphen included, and loads its texts. Once the settings hold a language, sv is ignored
// and the fi texts stay.
TEST_F(LanguageFile, ThePlatformLanguageLoadsItsFileUnlessMissingMisspeltOrChosen) {
    game.write("Data/Languages/lang_fi.txt", "[texts]\r\nhello=Hei\r\n");
    run("lang_de");
    EXPECT_EQ(language(), "xx") << "no file";
    run("Lang_fi");
    EXPECT_EQ(language(), "xx") << "the prefix is case-sensitive";
    game.write("Data/Languages/lang_pt-br.txt", "[texts]\r\nhello=Oi\r\n");
    run("lang_pt-br");
    EXPECT_EQ(language(), "pt-br");
    EXPECT_EQ(hello(), "Oi");
    run("lang_fi");
    EXPECT_EQ(language(), "fi");
    EXPECT_EQ(hello(), "Hei");

    ini_set_string(f.instances_Ini_settings, str_settings, str_lang, RuntimeString("en"));
    game.write("Data/Languages/lang_sv.txt", "[texts]\r\nhello=Hej\r\n");
    run("lang_sv");
    EXPECT_EQ(language(), "xx") << "the player's choice wins";
    EXPECT_EQ(hello(), "Hei");
}

}  // namespace
