// The image bank: image entries of the asset package, their LZ4 chunks and the preload.
#include <lz4.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/log.h"
#include "render/asset_package.h"
#include "render/draw_state.h"
#include "render/image_bank.h"

namespace {

Image* bank_images[image_bank_size];

constexpr uint16_t kept_images[] = {104,  228,  640,  659,  674,  1163, 1290, 1604, 1756, 2354,
                                    2523, 3118, 3119, 3120, 3121, 3122, 3123, 3124, 3125, 3126,
                                    3127, 3128, 3129, 3130, 3131, 3132, 3134, 3136};

constexpr uint32_t chunk_output_size = 65536;
constexpr uint32_t entry_header_size = 17;
// An LZ4 block grows at most about 255 times (a run of maximal length bytes): what an entry's
// chunk data can decode to, and what the whole package can.
constexpr uint64_t lz4_max_ratio = 255;

// Pixel bytes decoded from the package since the bank was last unloaded.
uint64_t bank_decoded_bytes;

// Reads an entry's fields from a span of the package; a field past the end reads as 0.
struct EntryReader {
    const unsigned char* data;
    uint64_t size;

    uint32_t u8(uint64_t at) const { return at < size ? data[at] : 0; }
    uint32_t u16(uint64_t at) const { return u8(at) | u8(at + 1) << 8; }
    uint32_t u32(uint64_t at) const { return u16(at) | u16(at + 2) << 16; }
};

void fill_entry(Image& image, const EntryReader& entry, uint64_t at, bool in_preload) {
    const uint32_t width = entry.u16(at), height = entry.u16(at + 2);
    if (width > uint32_t(max_image_side) || height > uint32_t(max_image_side)) {
        log_line("Image ", uint32_t(image.id), " is too large: ", width, "x", height);
        image.width = image.height = 0;  // nothing of an image read before stays
        return;
    }
    image.width = int16_t(width);
    image.height = int16_t(height);
    image.hot_spot_x = int16_t(entry.u16(at + 4));
    image.hot_spot_y = int16_t(entry.u16(at + 6));
    image.action_x = int16_t(entry.u16(at + 8));
    image.action_y = int16_t(entry.u16(at + 10));
    image.flags &= uint16_t(~(image_one_colour | image_unused));
    const uint32_t entry_flags = entry.u8(at + 12);
    if (entry_flags & 1) image.flags |= image_one_colour;
    if (entry_flags & 2) {
        image.flags |= image_unused;
        if (!in_preload) log_cstr(0, "Unused image used!\n");
        return;
    }
    const uint64_t capacity = uint64_t(width) * height * 4;
    // The chunk data: L bytes from the entry, clipped to what the span holds.
    const uint64_t start = at + entry_header_size;
    const uint64_t available = start < entry.size ? entry.size - start : 0;
    const uint32_t length = uint32_t(std::min<uint64_t>(entry.u32(at + 13), available));
    // A damaged entry must not claim memory its data cannot fill; a one-colour entry may store
    // a single pixel, so only the whole bank's bound holds it. Refused images stay without
    // pixels and draw nothing.
    if (!(entry_flags & 1) && capacity > lz4_max_ratio * length) {
        log_line("Image ", uint32_t(image.id), " is larger than its data: ", width, "x", height, " from ", length,
                 " bytes");
        return;
    }
    // Nor can the bank as a whole decode to more than the package can hold.
    const uint64_t bank_bound = lz4_max_ratio * open_assets_file().size;
    if (capacity > bank_bound - std::min(bank_decoded_bytes, bank_bound)) {
        log_line("Image ", uint32_t(image.id), " is past what the package can hold: ", width, "x", height);
        return;
    }
    // Zeroed, so that bytes no chunk reaches are transparent and the mask reads defined values.
    image.pixels = static_cast<unsigned char*>(std::calloc(capacity ? capacity : 1, 1));
    if (!image.pixels) {
        log_cstr(0, "Could not alloc image\n");
        return;
    }
    bank_decoded_bytes += capacity;
    if (!decode_image_chunks(entry.data + (available ? start : 0), length, image.pixels, capacity)) {
        log_line("Image ", uint32_t(image.id), " has damaged pixel data");
        std::memset(image.pixels, 0, capacity);
    }
}

// The section block held by the preload: entries are read from it instead of the package.
struct {
    const unsigned char* data;
    uint64_t size;
    uint32_t first_offset;
    bool held;
} preload_block;

void load_bank_image(Image& image) {
    if (preload_block.held) {
        const EntryReader block{preload_block.data, preload_block.size};
        const uint32_t offset = asset_entry_offset(image.id, asset_images);
        const uint64_t position =
            offset >= preload_block.first_offset ? std::min<uint64_t>(block.size, offset - preload_block.first_offset)
                                                 : block.size;
        fill_entry(image, block, position, true);
        return;
    }
    const AssetPackage& package = open_assets_file();
    const uint32_t offset = asset_entry_offset(image.id, asset_images);
    if (!package.data || offset < asset_header_size || offset >= package.size) {
        log_line("Could not read image ", uint32_t(image.id), " from ", asset_package_path);
        return;
    }
    fill_entry(image, EntryReader{package.data, package.size}, offset, false);
}

}  // namespace

bool decode_image_chunks(const unsigned char* data, uint32_t length, unsigned char* out, uint64_t capacity) {
    uint64_t consumed = 0, written = 0;
    while (consumed + 4 <= length) {
        uint32_t n;
        std::memcpy(&n, data + consumed, 4);
        consumed += 4;
        if (n > length - consumed) return false;  // a chunk cut short
        const uint64_t room = std::min<uint64_t>(capacity - written, chunk_output_size);
        const int produced = LZ4_decompress_safe(reinterpret_cast<const char*>(data + consumed),
                                                 reinterpret_cast<char*>(out + written), int(n), int(room));
        if (produced < 0) return false;
        written += uint64_t(produced);
        consumed += n;
    }
    return consumed == length;  // stray bytes after the last chunk are damage too
}

Image* get_image(int32_t id) {
    if (id < 0 || id >= image_bank_size) return nullptr;
    Image*& image = bank_images[id];
    if (!image) {
        image = new Image{};
        image->id = uint16_t(id);
        image->flags = image_bank;
    }
    return image;
}

void Image::load() {
    flags |= image_used;
    if (texture != 0 || pixels) return;
    if (flags & image_file) {
        load_from_file();
        return;
    }
    load_bank_image(*this);
}

void mark_kept_images() {
    for (uint16_t id : kept_images) get_image(id)->flags |= image_keep_pixels;
}

void preload_image_bank() {
    mark_kept_images();
    const double t0 = platform_time();
    const AssetPackage& package = open_assets_file();
    const uint32_t first = asset_entry_offset(0, asset_images);
    const uint32_t section_size = asset_section_size(asset_images);
    if (!package.data || first < asset_header_size || first > package.size) {
        log_line("Could not read the image section of ", asset_package_path);
        preload_block = {nullptr, 0, 0, true};
    } else {
        // The mapping holds the whole section already; a section cut short by the file's end
        // reads as far as the file goes.
        preload_block = {package.data + first, std::min<uint64_t>(section_size, package.size - first), first, true};
    }
    log_line("Image read took ", platform_time() - t0);

    uint64_t bytes = 0;
    for (int32_t n = 0; n < image_bank_size; ++n) {
        Image* image = get_image(n);
        image->load();
        image->upload();
        image->flags |= image_preloaded;
        bytes += (image->flags & image_one_colour) ? 4 : uint64_t(image->width) * uint64_t(image->height) * 4;
    }
    log_line("Full decompressed image bank: ", bytes >> 20, "MB");
    preload_block = {};
    log_line("Image preload took ", platform_time() - t0);
}

void unload_image_bank() {
    for (Image* image : bank_images)
        if (image) image->unload();
    bank_decoded_bytes = 0;
}
