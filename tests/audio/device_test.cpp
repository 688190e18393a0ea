#include <chrono>
#include <cstdlib>
#include <fstream>

#include "audio/audio.h"
#include "audio_test_support.h"
#include "support/scoped_env.h"
#include "support/wait_until.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The device tests run the real threads on the game channels: each starts from idle channels
// and a package whose rule1 is the given sound.
class AudioDeviceTest : public AudioTest {
protected:
    void write_package(const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels) {
        AssetPackageWriter writer;
        writer.set_sound(35, sound_kind_wav, wav_file(samples, rate, channels));
        ASSERT_TRUE(writer.write("Assets.dat"));
    }
    void SetUp() override {
        AudioTest::SetUp();
        for (GameChannel& c : game_channels) c = GameChannel{};
    }
    ScopedWorkFolder folder;
};

TEST_F(AudioDeviceTest, WithoutADeviceTheNullOutputRunsSoundsTheirCourseInRealTime) {
    write_package(ramp_samples(8820), 44100, 1);  // 0.2 s
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    init_audio();
    auto start = Clock::now();
    play_sample(game_channels, "rule1", -1, 100, 0, 0, 0, 1);
    ASSERT_NE(game_channels[2].voice, nullptr);
    EXPECT_TRUE(wait_until([] { return game_channels[2].voice->position > 0; }));
    EXPECT_TRUE(is_channel_in_use(game_channels, 2));
    EXPECT_TRUE(wait_until([] { return !is_channel_in_use(game_channels, 2); }));
    EXPECT_GT(seconds_since(start), 0.15);  // not faster than real time
    EXPECT_DOUBLE_EQ(get_channel_position(game_channels, 2), 200.0);
    stop_channel(game_channels, 2);
    EXPECT_TRUE(wait_until([] { return sample_voices.used[0] == 0; }));  // freed by the mixer
    shutdown_audio();  // returns once every audio thread has ended
    std::string text = log.text();
    EXPECT_NE(text.find("Opening audio device\n"), std::string::npos) << text;
    EXPECT_NE(text.find("XAudio2 error (xaudio2_create((void**)&engine)), using null\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Sound bank took "), std::string::npos) << text;
}

// The game thread builds and releases sample and stream voices while the engine thread mixes as
// fast as the disk driver takes blocks and the stream thread streams: each voice is mixed once
// built, and every slot is free again once the channels stop. Under ThreadSanitizer this is the
// test that sees whether an audio thread touches a voice while the game thread builds it.
TEST_F(AudioDeviceTest, VoicesBuiltWhileTheAudioThreadsRunAreMixedAndFreed) {
    write_package(ramp_samples(4410), 44100, 1);  // 0.1 s
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv disk_file("SDL_DISKAUDIOFILE", "/dev/null");
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    init_audio();
    const RuntimeString music(fixture_path("tone.ogg"));
    for (uint32_t i = 0; i < 200; ++i) {
        const uint32_t channel = 2 + i % 8;
        play_sample(game_channels, "rule1", int32_t(channel), 100, 0, 0, 0, 1);
        if (i % 10 == 0) {
            ASSERT_GE(play_music_file(game_channels, music, int32_t(12 + i / 10 % 4), 0), 0);
        }
        const Voice* v = game_channels[channel].voice;
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(wait_until([v] { return v->position > 0; })) << "voice " << i << " was not mixed";
    }
    stop_all_channels(game_channels);
    EXPECT_TRUE(wait_until([] {
        for (uint32_t i = 0; i < voice_pool_size; ++i)
            if (sample_voices.used[i] != slot_free || stream_voices.used[i] != slot_free) return false;
        return true;
    }));
    shutdown_audio();
}

// SDL's disk driver writes what the device plays to a file, much faster than real time: the
// device is closed as soon as the sound's block has gone through, so the file stays small.
TEST_F(AudioDeviceTest, TheDeviceWritesTheMixedSamples) {
    std::vector<int16_t> samples = ramp_samples(2000, 331);  // 1000 stereo frames: one block
    write_package(samples, 44100, 2);
    std::string output = (folder.path() / "out.raw").string();
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv disk_file("SDL_DISKAUDIOFILE", output.c_str());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    auto written_bytes = [&] {
        std::error_code error;
        auto size = std::filesystem::file_size(output, error);
        return error ? 0 : size;
    };
    LogCapture log;
    init_audio();
    play_sample(game_channels, "rule1", -1, 50, 0, 0, 0, 1);
    // Every wait also ends when the file grows past what this test could need.
    constexpr uintmax_t enough = 64 << 20;
    EXPECT_TRUE(wait_until([&] { return !is_channel_in_use(game_channels, 2) || written_bytes() > enough; }));
    // The mixed block waits behind at most two others.
    uintmax_t mixed = written_bytes();
    EXPECT_TRUE(wait_until([&] { return written_bytes() >= std::min(mixed + 4 * block_bytes, enough); }));
    shutdown_audio();  // returns once every audio thread has ended
    EXPECT_NE(log.text().find("Starting XAudio loop\n"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("Closed XAudio loop: false\n"), std::string::npos) << log.text();

    std::ifstream file(output, std::ios::binary);
    std::vector<float> written;
    float f;
    while (file.read(reinterpret_cast<char*>(&f), 4)) written.push_back(f);
    std::vector<float> expected;
    for (int16_t s : samples) expected.push_back(s / 32768.0f * 0.5f);
    auto found = std::search(written.begin(), written.end(), expected.begin(), expected.end());
    ASSERT_NE(found, written.end()) << written.size() << " floats written";
    EXPECT_EQ((found - written.begin()) % block_floats, 0u);  // a new voice starts with a block
}

// A device that goes away (SDL's disk driver writing to a full disk loses its device at the
// first block) ends the engine run; a new one starts on the default device and the voices
// play on from where they were.
TEST_F(AudioDeviceTest, ALostDeviceRestartsTheEngineAndVoicesPlayOn) {
    write_package(ramp_samples(8820), 44100, 1);  // 0.2 s
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv disk_file("SDL_DISKAUDIOFILE", "/dev/full");
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    LogCapture log;
    init_audio();
    play_sample(game_channels, "rule1", -1, 100, 0, 0, 0, 1);
    // Each device is lost after at most one block: the sound can only end across restarts.
    EXPECT_TRUE(wait_until([] { return !is_channel_in_use(game_channels, 2); }));
    EXPECT_DOUBLE_EQ(get_channel_position(game_channels, 2), 200.0);
    shutdown_audio();  // returns once every audio thread has ended
    const std::string text = log.text();
    EXPECT_NE(text.find("XAudio: critical error: 1\nClosed XAudio loop: true\nXAudio: start\nStarting XAudio loop\n"),
              std::string::npos)
        << text.substr(0, 2000);
}

}  // namespace
