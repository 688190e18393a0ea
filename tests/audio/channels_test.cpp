/*
 * Exercises the channel calls the game uses against a small package written into a temporary
 * working folder. The calls cover playing by name or id, volume, pan, frequency and loop settings,
 * name lookup and added sound files, and pause, stop and the end of play. The ChannelTest fixture
 * writes the package and loads the sound bank before each test, and tests move playback forward by
 * calling mix_block themselves. Checks read both the GameChannel fields and the Voice each channel
 * points to, and the log text captured while calls turn down bad input.
 */
#include <algorithm>
#include <cstring>
#include <fstream>

#include "audio/audio.h"

#include "audio_test_support.h"

namespace {

// Ids of three entries in the written package; noise gets no sound data, so playing it finds an
// empty entry.
constexpr uint32_t rule1 = 35, pop1 = 5, noise = 36;

// A package with rule1 (mono 44100 Hz, 0.1 s) and pop1 (stereo 22050 Hz); noise stays empty.
class ChannelTest : public AudioTest {
protected:
    // The folder member is constructed before SetUp runs, so the package lands in the temporary
    // working folder and load_sound_bank reads it from there.
    void SetUp() override {
        AudioTest::SetUp();
        AssetPackageWriter writer;
        // 4410 mono frames at 44100 Hz last 0.1 s, the 100 ms the end-of-play test expects.
        writer.set_sound(rule1, sound_kind_wav, wav_file(ramp_samples(4410), 44100, 1));
        // 2000 samples in two channels make 1000 stereo frames at half the output rate, so this
        // sound plays through the resampler.
        writer.set_sound(pop1, sound_kind_wav, wav_file(ramp_samples(2000), 22050, 2));
        ASSERT_TRUE(writer.write("Assets.dat"));
        load_sound_bank();
    }
    void play(const char* name, int32_t channel, int32_t volume = 100, int32_t pan = 0, int32_t frequency = 0,
              int32_t loops = 1) {
        // The zero between pan and frequency is the start offset in milliseconds, which the direct
        // play_sample call in the first test sets to 50.
        play_sample(channels, name, channel, volume, pan, 0, frequency, loops);
    }
    void mix_until_quiet() {
        std::vector<float> block(block_floats);
        // Twenty blocks are far more than rule1's 4410 frames, so a non-looping rule1 has ended by
        // the time this returns.
        for (int i = 0; i < 20; ++i) mix_block(block.data(), block_bytes);
    }
    ScopedWorkFolder folder;
};

TEST_F(ChannelTest, PlayByNameSearchesFromChannel2AndReplacesIt) {
    // With no channel given, the search for a free channel starts at 2 and leaves channels 0 and 1
    // untouched; state 2 is what a playing voice reports.
    play("rule1", -1);
    ASSERT_NE(channels[2].voice, nullptr);
    EXPECT_EQ(channels[2].sound_id, int32_t(rule1));
    EXPECT_EQ(channels[0].voice, nullptr);
    EXPECT_EQ(channels[2].voice->state(), 2);

    // Filling channels 3 to 31 leaves no free channel from 2 up, so the next search takes channel
    // 2 itself and releases its voice instead of dropping the sound.
    for (int32_t c = 3; c < 32; ++c) play("pop1", c);
    Voice* old = channels[2].voice;
    // The upper-case name still finds rule1; 22050 Hz against the 44100 Hz output gives a step of
    // 22050 / 44100 × 4096 = 2048, and pan 100 silences the left side.
    play("RULE1", -1, 40, 100, 22050);
    ASSERT_NE(channels[2].voice, nullptr);
    EXPECT_NE(channels[2].voice, old);
    EXPECT_EQ(old->release_requested, 1);
    EXPECT_EQ(channels[2].volume, 40);
    EXPECT_EQ(channels[2].pan, 100);
    EXPECT_EQ(channels[2].frequency, 22050);
    EXPECT_FLOAT_EQ(channels[2].voice->volume, 0.4f);
    EXPECT_EQ(channels[2].voice->step, 2048u);
    EXPECT_EQ(channels[2].voice->pan_gains, Voice::pack_gains(0.0f, 1.0f));

    play_sample(channels, "rule1", 5, 100, 0, 50, 0, 1);  // starts 50 ms in
    // The position is reported in milliseconds, so the offset reads back as it was given before
    // any block is mixed.
    EXPECT_DOUBLE_EQ(get_channel_position(channels, 5), 50.0);
}

TEST_F(ChannelTest, PlayByIdSearchesFromChannel0AndStartsAtTheSoundsOwnSettings) {
    // By id, the search starts at channel 0 and the chosen channel's index is returned.
    EXPECT_EQ(play_sample_by_id(channels, rule1, -1, 1), 0);
    channels[1] = GameChannel{0, nullptr, 10, 22050, 100};  // left by an earlier sound
    // A channel with no voice counts as free, whatever other fields it still holds.
    EXPECT_EQ(play_sample_by_id(channels, rule1, -1, 1), 1);
    // Channel 32 is past the last one, so nothing plays and -1 comes back.
    EXPECT_EQ(play_sample_by_id(channels, rule1, 32, 1), -1);
    EXPECT_EQ(channels[1].sound_id, int32_t(rule1));
    Voice* v = channels[1].voice;
    ASSERT_NE(v, nullptr);
    // Playing by id resets the channel to the sound's own settings: full volume, gain 1 on both
    // sides and no resampling for a 44100 Hz sound.
    EXPECT_EQ(channels[1].volume, 100);
    EXPECT_FLOAT_EQ(v->volume, 1.0f);
    EXPECT_EQ(v->pan_gains, Voice::pack_gains(1.0f, 1.0f));
    EXPECT_EQ(v->resample, 0);
    // Played again on its channel, the sound's earlier voice is released.
    EXPECT_EQ(play_sample_by_id(channels, rule1, 1, 1), 1);
    EXPECT_EQ(v->release_requested, 1);
    EXPECT_NE(channels[1].voice, v);
}

TEST_F(ChannelTest, VolumePanAndFrequencyReachTheVoice) {
    struct Case {
        int32_t volume, pan;
        double stored_volume;
        float left, right;
    } cases[] = {
        {150, 0, 100, 1, 1}, {-5, 0, 0, 1, 1}, {50, 100, 50, 0, 1}, {50, -100, 50, 1, 0}, {50, 50, 50, 0.00492f, 1},
        {50, 1000, 50, 0, 1},
    };
    // Volume 150 is stored as 100 and -5 as 0; pan 100 or more silences the left side, -100 the
    // right, and pan 50 leaves the left at pan_gain(0.5).
    for (const Case& c : cases) {
        play("rule1", 4, c.volume, c.pan);
        Voice* v = channels[4].voice;
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(get_channel_volume(channels, 4), c.stored_volume);
        EXPECT_FLOAT_EQ(v->volume, float(c.stored_volume / 100));
        uint64_t gains = v->pan_gains;
        float left, right;
        // pan_gains holds the left gain's float bits in its low 32 bits and the right's in its
        // high 32 bits, so each half is copied back into a float.
        uint32_t bits = uint32_t(gains);
        std::memcpy(&left, &bits, 4);
        bits = uint32_t(gains >> 32);
        std::memcpy(&right, &bits, 4);
        EXPECT_NEAR(left, c.left, 1e-5) << c.pan;
        EXPECT_NEAR(right, c.right, 1e-5) << c.pan;
    }
    // A later volume change is clamped the same way and reaches the playing voice.
    set_channel_volume(channels, 4, 150);
    EXPECT_EQ(get_channel_volume(channels, 4), 100);
    EXPECT_FLOAT_EQ(channels[4].voice->volume, 1.0f);
}

// 0.9 lies one step of 0.06 below 0.96, so it is halved once to about 0.5; 0.5 lies 0.46 below,
// about 7.67 halvings, and 2^-7.67 ≈ 0.00492; from 0.96 up the gain stays 1, and 0 gives exactly 0
// rather than a tiny halved value.
TEST(PanGainTest, HalvesEvery0_06Below0_96) {
    EXPECT_EQ(pan_gain(1), 1);
    EXPECT_EQ(pan_gain(0), 0);
    EXPECT_EQ(pan_gain(0.99), 1);
    EXPECT_NEAR(pan_gain(0.9), 0.500008, 1e-6);
    EXPECT_NEAR(pan_gain(0.5), 0.00492, 1e-5);
}

TEST_F(ChannelTest, LoopCounts) {
    // A loop count of 0 loops without end and a count of 1 plays once.
    play("rule1", 2, 100, 0, 0, 0);
    EXPECT_TRUE(channels[2].voice->is_looping());
    play("rule1", 3, 100, 0, 0, 1);
    EXPECT_FALSE(channels[3].voice->is_looping());
    LogCapture log;
    // Any other count is logged as invalid and the sound plays once.
    play("rule1", 4, 100, 0, 0, 3);
    EXPECT_FALSE(channels[4].voice->is_looping());
    EXPECT_NE(log.text().find("Invalid number of loops (3)\n"), std::string::npos);
}

TEST_F(ChannelTest, NamesMatchInAnyCaseAndAddedNamesOnlyExactly) {
    // The file is written into the temporary working folder, where the relative path given to
    // add_sound_file finds it.
    std::vector<uint8_t> extra_wav = wav_file(ramp_samples(10), 44100, 1);
    std::ofstream("extra.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(extra_wav.data()), std::streamsize(extra_wav.size()));
    // Names from the sound bank match in any case.
    EXPECT_EQ(lookup_sound("Rule1").id, int32_t(rule1));
    EXPECT_EQ(lookup_sound("ending_reverse_keki_loop_start").id, 132);
    LogCapture log;
    // Added names get consecutive ids from 245 up; repeating an added name or a bank name is
    // refused with a log line, and a missing file is logged with its slashes turned into
    // backslashes.
    add_sound_file(channels, "Extra", "./extra.wav");
    add_sound_file(channels, "Extra2", "./extra.wav");
    add_sound_file(channels, "Extra", "./extra.wav");
    add_sound_file(channels, "rule1", "./extra.wav");
    add_sound_file(channels, "Missing", "./missing.wav");
    // An unknown name is logged and leaves the channel empty.
    play("nosuchsound", 2);
    std::string text = log.text();
    SoundRef extra = lookup_sound("Extra");
    ASSERT_GE(extra.id, 245);
    EXPECT_EQ(lookup_sound("Extra2").id, extra.id + 1);
    // Unlike bank names, added names match only exactly.
    EXPECT_EQ(lookup_sound("extra").id, -1);
    EXPECT_NE(dynamic_cast<SampleSound*>(extra.sound), nullptr);
    EXPECT_NE(text.find("cannot add existing name\ncannot add existing name\n"), std::string::npos) << text;
    EXPECT_NE(text.find("cannot find name: .\\missing.wav\n"), std::string::npos) << text;
    EXPECT_NE(text.find("invalid name: nosuchsound\n"), std::string::npos) << text;
    EXPECT_EQ(channels[2].voice, nullptr);

    // An added sound plays through a channel just like one from the package.
    play("Extra", 6);
    ASSERT_NE(channels[6].voice, nullptr);
    EXPECT_EQ(channels[6].sound_id, extra.id);
}

TEST_F(ChannelTest, APlayingChannelPausesAndResumes) {
    play("rule1", 3);
    // A paused voice still holds its channel, so the channel stays in use.
    pause_channel(channels, 3);
    EXPECT_TRUE(is_channel_paused(channels, 3));
    EXPECT_TRUE(is_channel_in_use(channels, 3));
    std::vector<float> block(block_floats);
    mix_block(block.data(), block_bytes);
    EXPECT_EQ(std::count(block.begin(), block.end(), 0.0f), long(block.size()));  // a paused sound is not heard
    EXPECT_EQ(get_channel_position(channels, 3), 0.0);
    resume_channel(channels, 3);
    EXPECT_EQ(channels[3].voice->state(), 2);
    mix_block(block.data(), block_bytes);
    // One mixed block moves the position on by block_frames frames at 44100 Hz, given in
    // milliseconds.
    EXPECT_DOUBLE_EQ(get_channel_position(channels, 3), 1000.0 * block_frames / 44100);
    // An idle channel, a channel out of range and an ended sound are left as they are.
    pause_channel(channels, 4);
    pause_channel(channels, 40);
    EXPECT_EQ(channels[4].voice, nullptr);
    // After the sound ends the channel keeps its voice in state 0, and pausing it no longer marks
    // it paused.
    mix_until_quiet();
    ASSERT_NE(channels[3].voice, nullptr);
    ASSERT_EQ(channels[3].voice->state(), 0);
    pause_channel(channels, 3);
    EXPECT_FALSE(is_channel_paused(channels, 3));
}

TEST_F(ChannelTest, StopSampleStopsTheLowestChannelOnly) {
    play("rule1", 0);
    play("rule1", 5);
    // Only the lowest channel holding the sound's id is stopped, so channel 5 keeps playing.
    stop_sample(channels, "rule1");
    EXPECT_EQ(channels[0].voice, nullptr);
    ASSERT_NE(channels[5].voice, nullptr);
    stop_sample(channels, "rule1");  // channel 0 still holds the id and is found again
    EXPECT_NE(channels[5].voice, nullptr);
    stop_all_channels(channels);
    EXPECT_EQ(channels[5].voice, nullptr);
}

TEST_F(ChannelTest, AnEndedSoundReportsItsFullLengthAndFreesTheChannel) {
    play("rule1", 2);
    EXPECT_TRUE(is_channel_in_use(channels, 2));
    // Once the voice has run out the channel is free again and reports the full 4410 frames, 100
    // ms, as its position; a free-channel search from 2 takes it first.
    mix_until_quiet();
    EXPECT_FALSE(is_channel_in_use(channels, 2));
    EXPECT_DOUBLE_EQ(get_channel_position(channels, 2), 100.0);
    EXPECT_EQ(find_free_channel(channels, 2), 2u);
}

TEST_F(ChannelTest, EmptyEntriesMissingMusicAndBadIndexesChangeNothingElse) {
    LogCapture log;
    // An entry with no sound data records its id on the channel but builds no voice.
    play("noise", 7);
    EXPECT_EQ(channels[7].sound_id, int32_t(noise));
    EXPECT_EQ(channels[7].voice, nullptr);
    // A music file that does not exist returns -1 and is logged with backslashes in its path.
    EXPECT_EQ(play_music_file(channels, "./Data/Music/none.ogg", -1, 1), -1);
    // Channel 32 and channel -2 are out of range and ignored; reads on a bad index give 0 or
    // false.
    play("rule1", 32);
    play("rule1", -2);
    stop_channel(channels, 40);
    set_channel_volume(channels, 40, 10);
    EXPECT_EQ(get_channel_volume(channels, 40), 0);
    EXPECT_FALSE(is_channel_in_use(channels, 99));
    std::string text = log.text();
    EXPECT_NE(text.find("Ignored play\n"), std::string::npos);
    EXPECT_NE(text.find("Audio file does not exist: .\\Data\\Music\\none.ogg\n"), std::string::npos) << text;
    // None of these calls leaves a voice on any channel.
    for (const GameChannel& c : channels) EXPECT_EQ(c.voice, nullptr);
}

TEST_F(ChannelTest, FrameChangeStopsEveryGameChannel) {
    // This uses the global game_channels, the ones a frame change stops, and loops 0 keeps the
    // sound going, so only the stop can end it.
    play_sample(game_channels, "rule1", -1, 100, 0, 0, 0, 0);
    ASSERT_NE(game_channels[2].voice, nullptr);
    audio_on_frame_change(0, 0);
    EXPECT_EQ(game_channels[2].voice, nullptr);
}

}  // namespace
