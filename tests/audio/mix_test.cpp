#include <cmath>

#include "audio_test_support.h"

namespace {

std::vector<float> mix_one_block() {
    std::vector<float> out(block_floats, 123.0f);  // the step must zero it first
    mix_block(out.data(), block_bytes);
    return out;
}

SampleVoice* playing_voice(const Sample* sample, bool looping = false) {
    SampleVoice* v = alloc_sample_voice(sample);
    v->set_looping(looping);
    v->play();
    return v;
}

using MixTest = AudioTest;

TEST_F(MixTest, StereoDirectPathScalesByVolumeAndPanAndStopsAtTheLastSample) {
    std::vector<int16_t> data = ramp_samples(200);  // 100 stereo frames
    SamplePtr sample = wav_sample(data, 44100, 2);
    SampleVoice* v = playing_voice(sample.get());
    v->volume = 0.5f;
    v->set_pan_gains(0.25f, 1.0f);
    audio_device.master_volume = 0.5f;

    std::vector<float> out = mix_one_block();
    for (size_t i = 0; i < 200; ++i)
        ASSERT_FLOAT_EQ(out[i], data[i] / 32768.0f * (i % 2 ? 0.25f : 0.0625f)) << i;
    for (size_t i = 200; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
    EXPECT_EQ(v->playing, 0);
    EXPECT_EQ(v->resample, 0);
    EXPECT_DOUBLE_EQ(v->position_seconds(), 100.0 / 44100);
}

TEST_F(MixTest, MonoSamplesFeedBothSidesAndALoopWrapsWithoutAGap) {
    std::vector<int16_t> data = ramp_samples(300);
    SamplePtr sample = wav_sample(data, 44100, 1);
    SampleVoice* v = playing_voice(sample.get(), true);
    v->set_pan_gains(1.0f, 0.5f);

    for (int block = 0; block < 2; ++block) {
        std::vector<float> out = mix_one_block();
        for (size_t f = 0; f < block_frames; ++f) {
            float s = data[(block * block_frames + f) % 300] / 32768.0f;
            ASSERT_EQ(out[2 * f], s) << f;
            ASSERT_EQ(out[2 * f + 1], s * 0.5f) << f;
        }
    }
    EXPECT_EQ(v->playing, 1);
    EXPECT_EQ(v->position, int32_t(2 * block_frames % 600));
}

// 22050 Hz plays at half speed: every other output frame lies halfway between two samples.
// At the end the last interpolation uses the first frame when looping, else silence.
TEST_F(MixTest, ResamplerInterpolatesAndUsesTheFirstFrameOrSilenceAtTheSeam) {
    std::vector<int16_t> data = {1000, 3000, -2000, 8000};
    for (bool looping : {false, true}) {
        SCOPED_TRACE(looping);
        SamplePtr sample = wav_sample(data, 22050, 1);
        SampleVoice* v = playing_voice(sample.get(), looping);
        ASSERT_EQ(v->resample, 1);
        ASSERT_EQ(v->step, 2048u);
        std::vector<float> out = mix_one_block();
        float next = looping ? 1000 : 0;
        std::vector<float> expected = {1000, 2000, 3000, 500, -2000, 3000, 8000, (8000 + next) / 2};
        for (size_t f = 0; f < expected.size(); ++f) ASSERT_FLOAT_EQ(out[2 * f], expected[f] / 32768) << f;
        if (looping) {
            EXPECT_FLOAT_EQ(out[2 * 8], 1000 / 32768.0f);
            EXPECT_EQ(v->playing, 1);
        } else {
            EXPECT_EQ(out[2 * 8], 0.0f);
            EXPECT_EQ(v->playing, 0);
        }
        free_all_voices();
    }
}

TEST_F(MixTest, SumsAreClampedPerFloat) {
    SamplePtr loud = wav_sample({30000, -30000}, 44100, 2);
    playing_voice(loud.get());
    playing_voice(loud.get());
    std::vector<float> out = mix_one_block();
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], -1.0f);
}

TEST_F(MixTest, WhilePausedTheOutputIsSilentAndNoVoiceMovesOrIsFreed) {
    SamplePtr sample = wav_sample(ramp_samples(100), 44100, 1);
    SampleVoice* v = playing_voice(sample.get());
    SampleVoice* released = playing_voice(sample.get());
    released->active = 0;
    released->release_requested = 1;
    audio_device.paused = true;
    std::vector<float> out = mix_one_block();
    EXPECT_EQ(std::count(out.begin(), out.end(), 0.0f), long(out.size()));
    EXPECT_EQ(v->position, 0);
    EXPECT_EQ(sample_voices.used[1], 1);

    audio_device.paused = false;
    mix_one_block();
    EXPECT_EQ(v->position, 100);
    EXPECT_EQ(sample_voices.used[1], 0);  // destroyed by the mixing step
}

TEST_F(MixTest, StepFollowsRateAndPitch) {
    struct Case {
        uint32_t rate;
        float pitch;
        uint8_t resample;
        uint32_t step;
    } cases[] = {
        {44100, 1.0f, 0, 4096}, {22050, 1.0f, 1, 2048}, {48000, 1.0f, 1, 4458},
        {44100, 0.5f, 1, 2048}, {44100, 300.0f, 1, 255 * 4096}, {1, 1.0f, 1, 1},
    };
    for (const Case& c : cases) {
        SamplePtr sample = wav_sample({0, 0}, c.rate, 1);
        SampleVoice* v = alloc_sample_voice(sample.get());
        v->pitch = c.pitch;
        v->update_step();
        EXPECT_EQ(v->resample, c.resample) << c.rate << " " << c.pitch;
        if (c.resample) {
            EXPECT_EQ(v->step, c.step) << c.rate << " " << c.pitch;
        }
        free_all_voices();
    }
}

TEST_F(MixTest, SeekWrapsWhenLoopingAndLandsOnTheEndOtherwise) {
    SamplePtr sample = wav_sample(ramp_samples(44100), 44100, 1);  // one second
    SampleVoice* looping = playing_voice(sample.get(), true);
    looping->seek(1.25);
    EXPECT_EQ(looping->position, 11025);
    EXPECT_NEAR(looping->position_seconds(), 0.25, 1e-9);

    SampleVoice* once = playing_voice(sample.get());
    once->seek(3.0);
    EXPECT_EQ(once->position, 44100);
    mix_one_block();
    EXPECT_EQ(once->playing, 0);
    EXPECT_DOUBLE_EQ(once->position_seconds(), 1.0);
}

TEST_F(MixTest, EmptyLoopingVoiceStopsInsteadOfSpinning) {
    Sample empty{nullptr, 0, 44100, 1};
    for (uint32_t rate : {44100u, 22050u}) {
        empty.rate = rate;
        SampleVoice* v = playing_voice(&empty, true);
        mix_one_block();
        EXPECT_EQ(v->playing, 0) << rate;
        EXPECT_EQ(v->position_seconds(), 0.0);
        free_all_voices();
    }
}

TEST_F(MixTest, FullPoolDropsTheSoundWithALogLineInsteadOfWaiting) {
    SamplePtr sample = wav_sample({0, 0}, 44100, 1);
    for (uint32_t i = 0; i < voice_pool_size; ++i) ASSERT_NE(alloc_sample_voice(sample.get()), nullptr);
    LogCapture log;
    EXPECT_EQ(alloc_sample_voice(sample.get()), nullptr);
    EXPECT_NE(log.text().find("Could not allocate sound"), std::string::npos);
}

}  // namespace
