#pragma once
// Writes asset packages in the game's format, so tests can build the package they need.
#include <cstdint>
#include <string>
#include <vector>

#include "render/asset_package.h"

class AssetPackageWriter {
public:
    // Raw bytes of one entry of a section; unset entries of the sound section are written as
    // empty sound entries, unset entries of other sections get offset 0.
    void set_entry(uint32_t section, uint32_t index, std::vector<uint8_t> bytes);
    // A sound entry: u32 kind (1 WAV, 2 Ogg Vorbis), u32 size, the encoded file.
    void set_sound(uint32_t index, uint32_t kind, const std::vector<uint8_t>& encoded);

    std::vector<uint8_t> bytes() const;
    bool write(const std::string& path) const;

private:
    std::vector<std::vector<uint8_t>> entries_[asset_section_count];
    std::vector<bool> present_[asset_section_count];
};

// A RIFF/WAVE file of 16-bit PCM samples (interleaved when stereo).
std::vector<uint8_t> wav_file(const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels);
