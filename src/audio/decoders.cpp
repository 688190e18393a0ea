/*
 * Turns encoded sound bytes into interleaved 16-bit samples through two decoders that share one
 * interface. The WAV decoder walks the RIFF chunks once in its constructor, records the format and
 * the data chunk's bounds, then leaves its cursor at the first sample byte, so read copies raw
 * bytes straight into the caller's buffer. All of its byte access goes through take, skip and
 * move_to, which behave the same over memory or an open file. The Ogg decoder hands the bytes to
 * stb_vorbis, which works inside a fixed arena. open_decoder picks a decoder by kind and rejects
 * one that did not open or reports a zero rate or channel count.
 */
#include "audio/decoders.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "platform/log.h"

WavDecoder::WavDecoder(SoundBytes source) : source_(std::move(source)) {
    // Positions are kept relative to the source, so the file's current offset becomes the base
    // that move_to adds back whenever it seeks the file.
    if (source_.file) file_base_ = source_.file->tell();
    char header[12];
    // The 12-byte RIFF header is "RIFF", a 4-byte size that is not checked, then "WAVE"; a short
    // or mismatched header leaves flags clear, so opened() is false.
    if (take(header, 12) < 12 || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) {
        log_line("WAV: Invalid header");
        return;
    }
    bool format_read = false, data_found = false;
    // Chunks are read until the data chunk is found or the source runs out, so a fmt chunk placed
    // after data is never read and the file does not open.
    while (!data_found) {
        char id[4];
        if (take(id, 4) < 4) break;
        uint32_t size = 0;
        // A truncated size field counts as 0, so the chunk is treated as empty.
        if (take(&size, 4) < 4) size = 0;
        // A fmt chunk shorter than 16 bytes falls through to the last branch and is skipped
        // unread.
        if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
            uint16_t format = 0, channel_count = 0, align = 0, bits = 0;
            uint32_t sample_rate = 0;
            take(&format, 2);
            // Format 1 is integer PCM and 3 is IEEE float; both pass here, but the bit-size test
            // below lets only 16-bit data through.
            if (format != 1 && format != 3) {
                log_line("WAV: Invalid type");
                break;
            }
            take(&channel_count, 2);
            take(&sample_rate, 4);
            skip(4);  // byte rate
            take(&align, 2);
            if (align == 0) {
                log_line("WAV: Invalid blockalign");
                break;
            }
            take(&bits, 2);
            if (bits != 16) {
                log_line("WAV: Invalid sample size");
                break;
            }
            channels = uint8_t(channel_count);
            rate = sample_rate;
            block_align = align;
            bits_per_sample = bits;
            format_read = true;
            // Skips any extension bytes past the 16 already read; a chunk size of 18 skips 2.
            skip(size - 16);
        } else if (std::memcmp(id, "data", 4) == 0) {
            data_start = int64_t(position_);
            // A size beyond the bytes present is cut to them: a damaged header never makes
            // a reader expect (or allocate for) data that is not there.
            data_size = int64_t(std::min<uint64_t>(size, source_.size - position_));
            remaining = uint64_t(data_size);
            data_found = true;
            // The skip uses the size from the header, not the clamped one; skip itself stops at
            // the end of the source.
            skip(size);
        } else {
            skip(size);
        }
    }
    if (data_found && format_read) {
        flags |= 1;
        // length counts 16-bit values across all channels: 4000 data bytes give 2000.
        length = uint64_t(data_size) / (bits_per_sample / 8);
        // Rewinds to the first sample byte so the first read starts in the data.
        move_to(size_t(data_start));
    }
}

size_t WavDecoder::take(void* out, size_t n) {
    // Never reads past the source's size bytes; from a file the count is whatever the file read
    // returned, which may be fewer.
    n = std::min(n, source_.size - position_);
    if (source_.file)
        n = source_.file->read(out, n);
    else if (n)
        std::memcpy(out, source_.data + position_, n);
    position_ += n;
    return n;
}

void WavDecoder::move_to(size_t position) {
    position_ = position;
    if (source_.file) source_.file->seek(int(file_base_ + position_), 0);
}

// A skip never goes past the end of the source.
void WavDecoder::skip(uint64_t n) { move_to(position_ + size_t(std::min<uint64_t>(n, source_.size - position_))); }

uint32_t WavDecoder::read(int16_t* out, uint32_t count) {
    uint32_t bytes_per_sample = bits_per_sample / 8;
    // Both the request and the result are trimmed to whole blocks: with block_align 4 (16-bit
    // stereo) a request for 1023 values is 2046 bytes, cut to 2044, so 1022 values come back.
    uint64_t want = std::min<uint64_t>(remaining, uint64_t(count) * bytes_per_sample);
    want -= want % block_align;
    size_t got = take(out, size_t(want));
    got -= got % block_align;
    remaining -= got;
    return uint32_t(got / bytes_per_sample);
}

void WavDecoder::seek_bytes(int64_t bytes) {
    // Rounds down to a block boundary, then clamps into the data chunk; remaining is set from the
    // same offset, so later reads stop at the chunk's end.
    bytes -= bytes % int64_t(block_align);
    bytes = std::clamp<int64_t>(bytes, 0, data_size);
    move_to(size_t(data_start + bytes));
    remaining = uint64_t(data_size - bytes);
}

void WavDecoder::seek(double seconds) {
    if (!opened()) return;
    // Seconds become bytes: 1.5 s at 44100 Hz, 16-bit stereo is 44100 × 1.5 × 2 × 2 = 264600
    // bytes.
    seek_bytes(int64_t(std::trunc(double(rate) * seconds * (bits_per_sample / 8) * channels)));
}

void WavDecoder::seek_samples(uint32_t sample) {
    if (!opened()) return;
    // sample counts values across all channels, so only the bytes per value are multiplied in.
    seek_bytes(int64_t(sample) * (bits_per_sample / 8));
}

OggDecoder::OggDecoder(SoundBytes source) : source_(std::move(source)) {
    // stb_vorbis reads the memory it was opened on while it decodes, so source_ is kept as a
    // member for the decoder's whole life.
    stb_vorbis_alloc arena{arena_, int(arena_size)};
    int error = 0;
    // stb_vorbis takes an int length, so a larger source is cut to INT_MAX bytes.
    int size = int(std::min<size_t>(source_.size, INT_MAX));
    vorbis_ = stb_vorbis_open_memory(source_.data, size, &error, &arena);
    if (!vorbis_) {
        log_line(source_.from_file ? "stb_vorbis_open_file_section failed: " : "stb_vorbis_open_memory failed: ",
                 int32_t(error));
        return;
    }
    stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    rate = info.sample_rate;
    // Output is held to 1 or 2 channels: a stream with more is read through stb_vorbis's
    // interleaved reader as stereo, and 0 becomes 1.
    channels = info.channels > 2 ? 2 : info.channels == 0 ? 1 : uint8_t(info.channels);
    length = 0;
    flags |= 1;
}

OggDecoder::~OggDecoder() {
    if (vorbis_) stb_vorbis_close(vorbis_);
}

uint32_t OggDecoder::read(int16_t* out, uint32_t count) {
    if (!vorbis_) return 0;
    // count is rounded down to whole frames; stb_vorbis returns frames, so the result is turned
    // back into values: 1001 in stereo asks for 500 frames, at most 1000 values.
    uint32_t frames = count / channels;
    int got = stb_vorbis_get_samples_short_interleaved(vorbis_, channels, out, int(frames * channels));
    return uint32_t(got) * channels;
}

void OggDecoder::seek(double seconds) {
    if (!vorbis_) return;
    // Negative times seek to 0; stb_vorbis_seek takes a frame index, so there is no channel
    // factor.
    if (!stb_vorbis_seek(vorbis_, unsigned(std::trunc(double(rate) * std::max(seconds, 0.0))))) {
        int error = stb_vorbis_get_error(vorbis_);
        log_line("Seek failed: ", "0", " ", int32_t(error), " with time ", seconds);
    }
}

void OggDecoder::seek_samples(uint32_t sample) {
    if (!vorbis_) return;
    // sample counts values across all channels; dividing by channels gives the frame index.
    if (!stb_vorbis_seek(vorbis_, sample / channels)) {
        int error = stb_vorbis_get_error(vorbis_);
        log_line("Seek samples failed: ", "0", " ", int32_t(error), " with time ", sample);
    }
}

void OggDecoder::compute_length() {
    // stb_vorbis reports frames, multiplied by channels to match length's units.
    if (vorbis_) length = uint64_t(stb_vorbis_stream_length_in_samples(vorbis_)) * channels;
}

std::unique_ptr<AudioDecoder> open_decoder(SoundBytes source, uint32_t kind, uint64_t size) {
    // The caller's size caps how many bytes the decoder may see.
    source.size = size_t(std::min<uint64_t>(source.size, size));
    std::unique_ptr<AudioDecoder> decoder;
    if (kind == sound_kind_wav)
        decoder = std::make_unique<WavDecoder>(std::move(source));
    else if (kind == sound_kind_ogg)
        decoder = std::make_unique<OggDecoder>(std::move(source));
    // A rate or channel count of 0 would make every step size and ring length 0: damaged.
    if (!decoder || !decoder->opened() || decoder->rate == 0 || decoder->channels == 0) {
        log_line("Could not load sound");
        return nullptr;
    }
    return decoder;
}
