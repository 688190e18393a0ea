/*
 * Streaming voices decode long sounds piece by piece into a four-part ring. alloc_stream_voice
 * claims a slot and either opens a decoder over package bytes or a loose file, or, for preloaded
 * music, takes rate, channels and length from the record and opens nothing; init_ring then sizes
 * the ring and the voice is published. play and seek set restart_requested or seek_time and wake
 * the stream thread, whose stream_loop repeats stream_pass while there is work. A pass reopens a
 * missing decoder, refills the first two parts after a restart or seek, or refills parts already
 * played, with fill_parts recording how far the ring holds data (fill_limit) and where the stream
 * ended (end_marker).
 */
#include "audio/stream_voice.h"

#include <cmath>
#include <new>

#include "audio/audio_device.h"
#include "audio/sound.h"
#include "platform/log.h"
#include "render/asset_package.h"

VoicePool<StreamVoice> stream_voices;

namespace {

AudioEvent stream_event;

// The source runs from offset to the end of the package; the size given to open_decoder then
// limits it to the entry.
SoundBytes package_bytes(uint64_t offset) {
    const AssetPackage& package = open_assets_file();
    SoundBytes bytes;
    uint64_t at = std::min<uint64_t>(offset, package.size);
    bytes.data = package.data + at;
    bytes.size = size_t(package.size - at);
    bytes.from_file = true;
    return bytes;
}

StreamVoice* claim_stream_voice() {
    StreamVoice* v = stream_voices.claim();
    if (!v) log_voice_pool_full();
    return v;
}

// Takes rate, channels and length from the decoder, builds the ring and activates the voice;
// on failure the slot is freed.
StreamVoice* finish_stream_voice(StreamVoice* v) {
    if (!v->init_ring()) {
        stream_voices.destroy(v);
        return nullptr;
    }
    v->active = 1;
    stream_voices.publish(v);
    return v;
}

StreamVoice* open_now(StreamVoice* v, SoundBytes bytes, uint32_t kind, uint64_t size) {
    v->decoder = open_decoder(std::move(bytes), kind, size);
    if (!v->decoder) {
        stream_voices.destroy(v);
        return nullptr;
    }
    v->rate = v->decoder->rate;
    v->channels = v->decoder->channels;
    if (v->decoder->length == 0) v->decoder->compute_length();
    // total is capped at INT32_MAX values.
    v->total = uint32_t(std::min<uint64_t>(v->decoder->length, INT32_MAX));
    return finish_stream_voice(v);
}

}  // namespace

void wake_stream_thread() { stream_event.signal(); }

StreamVoice* alloc_stream_voice(uint64_t offset, uint32_t kind, uint64_t size) {
    StreamVoice* v = claim_stream_voice();
    if (!v) return nullptr;
    v->bank_offset = offset;
    v->kind = kind;
    v->size = size;
    return open_now(v, package_bytes(offset), kind, size);
}

StreamVoice* alloc_stream_voice(const RuntimeString& path, uint32_t kind, uint64_t size) {
    StreamVoice* v = claim_stream_voice();
    if (!v) return nullptr;
    v->kind = kind;
    v->size = size;
    // A preloaded music voice gets no decoder here; with bank_offset 0, reopen_stream opens the
    // file by path on the stream thread when the voice is first serviced.
    if (const MusicPreload* preload = find_music_preload(path)) {
        v->path = path;
        v->bank_offset = 0;
        v->rate = preload->rate;
        v->channels = preload->channels;
        v->total = uint32_t(std::min<uint64_t>(preload->total, INT32_MAX));
        return finish_stream_voice(v);
    }
    SoundBytes bytes;
    // Without a preload, the file is opened on the calling thread.
    if (!open_sound_file(path.view(), kind, size, bytes)) {
        log_line("Could not load sound");
        stream_voices.destroy(v);
        return nullptr;
    }
    return open_now(v, std::move(bytes), kind, size);
}

bool StreamVoice::init_ring() {
    restart_requested = 0;
    streaming = 0;
    seek_time = -1.0;
    looping = 1;
    update_step();
    // One part holds one second of audio: 44100 Hz stereo gives 88200 values per part and a ring
    // of 352800; the bound keeps four parts within int32.
    uint64_t part = uint64_t(rate) * channels;
    if (part == 0 || part > INT32_MAX / 4) return false;
    part_size = uint32_t(part);
    data_length = 4 * part_size;
    // The ring starts zeroed.
    ring.reset(new (std::nothrow) int16_t[data_length]());
    data = ring.get();
    return data != nullptr;
}

bool StreamVoice::reopen_stream() {
    SoundBytes bytes;
    if (bank_offset != 0) {
        bytes = package_bytes(bank_offset);
    } else if (!open_sound_file(path.view(), kind, size, bytes)) {
        log_line("Could not load sound");
        return false;
    }
    decoder = open_decoder(std::move(bytes), kind, size);
    if (!decoder) return false;
    // The decoder's length is taken from total, which for preloaded music comes from the record.
    decoder->length = total;
    return true;
}

// 1 when paused, 2 when playing or about to, else 0; paused wins even over a pending restart.
int StreamVoice::state() const { return paused ? 1 : streaming || restart_requested || playing ? 2 : 0; }

void StreamVoice::play() {
    paused = 0;
    // A voice already playing is only unpaused; otherwise the stream thread is asked to refill the
    // ring and start it.
    if (playing) return;
    restart_requested = 1;
    streaming = 1;
    wake_stream_thread();
}

void StreamVoice::stop() {
    stopped = 1;
    streaming = 0;
    playing = 0;
}

bool StreamVoice::is_looping() const { return stream_looping; }
void StreamVoice::set_looping(bool on) { stream_looping = on; }

void StreamVoice::seek(double seconds) {
    position_hold = 1;
    // position counts values: 2 s at 48000 Hz stereo is 192000. stream_pass clears position_hold
    // once the ring has been refilled from the new place.
    position = int32_t(int64_t(std::trunc(double(rate) * seconds)) * channels);
    seek_time = seconds;
    // Once the whole rest of a stream is in the ring the thread no longer services it; a seek
    // while it plays must bring it back, or the seek would be lost and the position frozen.
    if (playing) streaming = 1;
    wake_stream_thread();
}

double StreamVoice::position_seconds() const { return held_position_seconds(stream_looping); }

bool StreamVoice::fill_parts(uint32_t n) {
    int16_t* dst = data + part_index * part_size;
    uint32_t want = n * part_size;
    uint32_t end = part_index * part_size;
    bool rewound = false;
    while (want > 0) {
        // On a short read a looping stream rewinds to 0 and fills the rest of the request, so a
        // loop point can fall inside a part; otherwise end_marker records the index just past the
        // last decoded value and streaming stops.
        uint32_t got = decoder->read(dst, want);
        end += got;
        if (got == want) break;
        // A stream that yields nothing even right after a rewind would refill without end.
        if (!stream_looping || (rewound && got == 0)) {
            end_marker = int32_t(end);
            streaming = 0;
            break;
        }
        decoder->seek(0.0);
        rewound = true;
        dst += got;
        want -= got;
    }
    // fill_limit is the ring index just past the newest data.
    fill_limit = int32_t(end);
    part_index = (part_index + n) % 4;
    // Reports whether the stream has ended, counting ends found by earlier calls.
    return end_marker != -1;
}

bool stream_pass() {
    bool work = false;
    for (uint32_t i = 0; i < voice_pool_size; ++i) {
        const uint8_t state = stream_voices.used[i].load();
        // A handed-over slot is destroyed here on the stream thread; it is then skipped as not
        // live.
        if (state == slot_handed_over) stream_voices.destroy(i);
        if (state != slot_live) continue;
        StreamVoice& v = *stream_voices.slot(i);
        if (!v.active || !v.streaming) continue;
        // exchange takes each request exactly once, so a request set during this pass is kept for
        // the next.
        uint8_t restart = v.restart_requested.exchange(0);
        double t = v.seek_time.exchange(-1.0);
        if (t != -1.0 || restart) {
            if (!v.decoder && !v.reopen_stream()) {
                v.streaming = 0;
                v.playing = 0;
                continue;
            }
            // A seek that arrived while the decoder was being reopened replaces the earlier one.
            double later = v.seek_time.exchange(-1.0);
            if (later != -1.0) t = later;
            if (t != -1.0) v.decoder->seek(t);
            v.busy = 1;
            v.pending_index = 0;
            v.fill_limit = -1;
            v.end_marker = -1;
            v.part_index = 0;
            // Refills parts 0 and 1 from the new place; later passes fill parts 2 and 3.
            bool ended = v.fill_parts(2);
            v.busy = 0;
            v.playing = 1;
            v.position_hold = 0;
            if (!ended) work = true;
        } else if (v.playing && !v.paused && v.end_marker == -1) {
            int32_t underruns = v.underruns.exchange(0);
            if (underruns > 0) log_line("Audio: stream underrun: ", underruns);
            // The read place is pending_index when set, else read_index; subtracting 1 keeps a
            // place exactly on a boundary in the part before it: with parts of 88200, 88200 counts
            // as part 0.
            int32_t p = v.pending_index.load();
            if (p == -1) p = int32_t(v.read_index.load());
            if (p > 0) p -= 1;
            uint32_t reading = (uint32_t(p) / v.part_size) % 4;  // the part the mixer is in
            if (v.part_index != reading) {
                uint32_t k = v.part_index;
                // k advances from part_index up to the part being read, or to 4 when that part
                // lies below, so filling stops at the ring's end or just before it: part_index 3
                // with reading 1 gives k = 4, one part filled and part_index wrapping to 0.
                while (k < 4) {
                    k += 1;
                    if (k == reading) break;
                }
                v.fill_parts(k - v.part_index);
                work = true;
            }
        }
    }
    return work;
}

void stream_loop() {
    while (!audio_device.stop) {
        while (stream_pass()) {
        }
        // Sleeps up to 0.1 s, or until wake_stream_thread signals, before checking
        // audio_device.stop again.
        stream_event.wait_for(0.1);
    }
}
