#pragma once
// Helpers shared by the audio tests: a clean voice and channel state, a temporary working
// folder (the package is read from "./Assets.dat"), and log capture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "audio/channels.h"
#include "audio/sound.h"
#include "audio/stream_voice.h"
#include "audio/voice.h"
#include "platform/log.h"
#include "render/asset_package.h"
#include "platform/files.h"
#include "support/asset_package_writer.h"
#include "support/stdout_capture.h"
#include "support/temp_folder.h"

inline void free_all_voices() {
    for (uint32_t i = 0; i < voice_pool_size; ++i) {
        if (sample_voices.used[i]) sample_voices.destroy(i);
        if (stream_voices.used[i]) stream_voices.destroy(i);
    }
}

// Each test starts with empty pools, idle channels and full master volume.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        free_all_voices();
        for (GameChannel& c : channels) c = GameChannel{};
        audio_device.master_volume = 1.0f;
        audio_device.paused = false;
    }
    void TearDown() override {
        free_all_voices();
        audio_device.master_volume = 0.0f;
    }
    GameChannel channels[game_channel_count];
};

// A fresh temporary folder, made the working folder for the test's life; the package is read
// from its "Assets.dat".
class ScopedWorkFolder {
public:
    ScopedWorkFolder() { set_assets_file_path(dir_.path() + "/Assets.dat"); }
    ~ScopedWorkFolder() { set_assets_file_path(asset_package_path); }
    std::filesystem::path path() const { return dir_.path(); }

private:
    TempFolder dir_;
    InFolder inside_{dir_.path()};
};

// Captures the log lines written while it lives (the log is on for that time).
class LogCapture {
public:
    std::string text() {
        log_flush();
        return out_.text();
    }

private:
    StdoutCapture out_;
    LogEnabledScope on_;
};

inline std::string fixture_path(const char* name) {
    const char* source = std::getenv("QUILLOW_TEST_SOURCE");
    return std::string(source ? source : "tests") + "/audio/fixtures/" + name;
}

inline std::vector<uint8_t> read_fixture(const char* name) {
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(fixture_path(name).c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
        std::fclose(f);
    }
    return bytes;
}

inline SoundBytes borrowed(const std::vector<uint8_t>& bytes) {
    SoundBytes b;
    b.data = bytes.data();
    b.size = bytes.size();
    return b;
}

using SamplePtr = std::unique_ptr<Sample, void (*)(Sample*)>;

// A sample decoded from a generated WAV file.
inline SamplePtr wav_sample(const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels) {
    std::vector<uint8_t> wav = wav_file(samples, rate, channels);
    return SamplePtr(decode_sample(borrowed(wav), sound_kind_wav, wav.size()), free_sample);
}

// n samples of a deterministic, varied signal.
inline std::vector<int16_t> ramp_samples(size_t n, int step = 97) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = int16_t(int((i * step) % 20000) - 10000);
    return s;
}
