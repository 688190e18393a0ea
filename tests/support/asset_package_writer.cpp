/*
 * Builds asset packages byte by byte for tests. Entries are kept per section and index, and the
 * image, sound and shader setters encode their content into raw entry bytes. bytes() lays the
 * entries out after a zeroed header and fills in the header's offset table and section sizes.
 * append_u16 writes little-endian, while put_u32 copies in host byte order. wav_file makes 16-bit
 * PCM files for sound entries.
 */
#include "support/asset_package_writer.h"

#include <cstring>
#include <lz4.h>

#include <algorithm>
#include <fstream>

namespace {

// Overwrites four bytes at `at` in host byte order; the vector must already reach at + 4.
void put_u32(std::vector<uint8_t>& out, size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); }

void append_u32(std::vector<uint8_t>& out, uint32_t v) {
    out.resize(out.size() + 4);
    put_u32(out, out.size() - 4, v);
}

void append_u16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void append_text(std::vector<uint8_t>& out, const char* text) { out.insert(out.end(), text, text + std::strlen(text)); }

}  // namespace

// The entry list and its presence flags grow together so the index is always in range; setting the
// same index again replaces the bytes.
void AssetPackageWriter::set_entry(uint32_t section, uint32_t index, std::vector<uint8_t> bytes) {
    auto& entries = entries_[section];
    if (entries.size() <= index) {
        entries.resize(index + 1);
        present_[section].resize(index + 1);
    }
    entries[index] = std::move(bytes);
    present_[section][index] = true;
}

void AssetPackageWriter::set_sound(uint32_t index, uint32_t kind, const std::vector<uint8_t>& encoded) {
    std::vector<uint8_t> entry;
    append_u32(entry, kind);
    append_u32(entry, uint32_t(encoded.size()));
    entry.insert(entry.end(), encoded.begin(), encoded.end());
    set_entry(asset_sounds, index, std::move(entry));
}

std::vector<uint8_t> image_chunks(const std::vector<uint8_t>& pixels, size_t chunk_size) {
    std::vector<uint8_t> out;
    // Splits the pixels into chunk_size slices, the last one possibly shorter: 70000 bytes with
    // 65536 give chunks of 65536 and 4464. Empty pixels give no chunks.
    for (size_t at = 0; at < pixels.size(); at += chunk_size) {
        const int n = int(std::min(chunk_size, pixels.size() - at));
        // The block is sized to LZ4's worst case for n bytes, and only the packed length is copied
        // out.
        std::vector<char> block(size_t(LZ4_compressBound(n)));
        const int packed = LZ4_compress_default(reinterpret_cast<const char*>(pixels.data() + at), block.data(), n,
                                                int(block.size()));
        append_u32(out, uint32_t(packed));
        out.insert(out.end(), block.begin(), block.begin() + packed);
    }
    return out;
}

std::vector<uint8_t> image_entry_bytes(const ImageEntry& image, const std::vector<uint8_t>& chunks) {
    std::vector<uint8_t> out;
    // Six u16 fields, the signed ones stored as their two's-complement bits, then one flag byte
    // and the length of the chunk data.
    for (uint16_t v : {image.width, image.height, uint16_t(image.hot_spot_x), uint16_t(image.hot_spot_y),
                       uint16_t(image.action_x), uint16_t(image.action_y)})
        append_u16(out, v);
    out.push_back(image.flags);
    append_u32(out, uint32_t(chunks.size()));
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

void AssetPackageWriter::set_image(uint32_t index, const ImageEntry& image) {
    set_entry(asset_images, index, image_entry_bytes(image, image_chunks(image.pixels)));
}

void AssetPackageWriter::set_shader(uint32_t index, const std::vector<uint8_t>& vertex, const std::vector<uint8_t>& pixel) {
    std::vector<uint8_t> entry;
    append_u32(entry, uint32_t(vertex.size()));
    entry.insert(entry.end(), vertex.begin(), vertex.end());
    append_u32(entry, uint32_t(pixel.size()));
    entry.insert(entry.end(), pixel.begin(), pixel.end());
    set_entry(asset_shaders, index, std::move(entry));
}

std::vector<uint8_t> AssetPackageWriter::bytes() const {
    // The header starts zeroed, so the table slots of entries that are left out stay 0.
    std::vector<uint8_t> out(asset_header_size, 0);
    // An unset sound entry is written as eight zero bytes: kind 0 and size 0.
    const std::vector<uint8_t> empty_sound(8, 0);
    for (uint32_t s = 0; s < asset_section_count; ++s) {
        size_t block_start = out.size();
        // Only the section's declared entry count is written; entries set at higher indexes are
        // dropped.
        for (uint32_t e = 0; e < asset_entry_counts[s]; ++e) {
            bool present = e < present_[s].size() && present_[s][e];
            const std::vector<uint8_t>* data = present ? &entries_[s][e] : s == asset_sounds ? &empty_sound : nullptr;
            if (!data) continue;
            // The entry's table slot gets its absolute offset from the start of the package.
            put_u32(out, asset_table_offset(s) + e * asset_table_entry_size, uint32_t(out.size()));
            out.insert(out.end(), data->begin(), data->end());
        }
        // The section size counts every byte appended for it, placeholder sounds included.
        put_u32(out, asset_sizes_offset + 4 * s, uint32_t(out.size() - block_start));
    }
    return out;
}

bool AssetPackageWriter::write(const std::string& path) const {
    std::vector<uint8_t> data = bytes();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    // Returns false if opening or writing the file failed.
    return bool(file);
}

// Builds a 44-byte header. 36 is the length of the header after the RIFF size field, so the RIFF
// size is the file length minus 8.
std::vector<uint8_t> wav_file(const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels) {
    uint32_t data_bytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    append_text(out, "RIFF");
    append_u32(out, 36 + data_bytes);
    append_text(out, "WAVE");
    append_text(out, "fmt ");
    append_u32(out, 16);
    append_u16(out, 1);
    append_u16(out, channels);
    append_u32(out, rate);
    // The byte rate and block align assume two bytes per sample: 44100 Hz stereo gives 176400 and
    // 4.
    append_u32(out, rate * channels * 2);
    append_u16(out, uint16_t(channels * 2));
    append_u16(out, 16);
    append_text(out, "data");
    append_u32(out, data_bytes);
    size_t at = out.size();
    out.resize(at + data_bytes);
    // Samples are copied in host byte order; an empty sample list skips the copy.
    if (data_bytes) std::memcpy(out.data() + at, samples.data(), data_bytes);
    return out;
}
