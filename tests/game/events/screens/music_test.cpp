// Music choice and fades: a change fades both channels out in steps of 3, starts the new file
// when its count reaches 50 and fades channel 0 in over 50 ticks up to the music volume.
#include "screen_fixture.h"

#include "audio/channels.h"
#include "platform/log.h"
#include "support/stdout_capture.h"

namespace {

class Music : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        set_num(f.instances_Data_general, 2, 4);  // the title
        set_num(f.instances_Data_general_3, 4, 100);
        set_str(f.instances_Data_general_2, 4, RuntimeString("map"));
        set_channel_volume(game_channels, 0, 100);
        set_channel_volume(game_channels, 1, 100);
    }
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
        if (out.text().find("Audio file does not exist: .\\Data\\Music\\menu.ogg") != std::string::npos)
            starts.push_back(tick);
        channel_0.push_back(volume(0));
        if (tick == 1) {
            EXPECT_EQ(counter(), 2) << "picked and stepped in the same tick";
        }
        if (tick == 48) {
            EXPECT_EQ(counter(), 49);
        }
    }
    EXPECT_EQ(str(f.instances_Data_general_2, 4), "menu");
    EXPECT_EQ(starts, std::vector<int>{49});
    EXPECT_EQ(channel_0[0], 97);
    EXPECT_EQ(channel_0[32], 1);
    EXPECT_EQ(channel_0[33], 0);
    EXPECT_EQ(channel_0[48], 3) << "the fade-in starts in the tick of the new file";
    EXPECT_EQ(channel_0[80], 99);
    EXPECT_EQ(channel_0[81], 100) << "up to the music volume, not beyond";
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(volume(1), 0);
}

TEST_F(Music, ASecondChangeWaitsForTheFirstToEnd) {
    h.tick(10);
    set_str(f.instances_Data_general_2, 4, RuntimeString("elsewhere"));
    h.tick();
    EXPECT_EQ(str(f.instances_Data_general_2, 5), "menu") << "no pick while a change runs";
    h.tick(87);  // the first change ends in the 98th tick
    EXPECT_EQ(counter(), 0);
    h.tick();
    EXPECT_EQ(str(f.instances_Data_general_2, 5), "menu");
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
    for (const Case& c : {Case{"sub/tune", ".\\Data\\Music\\sub\\tune.ogg"}, Case{"..\\x", ".\\Data\\x.ogg"},
                          Case{"../../../x", nullptr}}) {
        set_str(f.instances_Data_general_2, 4, RuntimeString(c.name));
        set_str(f.instances_Data_general_2, 7, RuntimeString("Data\\Music\\"));
        set_num(f.instances_Data_general_5, 12, 0);
        set_num(f.instances_Data_general_5, 13, 50);
        StdoutCapture out;
        f.music_start_named();
        log_flush();
        if (c.file) EXPECT_NE(out.text().find(std::string("Audio file does not exist: ") + c.file), std::string::npos) << out.text();
        else EXPECT_EQ(out.text().find("Audio file"), std::string::npos) << out.text();
    }
}

TEST_F(Music, ALowerMusicVolumeCapsTheNextUpStep) {
    set_str(f.instances_Data_general_2, 4, str_menu);  // nothing to change
    set_num(f.instances_Data_general_3, 4, 40);
    h.tick();
    EXPECT_EQ(volume(0), 40) << "above the music volume: down to it at once";
    EXPECT_EQ(volume(1), 97);
}

TEST_F(Music, LeavingTheMenusMidFadeEndsTheChange) {
    h.tick(5);
    set_num(f.instances_Data_general, 2, 0);
    set_num(f.instances_Data_editor, 14, 1);
    h.tick();
    EXPECT_EQ(counter(), 7) << "a fade-out goes on while a level is being played from a list";
    set_num(f.instances_Data_editor, 14, 0);
    h.tick();
    EXPECT_EQ(counter(), 0);
}

}  // namespace
