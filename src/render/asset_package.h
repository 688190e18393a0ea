#pragma once
// The asset package "./Assets.dat": a fixed 28560-byte header of six offset tables (images,
// sounds, bitmap fonts, shaders and two unused sections), then the entry data. The package is
// memory-mapped once and read in place.
#include <cstddef>
#include <cstdint>
#include <string_view>

class File;

enum AssetSection : uint32_t {
    asset_images = 0,
    asset_sounds = 1,
    asset_fonts = 2,
    asset_shaders = 3,
    asset_section_count = 6,
};

// Entry counts are fixed in the runtime; the file does not store them.
inline constexpr uint32_t asset_entry_counts[asset_section_count] = {3202, 245, 0, 120, 0, 0};
inline constexpr uint32_t asset_table_entry_size = 8;  // u32 absolute offset, 4 unread bytes
inline constexpr uint32_t asset_sizes_offset = 28536;  // six u32 section data sizes
inline constexpr uint32_t asset_header_size = 28560;

// File offset of section s's table.
constexpr uint32_t asset_table_offset(uint32_t section) {
    uint32_t offset = 0;
    for (uint32_t s = 0; s < section; ++s) offset += asset_entry_counts[s] * asset_table_entry_size;
    return offset;
}

// The package header in memory: the six tables' entry offsets and the six section sizes.
struct AssetHeader {
    uint32_t images[3202];
    uint32_t sounds[245];
    uint32_t shaders[120];
    uint32_t section_sizes[asset_section_count];
    bool read;
};

// The mapped package: its bytes (null when the file is missing or empty) and the header.
struct AssetPackage {
    const uint8_t* data;
    size_t size;
    AssetHeader header;
};

// Maps "./Assets.dat" (once) and reads its header on first use; the same package afterwards.
// A missing or short package reads as empty: every entry offset and size is then 0.
const AssetPackage& open_assets_file();
// Opens the package for reading into a File (read in place from the mapping).
bool open_assets_file(File& file);
// Positions the file at the data of entry `entry` of the section.
bool seek_asset(File& file, uint32_t entry, uint32_t section);

// Reads the header from the package bytes; a header cut short leaves the missing fields 0.
void read_asset_header(const uint8_t* data, size_t size, AssetHeader& header);

uint32_t asset_entry_offset(uint32_t entry, uint32_t section);
uint32_t asset_section_size(uint32_t section);

// Test seam: read the package from another path from now on (the header is read again).
void set_assets_file_path(std::string_view path);
