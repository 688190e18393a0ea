// Music choice and fades: a change fades both channels out in steps of 3, starts the new file
// when its count reaches 50 and fades channel 0 in over 50 ticks up to the music volume.
#include "screen_fixture.h"

#include "audio/channels.h"
#include "platform/log.h"
#include "support/stdout_capture.h"

namespace {

// Fixture for the music tests: the title (mode 4), a music volume of 100 and both channels full.
// "map" is not what the title plays, so the first tick starts a change.
class Music : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        set_num(f.instances_Data_general, 2, 4);  // the title
        set_num(f.instances_Data_general_3, 4, 100);
        // The current music's name; the title's own music is "menu", which is what the change
        // leads to.
        set_str(f.instances_Data_general_2, 4, RuntimeString("map"));
        set_channel_volume(game_channels, 0, 100);
        set_channel_volume(game_channels, 1, 100);
    }
    // Number 13 of Data_general_5 counts the change: it runs up to 50, where the file starts, and
    // goes back to 0 when the change ends.
    double counter() { return num(f.instances_Data_general_5, 13); }
    double volume(int channel) { return get_channel_volume(game_channels, uint32_t(channel)); }
};

TEST_F(Music, AChangeFadesOutStartsTheFileAtFiftyAndFadesIn) {
    LogEnabledScope logging;
    std::vector<int> starts;  // ticks in which the menu music was started
    std::vector<double> channel_0;
    for (int tick = 1; tick <= 100; ++tick) {
        StdoutCapture out;
        h.tick();
        log_flush();
        // There are no music files in the test data, so the audio log's missing-file line is the
        // only sign that a file was started.
        if (out.text().find("Audio file does not exist: .\\Data\\Music\\menu.ogg") != std::string::npos)
            starts.push_back(tick);
        channel_0.push_back(volume(0));
        if (tick == 1) {
            // The pick and the first step fall in the same tick, so the count already reads 2.
            EXPECT_EQ(counter(), 2) << "picked and stepped in the same tick";
        }
        if (tick == 48) {
            EXPECT_EQ(counter(), 49);
        }
    }
    EXPECT_EQ(str(f.instances_Data_general_2, 4), "menu");
    EXPECT_EQ(starts, std::vector<int>{49});
    // Channel 0 drops by 3 a tick: 97 after the first, 1 after the 33rd, then 0 instead of -2.
    EXPECT_EQ(channel_0[0], 97);
    EXPECT_EQ(channel_0[32], 1);
    EXPECT_EQ(channel_0[33], 0);
    // The count reaches 50 in tick 49 (index 48), where the fade-in starts at 3. It goes up by 3 a
    // tick, to 3 + 32 × 3 = 99 in tick 81, then 100.
    EXPECT_EQ(channel_0[48], 3) << "the fade-in starts in the tick of the new file";
    EXPECT_EQ(channel_0[80], 99);
    EXPECT_EQ(channel_0[81], 100) << "up to the music volume, not beyond";
    EXPECT_EQ(counter(), 0);
    // Channel 1 only fades out: it stays at 0.
    EXPECT_EQ(volume(1), 0);
}

TEST_F(Music, ASecondChangeWaitsForTheFirstToEnd) {
    // Ten ticks into the first change, the name is set to something else.
    h.tick(10);
    set_str(f.instances_Data_general_2, 4, RuntimeString("elsewhere"));
    h.tick();
    EXPECT_EQ(str(f.instances_Data_general_2, 5), "menu") << "no pick while a change runs";
    // 10 + 1 + 87 = 98 ticks; the change ends in the 98th and the count is 0.
    h.tick(87);  // the first change ends in the 98th tick
    EXPECT_EQ(counter(), 0);
    h.tick();
    EXPECT_EQ(str(f.instances_Data_general_2, 5), "menu");
    // The next tick picks again: the title still wants "menu", and the count starts at 2.
    EXPECT_EQ(counter(), 2);
}

// A level's music may lie in a subfolder of its music folder, or wherever its name leads inside the
// game's folder; a name that would leave the game's folder plays nothing.
TEST_F(Music, ALevelsMusicPlaysFromWhereItsNameLeads) {
    LogEnabledScope logging;
    struct Case {
        const char* name;
        const char* file;  // null: nothing plays
    };
    // "..\x" climbs out of the music folder only as far as Data, which is still inside the game's
    // folder; "../../../x" would leave it, so nothing is logged.
    for (const Case& c : {Case{"sub/tune", ".\\Data\\Music\\sub\\tune.ogg"}, Case{"..\\x", ".\\Data\\x.ogg"},
                          Case{"../../../x", nullptr}}) {
        set_str(f.instances_Data_general_2, 4, RuntimeString(c.name));
        // The music folder: a name is looked up below it.
        set_str(f.instances_Data_general_2, 7, RuntimeString("Data\\Music\\"));
        set_num(f.instances_Data_general_5, 12, 0);
        // Mode 0 and a count of 50, the point at which a change starts its file.
        set_num(f.instances_Data_general_5, 13, 50);
        StdoutCapture out;
        f.music_start_named();
        log_flush();
        if (c.file) EXPECT_NE(out.text().find(std::string("Audio file does not exist: ") + c.file), std::string::npos) << out.text();
        else EXPECT_EQ(out.text().find("Audio file"), std::string::npos) << out.text();
    }
    // The editor's level songs (its music mode 1) play the same way.
    set_num(f.instances_Data_general_5, 12, 1);
    set_str(f.instances_Data_general_2, 4, RuntimeString("sub/tune"));
    std::string text;
    {
        StdoutCapture out;
        f.music_start_named();
        log_flush();
        text = out.text();
    }
    EXPECT_NE(text.find("Audio file does not exist: .\\Data\\Music\\sub\\tune.ogg"), std::string::npos) << text;
}

// Each ramp of the volumes, one event at a time, from 50 on both channels.
TEST_F(Music, EachRampMovesItsChannelsByItsStep) {
    struct Setting {
        InstanceList* object;
        int k;
        double value;
    };
    InstanceList *general = &f.instances_Data_general, *general_2 = &f.instances_Data_general_2,
                 *general_3 = &f.instances_Data_general_3, *general_4 = &f.instances_Data_general_4,
                 *ending = &f.instances_Data_ending;
    struct Case {
        const char* what;
        std::vector<Setting> settings;
        void (Frames::*event)();
        double channel_0, channel_1;
    };
    // From 50 on both channels: a crossfade moves one channel up and the other down by 3, the win
    // fade takes 1 from each, and a restart (action 3) moves nothing.
    const Case cases[] = {
        {"the music's state 0", {}, &Frames::music_crossfade_by_state_0, 53, 47},
        {"the music's state 1", {{general_2, 13, 1}}, &Frames::music_crossfade_by_state_1, 47, 53},
        {"after a win", {{general, 20, 41}}, &Frames::music_fade_after_win, 49, 49},
        {"the ending's start", {{ending, 0, 1}}, &Frames::music_fade_ending_start, 47, 47},
        {"a closing transition", {{general_3, 18, 1}, {general_3, 19, 1}}, &Frames::music_fade_on_transition, 47, 47},
        {"a closing restart", {{general_3, 18, 1}, {general_3, 19, 1}, {general, 19, 3}}, &Frames::music_fade_on_transition,
         50, 50},
        {"the ending's second layer", {{ending, 5, 1}, {ending, 4, 1}}, &Frames::music_swap_to_channel1_ending, 0, 51},
        {"the ending's crossfade", {{ending, 5, 1}, {general, 2, -1}}, &Frames::music_crossfade_ending, 47, 53},
        {"the title's noise", {{general_4, 2, 1}, {general_4, 14, 1}}, &Frames::noise_fade_in_title, 47, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These numbers are cleared before each case so that one case's settings do not carry into
        // the next.
        for (InstanceList* list : {general_2, general_3, general_4, ending})
            for (int k : {0, 2, 4, 5, 13, 14, 18, 19}) set_num(*list, k, 0);
        set_num(*general_3, 4, 100);
        set_num(*general, 2, 4);
        set_num(*general, 19, 0);
        set_num(*general, 20, 0);
        for (const Setting& s : c.settings) set_num(*s.object, s.k, s.value);
        set_channel_volume(game_channels, 0, 50);
        set_channel_volume(game_channels, 1, 50);
        (h.frame().*c.event)();
        EXPECT_EQ(volume(0), c.channel_0);
        EXPECT_EQ(volume(1), c.channel_1);
    }
}

// Starts by name, on the first tick in which their conditions hold: what the music heads for in
// play, the default level music, the map's and the ending's theme.
TEST_F(Music, EachStartByNamePlaysItsFileOnce) {
    LogEnabledScope logging;
    set_str(f.instances_Data_general_2, 7, RuntimeString("Data\\Music\\"));
    auto started = [&](void (Frames::*event)()) {
        StdoutCapture out;
        (h.frame().*event)();
        log_flush();
        size_t at = out.text().find("Audio file does not exist: ");
        // 27 is the length of "Audio file does not exist: ", so the substring is the path up to
        // the end of the line.
        return at == std::string::npos ? std::string() : out.text().substr(at + 27, out.text().find('\n', at) - at - 27);
    };
    set_str(f.instances_Data_general_2, 4, empty_string);
    // In the title, mode 4, the default level music does not start.
    EXPECT_EQ(started(&Frames::music_start_default_level), "") << "only in play";
    h.tick();
    set_num(f.instances_Data_general, 2, 0);
    set_str(f.instances_Data_general_2, 4, RuntimeString("tune"));
    set_str(f.instances_Data_general_2, 5, RuntimeString("tune"));
    EXPECT_EQ(started(&Frames::music_start_level), ".\\Data\\Music\\tune.ogg");
    // Number 6 of Data_general_2 records the name that was started.
    EXPECT_EQ(str(f.instances_Data_general_2, 6), "tune");

    set_str(f.instances_Data_general_2, 4, empty_string);
    EXPECT_EQ(started(&Frames::music_start_default_level), ".\\Data\\Music\\keki.ogg");
    EXPECT_EQ(str(f.instances_Data_general_2, 6), "keki");

    make(f.instances_level);
    // A level object and number 11 at 2 are what the map theme waits for.
    set_num(f.instances_Data_general, 11, 2);  // a level was loaded
    EXPECT_EQ(started(&Frames::music_start_map), ".\\Data\\Music\\map.ogg");
    EXPECT_EQ(str(f.instances_Data_general_2, 6), "map");

    set_num(f.instances_Data_ending, 5, 1);
    EXPECT_EQ(started(&Frames::music_start_ending_theme), ".\\Data\\Music\\keki.ogg");
    // The ending theme starts with channel 0 silenced.
    EXPECT_EQ(volume(0), 0);
}

// After the ending the title plays the second layer: once, channel 0 silenced.
TEST_F(Music, AfterTheEndingTheTitleTakesTheSecondLayer) {
    set_num(f.instances_Data_general_4, 14, 1);
    f.title_noise_takeover();
    EXPECT_EQ(num(f.instances_Data_general_4, 2), 1);
    EXPECT_EQ(volume(0), 0);
    set_channel_volume(game_channels, 0, 30);
    // A second call in the same run of ticks leaves the volume at 30.
    f.title_noise_takeover();
    EXPECT_EQ(volume(0), 30) << "once per run of ticks";
}

TEST_F(Music, TheEditorSongsPlaceIsKeptOnceASecondAndTheStateResetInAPlayTest) {
    set_num(f.instances_Data_general, 2, 5);
    set_num(f.instances_Data_general_5, 12, 0);
    set_str(f.instances_Data_general_2, 4, str_editor_hardcoded);
    // 7 is a value the channel's position will not match by chance, so the check shows the
    // position was written.
    set_num(f.instances_Data_3d, 2, 7);
    // 61 calls take the second-long interval past at least one write.
    for (int i = 0; i < 61; ++i) f.music_keep_editor_position();
    EXPECT_EQ(num(f.instances_Data_3d, 2), get_channel_position(game_channels, 0));

    // A play test from the editor (number 14) resets the music's state to 0.
    set_num(f.instances_Data_editor, 14, 1);
    set_num(f.instances_Data_general_2, 13, 1);
    f.music_state_reset_in_editor();
    EXPECT_EQ(num(f.instances_Data_general_2, 13), 0);
}

TEST_F(Music, ALowerMusicVolumeCapsTheNextUpStep) {
    set_str(f.instances_Data_general_2, 4, str_menu);  // nothing to change
    // A music volume of 40 is below channel 0's 100.
    set_num(f.instances_Data_general_3, 4, 40);
    h.tick();
    EXPECT_EQ(volume(0), 40) << "above the music volume: down to it at once";
    // Channel 1 is not capped: it takes its normal step of 3 down.
    EXPECT_EQ(volume(1), 97);
}

TEST_F(Music, LeavingTheMenusMidFadeEndsTheChange) {
    h.tick(5);
    set_num(f.instances_Data_general, 2, 0);
    set_num(f.instances_Data_editor, 14, 1);
    h.tick();
    // After five ticks the count is 6; with a level being played from a list (editor 14) the
    // fade-out goes on to 7.
    EXPECT_EQ(counter(), 7) << "a fade-out goes on while a level is being played from a list";
    set_num(f.instances_Data_editor, 14, 0);
    h.tick();
    // With that flag cleared and the mode no longer the menus, the change ends and the count goes
    // back to 0.
    EXPECT_EQ(counter(), 0);
}

}  // namespace
