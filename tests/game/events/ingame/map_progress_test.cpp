// Progress in the save slot: a win and its prize, the victory it shows once, a complete map and its
// achievement, the bonus, and the ring of won shared levels, which stays consistent as it wraps.
#include <filesystem>
#include <fstream>

#include "../in_game_test.h"

#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

// Each test starts in world keki on 177level, with 106level in slot 4 of Data_general. General
// slots 2, 18 and 20 and editor slot 14 start at 0. The area test resets the same three general
// slots between its two wins.
class MapProgress : public InGameTest<> {
protected:
    void SetUp() override {
        InGameTest<>::SetUp();
        set_str(f.instances_Data_general, 1, RuntimeString("keki"));
        set_str(f.instances_Data_general, 2, RuntimeString("177level"));
        set_str(f.instances_Data_general, 4, RuntimeString("106level"));
        for (int k : {2, 18, 20}) set_num(f.instances_Data_general, k, 0);
        set_num(f.instances_Data_editor, 14, 0);
    }
    // Save groups are the world name plus a suffix such as _prize, _clears, _complete or _bonus.
    // Each group is keyed by level stem or "total".
    int saved(const char* group, const char* key) {
        return ini_value(f.instances_Ini_save, RuntimeString(group), RuntimeString(key));
    }
    // In the levels_won group, a slot key such as "0" holds five comma-separated fields, and a
    // code key holds the number of its slot. "current" holds the slot the next new code takes.
    std::string ring(const std::string& key) {
        return ini_string(f.instances_Ini_save, str_levels_won, RuntimeString(key)).str();
    }
    // A data file of the world's level, as INI text.
    static void write_level(const std::string& stem, const std::string& text) {
        // The path is relative, so the file lands in the test's working directory. Any missing
        // folders are created first.
        std::filesystem::create_directories("Data/Worlds/keki");
        std::ofstream("Data/Worlds/keki/" + stem + ".ld") << text;
    }
    // The code is written into the newest levels INI, and won and bonus go to Data_3d slots 11 and
    // 14. The mark_levelwin loop then runs once. Won and bonus become the first two fields of the
    // slot's record.
    void win_shared(const char* code, double won, double bonus) {
        newest_ini(f.instances_Ini_levels)->set_string(str_general, str_levelcode, RuntimeString(code));
        set_num(f.instances_Data_3d, 11, won);
        set_num(f.instances_Data_3d, 14, bonus);
        frames.run_loop<Loop::mark_levelwin>(1);
    }
};

TEST_F(MapProgress, AWinRecordsTheLevelAndItsPrizeAndShowsTheVictoryOnce) {
    // uplevel is answered with 106level. So the prize is counted under 106level, general_2 slot 0
    // takes that name, and the won 177level is saved as 3.
    h.answer("uplevel", {"'106level'"});
    h.run_script("MF_win()");
    EXPECT_EQ(saved("keki", "177level"), 3);
    EXPECT_EQ(saved("keki_prize", "106level"), 1);
    EXPECT_EQ(saved("keki_prize", "total"), 1);
    EXPECT_EQ(num(f.instances_Data_general_2, 17), 1);
    EXPECT_EQ(str(f.instances_Data_general_2, 0).str(), "106level");
    ASSERT_EQ(instance_count(f.instances_Victorytext), 1);
    // The victory text is centred on the frame's width.
    EXPECT_EQ(position_x(f.instances_Victorytext.newest), f.width / 2);
    EXPECT_EQ(num(f.instances_Data_general, 20), 1);

    // On the second win 177level is already saved as 3 and general slot 20 is still 1. The test
    // expects no prize, no victory text and no uplevel call.
    h.clear_records();
    h.run_script("MF_win()");
    EXPECT_EQ(saved("keki_prize", "total"), 1) << "a won level gives no second prize";
    EXPECT_EQ(instance_count(f.instances_Victorytext), 1) << "no second victory";
    EXPECT_EQ(h.call_count("uplevel"), 0);
}

TEST_F(MapProgress, AWinWithACustomParentGoesWhereTheScriptsSay) {
    // In a world other than keki, the next level comes from handlecustomparent instead of uplevel.
    // Its answer lands both in general_2 slot 0 and as the world's Previous entry.
    set_str(f.instances_Data_general, 1, RuntimeString("mine"));  // not the main world
    set_str(f.instances_Data_editor_2, 0, RuntimeString("9level"));
    h.answer("handlecustomparent", {"'8level'"});
    h.run_script("MF_win()");
    EXPECT_EQ(h.call_count("uplevel"), 0);
    EXPECT_EQ(str(f.instances_Data_general_2, 0).str(), "8level");
    EXPECT_EQ(ini_string(f.instances_Ini_save, RuntimeString("mine"), str_Previous).str(), "8level");
}

// The area of the won level (here 106level) is cleared by the win that brings its prizes to the
// number its data file asks for; the won level's own file is open again afterwards.
TEST_F(MapProgress, AnAreaIsClearedByTheWinThatReachesItsNeed) {
    // 106level asks for 2 prizes. The first win brings 1 and leaves 106level unsaved. The second
    // win, from 178level, brings 2, so 106level is saved as 3 and one clear is counted.
    write_level("106level", "[general]\nunlockcount=2\n");
    write_level("177level", "[general]\nname=Lake\n");
    write_level("178level", "[general]\nname=Shore\n");
    h.answer("uplevel", {"'106level'"});
    h.run_script("MF_win()");
    EXPECT_EQ(saved("keki_prize", "106level"), 1);
    EXPECT_EQ(saved("keki", "106level"), 0) << "one of two";
    set_str(f.instances_Data_general, 2, RuntimeString("178level"));
    for (int k : {2, 18, 20}) set_num(f.instances_Data_general, k, 0);  // the first win's show is over
    h.run_script("MF_win()");
    EXPECT_EQ(saved("keki_prize", "106level"), 2);
    EXPECT_EQ(saved("keki", "106level"), 3);
    EXPECT_EQ(saved("keki_clears", "106level"), 1);
    EXPECT_EQ(saved("keki_clears", "total"), 1);
    EXPECT_EQ(num(f.instances_Data_general_2, 19), 1);
    EXPECT_EQ(ini_string(f.instances_Ini_levels, str_general, str_name).str(), "Shore");
}

// A map whose won levels reach its need but whose clear went missing gets the clear back, once.
TEST_F(MapProgress, AMissingClearIsRepairedOnce) {
    FrameObject* clears = make("Hud_clearcount");
    // Levels a and b both stand at 3 against a need of 2, so the map qualifies for its clear.
    // Running the check twice must still write the clear, the counter value and the timed message
    // only once.
    newest_ini(f.instances_Ini_levels)->set_string(str_general, str_unlockcount, RuntimeString("2"));
    for (const char* stem : {"a", "b"}) {
        set_str(make("level"), 3, RuntimeString(stem));
        set_world_save_value(RuntimeString(stem), 3);
    }
    for (int i = 0; i < 2; ++i) frames.run_loop<Loop::mapcompletecheck>(1);
    EXPECT_EQ(saved("keki", "177level"), 3);
    EXPECT_EQ(saved("keki_clears", "177level"), 1);
    EXPECT_EQ(saved("keki_clears", "total"), 1);
    EXPECT_EQ(num(clears, 0), 1);
    EXPECT_EQ(h.call_count("timedmessage"), 1);
}

TEST_F(MapProgress, ALevelsFirstSingleConversionIsCountedOnce) {
    // Running the conversion loop twice counts 1 under both the level and the total, so a repeat
    // conversion adds nothing.
    for (int i = 0; i < 2; ++i) frames.run_loop<Loop::levelconversion_single>(1);
    EXPECT_EQ(saved("keki_converts_single", "177level"), 1);
    EXPECT_EQ(saved("keki_converts_single", "total"), 1);
}

TEST_F(MapProgress, ACompleteMapUnlocksItsAchievementOnlyInTheMainWorldsFullEdition) {
    // Every level instance on the map is saved as 3, which makes the map complete. The first check
    // records it, sets general_4 slot 9 and unlocks KEKI_LAKE.
    for (const char* stem : {"a", "b"}) {
        set_str(make("level"), 3, RuntimeString(stem));
        set_world_save_value(RuntimeString(stem), 3);
    }
    frames.run_loop<Loop::mapcompletecheck>(1);
    EXPECT_EQ(saved("keki_complete", "177level"), 1);
    EXPECT_EQ(num(f.instances_Data_general_4, 9), 1);
    EXPECT_EQ(h.achievements, Strings{"KEKI_LAKE"});

    h.achievements.clear();
    // With slot 5 set to str_m, the edition word the touch-style tests use, the same complete map
    // unlocks nothing.
    set_str(f.instances_Data_general, 5, str_m);
    frames.run_loop<Loop::mapcompletecheck>(1);
    EXPECT_TRUE(h.achievements.empty());
}

TEST_F(MapProgress, AMapWithoutLevelsIsNeverComplete) {
    // No level instances are made for 169level. With none to check, nothing is saved and no
    // achievement fires.
    set_str(f.instances_Data_general, 2, RuntimeString("169level"));
    frames.run_loop<Loop::mapcompletecheck>(1);
    EXPECT_EQ(saved("keki_complete", "169level"), 0);
    EXPECT_TRUE(h.achievements.empty());
}

TEST_F(MapProgress, TheBonusCounterShowsTheTotalItWillHave) {
    FrameObject* counter = make("Hud_bonuscount");
    // The counter shows the saved total plus the argument: 4 + 1 = 5, then 4 + 0 = 4. So the first
    // call must leave the stored total at 4.
    ini_set_value(f.instances_Ini_save, RuntimeString("keki_bonus"), str_total, 4);
    h.run_script("MF_bonus(1)");
    EXPECT_EQ(num(counter, 0), 5);
    EXPECT_EQ(h.achievements, Strings{"KEKI_BONUS"});
    h.run_script("MF_bonus(0)");
    EXPECT_EQ(num(counter, 0), 4);
}

TEST_F(MapProgress, TheRingOfWonCodesReleasesAReusedSlotsOldCode) {
    // With Data_3d slot 16 at 3, AAAA takes slot 0 and current becomes 1. BBBB and CCCC take slots
    // 1 and 2, and current wraps to 0. DDDD then reuses slot 0.
    set_num(f.instances_Data_3d, 16, 3);
    win_shared("AAAA-AAAA", 1, 0);
    EXPECT_EQ(ring("0"), "1,0,0,0,0");
    EXPECT_EQ(ring("AAAA-AAAA"), "0");
    EXPECT_EQ(ring("current"), "1");
    win_shared("BBBB-BBBB", 1, 0);
    win_shared("CCCC-CCCC", 1, 0);
    EXPECT_EQ(ring("current"), "0");
    EXPECT_EQ(ring("total"), "2");

    win_shared("DDDD-DDDD", 0, 1);  // takes slot 0 from the first code
    EXPECT_EQ(ring("0"), "0,1,0,0,0");
    EXPECT_EQ(ring("AAAA-AAAA"), "") << "the old code no longer names the slot";

    // current is 1 after DDDD, so AAAA now takes slot 1 with a fresh record "1,0,0,0,0". DDDD's
    // record in slot 0 is kept.
    win_shared("AAAA-AAAA", 1, 0);  // a new entry, not a merge into the other level's record
    EXPECT_EQ(ring("AAAA-AAAA"), "1");
    EXPECT_EQ(ring("1"), "1,0,0,0,0");
    EXPECT_EQ(ring("0"), "0,1,0,0,0");

    win_shared("AAAA-AAAA", 0, 1);  // seen again: merged field by field
    // AAAA still names slot 1, so this win with bonus 1 lands there. The record becomes
    // "1,1,0,0,0".
    EXPECT_EQ(ring("1"), "1,1,0,0,0");
}

TEST_F(MapProgress, ARingWithoutSlotsStaysAtItsFirst) {
    // With no slots, the code takes slot 0 and current stays at 0 instead of advancing.
    set_num(f.instances_Data_3d, 16, 0);
    win_shared("EEEE-EEEE", 1, 0);
    EXPECT_EQ(ring("EEEE-EEEE"), "0");
    EXPECT_EQ(ring("current"), "0");
}

TEST_F(MapProgress, ACodeOfAnotherLengthStaysOutOfTheRing) {
    const std::string current = ring("current");
    // SHORT has five characters, while the ring's codes have nine. Nothing is written under it and
    // current stays as it was.
    win_shared("SHORT", 1, 0);
    EXPECT_EQ(ring("current"), current);
    EXPECT_EQ(ring("SHORT"), "");
    }

}  // namespace
