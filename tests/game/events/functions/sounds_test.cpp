// Script functions of sounds and music, called from scripts: which channel plays what at which
// volume, pan and rate, which music file streams, and which sound files are registered.
#include <fstream>

#include "audio/audio_test_support.h"
#include "game/events/script_function_test.h"
#include "objects/data_objects.h"

namespace {

// Fixture that frees all voices and resets every channel before and after each test. It sets music
// to 40 and sounds to 80, and names the world "home".
class SoundFunctions : public ScriptFunctionTest {
protected:
    void SetUp() override {
        ScriptFunctionTest::SetUp();
        free_all_voices();
        for (GameChannel& c : game_channels) c = GameChannel{};
        set_num(f.instances_Data_general_3, 4, 40);  // music setting
        set_num(f.instances_Data_general_3, 5, 80);  // sound setting
        // String 1 is the world name, so world files below resolve under Data/Worlds/home.
        set_str(f.instances_Data_general, 1, RuntimeString("home"));
    }
    void TearDown() override {
        free_all_voices();
        for (GameChannel& c : game_channels) c = GameChannel{};
        ScriptFunctionTest::TearDown();
    }
    // Every channel marked as holding nothing that a call could have chosen.
    static void mark_channels() {
        // Sound id -7 and volume 1 mark a channel as untouched; a call that plays on a channel
        // replaces both.
        for (GameChannel& c : game_channels) c = GameChannel{-7, nullptr, 1, 3, 5};
    }
    // The channels that a call changed.
    static std::vector<int> changed_channels() {
        std::vector<int> changed;
        for (int i = 0; i < int(game_channel_count); ++i)
            if (game_channels[i].sound_id != -7 || game_channels[i].volume != 1) changed.push_back(i);
        return changed;
    }
    // A real sound file (a short tone) below the game folder.
    static void write_tone(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::vector<uint8_t> bytes = read_fixture("tone.ogg");
        ASSERT_FALSE(bytes.empty());
        // The tone fixture is copied byte for byte so that the audio code reads a real file; an
        // empty fixture fails the test.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<std::string> sound_list() const {
        std::vector<std::string> lines;
        // These are the debug list's lines, where registering a sound writes the path it tried.
        for (const RuntimeString& line : static_cast<ListObject*>(f.instances_Debug_list.newest)->lines)
            lines.push_back(line.str());
        return lines;
    }
};

// The sound ids the cases expect for the built-in names rule1 and pop1.
constexpr int32_t rule1 = 35, pop1 = 5;

TEST_F(SoundFunctions, SoundsPlayOnTheChosenChannelAtTheSoundSetting) {
    struct Case {
        std::string call;
        int channel;  // -1: none plays
        int32_t sound;
        double volume, pan, frequency;
    };
    // The default channel is index 2, and a channel argument n picks index n-1: 32.9 is cut to 32,
    // giving index 31, and 0 falls back to the default. The volume is the sound setting 80, or the
    // music setting 40 for the musicvolume form. The full form takes -100 or 30 as pan and keeps
    // volume 80. Frequencies are cut (22050.7 becomes 22050) and negatives become 0. Names ignore
    // case.
    const Case cases[] = {
        {"MF_playsound('rule1')", 2, rule1, 80, 0, 0},
        {"MF_playsound('RULE1')", 2, rule1, 80, 0, 0},
        {"MF_playsound_freq('rule1', 22050.7)", 2, rule1, 80, 0, 22050},
        {"MF_playsound_freq('rule1', -5)", 2, rule1, 80, 0, 0},
        {"MF_playsound_full('pop1', -100, 500, 11025)", 2, pop1, 80, -100, 11025},
        {"MF_playsound_full('pop1', 30, -500, -1)", 2, pop1, 80, 30, 0},
        {"MF_playsound_repeat('pop1', 5, 11025, 0)", 4, pop1, 80, 0, 11025},
        {"MF_playsound_repeat('pop1', 0, 0, 1)", 2, pop1, 80, 0, 0},
        {"MF_playsound_channel('pop1', 1)", 0, pop1, 80, 0, 0},
        {"MF_playsound_channel('pop1', 0)", 2, pop1, 80, 0, 0},
        {"MF_playsound_channel('pop1', 32.9)", 31, pop1, 80, 0, 0},
        {"MF_playsound_musicvolume('pop1', 2)", 1, pop1, 40, 0, 0},
        {"MF_playsound_channel('pop1', 33)", -1, 0, 0, 0, 0},
        {"MF_playsound_channel('pop1', -3)", -1, 0, 0, 0, 0},
        {"MF_playsound_repeat('pop1', 1e10, 0, 1)", -1, 0, 0, 0, 0},
        {"MF_playsound_musicvolume('pop1', 0/0)", -1, 0, 0, 0, 0},
        {"MF_playsound('no such sound')", -1, 0, 0, 0, 0},
        {"MF_playsound_channel('no such sound', 1)", -1, 0, 0, 0, 0},
    };
    std::string log;
    for (const Case& c : cases) {
        // Channels are marked before every case so that only that case's change is seen.
        mark_channels();
        log += logged([&] { h.run_script(c.call); });
        std::vector<int> changed = changed_channels();
        if (c.channel < 0) {
            EXPECT_TRUE(changed.empty()) << c.call;
            continue;
        }
        // Exactly one channel may change, and it must be the expected one.
        ASSERT_EQ(changed, std::vector<int>{c.channel}) << c.call;
        const GameChannel& played = game_channels[c.channel];
        EXPECT_EQ(played.sound_id, c.sound) << c.call;
        EXPECT_EQ(played.volume, c.volume) << c.call;
        EXPECT_EQ(played.pan, c.pan) << c.call;
        EXPECT_EQ(played.frequency, c.frequency) << c.call;
    }
    EXPECT_TRUE(has(log, "invalid name: no such sound")) << log;
    EXPECT_TRUE(has(log, "MF_playsound_channel: no channel 33")) << log;
    EXPECT_NE(h.results("MF_playsound()")[0].find("string expected"), std::string::npos);
}

TEST_F(SoundFunctions, RegisteredSoundsLoopStopAndAreListed) {
    write_tone("Data/Worlds/home/Sounds/tone_a.ogg");
    write_tone("Data/Extra/tone_b.ogg");
    static_cast<ListObject*>(f.instances_Debug_list.newest)->clear();
    std::string log = logged([&] {
        // A plain name is looked up below the world's Sounds folder and the root form below Data,
        // both with ".ogg" added. Registering tone_a a second time lists it again but logs the
        // duplicate.
        h.run_script("MF_loadsound('tone_a') MF_loadsound_root('Extra/tone_b') MF_loadsound('tone_a')");
        h.run_script("MF_loadsound('missing') MF_loadsound('../../../x') MF_loadsound_root('../../x')");
    });
    // Every attempt is listed with the path it tried, including the missing file and the world
    // name with dots. The root name that climbs out of Data is refused, and its name stays
    // unknown.
    EXPECT_EQ(sound_list(), (std::vector<std::string>{
                                "Data\\Worlds\\home\\Sounds\\tone_a.ogg", "Data\\Extra/tone_b.ogg",
                                "Data\\Worlds\\home\\Sounds\\tone_a.ogg", "Data\\Worlds\\home\\Sounds\\missing.ogg",
                                "Data\\Worlds\\home\\Sounds\\../../../x.ogg", "Data\\../../x.ogg"}));
    EXPECT_TRUE(has(log, "cannot add existing name")) << log;
    EXPECT_TRUE(has(log, "cannot find name: .\\Data\\Worlds\\home\\Sounds\\missing.ogg")) << log;
    EXPECT_TRUE(has(log, "Refused the file name \"Data\\../../x.ogg\"")) << log;
    EXPECT_EQ(lookup_sound(RuntimeString("../../x")).id, -1);

    // Channel 4 is index 3, and a loop count of 0 makes the voice loop.
    h.run_script("MF_playsound_repeat('tone_a', 4, 0, 0)");
    ASSERT_NE(game_channels[3].voice, nullptr);
    EXPECT_TRUE(game_channels[3].voice->is_looping());
    log = logged([&] { h.run_script("MF_playsound_repeat('Extra/tone_b', 6, 0, 3)"); });  // more plays than one: once
    ASSERT_NE(game_channels[5].voice, nullptr) << log;
    EXPECT_FALSE(game_channels[5].voice->is_looping());
    EXPECT_TRUE(has(log, "Invalid number of loops (3)")) << log;
    // tone_a plays again on channel 8, index 7. Stopping it then silences only index 3, while
    // tone_b on index 5 plays on.
    h.run_script("MF_playsound_channel('tone_a', 8) MF_stopsound('tone_a')");
    EXPECT_EQ(game_channels[3].voice, nullptr);  // the lowest channel of that sound
    EXPECT_NE(game_channels[7].voice, nullptr);
    EXPECT_NE(game_channels[5].voice, nullptr);
}

TEST_F(SoundFunctions, MusicStreamsFromTheGameOrTheWorldFolder) {
    write_tone("Data/Music/menu.ogg");
    write_tone("Data/Worlds/home/Music/own.ogg");
    // With folder 0, 'menu' comes from Data/Music; channel 2 is index 1, and the last argument 0
    // makes it loop.
    h.run_script("MF_playmusic('menu', 0, 2, 0)");
    ASSERT_NE(game_channels[1].voice, nullptr);
    EXPECT_TRUE(game_channels[1].voice->is_looping());
    h.run_script("MF_playmusic('own', 1, 0, 1)");  // the first free channel from 0
    ASSERT_NE(game_channels[0].voice, nullptr);
    EXPECT_FALSE(game_channels[0].voice->is_looping());
    mark_channels();
    std::string log = logged([&] {
        // Each of these calls is refused: folder 2 or 0.5, an unknown file, a name climbing out of
        // the folder, channel 40 and channel -2. None of them touches a channel.
        for (const char* call : {"MF_playmusic('menu', 2, 3, 0)", "MF_playmusic('menu', 0.5, 3, 0)",
                                 "MF_playmusic('none', 0, 3, 0)", "MF_playmusic('../../../menu', 0, 3, 0)",
                                 "MF_playmusic('menu', 0, 40, 0)", "MF_playmusic('own', 1, -2, 0)"})
            h.run_script(call);
    });
    EXPECT_TRUE(changed_channels().empty());
    EXPECT_TRUE(has(log, "Audio file does not exist: .\\Data\\Music\\none.ogg")) << log;
    EXPECT_TRUE(has(log, "Refused the file name \"./Data\\Music\\../../../menu.ogg\"")) << log;
    EXPECT_TRUE(has(log, "MF_playmusic: no channel 40")) << log;
}

TEST_F(SoundFunctions, ChannelVolumeIsCappedAtTheMusicSetting) {
    // Volumes above the music setting are capped at 40, negatives become 0, and a non-number gives
    // 0, all read back from channel 1, which is index 0.
    const std::pair<std::string, double> cases[] = {
        {"MF_channelvolume(1, 100)", 40}, {"MF_channelvolume(1, 10)", 10}, {"MF_channelvolume(1, -20)", 0},
        {"MF_channelvolume(1, 'loud')", 0},
    };
    for (const auto& [call, volume] : cases) {
        h.run_script(call);
        EXPECT_EQ(get_channel_volume(game_channels, 0), volume) << call;
    }
    mark_channels();
    // Channel 0, channel 33 and a huge negative channel all change nothing.
    for (const char* call : {"MF_channelvolume(0, 30)", "MF_channelvolume(33, 30)", "MF_channelvolume(-1e300, 30)"})
        h.run_script(call);
    EXPECT_TRUE(changed_channels().empty());
}

TEST_F(SoundFunctions, SoundStateNumbersAreSetInGameOnly) {
    // With group_ingame at 0, both calls leave their numbers at 0. In game, MF_sound sets number 6
    // of Data_general and MF_musicstate sets number 13 of Data_general_2.
    f.group_ingame = 0;
    h.run_script("MF_sound(3) MF_musicstate(1)");
    EXPECT_EQ(num(f.instances_Data_general, 6), 0);
    EXPECT_EQ(num(f.instances_Data_general_2, 13), 0);
    f.group_ingame = 1;
    h.run_script("MF_sound(3) MF_musicstate(1)");
    EXPECT_EQ(num(f.instances_Data_general, 6), 3);
    EXPECT_EQ(num(f.instances_Data_general_2, 13), 1);
}

}  // namespace
