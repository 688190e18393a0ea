#include "audio/voice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "audio/audio_device.h"
#include "audio/sound.h"
#include "audio/stream_voice.h"
#include "platform/log.h"

VoicePool<SampleVoice> sample_voices;

uint64_t Voice::pack_gains(float left, float right) {
    uint32_t l, r;
    std::memcpy(&l, &left, 4);
    std::memcpy(&r, &right, 4);
    return uint64_t(l) | uint64_t(r) << 32;
}

int Voice::state() const { return paused ? 1 : playing ? 2 : 0; }

void Voice::play() {
    paused = 0;
    playing = 1;
}

void Voice::stop() {
    stopped = 1;
    playing = 0;
}

bool Voice::is_looping() const { return looping; }
void Voice::set_looping(bool on) { looping = on; }

void Voice::update_step() {
    float r = float(rate) * pitch.load();
    if (r == float(output_rate)) {
        resample = 0;
        return;
    }
    float ratio = r / float(output_rate);
    if (ratio > 255) {
        step = 255 * 4096;
    } else {
        uint32_t s = uint32_t(ratio * 4096);
        step = s ? s : 1;
    }
    resample = 1;
}

double Voice::held_position_seconds(bool loops) const {
    if (total == 0) return 0;
    uint32_t p = uint32_t(position.load());
    if (!loops && p >= total) return double(total) / rate / channels;
    return (double(p % total) + fraction.load() / 4096.0) / rate / channels;
}

void SampleVoice::seek(double seconds) {
    int64_t s = int64_t(std::trunc(double(rate) * seconds)) * channels;
    if (looping)
        s = total ? s % int64_t(total) : 0;
    else
        s = std::min<int64_t>(s, total);
    s = std::max<int64_t>(s, 0);
    position = int32_t(s);
    pending_index = int32_t(s);
}

double SampleVoice::position_seconds() const { return held_position_seconds(looping); }

void log_voice_pool_full() { log_line("Could not allocate sound, all voices are in use: dropped"); }

SampleVoice* alloc_sample_voice(const Sample* sample) {
    SampleVoice* v = sample_voices.claim();
    if (!v) {
        log_voice_pool_full();
        return nullptr;
    }
    v->sample = sample;
    v->channels = sample->channels;
    v->rate = sample->rate;
    v->data = sample->data;
    v->data_length = v->total = sample->count;
    v->update_step();
    v->active = 1;
    sample_voices.publish(v);
    return v;
}

namespace {

enum class Bound { end, fill, data };

void advance_position(Voice& v, uint32_t samples) {
    if (v.position_hold.load() != 0 || samples == 0 || v.total == 0) return;
    int64_t wrap = 2 * int64_t(v.total);
    int32_t old = v.position.load();
    while (!v.position.compare_exchange_weak(old, int32_t((int64_t(uint32_t(old)) + samples) % wrap))) {
    }
}

// The inner loops of the mixing step. Each adds a run of one voice to the output with the
// channel gains fixed for the run, so no sample chooses its gain, and none reads what it writes:
// the compiler makes vector code of them (size_t indices let it see the accesses as linear). A
// sample s contributes s / 32768, a power of two: the scaling is exact, so scaling before or
// after the gain gives the same sum.

// k interleaved stereo samples; `first` is the gain of out[0], `second` of out[1].
void add_direct_stereo(float* __restrict out, const int16_t* __restrict in, size_t k, float first, float second) {
    const size_t pairs = k / 2;
    for (size_t i = 0; i < pairs; ++i) {
        out[2 * i] += float(in[2 * i]) * first;
        out[2 * i + 1] += float(in[2 * i + 1]) * second;
    }
    if (k & 1) out[k - 1] += float(in[k - 1]) * first;
}

// q output frames from a left and a right value each (the same values for a mono source).
template <class Value>
void add_frames(float* __restrict out, const Value* __restrict l, const Value* __restrict r, size_t q, float left,
                float right) {
    for (size_t j = 0; j < q; ++j) {
        out[2 * j] += float(l[j]) * left;
        out[2 * j + 1] += float(r[j]) * right;
    }
}

// The resampler works in passes of at most this many output frames, each reading at most this
// many source frames and the one after.
constexpr uint32_t pass_frames = 1024;

// Channel c of `frames` source frames of ch channels, as floats.
template <size_t ch>
void source_floats(float* __restrict to, const int16_t* __restrict from, size_t frames, size_t c) {
    for (size_t k = 0; k < frames; ++k) to[k] = float(from[k * ch + c]) / 32768.0f;
}

// q values interpolated linearly between source frames at fraction + j × step (4.12 fixed
// point, j counted from 0; the caller keeps the sum within 32 bits).
void interpolate(float* __restrict to, const float* __restrict from, uint32_t q, uint32_t fraction, uint32_t step) {
    for (uint32_t j = 0; j < q; ++j) {
        const uint32_t u = fraction + j * step;
        const int32_t i = int32_t(u >> 12);
        const float t = float(int32_t(u & 4095)) / 4096.0f;
        to[j] = from[i] + (from[i + 1] - from[i]) * t;
    }
}

// Output frames j with fraction + j × step below `limit` (4.12 fixed point), at most `room`.
uint32_t frames_before(int64_t limit, uint32_t fraction, uint32_t step, uint32_t room) {
    if (limit <= int64_t(fraction)) return 0;
    return uint32_t(std::min<int64_t>((limit - 1 - fraction) / step + 1, room));
}

// Mixes one voice into out[0..n) (n floats, interleaved left/right).
void mix_voice(Voice& v, float* out, uint32_t n, float master) {
    float g = v.volume.load() * master;
    uint64_t gains = v.pan_gains.load();
    float pan_left, pan_right;
    uint32_t bits = uint32_t(gains);
    std::memcpy(&pan_left, &bits, 4);
    bits = uint32_t(gains >> 32);
    std::memcpy(&pan_right, &bits, 4);
    const float left = pan_left * g, right = pan_right * g;
    const float left16 = left / 32768.0f, right16 = right / 32768.0f;
    const uint32_t ch = v.channels == 2 ? 2 : 1;
    const bool resample = v.resample.load();
    const uint32_t step = v.step.load();
    const bool looping = v.looping.load();
    const int16_t* data = v.data;
    uint32_t ri = v.read_index.load();
    uint32_t fraction = v.fraction.load();
    uint32_t done = 0;

    while (done < n) {
        int32_t end_marker = v.end_marker.load(), fill_limit = v.fill_limit.load();
        Bound kind;
        uint32_t bound;
        if (int64_t(ri) <= end_marker) {
            kind = Bound::end;
            bound = uint32_t(end_marker);
        } else if (int64_t(ri) <= fill_limit) {
            kind = Bound::fill;
            bound = uint32_t(fill_limit);
        } else {
            kind = Bound::data;
            bound = v.data_length;
        }
        bound = std::min(bound, v.data_length);
        ri = std::min(ri, bound);
        uint32_t remaining = n - done;

        if (!resample) {
            uint32_t k;
            if (ch == 2) {
                k = std::min(bound - ri, remaining);
                // The gains follow the output's left/right order, which a run may start on either side of.
                if (done & 1) add_direct_stereo(out + done, data + ri, k, right16, left16);
                else add_direct_stereo(out + done, data + ri, k, left16, right16);
                done += k;
            } else {
                k = std::min(bound - ri, remaining / 2);
                add_frames(out + done, data + ri, data + ri, k, left16, right16);
                done += 2 * k;
            }
            ri += k;
            advance_position(v, k);
            if (ri < bound) continue;
        } else {
            // Frames whose next frame is also in the data come from it, a pass's worth at a time;
            // the frames that reach past the last one interpolate towards the first frame when
            // the data loops, else towards silence.
            uint32_t avail = (bound - ri) / ch;
            if (avail == 0) ri = bound;  // a trailing partial frame is never played
            const uint32_t room = std::min(remaining / 2, pass_frames);
            const bool to_end = avail <= pass_frames;
            const uint32_t reach = to_end ? avail : pass_frames;
            const uint32_t inside = frames_before(int64_t(reach - (reach > 0)) * 4096, fraction, step, room);
            const uint32_t q = to_end ? frames_before(int64_t(avail) * 4096, fraction, step, room) : inside;
            if (inside > 0) {
                const uint32_t frames = ((fraction + (inside - 1) * step) >> 12) + 2;
                float source[2][pass_frames + 1], values[2][pass_frames];
                for (uint32_t c = 0; c < ch; ++c) {
                    if (ch == 2) source_floats<2>(source[c], data + ri, frames, c);
                    else source_floats<1>(source[c], data + ri, frames, 0);
                    interpolate(values[c], source[c], inside, fraction, step);
                }
                add_frames(out + done, values[0], values[ch - 1], inside, left, right);
            }
            if (q > inside) {
                const bool wrap = kind == Bound::data && looping && v.data_length >= ch;
                float last[2], next[2];
                for (uint32_t c = 0; c < 2; ++c) {
                    const uint32_t k = ch == 2 ? c : 0;
                    last[c] = data[ri + (avail - 1) * ch + k] / 32768.0f;
                    next[c] = wrap ? data[k] / 32768.0f : 0.0f;
                }
                const float gain[2] = {left, right};
                for (uint32_t j = inside; j < q; ++j) {
                    const float t = float((fraction + j * step) & 4095) / 4096.0f;
                    for (uint32_t c = 0; c < 2; ++c)
                        out[done + 2 * j + c] += (last[c] + (next[c] - last[c]) * t) * gain[c];
                }
            }
            done += 2 * q;
            uint64_t u = fraction + uint64_t(q) * step;
            uint32_t advance = uint32_t(u >> 12) * ch;
            ri += advance;
            fraction = uint32_t(u & 4095);
            advance_position(v, advance);
            if (ri < bound) continue;
            if (kind == Bound::data && looping && bound > 0) {
                ri %= bound;  // keeps the overshoot past the seam
                continue;
            }
            ri = bound;
        }

        // The bound is reached.
        if (kind == Bound::fill) {
            v.underruns.fetch_add(1);
            break;
        }
        if (kind == Bound::data && looping && v.data_length > 0) {
            ri = 0;
            continue;
        }
        v.playing = 0;
        break;
    }
    v.read_index = ri;
    v.fraction = fraction;
}

template <typename V>
bool mix_pool(VoicePool<V>& pool, float* out, uint32_t n, float master) {
    bool released_stream = false;
    for (uint32_t i = 0; i < voice_pool_size; ++i) {
        if (pool.used[i].load() != slot_live) continue;
        V* v = pool.slot(i);
        if (v->release_requested.exchange(0) == 1) {
            if constexpr (std::is_same_v<V, SampleVoice>) {
                pool.destroy(i);
            } else {
                pool.used[i].store(slot_handed_over);  // the stream thread destroys it
                released_stream = true;
            }
            continue;
        }
        if (!v->active || !v->playing || v->paused || v->busy) continue;
        int32_t pending = v->pending_index.exchange(-1);
        if (pending != -1) {
            v->read_index = uint32_t(pending);
            v->fraction = 0;
        }
        mix_voice(*v, out, n, master);
    }
    return released_stream;
}

}  // namespace

void mix_block(float* out, uint32_t bytes) {
    std::memset(out, 0, bytes);
    if (audio_device.paused) return;
    float master = audio_device.master_volume;
    uint32_t n = bytes / 4;
    mix_pool(sample_voices, out, n, master);
    if (mix_pool(stream_voices, out, n, master)) wake_stream_thread();
    for (uint32_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}
