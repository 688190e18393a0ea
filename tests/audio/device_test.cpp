#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "audio/audio.h"
#include "audio_test_support.h"
#include "support/scoped_env.h"
#include "support/wait_until.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Looks for a run of floats in a file that another thread appends to, reading it as far as it
// has been written. Only the floats that a match could still begin in are kept.
class GrowingFileSearch {
public:
    static constexpr uint64_t none = UINT64_MAX;
    GrowingFileSearch(std::string path, std::vector<float> run) : path_(std::move(path)), run_(std::move(run)) {}
    ~GrowingFileSearch() {
        if (file_) std::fclose(file_);
    }
    GrowingFileSearch(const GrowingFileSearch&) = delete;
    GrowingFileSearch& operator=(const GrowingFileSearch&) = delete;

    // Reads what has been appended: the index in the file of the run's first float, or none.
    uint64_t find_in_new() {
        if (!file_) file_ = std::fopen(path_.c_str(), "rb");
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(path_, error);
        if (!file_ || error || size / 4 <= read_) return none;
        std::clearerr(file_);  // an end met before is no end now
        const size_t kept = window_.size(), wanted = size_t(std::min<uintmax_t>(size / 4 - read_, 1 << 20));
        window_.resize(kept + wanted);
        const size_t got = std::fread(window_.data() + kept, 4, wanted, file_);
        window_.resize(kept + got);
        read_ += got;
        auto at = std::search(window_.begin(), window_.end(), run_.begin(), run_.end());
        if (at != window_.end()) return read_ - window_.size() + uint64_t(at - window_.begin());
        window_.erase(window_.begin(), window_.end() - std::ptrdiff_t(std::min(window_.size(), run_.size() - 1)));
        return none;
    }
    uint64_t floats_read() const { return read_; }

private:
    std::string path_;
    std::vector<float> run_;
    std::FILE* file_ = nullptr;
    std::vector<float> window_;
    uint64_t read_ = 0;  // floats of the file read so far
};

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
    // Not faster than the null output's pace, whatever the load: it gives room for one block per
    // 10 ms wait at most, so the sound's nine blocks take eight waits or more.
    EXPECT_GE(seconds_since(start), 0.08);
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

// SDL's disk driver writes what the device plays to a file, much faster than real time (silence
// while nothing is queued): the test reads the file as it grows until the mixed block is in it.
TEST_F(AudioDeviceTest, TheDeviceWritesTheMixedSamples) {
    std::vector<int16_t> samples = ramp_samples(2000, 331);  // 1000 stereo frames: one block
    write_package(samples, 44100, 2);
    std::string output = (folder.path() / "out.raw").string();
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv disk_file("SDL_DISKAUDIOFILE", output.c_str());
    ScopedEnv delay("SDL_DISKAUDIODELAY", "0");
    std::vector<float> expected;
    for (int16_t s : samples) expected.push_back(s / 32768.0f * 0.5f);
    LogCapture log;
    audio_device.master_volume = 0.0f;  // opening the device sets full volume
    init_audio();
    play_sample(game_channels, "rule1", -1, 50, 0, 0, 0, 1);
    GrowingFileSearch written(output, expected);
    uint64_t found = GrowingFileSearch::none;
    // The wait also ends when the file grows past what this test could need.
    constexpr uint64_t enough = uint64_t(256) << 20 >> 2;  // floats in 256 MiB
    EXPECT_TRUE(wait_until([&] {
        found = written.find_in_new();
        return found != GrowingFileSearch::none || written.floats_read() > enough;
    }));
    shutdown_audio();  // returns once every audio thread has ended
    EXPECT_NE(log.text().find("Starting XAudio loop\n"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("Closed XAudio loop: false\n"), std::string::npos) << log.text();
    ASSERT_NE(found, GrowingFileSearch::none) << written.floats_read() << " floats read";
    EXPECT_EQ(found % block_floats, 0u);  // a new voice starts with a block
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
