// The level-sharing menus' buttons: saving a fetched level (and the failure menu when its files
// cannot be copied), playing the download or the saved copy, the level lists opened with their
// own save file, each menu's way back, a code from the clipboard or a list going into the code
// entry, and the featured pages asked for from the service, the wait asking only for the last,
// their thumbnails written only in the download folder.
#include "button_fixture.h"

#include "objects/display_objects.h"
#include "objects/text_input.h"
#include "online/download.h"
#include "online/level_service.h"
#include "online/tls_config.h"
#include "platform/log.h"
#include "support/https_test_server.h"
#include "support/stdout_capture.h"
#include "support/wait_until.h"

namespace {

class LevelCodes : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // Each test starts in the world str_levels, with the code "ABCD-EFGH" in string 1 of
        // Data_general_4 and the name "Hill" in string 0 of Data_vars.
        set_str(f.instances_Data_general, 1, str_levels);
        set_str(f.instances_Data_general_4, 1, RuntimeString("ABCD-EFGH"));
        set_str(f.instances_Data_vars, 0, RuntimeString("Hill"));
        // Every free-slot query is answered with 7, which is why a saved level's files are named
        // 7level.
        h.answer("findfreelevelslot", {"7"});
        std::filesystem::create_directories(game_folder.path() + "/Data/Worlds/levels");
        set_num(f.instances_Data_general_5, 25, 1800);  // the wait for the service, as the start sets it
    }
    // Reads string 8 of Data_editor_4 as a plain string, for comparing with the expected targets.
    std::string target() const { return str(f.instances_Data_editor_4, 8).str(); }
};

TEST_F(LevelCodes, SaveCopiesTheFetchedFilesOrShowsTheFailure) {
    // The fetched level and its data are present, but its picture, temp/temp.png, is not.
    game_folder.write("temp/temp.l", "map");
    game_folder.write("temp/temp.ld", "[general]\r\nname=Hill\r\n");
    press("playlevels_get_success", "get_save");
    // Without the picture the save changes to the failure menu, stores no code and copies none of
    // the three files. It also writes "fileerror" into string 9 of Data_editor_2.
    EXPECT_EQ(times_called("changemenu(string playlevels_get_fail)"), 1) << "the picture is missing";
    EXPECT_EQ(times_called("storelevelcode(string 7level, string ABCD-EFGH)"), 0);
    for (const char* copy : {"7level.l", "7level.ld", "7level.png"})
        EXPECT_FALSE(std::filesystem::exists(game_folder.path() + "/Data/Worlds/levels/" + copy)) << "no half level stays";
    EXPECT_EQ(str(f.instances_Data_editor_2, 9), "fileerror");
    EXPECT_TRUE(handled());

    // The records are cleared so that the call list checked below covers only the second save.
    h.clear_records();
    game_folder.write("temp/temp.png", "png");
    press("playlevels_get_success", "get_save");
    // Once the picture is present, the data file is copied byte for byte under the free slot's
    // name.
    EXPECT_EQ(read_file_text(game_folder.path() + "/Data/Worlds/levels/7level.ld"), "[general]\r\nname=Hill\r\n");
    // The level becomes "7level", its name "Hill" is read from the copied data, and the play menu
    // opens with that name.
    EXPECT_EQ(str(f.instances_Data_general, 2), "7level");
    EXPECT_EQ(str(f.instances_Data_editor, 4), "Hill");
    EXPECT_EQ(menu_calls(), (std::vector<std::string>{
                                "findfreelevelslot()", "storelevelcode(string 7level, string ABCD-EFGH)",
                                "changemenu(string playlevels_get_play, table {string Hill, string , string })"}));
}

TEST_F(LevelCodes, ARememberedCodeFillsTheCodeEntry) {
    set_str(f.instances_Data_editor, 2, RuntimeString("playlevels_getlist"));
    text_input.active = false;  // an entry that an earlier test left open
    // A list entry is a name, a comma and a code. The code goes both to the clipboard and into the
    // code entry.
    press("playlevels_getlist", "Hill,WXYZ-1234");
    EXPECT_EQ(h.clipboard, "WXYZ-1234");
    EXPECT_EQ(text_input.entered, "WXYZ-1234") << "the code entry starts on the code";
    // The entry is closed again so it does not carry into later tests.
    text_input.active = false;
    EXPECT_TRUE(f.group_editor);
    // The code entry is kind 12, the same kind that the clipboard test sees asked for.
    EXPECT_EQ(num(f.instances_Data_editor, 3), 12);
    EXPECT_EQ(str(f.instances_Data_general, 1), "levels");
}

TEST_F(LevelCodes, TheWaitMenusPagesActWhileTheWaitRuns) {
    LevelService service(h);
    // The service is released before any request, so the page asked for below is not held back.
    service.release();
    set_num(f.instances_Data_general_5, 25, 1800);
    // The lock in number 7 of Data_editor is set to 300.
    set_num(f.instances_Data_editor, 7, 300);
    set_num(f.instances_Data_editor_3, 3, 3);
    // Under that lock the featured list's own page button is ignored.
    press("playlevels_featured", "scroll_left2");
    EXPECT_FALSE(handled()) << "the shown list waits for its lock";
    // The wait menu's page button acts under the same lock, taking the page from 3 to 0 and
    // reopening the wait menu on page 0.
    press("playlevels_featured_wait", "scroll_left2");
    EXPECT_EQ(num(f.instances_Data_editor_3, 3), 0);
    // The lock is set to the wait kept in number 25 of Data_general_5, 1800, not to the 300 it
    // held.
    EXPECT_EQ(num(f.instances_Data_editor, 7), 1800);
    EXPECT_EQ(times_called("changemenu(string playlevels_featured_wait, integer 0)"), 1);
    EXPECT_TRUE(service.wait_for_finished(1));
}


TEST_F(LevelCodes, ThePlayButtonsPlayTheDownloadOrTheSavedCopy) {
    struct Case {
        const char* menu;
        const char* button;
        double source;       // number 14 of Data_editor_3: 1 the downloads, 0 the world's folder
        const char* stored;  // the code told to the scripts, if any
    };
    // get_nosave plays the download (source 1) and stores the code under "_TEMP_". get_play plays
    // the saved copy (source 0) and stores no code.
    for (const Case& c : {Case{"playlevels_get_success", "get_nosave", 1, "storelevelcode(string _TEMP_, string ABCD-EFGH)"},
                          Case{"playlevels_get_play", "get_play", 0, nullptr}}) {
        SCOPED_TRACE(c.button);
        set_str(f.instances_Data_general, 1, RuntimeString("wood"));
        set_num(f.instances_Data_editor, 14, 0);
        // The source starts at the opposite of the expected value, so the check shows that the
        // press wrote it.
        set_num(f.instances_Data_editor_3, 14, 1 - c.source);
        set_num(f.instances_Data_general_3, 24, 0);
        // A second button on the menu is made to show that playing disables the menu's buttons,
        // not only the pressed one.
        FrameObject* other = button("other");
        set_num(other, 12, 0);
        press_fresh(c.menu, c.button);
        EXPECT_TRUE(handled());
        EXPECT_EQ(num(f.instances_Data_editor_3, 14), c.source);
        EXPECT_EQ(num(f.instances_Data_editor, 14), 3);
        // Both ways also write 3 into number 14 of Data_editor and 62 into number 19 of
        // Data_general, run one transition and change to uploadlevel_wait.
        EXPECT_EQ(num(f.instances_Data_general, 19), 62);
        EXPECT_EQ(num(f.instances_Data_general_3, 24), 1) << "a single level starts";
        EXPECT_EQ(str(f.instances_Data_general, 1), "levels");
        EXPECT_EQ(str(f.instances_Data_editor, 1), "levels");
        EXPECT_EQ(num(other, 12), 1) << "the menu's buttons are disabled";
        EXPECT_EQ(times_called("dotransition()"), 1);
        EXPECT_EQ(times_called("changemenu(string uploadlevel_wait)"), 1);
        EXPECT_EQ(times_named("storelevelcode"), c.stored ? 1 : 0);
        if (c.stored) {
            EXPECT_EQ(times_called(c.stored), 1);
        }
        EXPECT_EQ(num(f.instances_Data_editor, 7), 0) << "the lock is left alone";
    }
}

TEST_F(LevelCodes, TheLevelListsOpenWithTheirOwnSaveFile) {
    struct Case {
        const char* button;
        uint8_t title_group;
        double mode;
        const char* save_file;
        const char* menu;
    };
    // Number 22 of Data_general_2 is set to 2 for both rows.
    set_num(f.instances_Data_general_2, 22, 2);
    // get_levellist goes to the title group with mode 4 and the save file ending "\2ke.ki", then
    // opens playlevels_single. editor_levellist leaves both groups with mode 5 and "\ke.ki", then
    // opens the level list.
    for (const Case& c : {Case{"get_levellist", 1, 4, "\\2ke.ki", "changemenu(string playlevels_single)"},
                          Case{"editor_levellist", 0, 5, "\\ke.ki", "changemenu(string level)"}}) {
        SCOPED_TRACE(c.button);
        f.group_editor = 1;
        // The title group starts opposite to the expected one, so the check shows the press set
        // it.
        f.group_title = 1 - c.title_group;
        set_str(f.instances_Data_general, 1, RuntimeString("wood"));
        set_str(f.instances_Data_editor, 1, RuntimeString("wood"));
        // A save file other than the expected one is opened first, so the path check shows the
        // press opened its own.
        open_save_file(c.title_group ? str_BS_ke_DOT_ki : str_BS_0ke_DOT_ki);
        press_fresh("playlevels_get_play", c.button);
        EXPECT_TRUE(handled());
        EXPECT_EQ(f.group_title, c.title_group);
        EXPECT_EQ(f.group_editor, 0);
        EXPECT_EQ(num(f.instances_Data_general, 2), c.mode);
        EXPECT_TRUE(ends_with(save_path(), c.save_file)) << save_path();
        EXPECT_EQ(times_called(c.menu), 1);
        EXPECT_EQ(times_called("worldinit()"), 1);
        EXPECT_EQ(str(f.instances_Data_general, 1), "levels");
        EXPECT_EQ(str(f.instances_Data_editor, 1), "levels");
        // Both ways run worldinit, set the world to "levels" in both places and set the lock to 5.
        EXPECT_EQ(num(f.instances_Data_editor, 7), 5);
    }
}

TEST_F(LevelCodes, EachWayBackGoesToWhereItsMenuWasOpened) {
    struct Case {
        const char* menu;
        const char* opener;  // string 9 of Data_editor_3
        std::vector<std::string> calls;
        const char* target;
        double row;
    };
    // The code menu goes back to the menu it was opened from, and in both cases targets
    // customlevels_play_get on row 0. The code list only closes, but its target and row follow the
    // opener. The other menus ignore the opener: success and play close on row 0, the failure
    // closes with the cursor left alone, and the featured failure goes back to the code menu.
    const Case cases[] = {
        {"playlevels_getmenu", "playlevels", {"changemenu(string playlevels)"}, "customlevels_play_get", 0},
        {"playlevels_getmenu", "editor_start", {"changemenu(string editor_start)"}, "customlevels_play_get", 0},
        {"playlevels_getlist", "playlevels", {"closemenu()"}, "customlevels_play_getlist", 4},
        {"playlevels_getlist", "editor_start", {"closemenu()"}, "editor_start_getlist", 3},
        {"playlevels_get_success", "", {"closemenu()"}, "", 0},
        {"playlevels_get_fail", "", {"closemenu()"}, "", 9},
        {"playlevels_get_play", "", {"closemenu()"}, "", 0},
        {"playlevels_featured_fail", "", {"changemenu(string playlevels_getmenu)"}, "", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " from " + c.opener);
        set_str(f.instances_Data_editor_3, 9, RuntimeString(c.opener));
        set_str(f.instances_Data_editor_4, 8, empty_string);
        // Row 9 is set before each press, so a row that expects 9 shows the press left the cursor
        // alone.
        set_num(f.instances_Data_editor_2, 2, 9);
        press_fresh(c.menu, "return");
        EXPECT_TRUE(handled());
        EXPECT_EQ(menu_calls(), c.calls);
        EXPECT_EQ(target(), c.target);
        EXPECT_EQ(num(f.instances_Data_editor_2, 2), c.row);
    }
}

TEST_F(LevelCodes, TheCodeEntryStartsOnASharedCodeFromTheClipboard) {
    h.answer("getnamegivingtitle", {"'Level code'", "''"});
    struct Case {
        const char* clipboard;
        const char* entered;
    };
    // Each rejected text differs from the accepted code by one character: an underscore in place
    // of the hyphen, or a fifth character after it. Either one leaves the entry empty.
    for (const Case& c : {Case{"WXYZ-1234", "WXYZ-1234"}, Case{"WXYZ_1234", ""}, Case{"WXYZ-12345", ""}}) {
        SCOPED_TRACE(c.clipboard);
        f.group_editor = 0;
        text_input.active = false;
        h.clipboard = RuntimeString(c.clipboard);
        set_str(f.instances_Data_general, 1, RuntimeString("wood"));
        press_fresh("playlevels_getmenu", "playlevels_get_code");
        // Whatever the clipboard holds, the code entry opens as kind 12 in the editor group, with
        // the lock at 1800, the world "levels" and the selector hidden.
        EXPECT_EQ(f.group_editor, 1);
        EXPECT_EQ(num(f.instances_Data_editor, 3), 12);
        EXPECT_EQ(times_called("getnamegivingtitle(integer 12)"), 1);
        EXPECT_EQ(text_input.entered, c.entered);
        EXPECT_EQ(num(f.instances_Data_editor, 7), 1800) << "the entry then waits for the service";
        EXPECT_EQ(str(f.instances_Data_general, 1), "levels");
        EXPECT_FALSE(f.instances_Intro_selector.newest->flags & object_visible);
    }
}

TEST_F(LevelCodes, AFeaturedEntryNeedsItsButtonAndPutsItsCodeInTheEntry) {
    // The clipboard starts as "old", so an untouched clipboard shows that the press did nothing.
    h.clipboard = RuntimeString("old");
    // A name that no menu button carries (the press held by no instance).
    set_str(f.instances_Data_editor, 2, RuntimeString("playlevels_featured"));
    // A featured entry puts the code before the comma, the reverse of the code list's "name,code".
    set_str(f.instances_Data_editor_2, 2, RuntimeString("ABCD-1234,Hill"));
    set_num(f.instances_Data_editor_2, 7, 0);
    set_num(f.instances_Data_general_4, 11, 0);
    // The loop is run directly, with no button that carries the name, so the press is not handled.
    f.run_loop<Loop::buttonpress>(1);
    EXPECT_FALSE(handled());
    EXPECT_EQ(h.clipboard, "old");

    // Makes the instance that the press needs.
    button("ABCD-1234,Hill");
    set_num(f.instances_Data_editor_3, 3, 4);
    // With the button present, the code goes to the clipboard and into the entry, the page is
    // reset from 4 to 0 and the lock is set to 1800.
    press_fresh("playlevels_featured", "ABCD-1234,Hill");
    EXPECT_EQ(h.clipboard, "ABCD-1234");
    EXPECT_EQ(text_input.entered, "ABCD-1234");
    EXPECT_EQ(f.group_editor, 1);
    EXPECT_EQ(num(f.instances_Data_editor_3, 3), 0);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 1800);
}

TEST_F(LevelCodes, WhileATutorialShowsTheMenusOnlyThePageButtonsOfTheFeaturedListAct) {
    // A running tutorial (1 in number 22 of Data_editor_4) stops the featured button of the code
    // menu, the entries and both returns, whether on the list or the wait.
    set_num(f.instances_Data_editor_4, 22, 1);
    button("ABCD-1234,Hill");
    const std::pair<const char*, const char*> still[] = {{"playlevels_getmenu", "playlevels_get_featured"},
                                                         {"playlevels_featured", "ABCD-1234,Hill"},
                                                         {"playlevels_featured", "return"},
                                                         {"playlevels_featured_wait", "return"}};
    for (const auto& [menu, name] : still) {
        press_fresh(menu, name);
        EXPECT_FALSE(handled()) << menu << " " << name;
        EXPECT_TRUE(menu_calls().empty()) << menu << " " << name;
    }
    LevelService service(h);
    service.release();
    set_num(f.instances_Data_editor_3, 3, 1);
    // Only the page buttons still act: scroll_right goes from page 1 to 2 and asks the service for
    // that page, in the Temp folder.
    press_fresh("playlevels_featured", "scroll_right");
    EXPECT_EQ(num(f.instances_Data_editor_3, 3), 2);
    ASSERT_TRUE(service.wait_for_finished(1));
    EXPECT_EQ(service.asked(), std::vector<std::string>{"list featured 2 ./Data\\Temp"});
    set_num(f.instances_Data_editor_4, 22, 0);
}

TEST_F(LevelCodes, FeaturedPagesAreAskedForAndTheWaitReportsOnlyTheLast) {
    LevelService service(h);
    set_num(f.instances_Data_editor_3, 3, 5);
    // Number 17 of Data_editor_3 is set to 9 before the featured list is opened.
    set_num(f.instances_Data_editor_3, 17, 9);
    // The featured button resets the page from 5 to 0, sets the lock to 1800, shows the wait and
    // asks for page 0.
    press_fresh("playlevels_getmenu", "playlevels_get_featured");
    EXPECT_EQ(num(f.instances_Data_editor_3, 3), 0);
    EXPECT_EQ(num(f.instances_Data_editor, 7), 1800);
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string playlevels_featured_wait)"});

    // While waiting, scroll_right asks for page 1 and scroll_right2 for page 6. The service's
    // record below shows both pages.
    press_fresh("playlevels_featured_wait", "scroll_right");
    press_fresh("playlevels_featured_wait", "scroll_right2");
    EXPECT_EQ(num(f.instances_Data_editor_3, 3), 6);
    EXPECT_EQ(target(), "scroll_right2");
    // Only the last move's reopening of the wait menu, on page 6, is seen here.
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string playlevels_featured_wait, integer 6)"});

    h.clear_records();
    // Releasing the service lets all three requests finish.
    service.release();
    ASSERT_TRUE(service.wait_for_finished(3));
    h.tick(4);  // a finished request is reported in the update after it finished
    EXPECT_EQ(service.asked(), (std::vector<std::string>{"list featured 0 ./Data\\Temp", "list featured 1 ./Data\\Temp",
                                                         "list featured 6 ./Data\\Temp"}));
    // Only the last request, for page 6, is shown as the featured list. The earlier two are never
    // reported.
    EXPECT_EQ(times_called("changemenu(string playlevels_featured, integer 6)"), 1) << "the earlier pages were cancelled";
}

TEST_F(LevelCodes, LeavingTheWaitCancelsItsRequestAndLeavingTheListDoesNot) {
    LevelService service(h);
    // Both numbers 25, of Data_general_2 and Data_general_3, are set to 1 and must be cleared by
    // leaving the wait.
    set_num(f.instances_Data_general_2, 25, 1);
    set_num(f.instances_Data_general_3, 25, 1);
    press_fresh("playlevels_getmenu", "playlevels_get_featured");
    h.clear_records();
    press("playlevels_featured_wait", "return");  // while the wait's lock runs
    // The wait's return goes to the code menu even while its lock runs, and writes -854 into
    // number 24 of Data_editor_2.
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string playlevels_getmenu)"});
    EXPECT_EQ(num(f.instances_Data_general_2, 25), 0);
    EXPECT_EQ(num(f.instances_Data_general_3, 25), 0);
    EXPECT_EQ(num(f.instances_Data_editor_2, 24), -854);

    set_str(f.instances_Data_editor, 2, str_playlevels_featured_wait);  // were the menu still waiting
    h.clear_records();
    service.release();
    ASSERT_TRUE(service.wait_for_finished(1));
    // Two ticks give the finished request the update in which it would be reported.
    h.tick(2);
    EXPECT_EQ(times_named("changemenu"), 0) << "a cancelled request is never reported";

    // The featured list's own return goes to the same code menu.
    press_fresh("playlevels_featured", "return");
    EXPECT_EQ(menu_calls(), std::vector<std::string>{"changemenu(string playlevels_getmenu)"});
}

// The featured page through the real client, against a service on 127.0.0.1: a thumbnail lands
// in the download folder, and an id that names one of the game's own pictures is refused there
// and written nowhere.
TEST_F(LevelCodes, FeaturedThumbnailsLandOnlyInTheDownloadFolder) {
    // The thumbnail is a real 2 by 2 RGBA picture with all pixels zero and a row stride of 8,
    // which is 2 pixels of 4 bytes each.
    const std::string picture = pictures.path() + "/thumbnail.png";
    const uint32_t pixels[4] = {};
    ASSERT_NE(stbi_write_png(picture.c_str(), 2, 2, 4, pixels, 8), 0);
    // Its bytes are read back, to be both what the server serves and what the downloaded file must
    // hold.
    const std::string thumbnail = read_file_text(picture);
    // This is the game picture that the refused id points at. It holds "sprite", so any overwrite
    // would show.
    game_folder.write("Data/Sprites/x.png", "sprite");
    init_network();
    trust_test_authority();
    // The server serves the thumbnail for any /files/ path and answers the featured list for page
    // 0 only. Every other path gets 404.
    HttpsTestServer server([&](const TestHttpRequest& request) {
        if (request.path.starts_with("/files/")) return TestHttpResponse::with_body(200, thumbnail);
        if (request.path != "/prod/list_levels2?ver=2&category=featured&page=0")
            return TestHttpResponse::with_body(404, "");
        // The list body gives the server's own files address, then two entries: the first with an
        // id that climbs into the game's Sprites folder, the second with the id Good-1234.
        return TestHttpResponse::with_body(200, "https://localhost:" + std::to_string(server.port()) +
                                                    "/files/\n1\nid\x01..\\Sprites\\x\nid\x01" "Good-1234\n");
    });
    // Points the level client at the test server. The variable is removed again once the wait is
    // over.
    setenv("QUILLOW_LEVEL_SERVICE_HOST", ("localhost:" + std::to_string(server.port())).c_str(), 1);
    // The download timeout is shortened for the test and set back to 15 afterwards.
    download_timeout_seconds = test_download_timeout_seconds;
    // Each level request is run through run_level_request.
    h.level_requests = [](LevelRequest* r) { run_level_request(r); };

    bool shown = false;
    std::string log;
    {
        // Standard output is captured so that the log written during the request can be searched
        // afterwards.
        StdoutCapture capture;
        {
            // Logging is on only around the press and the wait.
            LogEnabledScope on;
            press_fresh("playlevels_getmenu", "playlevels_get_featured");
            set_str(f.instances_Data_editor, 2, str_playlevels_featured_wait);  // as the scripts show it
            // Ticks until the featured list is shown on page 0.
            shown = wait_until([&] {
                h.tick();
                return times_called("changemenu(string playlevels_featured, integer 0)") > 0;
            });
        }
        // Flushes the log while the capture is still open, so every line written lands in the
        // captured text.
        log_flush();
        log = capture.text();
    }
    unsetenv("QUILLOW_LEVEL_SERVICE_HOST");
    download_timeout_seconds = 15;
    EXPECT_TRUE(shown);
    // The accepted id's thumbnail lands in temp as Good-1234.png with the served bytes. The game's
    // sprite keeps its bytes, and no x.png appears in temp.
    EXPECT_EQ(read_file_text(game_folder.path() + "/temp/Good-1234.png"), thumbnail);
    EXPECT_EQ(read_file_text(game_folder.path() + "/Data/Sprites/x.png"), "sprite");
    EXPECT_FALSE(std::filesystem::exists(game_folder.path() + "/temp/x.png"));
    // The skipped entry must be logged with its id and the .png name it would have had.
    const std::string refused = "Level list: entry skipped, id refused as a file name: ..\\Sprites\\x.png\n";
    EXPECT_NE(log.find(refused), std::string::npos);
    // The second search starts one character past the first match, so any second copy of the line
    // is found.
    EXPECT_EQ(log.find(refused, log.find(refused) + 1), std::string::npos) << "logged once";
}

}  // namespace
