// The passes over special objects and map icons: each special object handed to the scripts once
// by its kind, the map's level and won-level counts, and the removal of a hint object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/events/in_game_test.h"
#include "objects/data_objects.h"
#include "objects/ini.h"

namespace {

// Fixture whose special objects are parsed with a comma parser and an equals parser, with
// Data_general string 1 set to "w" as the world whose save records are read.
class SpecialObjectPasses : public InGameTest<> {
protected:
    void SetUp() override {
        InGameTest::SetUp();
        // A delimiter is added only when the parser has none yet, so a parser that already has
        // delimiters is left as it is.
        auto delimit = [](InstanceList& list, const char* delimiter) {
            StringParser* parser = static_cast<StringParser*>(list.newest);
            if (parser->delimiters.empty()) parser->add_delimiter(RuntimeString(delimiter));
        };
        delimit(f.instances_String_Parser_comma, ",");
        delimit(f.instances_String_Parser_equals, "=");
        set_str(f.instances_Data_general, 1, RuntimeString("w"));
        // The save file outlives a test (the save folder is the program's): start without a record of "w".
        static_cast<INI*>(f.instances_Ini_save.newest)->delete_group(RuntimeString("w"));
    }
    // String 5 holds the special object's text, and numbers 3 and 4 hold its cell.
    FrameObject* special(const std::string& text, double x = 3, double y = 4) {
        FrameObject* o = make("specialobject");
        set_str(o, 5, RuntimeString(text));
        set_num(o, 3, x);
        set_num(o, 4, y);
        return o;
    }
    // A saved value of "3" for a level stem marks that level as won.
    void won(const char* stem) { save_state("w", stem, "3"); }
    void save_state(const char* world, const char* stem, const char* value) {
        static_cast<INI*>(f.instances_Ini_save.newest)
            ->set_string(RuntimeString(world), RuntimeString(stem), RuntimeString(value));
    }
    void handle_all() {
        run_pass_over_all(f.instances_specialobject, f.foreach_handle_special_slot, &Frames::foreach_handle_special);
    }
    // The recorded calls, with the special object's fixed value written as "O".
    Strings calls_about(FrameObject* o) {
        Strings out;
        for (RecordedCall c : h.calls) {
            if (!c.args.empty() && c.args[0].rfind("number ", 0) == 0 &&
                object_from_fixed(std::stod(c.args[0].substr(7))) == o)
                c.args[0] = "O";
            out.push_back(c.text());
        }
        return out;
    }
    std::pair<double, double> counts() { return {num(f.instances_Data_vars, 0), num(f.instances_Data_vars, 1)}; }
};

// The kind before the first comma or equals sign goes to string 1, and for "level" the next comma
// field goes to string 3. handlespecial receives the remaining fields as a table.
// handlespecial_custom receives the whole text, the text up to the first comma, the text up to the
// first equals sign and the cell. For "mystery,1=2" these are "mystery" and "mystery,1". Some
// texts, such as "mystery,1=2" and "", get only handlespecial_custom.
TEST_F(SpecialObjectPasses, EachKindReachesTheScriptsWithItsParameters) {
    struct Case {
        std::string text;
        Strings calls;
        const char* kind;  // string 1 afterwards
        const char* link;  // string 3 afterwards (null: as the type sets it)
    };
    const Case cases[] = {
        {"level,5level,a,b",
         {"handlespecial(O, string level, table {string 5level, string a, string b, string , string , string , string , "
          "string })",
          "handlespecial_custom(O, string level,5level,a,b, string level, string level,5level,a,b, integer 3, integer 4)"},
         "level", "5level"},
        {"sign=hello, you=x",
         {"handlespecial(O, string sign, table {string hello, you, string x, string })",
          "handlespecial_custom(O, string sign=hello, you=x, string sign=hello, string sign, integer 3, integer 4)"},
         "sign", nullptr},
        {"sign_lang=a=b=c",
         {"handlespecial(O, string sign_lang, table {string a, string b, string c})",
          "handlespecial_custom(O, string sign_lang=a=b=c, string sign_lang=a=b=c, string sign_lang, integer 3, integer 4)"},
         "sign_lang", nullptr},
        {"art",
         {"handlespecial(O, string art, table {})",
          "handlespecial_custom(O, string art, string art, string art, integer 3, integer 4)"},
         "art", nullptr},
        {"controls",
         {"handlespecial(O, string controls, table {string })",
          "handlespecial_custom(O, string controls, string controls, string controls, integer 3, integer 4)"},
         "controls", nullptr},
        {"flower,1,,2",
         {"handlespecial(O, string flower, table {string 1, string 2, string })",
          "handlespecial_custom(O, string flower,1,,2, string flower, string flower,1,,2, integer 3, integer 4)"},
         "flower", nullptr},
        {"mystery,1=2",
         {"handlespecial_custom(O, string mystery,1=2, string mystery, string mystery,1, integer 3, integer 4)"},
         "mystery", nullptr},
        {"", {"handlespecial_custom(O, string , string , string , integer 3, integer 4)"}, "", nullptr},
    };
    for (const Case& c : cases) {
        h.clear_records();
        FrameObject* o = special(c.text);
        // A null link is read before the pass runs, so the expectation checks that the pass leaves
        // string 3 unchanged.
        std::string link = c.link ? c.link : str(o, 3).str();
        select_only(f.instances_specialobject, o);
        run_pass(f.instances_specialobject, f.foreach_handle_special_slot, &Frames::foreach_handle_special);
        EXPECT_EQ(calls_about(o), c.calls) << c.text;
        EXPECT_EQ(str(o, 1), c.kind) << c.text;
        EXPECT_EQ(str(o, 3).str(), link) << c.text;
        EXPECT_TRUE(flag(o, 15)) << c.text;
        EXPECT_TRUE(destroyed(o)) << c.text;
    }
}

// With group_ingame off nothing is called and flag 15 stays off. Once handled, the cell reaches
// the custom call as "number 2.5" and "integer -1".
TEST_F(SpecialObjectPasses, ASpecialIsHandledOnceAndOnlyInGame) {
    FrameObject* o = special("art", 2.5, -1);
    f.group_ingame = 0;
    handle_all();
    EXPECT_TRUE(h.calls.empty());
    EXPECT_FALSE(flag(o, 15));
    f.group_ingame = 1;
    handle_all();
    ASSERT_EQ(h.calls.size(), 2u);
    EXPECT_EQ(h.calls[1].args[4], "number 2.5");
    EXPECT_EQ(h.calls[1].args[5], "integer -1");
    // The object is still in the list at this point, yet no new call is made.
    handle_all();  // before the destroy queue has taken it
    EXPECT_EQ(h.calls.size(), 2u);
}

// Won linked levels are added to Data_general_4 number 7 only while Data_editor number 17 is 1. In
// the first round nothing is added and the count stays 2. In the second round "5level" is won and
// adds 1, "6level" has no record and "7level" is saved as 4, which gives 3.
TEST_F(SpecialObjectPasses, WonLinkedLevelsAreCountedWhileTheEditorAsks) {
    won("5level");
    save_state("w", "7level", "4");
    set_num(f.instances_Data_general_4, 7, 2);
    special("level,5level");
    special("level,6level");
    special("level");
    handle_all();
    EXPECT_EQ(num(f.instances_Data_general_4, 7), 2);  // number 17 of Data_editor is not 1
    set_num(f.instances_Data_editor, 17, 1);
    special("level,5level");
    special("level,6level");
    special("level,7level");
    handle_all();
    EXPECT_EQ(num(f.instances_Data_general_4, 7), 3);
}

// Data_vars numbers 0 and 1 count the levels and won levels of the map's icons, skipping icons
// with flag 14 or flag 15. Of the 12 counted icons 10 are won. On world "keki" with map
// "106level", "264level" and "283level" are left out as well, which gives 10 and 8.
TEST_F(SpecialObjectPasses, MapCountsSkipFlaggedIconsAndTheMainMapsTwoExceptions) {
    const char* stems[] = {"1level", "2level", "3level", "4level", "5level", "6level", "7level", "8level", "264level", "283level"};
    for (const char* stem : stems) {
        set_str(make("level"), 3, RuntimeString(stem));
        won(stem);
    }
    FrameObject* flagged14 = make("level");
    set_flag(flagged14, 14, true);
    FrameObject* flagged15 = make("level");
    set_flag(flagged15, 15, true);
    set_str(flagged15, 3, RuntimeString("1level"));
    set_str(make("level"), 3, RuntimeString("9level"));  // not won
    set_str(make("level"), 3, RuntimeString("10level"));  // a value other than 3 is not won
    for (const char* world : {"w", "keki"}) save_state(world, "10level", "4");
    struct Case {
        const char* world;
        const char* map;
        std::pair<double, double> counted;
    };
    const Case cases[] = {{"keki", "106level", {10, 8}}, {"keki", "107level", {12, 10}}, {"w", "106level", {12, 10}}};
    for (const Case& c : cases) {
        // For "keki" cases the ten stems are saved as won under "keki", since the counting reads
        // the world named in Data_general string 1.
        if (std::string(c.world) == "keki")
            for (const char* stem : stems)
                static_cast<INI*>(f.instances_Ini_save.newest)
                    ->set_string(RuntimeString("keki"), RuntimeString(stem), RuntimeString("3"));
        set_str(f.instances_Data_general, 1, RuntimeString(c.world));
        set_str(f.instances_Data_general, 2, RuntimeString(c.map));
        // Both counters are zeroed before each case, because the pass adds to them.
        set_num(f.instances_Data_vars, 0, 0);
        set_num(f.instances_Data_vars, 1, 0);
        run_pass_over_all(f.instances_level, f.count_map_level_slot, &Frames::count_map_level);
        EXPECT_EQ(counts(), c.counted) << c.world << " " << c.map;
    }
}

// Only a kind of exactly "level" with flag 14 off counts, so "Level" and "sign" do not. It adds 1
// to the level count, and 1 to the won count only when the link's saved value is 3. "7level" with
// value 4, "6level" with no record and an empty link do not count as won.
TEST_F(SpecialObjectPasses, LinkedLevelsOfSpecialsCount) {
    won("5level");
    save_state("w", "7level", "4");
    struct Case {
        const char* kind;
        const char* link;
        bool flag14;
        std::pair<double, double> counted;
    };
    const Case cases[] = {{"level", "5level", false, {1, 1}}, {"level", "6level", false, {1, 0}},
                          {"level", "7level", false, {1, 0}},
                          {"level", "", false, {1, 0}},       {"level", "5level", true, {0, 0}},
                          {"sign", "5level", false, {0, 0}},  {"Level", "5level", false, {0, 0}}};
    for (const Case& c : cases) {
        FrameObject* o = make("specialobject");
        set_str(o, 1, RuntimeString(c.kind));
        set_str(o, 3, RuntimeString(c.link));
        set_flag(o, 14, c.flag14);
        set_num(f.instances_Data_vars, 0, 0);
        set_num(f.instances_Data_vars, 1, 0);
        select_only(f.instances_specialobject, o);
        run_pass(f.instances_specialobject, f.count_map_special_slot, &Frames::count_map_special);
        EXPECT_EQ(counts(), c.counted) << c.kind << " " << c.link << " " << c.flag14;
    }
    // With group_ingame off the pass counts nothing, even over every special object made above.
    f.group_ingame = 0;
    run_pass_over_all(f.instances_specialobject, f.count_map_special_slot, &Frames::count_map_special);
    EXPECT_EQ(counts(), std::make_pair(0.0, 0.0));
}

TEST_F(SpecialObjectPasses, HintObjectsAreDestroyedInGameOnly) {
    FrameObject* hint = make("object030");
    f.group_ingame = 0;
    select_only(f.instances_object030, hint);
    run_pass(f.instances_object030, f.destroy_current_instance_slot, &Frames::destroy_current_instance);
    EXPECT_FALSE(destroyed(hint));
    f.group_ingame = 1;
    // The second run uses the selection made before the first run.
    run_pass(f.instances_object030, f.destroy_current_instance_slot, &Frames::destroy_current_instance);
    EXPECT_TRUE(destroyed(hint));
}

}  // namespace
