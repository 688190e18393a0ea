/*
 * Gives access to the asset package. open_assets_file maps the file once under a mutex and fills
 * the in-memory header on first use; asset_entry_offset and asset_section_size answer from that
 * header. File-based readers open the same path and seek to an entry's offset.
 * set_assets_file_path forgets the mapped package, so the next use maps and reads the new path.
 */
#include "render/asset_package.h"

#include <cstring>
#include <mutex>
#include <string>

#include "platform/files.h"

namespace {

std::mutex package_mutex;
AssetPackage package;
bool package_opened;
std::string package_path(asset_package_path);

// Out-of-range reads give 0, so a short package reads as zeros. The at > size test keeps size - at
// from wrapping. Example: size 10 and at 8 leave 2 bytes, under 4, so the result is 0.
uint32_t read_u32_at(const uint8_t* data, size_t size, size_t at) {
    if (at > size || size - at < 4) return 0;
    uint32_t v;
    std::memcpy(&v, data + at, 4);
    return v;
}

// Fonts and the two unused sections have no table in memory and give null, so their entries read
// as 0.
uint32_t* table_of(AssetHeader& header, uint32_t section) {
    switch (section) {
        case asset_images: return header.images;
        case asset_sounds: return header.sounds;
        case asset_shaders: return header.shaders;
        default: return nullptr;
    }
}

const uint32_t* table_of(const AssetHeader& header, uint32_t section) {
    return table_of(const_cast<AssetHeader&>(header), section);
}

}  // namespace

// Table offsets follow the fixed counts: images at 0, sounds at 25616, shaders at 27576. The six
// sizes start at 28536, right after the 120 shader entries. Shader entry e is read at 27576 + 8e.
void read_asset_header(const uint8_t* data, size_t size, AssetHeader& header) {
    for (uint32_t s = 0; s < asset_section_count; ++s) {
        uint32_t* table = table_of(header, s);
        for (uint32_t e = 0; table && e < asset_entry_counts[s]; ++e)
            table[e] = read_u32_at(data, size, asset_table_offset(s) + e * asset_table_entry_size);
        header.section_sizes[s] = read_u32_at(data, size, asset_sizes_offset + 4 * s);
    }
    header.read = true;
}

const AssetPackage& open_assets_file() {
    std::lock_guard lock(package_mutex);
    if (!package_opened) {
        package_opened = true;
        MappedFile mapped = map_file(package_path);
        package.data = mapped.data;
        package.size = size_t(mapped.size);
    }
    if (!package.header.read) read_asset_header(package.data, package.size, package.header);
    return package;
}

uint32_t asset_entry_offset(uint32_t entry, uint32_t section) {
    const AssetPackage& p = open_assets_file();
    const uint32_t* table = table_of(p.header, section);
    // An entry past the section's count gives offset 0.
    return table && entry < asset_entry_counts[section] ? table[entry] : 0;
}

uint32_t asset_section_size(uint32_t section) {
    const AssetPackage& p = open_assets_file();
    return section < asset_section_count ? p.header.section_sizes[section] : 0;
}

bool open_assets_file(File& file) { return file.open(package_path, "r"); }

bool seek_asset(File& file, uint32_t entry, uint32_t section) {
    return file.seek(int(asset_entry_offset(entry, section)), 0);
}

void set_assets_file_path(std::string_view path) {
    std::lock_guard lock(package_mutex);
    package = AssetPackage{};
    package_opened = false;
    package_path = path;
}
