/*
 * Checks the block mixer sample by sample. mix_block sums the voices it may mix into one block of
 * interleaved stereo floats, scaled by voice volume, pan gains and master volume and clamped per
 * float. ModelVoice and model_mix restate one mixing step an output frame at a time, either direct
 * or resampled with linear interpolation and a 12-bit fraction, and one test holds the real mixer
 * to that model over eight blocks. The other tests build voices with alloc_sample_voice or claim
 * and publish, then cover pause, the slot states that decide which voices the mixer touches, the
 * step worked out from rate and pitch, seek, empty samples and a full pool.
 */
#include <algorithm>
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
    // 44100 Hz matches the output, so the voice takes the direct path; left gain 0.25 × volume 0.5
    // × master 0.5 = 0.0625, right 1 × 0.5 × 0.5 = 0.25, and the odd floats are the right side.
    SampleVoice* v = playing_voice(sample.get());
    v->volume = 0.5f;
    v->set_pan_gains(0.25f, 1.0f);
    audio_device.master_volume = 0.5f;

    std::vector<float> out = mix_one_block();
    for (size_t i = 0; i < 200; ++i)
        ASSERT_FLOAT_EQ(out[i], data[i] / 32768.0f * (i % 2 ? 0.25f : 0.0625f)) << i;
    // After the last of the 100 frames the rest of the block stays silent and the voice stops with
    // its position on the end, 100 / 44100 s.
    for (size_t i = 200; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
    EXPECT_EQ(v->playing, 0);
    EXPECT_EQ(v->resample, 0);
    EXPECT_DOUBLE_EQ(v->position_seconds(), 100.0 / 44100);
}

TEST_F(MixTest, MonoSamplesFeedBothSidesAndALoopWrapsWithoutAGap) {
    std::vector<int16_t> data = ramp_samples(300);
    SamplePtr sample = wav_sample(data, 44100, 1);
    SampleVoice* v = playing_voice(sample.get(), true);
    // Each mono sample feeds both sides, here the left at gain 1 and the right at 0.5.
    v->set_pan_gains(1.0f, 0.5f);

    for (int block = 0; block < 2; ++block) {
        std::vector<float> out = mix_one_block();
        for (size_t f = 0; f < block_frames; ++f) {
            // Reading modulo 300 checks that the loop restarts at sample 0 with no silent frame
            // between laps.
            float s = data[(block * block_frames + f) % 300] / 32768.0f;
            ASSERT_EQ(out[2 * f], s) << f;
            ASSERT_EQ(out[2 * f + 1], s * 0.5f) << f;
        }
    }
    EXPECT_EQ(v->playing, 1);
    // The position counts samples modulo twice the length, as advance in model_mix does: 2 × 1024
    // = 2048 frames wrap to 2048 % 600 = 248.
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
        // The frame after the last one is the first, 1000, when looping, and silence otherwise.
        float next = looping ? 1000 : 0;
        // At step 2048 each source frame spans two output frames: 1000, (1000 + 3000) / 2 = 2000,
        // 3000, (3000 − 2000) / 2 = 500, and so on.
        std::vector<float> expected = {1000, 2000, 3000, 500, -2000, 3000, 8000, (8000 + next) / 2};
        for (size_t f = 0; f < expected.size(); ++f) ASSERT_FLOAT_EQ(out[2 * f], expected[f] / 32768) << f;
        if (looping) {
            // On a loop, output frame 8 is back at source frame 0; without a loop the voice has
            // stopped and frame 8 is silent.
            EXPECT_FLOAT_EQ(out[2 * 8], 1000 / 32768.0f);
            EXPECT_EQ(v->playing, 1);
        } else {
            EXPECT_EQ(out[2 * 8], 0.0f);
            EXPECT_EQ(v->playing, 0);
        }
        // Freeing the voices between rounds keeps each round's voice alone in the mix.
        free_all_voices();
    }
    // Between two source frames the position counts the fraction: a block at 48000 Hz reads
    // 1024 × 4458 / 4096 = 1114.5 of them.
    SamplePtr one_second = wav_sample(ramp_samples(48000), 48000, 1);
    // The step here is 48000 / 44100 × 4096 = 4458.2, kept as 4458.
    SampleVoice* v = playing_voice(one_second.get());
    mix_one_block();
    // position_seconds includes the half frame left in the fraction, so it reads 1114.5 frames,
    // not 1114.
    EXPECT_DOUBLE_EQ(v->position_seconds(), 1114.5 / 48000);
}

// The mixing step written out one output frame at a time, as the block mixer worked before its
// loops were made vectorisable. Sample voices with whole frames only.
struct ModelVoice {
    // Interleaved 16-bit samples, in the same layout as the Sample handed to the real voice.
    std::vector<int16_t> data;
    uint32_t rate, channels;
    // pitch reaches the model only through the real voice's step, which model_mix reads; volume
    // and the two pan gains multiply into each side's gain.
    float pitch, volume, pan_left, pan_right;
    bool looping;
    // Seconds passed to the real voice's seek; the model copies the read index and position that
    // come out of it rather than computing them.
    double seek;
    // Follows the mixer from the seek on.
    uint32_t ri = 0, fraction = 0;
    // Samples played, counted modulo twice the sample count.
    int64_t position = 0;
    bool playing = true;
};

// Adds one block of the model into out and returns as soon as a non-looping voice runs out.
void model_mix(ModelVoice& m, const Voice& v, float* out) {
    const uint32_t ch = m.channels, length = uint32_t(m.data.size()), frames = length / ch;
    // Volume is folded into each side's gain and master volume is left out, which matches the
    // mixer here only because the fixture sets master volume to 1.
    const float left = m.pan_left * m.volume, right = m.pan_right * m.volume;
    const float gain[2] = {left, right};
    auto advance = [&](int64_t samples) { m.position = (m.position + samples) % (2 * int64_t(length)); };
    if (!v.resample) {
        for (uint32_t o = 0; o < block_floats;) {
            if (m.ri >= length) {
                // An empty looping sample also stops here, so a loop over zero samples never
                // spins.
                if (!m.looping || length == 0) {
                    m.playing = false;
                    return;
                }
                m.ri = 0;
            }
            if (ch == 2) {
                // gain[o % 2] picks left for even floats and right for odd ones, so each stereo
                // sample lands on its own side.
                out[o] += m.data[m.ri] * (gain[o % 2] / 32768.0f);
                o += 1;
            } else {
                out[o] += m.data[m.ri] * (left / 32768.0f);
                out[o + 1] += m.data[m.ri] * (right / 32768.0f);
                o += 2;
            }
            ++m.ri;
            advance(1);
        }
        return;
    }
    // The resampler works in whole frames: ri is turned into a frame here and written back after
    // every output frame.
    uint32_t frame = m.ri / ch;
    for (uint32_t o = 0; o < block_floats; o += 2) {
        for (uint32_t c = 0; c < 2; ++c) {
            const uint32_t k = ch == 2 ? c : 0;
            const float a = m.data[frame * ch + k] / 32768.0f;
            // The second point of the interpolation is the next frame, or the first frame again at
            // the end of a loop, or silence at the end of a single play.
            const float b = frame + 1 < frames ? m.data[(frame + 1) * ch + k] / 32768.0f
                            : m.looping        ? m.data[k] / 32768.0f
                                               : 0.0f;
            // Linear interpolation a + (b − a) × fraction / 4096, so a fraction of 2048 gives the
            // midpoint.
            out[o + c] += (a + (b - a) * (float(m.fraction) / 4096.0f)) * gain[c];
        }
        // The step is in 4096ths of a frame: u >> 12 is the whole frames to move and the rest
        // stays in fraction; a step of 4458 from fraction 0 moves one frame and leaves 362.
        const uint32_t u = m.fraction + v.step;
        frame += u >> 12;
        m.fraction = u & 4095;
        advance(int64_t(u >> 12) * ch);
        // A single play parks ri on the length, where the real read_index stops; a loop wraps with
        // a modulo because one step can pass more than a whole lap.
        if (frame >= frames) {
            if (!m.looping) {
                m.ri = length;
                m.playing = false;
                return;
            }
            frame %= frames;
        }
        m.ri = frame * ch;
    }
}

// Direct and resampled voices, mono and stereo, looping or ending within the blocks, slower and
// faster than the output, and longer than one of the resampler's chunks: every output float is
// within 1e-6 of the per-frame mixing, and each voice ends where it did.
TEST_F(MixTest, BlocksMatchTheFrameByFrameMixing) {
    // Fields in order: samples, rate, channels, pitch, volume, left and right pan, looping and
    // seek; the last voice moves 8000 × 300 / 44100 ≈ 54.4 frames per output frame through a
    // 50-frame sample.
    std::vector<ModelVoice> models = {
        {ramp_samples(5000), 44100, 1, 1.0f, 0.3f, 1.0f, 0.5f, true, 0.01},
        {ramp_samples(3001), 44100, 2, 1.0f, 0.2f, 0.7f, 1.0f, false, 0.0},  // a trailing half frame
        {ramp_samples(900, 31), 44100, 2, 1.0f, 0.25f, 1.0f, 1.0f, true, 0.0},
        {ramp_samples(9000, 13), 22050, 1, 1.1f, 0.2f, 1.0f, 0.25f, true, 0.05},
        {ramp_samples(6000, 7), 48000, 2, 1.0f, 0.3f, 0.5f, 1.0f, false, 0.0},
        {ramp_samples(700, 53), 11025, 2, 1.0f, 0.4f, 1.0f, 0.6f, true, 0.0},
        {ramp_samples(2000, 71), 44100, 1, 0.37f, 0.3f, 1.0f, 1.0f, false, 0.0},
        {ramp_samples(3000, 89), 44100, 1, 3.0f, 0.3f, 0.8f, 0.9f, true, 0.0},
        {ramp_samples(50, 101), 8000, 1, 300.0f, 0.1f, 1.0f, 1.0f, true, 0.0},  // many laps a block
    };
    std::vector<Sample> samples;
    // Reserving first keeps each Sample's address fixed while later ones are pushed, since each
    // voice is given a pointer to its element.
    samples.reserve(models.size());
    std::vector<SampleVoice*> voices;
    for (ModelVoice& m : models) {
        samples.push_back({m.data.data(), uint32_t(m.data.size()), m.rate, m.channels});
        SampleVoice* v = playing_voice(&samples.back(), m.looping);
        v->pitch = m.pitch;
        // The pitch has just changed, so update_step recomputes the step that model_mix later
        // reads.
        v->update_step();
        v->volume = m.volume;
        v->set_pan_gains(m.pan_left, m.pan_right);
        v->seek(m.seek);
        // The model starts from whatever index and position the real seek chose; seek itself is
        // checked in its own test.
        m.ri = uint32_t(v->pending_index.load());
        m.position = v->position;
        voices.push_back(v);
    }
    for (int block = 0; block < 8; ++block) {
        std::vector<float> expected(block_floats, 0.0f);
        for (size_t i = 0; i < models.size(); ++i)
            if (models[i].playing) model_mix(models[i], *voices[i], expected.data());
        std::vector<float> out = mix_one_block();
        for (size_t f = 0; f < out.size(); ++f)
            ASSERT_NEAR(out[f], std::clamp(expected[f], -1.0f, 1.0f), 1e-6f) << "block " << block << " float " << f;
        for (size_t i = 0; i < models.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "block " << block << " voice " << i);
            ASSERT_EQ(voices[i]->playing, models[i].playing);
            // The read index, fraction and position must also match after every block, so any
            // drift shows at once.
            ASSERT_EQ(voices[i]->read_index, models[i].ri);
            ASSERT_EQ(voices[i]->fraction, models[i].fraction);
            ASSERT_EQ(voices[i]->position, models[i].position);
        }
    }
}

TEST_F(MixTest, SumsAreClampedPerFloat) {
    // Each voice gives ±30000 / 32768 ≈ 0.916; two sum to about 1.83, clamped to 1 on the left and
    // -1 on the right.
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
    // An inactive voice with a release requested is one the mixer destroys, but while paused it
    // must stay in slot 1.
    released->active = 0;
    released->release_requested = 1;
    audio_device.paused = true;
    std::vector<float> out = mix_one_block();
    EXPECT_EQ(std::count(out.begin(), out.end(), 0.0f), long(out.size()));
    EXPECT_EQ(v->position, 0);
    EXPECT_EQ(sample_voices.used[1], slot_live);

    audio_device.paused = false;
    mix_one_block();
    // Once unpaused, one block plays all 100 frames of the first voice and frees the released one.
    EXPECT_EQ(v->position, 100);
    EXPECT_EQ(sample_voices.used[1], slot_free);  // destroyed by the mixing step
}

// The game thread builds a voice in a claimed slot; the audio threads leave it alone until it is
// published, and a released stream voice, once handed over, is the stream thread's alone.
TEST_F(MixTest, OnlyPublishedVoicesAreMixedAndAHandedOverOneIsNotLookedAtAgain) {
    SamplePtr sample = wav_sample(ramp_samples(100), 44100, 1);
    // claim takes a slot without publishing it, and the fields are then filled in by hand, as the
    // game thread would.
    SampleVoice* built = sample_voices.claim();
    ASSERT_EQ(sample_voices.used[0], slot_claimed);
    built->channels = 1;
    built->data = sample->data;
    built->data_length = built->total = sample->count;
    built->active = 1;
    built->play();
    // A release request on an unpublished voice must not lead the mixer to destroy its slot.
    built->release_requested = 1;
    std::vector<float> out = mix_one_block();
    EXPECT_EQ(std::count(out.begin(), out.end(), 0.0f), long(out.size()));
    EXPECT_EQ(built->position, 0);
    EXPECT_EQ(sample_voices.used[0], slot_claimed) << "a voice being built was destroyed";

    built->release_requested = 0;
    // Once published the same voice is mixed: the right float is nonzero and all 100 frames are
    // played.
    sample_voices.publish(built);
    EXPECT_NE(mix_one_block()[1], 0.0f);
    EXPECT_EQ(built->position, 100);

    StreamVoice* stream = stream_voices.claim();
    stream->release_requested = 1;
    // Neither the stream pass nor the mixer acts on a claimed stream voice.
    stream_pass();
    mix_one_block();
    EXPECT_EQ(stream_voices.used[0], slot_claimed);
    stream_voices.publish(stream);
    // Mixing a published stream voice that has a release request hands it over instead of freeing
    // it.
    mix_one_block();
    ASSERT_EQ(stream_voices.used[0], slot_handed_over);
    stream->release_requested = 1;  // what the mixer would act on in a live voice
    mix_one_block();
    EXPECT_EQ(stream->release_requested, 1) << "the mixer looked at a handed-over voice";
    // The stream pass is what frees a handed-over voice.
    stream_pass();
    EXPECT_EQ(stream_voices.used[0], slot_free);
}

TEST_F(MixTest, StepFollowsRateAndPitch) {
    // step is rate / 44100 × pitch in 4096ths of a frame: 48000 gives 4458.2, kept as 4458; pitch
    // 300 would be 300 frames but is held to 255; rate 1 gives 0.09, raised to 1; 44100 at pitch 1
    // is exactly 4096 and needs no resampling.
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
    // 1.25 s on a one-second loop wraps to 0.25 s, which is 11025 frames.
    looping->seek(1.25);
    EXPECT_EQ(looping->position, 11025);
    EXPECT_NEAR(looping->position_seconds(), 0.25, 1e-9);

    SampleVoice* once = playing_voice(sample.get());
    // Seeking past the end of a single play puts the position on the frame count, 44100, and the
    // first block then stops the voice.
    once->seek(3.0);
    EXPECT_EQ(once->position, 44100);
    SampleVoice* before_start = playing_voice(sample.get());
    before_start->seek(-0.5);  // plays from the start
    EXPECT_EQ(before_start->position, 0);
    mix_one_block();
    EXPECT_EQ(once->playing, 0);
    EXPECT_DOUBLE_EQ(once->position_seconds(), 1.0);
    EXPECT_EQ(before_start->playing, 1);
    // The voice sought before the start plays one whole block from frame 0.
    EXPECT_EQ(before_start->position, int32_t(block_frames));
}

TEST_F(MixTest, EmptyLoopingVoiceStopsInsteadOfSpinning) {
    // A sample with no data and no frames, tried on the direct path at 44100 Hz and through the
    // resampler at 22050 Hz.
    Sample empty{nullptr, 0, 44100, 1};
    for (uint32_t rate : {44100u, 22050u}) {
        empty.rate = rate;
        SampleVoice* v = playing_voice(&empty, true);
        mix_one_block();
        // A loop over zero frames could never move forward, so the voice must stop within one
        // block.
        EXPECT_EQ(v->playing, 0) << rate;
        EXPECT_EQ(v->position_seconds(), 0.0);
        free_all_voices();
    }
}

TEST_F(MixTest, FullPoolDropsTheSoundWithALogLineInsteadOfWaiting) {
    SamplePtr sample = wav_sample({0, 0}, 44100, 1);
    // Every slot in the pool is taken first.
    for (uint32_t i = 0; i < voice_pool_size; ++i) ASSERT_NE(alloc_sample_voice(sample.get()), nullptr);
    LogCapture log;
    // The next request returns null at once and logs, rather than waiting for a slot to free.
    EXPECT_EQ(alloc_sample_voice(sample.get()), nullptr);
    EXPECT_NE(log.text().find("Could not allocate sound"), std::string::npos);
}

}  // namespace
