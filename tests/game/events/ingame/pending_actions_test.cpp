// The actions that wait for the screen transition: a level conversion by play mode, a restart
// that silences the music and resets the ending, and the removal of units marked -1.
#include "../in_game_test.h"

#include "audio/audio_test_support.h"
#include "audio/channels.h"

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "support/temp_folder.h"

namespace {

class PendingActions : public InGameTest<InTempFolder> {  // the return to the editor opens files
protected:
    void pending(int32_t action) {
        set_num(f.instances_Data_general, 19, action);
        set_num(f.instances_Data_general, 18, 1);
        set_num(f.instances_Data_general, 17, 1);
    }
};

TEST_F(PendingActions, AConversionRunsTheBranchOfThePlayModeOnce) {
    struct Case {
        double mode;
        const char* script;      // the call that marks the branch, or ""
        const char* loop;        // a loop only this branch starts
        double mode_after;
    };
    const Case cases[] = {{0, "convertlevel", "", 0},
                          {2, "", "loop_returntoeditor", 1},  // back into the editor (game mode 5)
                          // back to the level list, out of play
                          {3, "changemenu", "loop_levelconversion_single", 0},
                          {7, "", "", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        f.group_ingame = 1;
        set_num(f.instances_Data_general, 2, 0);  // in play (the frame's start leaves another mode)
        set_num(f.instances_Data_editor, 14, c.mode);
        set_num(f.instances_Data_editor_3, 14, 5);
        pending(6);
        h.clear_records();
        f.level_conversion_play();
        f.level_conversion_editor();
        f.level_conversion_level_list();
        const bool ran = c.mode <= 3;
        EXPECT_EQ(num(f.instances_Data_general, 17), ran ? 0 : 1) << "still pending when no branch matches";
        EXPECT_EQ(num(f.instances_Data_general, 18), ran ? 0 : 1);
        EXPECT_EQ(h.call_count("convertlevel"), c.mode == 0 ? 1 : 0);
        if (*c.script) {
            EXPECT_EQ(h.call_count(c.script), 1);
        }
        for (const char* loop : {"loop_returntoeditor", "loop_levelconversion_single"})
            EXPECT_EQ(h.pass_count(loop), loop == std::string(c.loop) ? 1 : 0) << loop;
        EXPECT_EQ(num(f.instances_Data_editor, 14), c.mode_after);
        EXPECT_EQ(num(f.instances_Data_general, 2) == 5, c.mode == 2);
        EXPECT_EQ(num(f.instances_Data_editor_3, 14), c.mode == 3 ? 0 : 5);
    }
}

TEST_F(PendingActions, ARestartResetsTheEndingAndReloadsEvenWithTheMusicSilent) {
    set_num(f.instances_Data_general, 2, 3);
    set_num(f.instances_Data_ending, 0, 4);
    set_num(f.instances_Data_general, 24, 2);
    pending(3);
    f.level_restart_mute_music();
    f.level_restart_fade_music();
    f.level_restart_reset_ending();
    f.level_restart_reload();
    EXPECT_EQ(num(f.instances_Data_ending, 0), 0);
    EXPECT_EQ(num(f.instances_Data_general, 24), 0);
    EXPECT_EQ(num(f.instances_Data_general, 17), 0);
    EXPECT_EQ(num(f.instances_Data_general, 18), 0);
    EXPECT_EQ(num(f.instances_Data_general, 19), 3) << "the action code stays for the level start";
}

TEST_F(PendingActions, ARestartSilencesPlayingMusicAndFadesTheOtherChannel) {
    for (uint32_t channel : {0u, 1u}) {
        play_music_file(game_channels, RuntimeString(fixture_path("tone.ogg")), int32_t(channel), 0);
        ASSERT_TRUE(is_channel_in_use(game_channels, channel));
        set_channel_volume(game_channels, channel, 50);
    }
    set_num(f.instances_Data_general, 2, 3);
    set_num(f.instances_Data_general_2, 23, 1);
    set_num(f.instances_Data_general_3, 18, 1);  // the transition runs
    pending(3);
    f.level_restart_mute_music();
    f.level_restart_fade_music();
    f.level_restart_reset_ending();
    EXPECT_EQ(get_channel_volume(game_channels, 0), 0);
    EXPECT_EQ(get_channel_volume(game_channels, 1), 45);
    EXPECT_EQ(num(f.instances_Data_general_2, 23), 0);
    // Before the transition covers the screen the music keeps its volume.
    set_channel_volume(game_channels, 0, 50);
    set_num(f.instances_Data_general, 17, 0);
    f.level_restart_mute_music();
    EXPECT_EQ(get_channel_volume(game_channels, 0), 50);
    for (uint32_t channel : {0u, 1u}) stop_channel(game_channels, channel);
}

TEST_F(PendingActions, UnitsMarkedForRemovalGo) {
    FrameObject* marked = make("object003");
    FrameObject* kept = make("object003");
    set_num(marked, 6, -1);
    set_num(kept, 6, 1);
    f.removed_units_destroy();
    EXPECT_TRUE(destroyed(marked));
    EXPECT_FALSE(destroyed(kept));
}

}  // namespace
