// The main world's special maps in the tick after their load: visits marked in the save file, the
// level tree collapsed or rebuilt with the names the script gives, the cursor of "283level"; the
// borders of "338level"; and the two achievements of the game's end.
#include <algorithm>

#include "game/events/ingame/map_test.h"

namespace {

// The save file holds 264level and 327level at 3 in section keki, and 304level at 1 in section
// lake. The tests below read these values back or expect them to change.
class LevelTree : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        set_str(f.instances_Data_general, 8, RuntimeString("keki"));
        open_save("0ke.ki", "[keki]\r\n264level=3\r\n327level=3\r\n[lake]\r\n304level=1\r\n");
    }
    // The tick after the map of the world was loaded.
    Strings load(const char* world, const char* map) {
        set_world(world, map);
        set_num(f.instances_Data_general, 11, 2);
        return tick_calls();
    }
};

TEST_F(LevelTree, DeepMapsOfTheMainWorldAreMarkedVisitedInTheSaveFile) {
    // In keki, 264level keeps its 3, and 304level, which the keki section lacks, is written as 2.
    // The lake entry stays 1.
    load("keki", "264level");
    load("keki", "304level");
    load("lake", "304level");
    EXPECT_EQ(saved("0ke.ki", "keki", "264level"), "3") << "completed stays completed";
    EXPECT_EQ(saved("0ke.ki", "keki", "304level"), "2");
    EXPECT_EQ(saved("0ke.ki", "lake", "304level"), "1") << "not the main world";
}

TEST_F(LevelTree, TheDeepMapsRebuildTheTreeWithTheNamesTheScriptGives) {
    const std::string names = "hack_keki_world_langtext(string 264level_mapid, string 283level_mapid)";
    struct Case {
        const char* map;
        const char* answer;
        Strings calls;
    };
    const Case cases[] = {
        {"264level", "'Forest,Caves'",
         {names, "rebuildleveltree(table {string 200level, string 264level}, table {string ???, string Forest})"}},
        {"283level", "'Forest,Caves'",
         {names, "rebuildleveltree(table {string 200level, string 264level, string 283level}, "
                 "table {string ???, string Forest, string Caves})"}},
        {"304level", "'Forest'",
         {names, "rebuildleveltree(table {string 200level, string 264level, string 283level, string 304level}, "
                 "table {string ???, string Forest, string , string <empty>})"}},
        {"106level", "''", {"collapseleveltree()", names}},
        {"200level", "''", {names}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        h.answer("hack_keki_world_langtext", {c.answer});
        Strings calls;
        // Only calls whose text contains "tree" or "langtext" are kept, so other scripts of the
        // tick don't affect the comparison.
        for (const std::string& t : load("keki", c.map))
            if (t.find("tree") != std::string::npos || t.find("langtext") != std::string::npos) calls.push_back(t);
        EXPECT_EQ(calls, c.calls);
    }
    Strings other = load("lake", "283level");
    EXPECT_EQ(std::count_if(other.begin(), other.end(), [](const std::string& t) { return t.find("tree") != t.npos; }),
              0)
        << "another world";
}

// Loading 283level writes "327level" and "whoa" into the cursor's strings 3 and 4 and sets number
// 13 to 2. It also sets number 11 to 3, the value the save file holds for 327level, and clears
// number 12 from 7.
TEST_F(LevelTree, OnItsMapTheCursorLeadsIntoTheStoredLevel327) {
    FrameObject* cursor = make("object000");
    set_str(cursor, 2, str_cursor);
    set_num(cursor, 12, 7);
    load("keki", "283level");
    EXPECT_EQ(str(cursor, 3).str(), "327level");
    EXPECT_EQ(str(cursor, 4).str(), "whoa");
    EXPECT_EQ(num(cursor, 13), 2);
    EXPECT_EQ(num(cursor, 11), 3);
    EXPECT_EQ(num(cursor, 12), 0);
}

// On 338level the edge stays visible until Data_general_3 number 18 is 2; the next tick then hides
// it.
TEST_F(LevelTree, TheBordersOf338GoDuringTheTransition) {
    FrameObject* edge = make("edge");
    set_world("keki", "338level");
    h.tick();
    EXPECT_TRUE(edge->flags & object_visible);
    set_num(f.instances_Data_general_3, 18, 2);
    h.tick();
    EXPECT_FALSE(edge->flags & object_visible);
}

TEST_F(LevelTree, TheEndOfTheGameIsReportedAsAchievements) {
    set_num(f.instances_Data_ending, 7, 3);
    set_num(f.instances_Data_ending, 1, 5);
    set_str(f.instances_Data_general, 5, str_m);
    h.tick();
    // Data_general string 5 set to str_m blocks the report.
    EXPECT_TRUE(h.achievements.empty()) << "not in the touch-style edition";
    set_str(f.instances_Data_general, 5, empty_string);
    h.tick();
    set_num(f.instances_Data_ending, 7, 0);
    set_num(f.instances_Data_ending, 0, 3);
    set_num(f.instances_Data_ending, 1, 900);
    h.tick();
    // After the two ticks with string 5 empty, the list holds exactly these two achievements.
    EXPECT_EQ(h.achievements, (Strings{"KEKI_DONE", "KEKI_END"}));
}

}  // namespace
