// Cost of the mixing step: one 1024-frame block with n looping voices, as a fraction of the
// block's real-time length (1024 / 44100 s = 23.2 ms). Direct path: 44100 Hz stereo sources;
// resampled: 22050 Hz mono sources at pitch 1.1 (the interpolating path).
#include <benchmark/benchmark.h>

#include <vector>

#include "audio/audio_device.h"
#include "audio/sound.h"
#include "audio/voice.h"
#include "support/asset_package_writer.h"

namespace {

Sample* make_sample(uint32_t rate, uint16_t channels) {
    std::vector<int16_t> samples(rate * channels);  // one second
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(int((i * 97) % 20000) - 10000);
    std::vector<uint8_t> wav = wav_file(samples, rate, channels);
    SoundBytes bytes;
    bytes.data = wav.data();
    bytes.size = wav.size();
    return decode_sample(std::move(bytes), sound_kind_wav, wav.size());
}

void mix_voices(benchmark::State& state, bool resampled) {
    Sample* sample = resampled ? make_sample(22050, 1) : make_sample(44100, 2);
    audio_device.master_volume = 1.0f;
    for (int64_t i = 0; i < state.range(0); ++i) {
        SampleVoice* v = alloc_sample_voice(sample);
        if (resampled) {
            v->pitch = 1.1f;
            v->update_step();
        }
        v->volume = 0.01f;
        v->set_looping(true);
        v->play();
        v->seek(i * 0.003);  // voices at different places in the sound
    }
    std::vector<float> block(block_floats);
    for (auto _ : state) {
        mix_block(block.data(), block_bytes);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["block_fraction"] =
        benchmark::Counter(double(state.iterations()) * block_seconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (uint32_t i = 0; i < voice_pool_size; ++i)
        if (sample_voices.used[i]) sample_voices.destroy(i);
    free_sample(sample);
}

void BM_MixDirect(benchmark::State& state) { mix_voices(state, false); }
void BM_MixResampled(benchmark::State& state) { mix_voices(state, true); }

BENCHMARK(BM_MixDirect)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixResampled)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
