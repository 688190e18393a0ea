#include <algorithm>
#include <filesystem>
#include <fstream>

#include "audio_test_support.h"

namespace {

using Blocks = std::vector<std::vector<float>>;

// Mixes n blocks; before each the stream thread's work is done, as the thread would between blocks.
Blocks run_blocks(int n) {
    Blocks out;
    for (int i = 0; i < n; ++i) {
        while (stream_pass()) {
        }
        out.emplace_back(block_floats);
        mix_block(out.back().data(), block_bytes);
    }
    return out;
}

// The mix of a sample voice over the fully decoded sound: what the stream must sound like.
Blocks reference_blocks(const Sample* sample, bool looping, int n, int seek_after = -1, double seek_to = 0) {
    SampleVoice* v = alloc_sample_voice(sample);
    v->set_looping(looping);
    v->play();
    Blocks out = run_blocks(seek_after < 0 ? n : seek_after);
    if (seek_after >= 0) {
        v->seek(seek_to);
        Blocks rest = run_blocks(n - seek_after);
        out.insert(out.end(), rest.begin(), rest.end());
    }
    free_all_voices();
    return out;
}

void expect_same_blocks(const Blocks& actual, const Blocks& expected, size_t from = 0) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t b = from; b < actual.size(); ++b)
        for (size_t i = 0; i < block_floats; ++i) ASSERT_EQ(actual[b][i], expected[b][i]) << "block " << b << " float " << i;
}

class StreamTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        ogg_bytes = read_fixture("tone.ogg");
        ASSERT_FALSE(ogg_bytes.empty());
        tone.reset(decode_sample(borrowed(ogg_bytes), sound_kind_ogg, ogg_bytes.size()));
        ASSERT_NE(tone, nullptr);
        ASSERT_EQ(tone->count, 20000u);  // 2.5 s of mono 8000 Hz
    }
    std::vector<uint8_t> ogg_bytes;
    SamplePtr tone{nullptr, free_sample};
    RuntimeString ogg_path{fixture_path("tone.ogg")};
};

// 2.5 s at 8000 Hz end in the middle of the ring's third part.
TEST_F(StreamTest, OggMusicStreamsExactlyLikeTheDecodedSoundAndStopsAtItsEnd) {
    Blocks expected = reference_blocks(tone.get(), false, 120);
    int32_t c = play_music_file(channels, ogg_path, -1, 1);
    ASSERT_EQ(c, 0);
    EXPECT_EQ(channels[0].sound_id, -1);
    ASSERT_NE(channels[0].voice, nullptr);
    EXPECT_EQ(channels[0].voice->state(), 2);  // starting counts as playing
    expect_same_blocks(run_blocks(120), expected);
    EXPECT_FALSE(is_channel_in_use(channels, 0));
    EXPECT_DOUBLE_EQ(get_channel_position(channels, 0), 2500.0);
    resume_channel(channels, 0);  // an ended stream is not started again
    EXPECT_FALSE(is_channel_in_use(channels, 0));
    run_blocks(1);
    EXPECT_FALSE(is_channel_in_use(channels, 0));
    EXPECT_DOUBLE_EQ(get_channel_position(channels, 0), 2500.0);
}

// While paused the stream is silent and holds its place; resumed, it goes on from there.
TEST_F(StreamTest, APausedStreamResumesWhereItWas) {
    Blocks expected = reference_blocks(tone.get(), false, 40);
    ASSERT_EQ(play_music_file(channels, ogg_path, 0, 1), 0);
    Blocks actual = run_blocks(15);
    pause_channel(channels, 0);
    for (const std::vector<float>& block : run_blocks(100))
        ASSERT_EQ(std::count(block.begin(), block.end(), 0.0f), long(block.size()));
    EXPECT_TRUE(is_channel_paused(channels, 0));
    resume_channel(channels, 0);
    Blocks rest = run_blocks(25);
    actual.insert(actual.end(), rest.begin(), rest.end());
    expect_same_blocks(actual, expected);
}

// The tone ends inside a ring part; the two-second WAV sound ends where a part does, so the
// refill after its last part reads nothing before it rewinds.
TEST_F(StreamTest, LoopingStreamRewindsWithoutAGap) {
    ScopedWorkFolder folder;
    std::vector<int16_t> two_seconds = ramp_samples(16000, 37);
    std::vector<uint8_t> wav = wav_file(two_seconds, 8000, 1);
    std::ofstream("loop.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    SamplePtr whole_wav = wav_sample(two_seconds, 8000, 1);
    struct Case {
        RuntimeString path;
        const Sample* sample;
    } cases[] = {{ogg_path, tone.get()}, {"./loop.wav", whole_wav.get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.view());
        Blocks expected = reference_blocks(c.sample, true, 300);  // about 2.8 and 3.5 passes
        ASSERT_EQ(play_music_file(channels, c.path, 3, 0), 3);
        expect_same_blocks(run_blocks(300), expected);
        EXPECT_TRUE(is_channel_in_use(channels, 3));
        stop_all_channels(channels);
        run_blocks(1);
    }
}

// A seek to the start rebuilds the ring as well.
TEST_F(StreamTest, SeekHoldsThePositionUntilTheRingIsRebuiltThenContinuesFromTheTarget) {
    struct Case {
        int seek_after;  // blocks
        double target;   // seconds
    } cases[] = {{20, 1.0}, {20, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seek_after);
        Blocks expected = reference_blocks(tone.get(), false, c.seek_after + 30, c.seek_after, c.target);
        ASSERT_EQ(play_music_file(channels, ogg_path, 1, 1), 1);
        Blocks actual = run_blocks(c.seek_after);
        set_channel_position(channels, 1, c.target * 1000);
        Voice* v = channels[1].voice;
        EXPECT_EQ(v->position, int32_t(c.target * 8000));
        std::vector<float> stale(block_floats);
        mix_block(stale.data(), block_bytes);  // before the stream thread has run
        EXPECT_EQ(v->position, int32_t(c.target * 8000));
        Blocks rest = run_blocks(30);
        actual.insert(actual.end(), rest.begin(), rest.end());
        expect_same_blocks(actual, expected);
        EXPECT_NEAR(get_channel_position(channels, 1), c.target * 1000 + 30 * 1024 * 8000.0 / 44100 / 8, 1.0);
        stop_all_channels(channels);
        run_blocks(1);
    }
}

// The same WAV data streamed from a package entry and from a loose file (read as it plays).
TEST_F(StreamTest, LargeWavSoundsStreamFromThePackageAndFromFiles) {
    ScopedWorkFolder folder;
    std::vector<int16_t> samples = ramp_samples(110000);  // 220044 bytes: above the in-memory limit
    std::vector<uint8_t> wav = wav_file(samples, 44100, 1);
    AssetPackageWriter writer;
    writer.set_sound(36, sound_kind_wav, wav);
    ASSERT_TRUE(writer.write("Assets.dat"));
    std::ofstream("long.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    load_sound_bank();
    ASSERT_NE(dynamic_cast<BankStreamSound*>(sound_bank[36]), nullptr);
    SamplePtr whole = wav_sample(samples, 44100, 1);
    Blocks expected = reference_blocks(whole.get(), false, 110);

    play_sample(channels, "noise", -1, 100, 0, 0, 0, 1);
    ASSERT_NE(dynamic_cast<StreamVoice*>(channels[2].voice), nullptr);
    expect_same_blocks(run_blocks(110), expected);
    EXPECT_FALSE(is_channel_in_use(channels, 2));
    stop_all_channels(channels);

    ASSERT_EQ(play_music_file(channels, "./long.wav", -1, 1), 0);
    auto* from_file = dynamic_cast<StreamVoice*>(channels[0].voice);
    ASSERT_NE(from_file, nullptr);
    expect_same_blocks(run_blocks(110), expected);
    EXPECT_FALSE(is_channel_in_use(channels, 0));
}

TEST_F(StreamTest, ShippedMusicOpensOnTheStreamThreadAndAMissingFilePlaysNothing) {
    ScopedWorkFolder folder;
    build_music_preloads();
    std::filesystem::create_directories("Data/Music");
    std::filesystem::copy_file(fixture_path("tone.ogg"), "Data/Music/nothing.ogg");
    ASSERT_EQ(play_music_file(channels, "./Data/Music/nothing.ogg", 4, 1), 4);
    auto* music = dynamic_cast<StreamVoice*>(channels[4].voice);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->decoder, nullptr);  // the game thread has not read the file
    EXPECT_EQ(music->total, 44982u);      // from the shipped record
    EXPECT_EQ(music->rate, 44100u);
    EXPECT_EQ(music->channels, 1u);
    run_blocks(1);
    EXPECT_NE(music->decoder, nullptr);
    EXPECT_EQ(music->playing, 1);

    std::filesystem::remove("Data/Music/nothing.ogg");
    LogCapture log;
    ASSERT_EQ(play_music_file(channels, "./Data/Music/nothing.ogg", 5, 1), 5);
    run_blocks(1);
    EXPECT_FALSE(is_channel_in_use(channels, 5));
    EXPECT_NE(log.text().find("Could not load sound\n"), std::string::npos);
}

TEST_F(StreamTest, LoopingStreamWithNoDataEndsInsteadOfSpinning) {
    ScopedWorkFolder folder;
    std::vector<uint8_t> empty = wav_file({}, 44100, 1);
    std::ofstream("empty.wav", std::ios::binary).write(reinterpret_cast<const char*>(empty.data()), std::streamsize(empty.size()));
    ASSERT_EQ(play_music_file(channels, "./empty.wav", 2, 0), 2);
    run_blocks(2);  // returns: the stream thread does not refill without end
    EXPECT_FALSE(is_channel_in_use(channels, 2));
}

TEST_F(StreamTest, AReleasedStreamIsDestroyedByTheStreamThreadAfterTheNextMix) {
    ASSERT_EQ(play_music_file(channels, ogg_path, 0, 0), 0);
    run_blocks(2);
    stop_channel(channels, 0);
    EXPECT_EQ(stream_voices.used[0], slot_live);
    std::vector<float> block(block_floats);
    mix_block(block.data(), block_bytes);
    EXPECT_EQ(stream_voices.used[0], slot_handed_over);
    stream_pass();
    EXPECT_EQ(stream_voices.used[0], slot_free);
}

}  // namespace
