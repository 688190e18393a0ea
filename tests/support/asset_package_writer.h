#pragma once
// Writes asset packages in the game's format, so tests can build the package they need.
#include <cstdint>
#include <string>
#include <vector>

#include "render/asset_package.h"

struct ImageEntry {
    uint16_t width = 0, height = 0;
    int16_t hot_spot_x = 0, hot_spot_y = 0, action_x = 0, action_y = 0;
    uint8_t flags = 0;            // bit 0 one colour, bit 1 unused
    std::vector<uint8_t> pixels;  // RGBA, compressed as they are (need not be width x height)
};

// The chunk data of an image entry: each chunk a u32 length and one LZ4 block of at most
// `chunk_size` input bytes.
std::vector<uint8_t> image_chunks(const std::vector<uint8_t>& pixels, size_t chunk_size = 65536);
// A whole image entry as the package stores it, with the given chunk data.
std::vector<uint8_t> image_entry_bytes(const ImageEntry& image, const std::vector<uint8_t>& chunks);

class AssetPackageWriter {
public:
    // Raw bytes of one entry of a section; unset entries of the sound section are written as
    // empty sound entries, unset entries of other sections get offset 0.
    void set_entry(uint32_t section, uint32_t index, std::vector<uint8_t> bytes);
    // A sound entry: u32 kind (1 WAV, 2 Ogg Vorbis), u32 size, the encoded file.
    void set_sound(uint32_t index, uint32_t kind, const std::vector<uint8_t>& encoded);

    // An image entry: its header, then the pixels as LZ4 chunks of at most 65536 bytes each.
    void set_image(uint32_t index, const struct ImageEntry& image);
    // A shader entry: u32 length and bytecode of the vertex shader, then of the pixel shader.
    void set_shader(uint32_t index, const std::vector<uint8_t>& vertex, const std::vector<uint8_t>& pixel);

    std::vector<uint8_t> bytes() const;
    bool write(const std::string& path) const;

private:
    std::vector<std::vector<uint8_t>> entries_[asset_section_count];
    std::vector<bool> present_[asset_section_count];
};

// A RIFF/WAVE file of 16-bit PCM samples (interleaved when stereo).
std::vector<uint8_t> wav_file(const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels);
