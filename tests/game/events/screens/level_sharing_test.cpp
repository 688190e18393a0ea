// The level-sharing screens against the level client (whose requests the harness runs through a
// fake): the waits end in success, in each failure word of the service, in the time-out or in
// a cancel; uploads report the level code or the error; codes the service never issues are
// refused without a request.
#include "screen_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "objects/text_input.h"
#include "online/level_operations.h"
#include "online/level_requests.h"

namespace {

// Fixture that runs the level-sharing screens against a fake level service. Each test sets the
// fake's answer with answer_with, starts a request, then waits on the worker thread with
// wait_for_answers before ticking the menu with tick_until_called.
class LevelSharing : public ScreenTest {
protected:
    // Raised on the worker thread after each fake answer, so it is atomic; it is never reset, so a
    // test that makes several requests waits for a running total.
    std::atomic<int> requests{0};

    // Ticks until the call is recorded (the worker runs requests on its own thread).
    bool tick_until_called(const std::string& name) {
        // At most 1000 ticks with 5 ms between them, about five seconds, before giving up and
        // returning false.
        for (int i = 0; i < 1000; ++i) {
            h.tick();
            if (times_named(name) > 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Sets the code the menu shows and puts the menu in its get wait before the request is made,
    // so the answer finds the screen that expects it.
    void wait_for_get(const RuntimeString& code) {
        set_str(f.instances_Data_general_4, 1, code);
        set_str(f.instances_Data_editor, 2, str_playlevels_get_wait);
        request_level(code, RuntimeString("./Data\\Temp\\temp.l"), RuntimeString("./Data\\Temp\\temp.ld"),
                      RuntimeString("./Data\\Temp\\temp.png"));
    }
    void answer_with(std::function<void(LevelRequest*)> outcome) {
        // The count is raised only after the outcome has set the result, so a count of n means n
        // answers are complete.
        h.level_requests = [this, outcome](LevelRequest* r) {
            outcome(r);
            ++requests;
        };
    }
    // Waits until the service has answered that many requests, so that the menu's wait cannot
    // time out first however late the worker runs (a generous guard only).
    bool wait_for_answers(int count) {
        // At most 10000 sleeps of 1 ms, about ten seconds.
        for (int i = 0; i < 10000 && requests.load() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return requests.load() >= count;
    }
};

TEST_F(LevelSharing, AFetchedLevelOpensTheSuccessMenuWithItsData) {
    answer_with([](LevelRequest* r) {
        // The cast holds because this test only sends a get request.
        auto* get = static_cast<GetLevelRequest*>(r);
        get->level.name = "Tower";
        get->level.author = "Ann";
        get->level.difficulty = "3";
        r->succeed();
    });
    wait_for_get(RuntimeString("Abcd-1234"));
    ASSERT_TRUE(wait_for_answers(1));
    ASSERT_TRUE(tick_until_called("changemenu"));
    // The table carries the name, author and difficulty in that order. The history entry tags the
    // code with "get_d".
    EXPECT_EQ(call_texts(), (std::vector<std::string>{
                                "changemenu(string playlevels_get_success, table {string Tower, string Ann, string 3})",
                                "addcodetohistory(string Abcd-1234, string Tower, string get_d)"}));
    // The author is copied into the first string of Data_vars as well as into the menu's table.
    EXPECT_EQ(str(f.instances_Data_vars, 1), "Ann");
    EXPECT_EQ(num(f.instances_Data_editor, 7), 4) << "set to 5, then counted down later in the tick";
    EXPECT_TRUE(f.instances_Intro_selector.newest->flags & object_visible);
}

// "asked" runs on across the loop because the request count is never reset: the sixth word waits
// for six answers in all.
TEST_F(LevelSharing, EachFailureWordOfTheServiceIsShown) {
    int asked = 0;
    for (const char* word : {"networkerror", "timeout", "usagelimit", "invalid", "spriteerror", "outdatedversion"}) {
        h.clear_records();
        // Copied into a std::string owned by the lambda, which runs on the worker thread after
        // this iteration's word has been passed on.
        std::string w = word;
        answer_with([w](LevelRequest* r) { r->fail(w.c_str()); });
        wait_for_get(RuntimeString("Abc123XYZ"));
        ASSERT_TRUE(wait_for_answers(++asked)) << word;
        ASSERT_TRUE(tick_until_called("changemenu")) << word;
        EXPECT_EQ(call_texts(), std::vector<std::string>{"changemenu(string playlevels_get_fail)"}) << word;
        // The service's failure word is kept in string 9 of Data_editor_2 for the fail menu.
        EXPECT_EQ(str(f.instances_Data_editor_2, 9), word);
    }
}

// Codes reach the level client only as 9 letters, digits or "-" ("Abcd-1234"); anything else
// fails as "invalid" without a request.
TEST_F(LevelSharing, ACodeOfAnyOtherFormFailsWithoutARequest) {
    // A succeeding answer, so any request that did get through would raise the count checked at
    // the end.
    answer_with([](LevelRequest* r) { r->succeed(); });
    // Empty, 8 and 10 characters, a path, a space, an ampersand and bytes that are not letters or
    // digits: each breaks the 9-character rule in a different way.
    for (const char* code : {"", "Abc123XY", "Abc123XYZ0", "../../etc", "Abc 23XYZ", "Abc&level",
                             "Abc\xC3\xA4""23XY"}) {
        h.clear_records();
        wait_for_get(RuntimeString(code));
        // One tick is enough, since a refused code never reaches the worker.
        h.tick();
        EXPECT_EQ(call_texts(), std::vector<std::string>{"changemenu(string playlevels_get_fail)"}) << code;
        EXPECT_EQ(str(f.instances_Data_editor_2, 9), "invalid") << code;
    }
    // Extra ticks give any request that slipped through time to be answered before the count is
    // checked.
    h.tick(3);
    EXPECT_EQ(requests.load(), 0);
}

TEST_F(LevelSharing, AWaitTimesOutWhenItsCountReachesOne) {
    // The answer returns without succeeding or failing, so only the wait's own count can end it.
    answer_with([](LevelRequest*) {});  // never finishes
    set_str(f.instances_Data_editor, 2, str_playlevels_get_wait);
    // A wait count of 1 is the last step: this tick fails the wait.
    set_num(f.instances_Data_editor, 7, 1);
    h.tick();
    EXPECT_EQ(call_texts(), std::vector<std::string>{"changemenu(string playlevels_get_fail)"});
    // "TIMEOUT" in capitals, unlike the service's lower-case "timeout", so the two causes stay
    // apart on the fail screen.
    EXPECT_EQ(str(f.instances_Data_editor_2, 9), "TIMEOUT");

    h.clear_records();
    // The featured wait times out the same way, into its own fail menu.
    set_str(f.instances_Data_editor, 2, str_playlevels_featured_wait);
    set_num(f.instances_Data_editor, 7, 1);
    h.tick();
    EXPECT_EQ(call_texts(), std::vector<std::string>{"changemenu(string playlevels_featured_fail)"});
}

TEST_F(LevelSharing, BackCancelsEveryPendingRequest) {
    std::atomic<bool> release{false};
    // Every answer blocks until release is set, so both requests are still pending when back is
    // pressed.
    answer_with([&release](LevelRequest* r) {
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (r->kind == get_level_kind) {
            auto* get = static_cast<GetLevelRequest*>(r);
            get->level.name = get->code;  // tells the answers apart
        }
        r->succeed();
    });
    wait_for_get(RuntimeString("Abc123XYZ"));
    // A second pending request of another kind, so that the cancel is seen to cover the list as
    // well as the get.
    request_level_list(RuntimeString("featured"), 0, RuntimeString("./Data\\Temp"));
    // Number 5 of Data_controls is the back press.
    set_num(f.instances_Data_controls, 5, 1);
    set_num(f.instances_Data_general_2, 5, 1);  // the menu's cursor finds the button that opened the wait
    h.tick();
    // In one tick back returns to the get menu, and with navigation on the cursor looks for the
    // code button; one changemenu only, so neither cancelled request was reported.
    EXPECT_EQ(times_named("changemenu"), 1);
    EXPECT_EQ(times_called("changemenu(string playlevels_getmenu)"), 1);
    EXPECT_EQ(times_called("findmenupos(string playlevels_get_code)"), 1);
    // A later request, made as the menu waits again: requests run and are reported in turn, so by
    // its report the cancelled ones have finished, and one reported would have come first.
    release = true;
    wait_for_get(RuntimeString("Later1234"));
    // A large wait count keeps this wait from timing out while the released requests drain.
    set_num(f.instances_Data_editor, 7, 100000);  // with its time-out far off
    ASSERT_TRUE(tick_until_called("addcodetohistory"));
    // The empty author and difficulty show that this is the later request's answer, since the
    // handler set only the name.
    EXPECT_EQ(times_called("changemenu(string playlevels_get_success, table {string Later1234, string , string })"), 1);
    EXPECT_EQ(times_named("changemenu"), 2) << "cancelled requests are never reported";
}

TEST_F(LevelSharing, TheFeaturedListOpensOnItsPage) {
    answer_with([](LevelRequest* r) { r->succeed(); });
    set_str(f.instances_Data_editor, 2, str_playlevels_featured_wait);
    // Number 3 of Data_editor_3 and the request's page are both 2, and the featured menu opens on
    // page 2.
    set_num(f.instances_Data_editor_3, 3, 2);
    // The selector is hidden first so that showing it again can be seen after each answer.
    show_selector(false);
    request_level_list(RuntimeString("featured"), 2, RuntimeString("./Data\\Temp"));
    ASSERT_TRUE(wait_for_answers(1));
    ASSERT_TRUE(tick_until_called("changemenu"));
    EXPECT_EQ(call_texts(), std::vector<std::string>{"changemenu(string playlevels_featured, integer 2)"});
    EXPECT_TRUE(is_shown(f.instances_Intro_selector.newest));

    answer_with([](LevelRequest* r) { r->fail("networkerror"); });
    set_str(f.instances_Data_editor, 2, str_playlevels_featured_wait);
    show_selector(false);
    h.clear_records();
    request_level_list(RuntimeString("featured"), 2, RuntimeString("./Data\\Temp"));
    // 2 because the count runs on from the first half of the test.
    ASSERT_TRUE(wait_for_answers(2));
    ASSERT_TRUE(tick_until_called("changemenu"));
    EXPECT_EQ(call_texts(), std::vector<std::string>{"changemenu(string playlevels_featured_fail)"});
    EXPECT_EQ(str(f.instances_Data_editor_2, 9), "networkerror");
    EXPECT_TRUE(is_shown(f.instances_Intro_selector.newest));
}

TEST_F(LevelSharing, BackLeavesTheSlotChoiceUnlessThePressWasTaken) {
    set_str(f.instances_Data_editor, 2, str_slots_playlevels);
    // Number 7 of Data_editor_2 set to 1 means the back press was already taken this tick, so the
    // event does nothing.
    set_num(f.instances_Data_editor_2, 7, 1);
    set_num(f.instances_Data_controls, 5, 1);
    f.slots_playlevels_back();
    EXPECT_TRUE(h.calls.empty()) << "the press was taken";
    set_num(f.instances_Data_editor_2, 7, 0);
    // Places the menu cursor before the second call, which closes the slot choice and records the
    // slot change.
    set_menu_cursor(1, 3);
    f.slots_playlevels_back();
    EXPECT_EQ(call_texts(), std::vector<std::string>{"closemenu()"});
    // The event marks the press as taken itself, so no later event in the same tick acts on it
    // again.
    EXPECT_EQ(num(f.instances_Data_editor_2, 7), 1) << "the press is taken";
    EXPECT_EQ(num(f.instances_Data_editor_2, 24), 854);
    EXPECT_EQ(num(f.instances_Data_editor_2, 2), 0);
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), "slot_change");
}

TEST_F(LevelSharing, TheControllerOpensTheSearchOfTheLocalLists) {
    for (auto [menu, kind] : {std::pair{"playlevels_single", 21}, std::pair{"playlevels_pack", 20}}) {
        SCOPED_TRACE(menu);
        f.group_editor = 0;
        h.clear_records();
        set_str(f.instances_Data_editor, 2, RuntimeString(menu));
        set_num(f.instances_Data_editor, 7, 0);
        set_num(f.instances_Data_editor_2, 7, 0);
        // Flag 10 of the editor controls opens the search.
        set_num(f.instances_Data_controls_editor_3, 10, 1);
        // Both events run in each pass; only the one that matches the current menu acts, so the
        // group is switched on once and one title kind is asked for: 21 for single levels, 20 for
        // packs.
        f.playlevels_single_open_search();
        f.playlevels_pack_open_search();
        EXPECT_EQ(f.group_editor, 1);
        EXPECT_EQ(times_called("getnamegivingtitle(integer " + std::to_string(kind) + ")"), 1);
        EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
        // The text input the search opened is reset so the next pass starts without it.
        text_input = TextInputState{};
    }
}

TEST_F(LevelSharing, AChosenSingleLevelStartsOnceTheScreenIsCovered) {
    set_str(f.instances_Data_editor, 2, str_playlevels_single_wait);
    // Action 60 with a transition pending (number 18) and its state at 1, not yet covering the
    // screen.
    set_num(f.instances_Data_general, 19, 60);
    set_num(f.instances_Data_general, 18, 1);
    set_num(f.instances_Data_ending, 10, 1);
    set_num(f.instances_Data_general, 17, 1);
    f.playlevels_single_play();
    EXPECT_EQ(num(f.instances_Data_editor, 14), 0) << "not before the screen is covered";
    // State 2 is the covered screen: now the level starts, and the pending flag and the ending
    // flag are both cleared.
    set_num(f.instances_Data_general, 17, 2);
    f.playlevels_single_play();
    EXPECT_EQ(num(f.instances_Data_editor, 14), 3) << "return leads back to the list";
    EXPECT_EQ(num(f.instances_Data_ending, 10), 0);
    EXPECT_EQ(num(f.instances_Data_general, 18), 0);
}

TEST_F(LevelSharing, AFetchedLevelIsPlayedOnceTheScreenIsCovered) {
    FrameObject* background = make(f.instances_Title_background);
    set_str(f.instances_Data_editor, 2, str_uploadlevel_wait);
    // Action 62, the fetched level's test play: it sets the world up and runs the test-level and
    // level-intro passes.
    set_num(f.instances_Data_general, 19, 62);
    set_num(f.instances_Data_general, 18, 1);
    set_num(f.instances_Data_general, 17, 1);
    f.upload_test_play();
    EXPECT_EQ(h.pass_count("loop_testlevel"), 0) << "not before the screen is covered";
    set_num(f.instances_Data_general, 17, 2);
    f.upload_test_play();
    EXPECT_EQ(times_called("worldinit()"), 1);
    EXPECT_EQ(h.pass_count("loop_testlevel"), 1);
    EXPECT_EQ(h.pass_count("loop_showlevelintro"), 1);
    EXPECT_FALSE(is_shown(background));
    EXPECT_EQ(num(f.instances_Data_general, 18), 0);

    // The editor's own test play (action 20) needs no world set up.
    f.group_editor = 1;
    set_num(f.instances_Data_general, 19, 20);
    set_num(f.instances_Data_general, 18, 1);
    h.clear_records();
    f.upload_test_play_editor();
    EXPECT_EQ(h.pass_count("loop_testlevel"), 1);
    EXPECT_EQ(times_called("worldinit()"), 0);
    EXPECT_EQ(num(f.instances_Data_general, 18), 0);
}

// Fixture for uploads: the world "levels" and the file "7level" name the files sent, with the name
// "Tower" and the author "Ann", and the menu is at the upload step.
class LevelUpload : public LevelSharing {
protected:
    void SetUp() override {
        LevelSharing::SetUp();
        f.group_editor = 1;
        set_str(f.instances_Data_general, 1, RuntimeString("levels"));
        set_str(f.instances_Data_general, 2, RuntimeString("7level"));
        set_str(f.instances_Data_general, 3, RuntimeString("Tower"));
        set_str(f.instances_Data_editor_2, 4, RuntimeString("Ann"));
        set_str(f.instances_Data_editor, 2, str_upload_do);
    }
};

TEST_F(LevelUpload, ASentLevelReportsItsCodeAndKeepsIt) {
    std::string sent;
    answer_with([&sent](LevelRequest* r) {
        auto* upload = static_cast<UploadLevelRequest*>(r);
        sent = std::string(upload->map_path.view()) + "|" + std::string(upload->level_data_path.view()) + "|" +
               std::string(upload->name.view()) + "|" + std::string(upload->author.view());
        upload->result = "New123abc";
        r->succeed();
    });
    // A sanity check answer of "0" lets the level be sent; "-1" refuses it.
    h.answer("sanitycheck", {"0"});
    h.tick();
    // Number 10 of Data_editor_3 is 1 while the upload runs and goes back to 0 once it has
    // answered.
    EXPECT_EQ(num(f.instances_Data_editor_3, 10), 1);
    ASSERT_TRUE(tick_until_called("changemenu"));
    // Both paths are built from the world folder and the level file, with ".l" for the map and
    // ".ld" for the level data.
    EXPECT_EQ(sent, "./Data\\Worlds\\levels\\7level.l|./Data\\Worlds\\levels\\7level.ld|Tower|Ann");
    EXPECT_EQ(times_called("addcodetohistory(string New123abc, string Tower, string get_u)"), 1);
    EXPECT_EQ(times_called("changemenu(string upload_done, table {string New123abc, boolean true})"), 1);
    // The code is also written under general/levelcode in the levels ini, so the level keeps it.
    EXPECT_EQ(newest_ini(f.instances_Ini_levels)->get_string(str_general, str_levelcode), "New123abc");
    EXPECT_EQ(num(f.instances_Data_editor_3, 10), 0);
}

TEST_F(LevelUpload, AFailedUploadShowsTheServicesWord) {
    answer_with([](LevelRequest* r) { r->fail("usagelimit"); });
    h.answer("sanitycheck", {"0"});
    ASSERT_TRUE(tick_until_called("changemenu"));
    EXPECT_EQ(times_called("changemenu(string upload_done, table {string usagelimit, boolean false})"), 1);
}

TEST_F(LevelUpload, ALevelTheCheckRefusesIsNeverSent) {
    answer_with([](LevelRequest* r) { r->succeed(); });
    h.answer("sanitycheck", {"-1"});
    h.tick();
    EXPECT_EQ(times_called("changemenu(string upload_done, table {string Incompatible level, boolean false})"), 1);
    // The menu is moved on to the done screen, so the extra ticks show whether a request still
    // goes out after the refusal.
    set_str(f.instances_Data_editor, 2, RuntimeString("upload_done"));
    h.tick(3);
    EXPECT_EQ(requests.load(), 0);
}

}  // namespace
