// The scripts' word that a level is over, as the save slot keeps it: the world's "end" and
// "done", a single level's first end and done counted once per level, by play mode (play-tests
// record nothing), a shared level's results merged into its record in the ring of won levels, the
// ending, everything done and a conversion each starting once, and a win finished by play mode,
// shown as big text in another language.
#include "../ingame/map_test.h"

namespace {

class LevelResults : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        set_world("levels", "5level");
        // Numbers 18 and 20 of Data_general are what later cases treat as a transition under way
        // and the win's hold, so zeroing them lets each script start its sequence; 19 and 2 are
        // read back as results.
        for (int k : {2, 18, 19, 20}) set_num(f.instances_Data_general, k, 0);
        // Number 14 of Data_editor is the play mode; mode 0 is the one in which both the world's
        // key and the level's own entry get recorded.
        set_num(f.instances_Data_editor, 14, 0);
        fresh_slot();
    }
    // The slot file written anew and opened (what an earlier case left in it saved first, then
    // forgotten).
    void fresh_slot() {
        flush_pending_ini_files();
        clear_ini_cache(get_save_folder() + RuntimeString("\\1ke.ki"));
        // Clearing the cached copy after the flush makes the next read of the slot come from the
        // rewritten file and not from what the previous case held in memory.
        open_save("1ke.ki", slot_text);
    }
    // Another level's end and done are counted already.
    const std::string slot_text =
        "[levels_end_single]\r\n4level=1\r\ntotal=4\r\n[levels_done_single]\r\n4level=1\r\ntotal=4\r\n";
    // Reads the item back from the slot file; an item that was never written compares equal to
    // "<missing>" in the checks below.
    std::string slot(const std::string& group, const std::string& item) { return saved("1ke.ki", group, item); }
    double mode() const { return num(f.instances_Data_editor, 14); }
};

TEST_F(LevelResults, ASingleLevelsEndAndDoneAreRecordedOnceByPlayMode) {
    struct Case {
        const char* function;
        const char* world_key;  // "end" or "done" of the world's group
        const char* suffix;
        int flag;  // of Data_3d: 12 ended, 13 done
        double mode;
        const char* world_value;
        const char* level_value;
        const char* total;
        double mode_after;
        double flag_after;
    };
    // By play mode: 0 writes the world key, the level and total 5; 1 and 2 write nothing, keep
    // total 4 and leave the mode at 1; 3 writes the level but not the world key and keeps mode 3.
    // Only the first and fifth rows differ in the flag: the ended flag stays 0 in mode 0 while the
    // done flag becomes 1.
    const Case cases[] = {
        {"MF_end_single", "end", "_end_single", 12, 0, "1", "1", "5", 0, 0},
        {"MF_end_single", "end", "_end_single", 12, 1, "<missing>", "<missing>", "4", 1, 0},
        {"MF_end_single", "end", "_end_single", 12, 2, "<missing>", "<missing>", "4", 1, 0},
        {"MF_end_single", "end", "_end_single", 12, 3, "<missing>", "1", "5", 3, 1},
        {"MF_done_single", "done", "_done_single", 13, 0, "1", "1", "5", 0, 1},
        {"MF_done_single", "done", "_done_single", 13, 1, "<missing>", "<missing>", "4", 1, 0},
        {"MF_done_single", "done", "_done_single", 13, 2, "<missing>", "<missing>", "4", 1, 0},
        {"MF_done_single", "done", "_done_single", 13, 3, "<missing>", "1", "5", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " in mode " + std::to_string(int(c.mode)));
        // Each case starts from the two-item slot, so a total of 5 can only come from this case's
        // own call.
        fresh_slot();
        set_num(f.instances_Data_editor, 14, c.mode);
        set_num(f.instances_Data_3d, c.flag, 0);
        set_num(f.instances_Data_general_4, 25, 0);
        // The function runs twice in one script; total 5 rather than 6 proves that the second call
        // on an already counted level adds nothing.
        h.run_script(std::string(c.function) + "(); " + c.function + "()");
        EXPECT_EQ(slot("levels", c.world_key), c.world_value);
        EXPECT_EQ(slot(std::string("levels") + c.suffix, "5level"), c.level_value);
        EXPECT_EQ(slot(std::string("levels") + c.suffix, "total"), c.total) << "a level counts once";
        // The other level's entry survives the write untouched.
        EXPECT_EQ(slot(std::string("levels") + c.suffix, "4level"), "1");
        EXPECT_EQ(mode(), c.mode_after);
        EXPECT_EQ(num(f.instances_Data_3d, c.flag), c.flag_after);
        // Number 25 of Data_general_4 is set to 1 in every mode, including modes 1 and 2 that
        // record nothing.
        EXPECT_EQ(num(f.instances_Data_general_4, 25), 1);
    }
}

TEST_F(LevelResults, ASharedLevelsResultsAreMergedIntoItsRecord) {
    // A level code in the level's INI is what marks the level as shared and gives it a record in
    // the ring of won levels.
    newest_ini(f.instances_Ini_levels)->set_string(str_general, str_levelcode, RuntimeString("ABCD-EFGH"));
    set_num(f.instances_Data_3d, 16, 3);
    for (int k = 11; k <= 15; ++k) set_num(f.instances_Data_3d, k, 0);
    set_num(f.instances_Data_editor, 14, 3);
    // The record's fields: won, bonus, ended, done, converted.
    h.run_script("MF_end_single()");
    // The first end creates ring entry "0" with only its third field, ended, set; the code's own
    // item points at that entry number.
    EXPECT_EQ(slot("levels_won", "0"), "0,0,1,0,0");
    EXPECT_EQ(slot("levels_won", "ABCD-EFGH"), "0");
    h.run_script("MF_done_single()");
    EXPECT_EQ(slot("levels_won", "0"), "0,0,1,1,0");
    // Records are cleared so that the transition count below counts only calls made by the
    // conversion.
    h.clear_records();
    h.run_script("MF_levelconversion()");
    // The conversion sets the fifth field of the same entry; "current" stays 1 because no second
    // entry was added for the same code.
    EXPECT_EQ(slot("levels_won", "0"), "0,0,1,1,1");
    EXPECT_EQ(slot("levels_won", "current"), "1") << "one level, one entry";
    EXPECT_EQ(num(f.instances_Data_general, 19), 6) << "the conversion follows the transition";
    EXPECT_EQ(num(f.instances_Data_general, 18), 1);
    EXPECT_EQ(h.call_count("dotransition"), 1);
}

TEST_F(LevelResults, AConversionStartsOnceAndNotAfterAWin) {
    // With a transition already under way the conversion neither calls dotransition nor moves
    // number 19.
    set_num(f.instances_Data_general, 18, 1);  // a transition is under way
    h.run_script("MF_levelconversion()");
    EXPECT_EQ(h.call_count("dotransition"), 0);
    EXPECT_EQ(num(f.instances_Data_general, 19), 0);

    newest_ini(f.instances_Ini_levels)->set_string(str_general, str_levelcode, RuntimeString("ABCD-EFGH"));
    set_num(f.instances_Data_3d, 16, 3);
    set_num(f.instances_Data_editor, 14, 3);
    set_num(f.instances_Data_general, 18, 0);
    // Even with everything else set as in the previous test, the win's hold alone stops the
    // conversion: no transition, number 15 of Data_3d stays 0 and no record is made for the code.
    set_num(f.instances_Data_general, 20, 1);  // the win's hold
    h.run_script("MF_levelconversion()");
    EXPECT_EQ(h.call_count("dotransition"), 0);
    EXPECT_EQ(num(f.instances_Data_3d, 15), 0);
    EXPECT_EQ(slot("levels_won", "ABCD-EFGH"), "<missing>");
}

TEST_F(LevelResults, TheEndingStartsOnceAndMarksTheWorldEnded) {
    // The two arguments land in numbers 3 and 2 of Data_ending, number 0 becomes 1, the world's
    // "end" key is saved, and numbers 2 of Data_general and Data_general_4 become 3 and 1.
    h.run_script("MF_end(7, 2.5)");
    EXPECT_EQ(slot("levels", "end"), "1");
    EXPECT_EQ(num(f.instances_Data_ending, 0), 1);
    EXPECT_EQ(num(f.instances_Data_ending, 3), 7);
    EXPECT_EQ(num(f.instances_Data_ending, 2), 2.5);
    EXPECT_EQ(num(f.instances_Data_general, 2), 3);
    EXPECT_EQ(num(f.instances_Data_general_4, 2), 1);

    // Number 2 of Data_general is reset so that it would show a 3 again if the second call
    // restarted the ending.
    set_num(f.instances_Data_general, 2, 0);
    h.run_script("MF_end(1, 1)");
    EXPECT_EQ(num(f.instances_Data_ending, 3), 7) << "the second call changes nothing";
    EXPECT_EQ(num(f.instances_Data_general, 2), 0);
}

TEST_F(LevelResults, EverythingDoneStartsTheSequenceOnce) {
    // Number 1 of Data_general_2 starts at 4 and is expected back at 0, while number 23 becomes 1
    // and a transition is started.
    set_num(f.instances_Data_general_2, 1, 4);
    h.run_script("MF_allisdone()");
    EXPECT_EQ(slot("levels", "done"), "1");
    EXPECT_EQ(num(f.instances_Data_ending, 8), 1);
    EXPECT_EQ(num(f.instances_Data_general_2, 23), 1);
    EXPECT_EQ(num(f.instances_Data_general_2, 1), 0);
    EXPECT_EQ(num(f.instances_Data_general, 18), 1);

    set_num(f.instances_Data_general, 18, 0);
    set_num(f.instances_Data_ending, 8, 0);
    // Both the transition flag and number 8 were reset, so if the second call did anything it
    // would show up as a 1 in either.
    set_num(f.instances_Data_ending, 7, 1);  // the sequence is already at its first stage
    h.run_script("MF_allisdone()");
    EXPECT_EQ(num(f.instances_Data_ending, 8), 0);
    EXPECT_EQ(num(f.instances_Data_general, 18), 0);
}

TEST_F(LevelResults, OutsideTheGameNothingIsRecorded) {
    // With the in-game group off, all five functions run but none of them touch the slot, the
    // ending, the counter or the transition.
    f.group_ingame = 0;
    set_num(f.instances_Data_editor, 14, 0);
    newest_ini(f.instances_Ini_levels)->set_string(str_general, str_levelcode, RuntimeString("ABCD-EFGH"));
    set_num(f.instances_Data_3d, 16, 3);
    for (const char* call : {"MF_end(1, 1)", "MF_end_single()", "MF_done_single()", "MF_allisdone()",
                             "MF_levelconversion()"})
        h.run_script(call);
    for (const char* key : {"end", "done"}) EXPECT_EQ(slot("levels", key), "<missing>") << key;
    // The totals are still the 4 from the slot text, so neither single-level function counted.
    EXPECT_EQ(slot("levels_done_single", "total"), "4");
    EXPECT_EQ(slot("levels_end_single", "total"), "4");
    EXPECT_EQ(num(f.instances_Data_ending, 0), 0);
    EXPECT_EQ(num(f.instances_Data_ending, 8), 0);
    EXPECT_EQ(num(f.instances_Data_general_4, 25), 0);
    EXPECT_EQ(h.call_count("dotransition"), 0);
}

TEST_F(LevelResults, AWinFinishesByPlayMode) {
    newest_ini(f.instances_Ini_levels)->set_string(str_general, str_levelcode, RuntimeString("ABCD-EFGH"));
    set_num(f.instances_Data_3d, 16, 3);
    struct Case {
        double mode;
        double hold;  // number 20 of Data_general
        int texts;    // victory texts shown
        const char* record;
    };
    // Mode 1 holds 1 and shows one text; mode 2 holds 90 and shows none; mode 3 holds 1, shows one
    // text, and is the only mode that writes the won field "1,0,0,0,0" for the shared level.
    for (const Case& c : {Case{1, 1, 1, "<missing>"}, Case{2, 90, 0, "<missing>"}, Case{3, 1, 1, "1,0,0,0,0"}}) {
        SCOPED_TRACE(c.mode);
        fresh_slot();
        // Texts left over from the previous case are destroyed and a tick is run before counting,
        // so each case counts only its own texts.
        destroy_all(f.instances_Victorytext);
        h.tick();
        for (int k = 11; k <= 15; ++k) set_num(f.instances_Data_3d, k, 0);
        for (int k : {18, 19, 20}) set_num(f.instances_Data_general, k, 0);
        set_num(f.instances_Data_editor, 14, c.mode);
        h.run_script("MF_win()");
        // Whatever the mode, numbers 19 and 18 both end at 1; only the hold value and the number
        // of texts depend on the mode.
        EXPECT_EQ(num(f.instances_Data_general, 20), c.hold);
        EXPECT_EQ(num(f.instances_Data_general, 19), 1);
        EXPECT_EQ(num(f.instances_Data_general, 18), 1);
        EXPECT_EQ(instance_count(f.instances_Victorytext), c.texts);
        EXPECT_EQ(slot("levels_won", "0"), c.record) << "only a shared level is recorded";
    }
}

TEST_F(LevelResults, InAnotherLanguageTheVictoryIsShownAsBigText) {
    // String 7 of Data_general holds the language; any value other than the default switches the
    // victory to big text.
    set_str(f.instances_Data_general, 7, RuntimeString("fi"));
    set_num(f.instances_Data_editor, 14, 1);
    h.run_script("MF_win()");
    ASSERT_EQ(instance_count(f.instances_Victorytext), 1);
    // The victory text is still created but made invisible, and displaybigtext shows the message
    // in its place.
    EXPECT_FALSE(f.instances_Victorytext.newest->flags & object_visible);
    EXPECT_EQ(h.call_count("displaybigtext"), 1);
    for (const RecordedCall& c : h.calls)
        if (c.name == "displaybigtext") {
            EXPECT_EQ(c.text(), "displaybigtext(string ingame_victory, table {integer 0, integer 3, integer 1, "
                                "integer 3}, boolean true)");
        }
}

TEST_F(LevelResults, AWorldsOwnWinEndingStartsInsteadOfTheMap) {
    // The "<win>" value in string 0 of Data_editor_2 selects the world's own win ending: number 10
    // of Data_ending becomes 1 and customending_win runs once.
    set_str(f.instances_Data_editor_2, 0, RuntimeString("<win>"));
    set_num(f.instances_Data_ending, 10, 0);
    h.run_script("MF_win()");
    EXPECT_EQ(num(f.instances_Data_ending, 10), 1);
    EXPECT_EQ(h.call_count("customending_win"), 1);
    // In the default mode 0 the level's item in the world group still gets the value 3.
    EXPECT_EQ(slot("levels", "5level"), "3") << "the win is recorded all the same";
}

}  // namespace
