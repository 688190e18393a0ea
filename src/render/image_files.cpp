// The cache of image files and their decoding.
#include "render/image_files.h"

#include <stb/stb_image.h>

#include <cstdio>
#include <memory>
#include <new>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "runtime/string_map.h"

namespace {

// Records live until the process ends; null records a path whose load failed.
StringMap<ExternalImage*>& image_cache() {
    // Allocated with new and never deleted, so the cache stays usable during static destruction.
    static auto* cache = new StringMap<ExternalImage*>;
    return *cache;
}

// Mode 254 copies the top-left pixel's RGB into the key and changes the mode to 255. The key is
// stored in the record, so a later reload of the file keys on the same colour, not on its new
// top-left pixel.
void apply_colour_key(ExternalImage& image) {
    uint8_t* key = image.colour_key;
    const size_t count = size_t(image.width) * size_t(image.height);
    if (key[3] == 254 && count > 0) {
        key[0] = image.pixels[0];
        key[1] = image.pixels[1];
        key[2] = image.pixels[2];
        key[3] = 255;
    }
    // Only RGB is compared, and matching pixels get alpha 0. Any mode other than 255 leaves the
    // pixels as they are.
    if (key[3] != 255) return;
    for (size_t i = 0; i < count; ++i) {
        unsigned char* p = image.pixels + i * 4;
        if (p[0] == key[0] && p[1] == key[1] && p[2] == key[2]) p[3] = 0;
    }
}

}  // namespace

void Image::load_from_file() {
    // The cast relies on image_file being set only on ExternalImage records. Image::load picks
    // this path by that flag.
    auto& image = static_cast<ExternalImage&>(*this);
    const RuntimeString& path = image.path;
    File file(path.view(), "r");
    if (!file.is_open()) {
        std::printf("Could not open image \"%s\"\n", path.c_str());
        return;
    }
    if (image.start != 0) file.seek(int(image.start), 0);
    const uint64_t size = image.length != 0 ? image.length : file.size();
    // stb takes lengths as int, so a size above INT32_MAX is refused before any buffer is
    // allocated.
    if (size > uint64_t(INT32_MAX)) {
        std::printf("Could not load image \"%s\": %s\n", path.c_str(), "file too large");
        return;
    }
    // If the allocation fails, the buffer is null and read is 0. stbi_info then fails, and the
    // failure is logged as a decoding error.
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size ? size : 1]);
    const size_t read = buffer ? file.read(buffer.get(), size_t(size)) : 0;
    file.close();
    int w = 0, h = 0, channels = 0;
    // The size is checked before decoding, so an absurd header never reaches an allocation.
    if (!stbi_info_from_memory(buffer.get(), int(read), &w, &h, &channels)) {
        std::printf("Could not load image \"%s\": %s\n", path.c_str(), stbi_failure_reason());
        return;
    }
    if (w > max_image_side || h > max_image_side) {
        std::printf("Could not load image \"%s\": %s\n", path.c_str(), "image too large");
        return;
    }
    // Forcing 4 channels gives RGBA, the pixel layout that Image expects.
    unsigned char* decoded = stbi_load_from_memory(buffer.get(), int(read), &w, &h, &channels, 4);
    if (!decoded) {
        std::printf("Could not load image \"%s\": %s\n", path.c_str(), stbi_failure_reason());
        return;
    }
    // The stb buffer becomes the image's pixels and is later freed with std::free, which matches
    // stb's default malloc.
    image.pixels = decoded;
    image.width = int16_t(w);
    image.height = int16_t(h);
    apply_colour_key(image);
}

Image* load_image_file(const RuntimeString& path, int32_t colour_key) {
    // Only the first insert of a path is marked added. Later calls get the existing entry, which
    // may be a remembered null.
    auto [entry, added] = image_cache().insert(path.view(), nullptr);
    if (!added) {
        ExternalImage* image = *entry;
        // A remembered failure returns null without trying the file again.
        if (!image) return nullptr;
        if (image->pixels || image->texture != 0) return image;
        image->load();  // unloaded earlier: read the file again
        return image->pixels || image->texture != 0 ? image : nullptr;
    }
    auto* image = new ExternalImage();
    image->flags = image_file;
    image->path = path;
    // Takes the bytes from lowest to highest: 0xFF00FF00 gives R 0, G 255, B 0, mode 255.
    for (int i = 0; i < 4; ++i) image->colour_key[i] = uint8_t(uint32_t(colour_key) >> (8 * i));
    image->load();
    if (image->pixels || image->texture != 0) {
        // Setting image_bank makes Image::destroy leave the cached record alone.
        image->flags |= image_used | image_bank;
    } else {
        log_line("Could not load image ", path);
        delete image;
        image = nullptr;
    }
    // Loading touches no other path, so the entry is still where the insert put it.
    *entry = image;
    return image;
}

bool is_image_file_cached(const RuntimeString& path) { return image_cache().find(path.view()) != nullptr; }

void unload_image_file(const RuntimeString& path) {
    ExternalImage** entry = image_cache().find(path.view());
    if (!entry) return;
    log_line("Found image in cache: ", path);
    // A remembered failure is erased, so the next load_image_file of the path tries the file
    // again. A loaded record stays in the cache without its pixels and texture.
    if (!*entry) {
        image_cache().erase(path.view());
        return;
    }
    (*entry)->unload();
    log_line("Unloaded image: ", path);
}

// An image file the file layer wrote over is loaded afresh; a deleted one stays as loaded.
static void on_file_change(const RuntimeString& path, bool deleted) {
    // Cache keys are in normalised form, so the changed path is normalised before lookup.
    if (!deleted) unload_image_file(normalize_path(path.view()));
}
// Registers the handler during static initialisation, before any image file is loaded.
[[maybe_unused]] static const bool image_cache_watches_files = (watch_file_changes(on_file_change), true);

void unload_image_files() {
    image_cache().for_each([](std::string_view, ExternalImage*& image) {
        if (image) image->unload();
    });
}

void forget_image_files() {
    image_cache().for_each([](std::string_view, ExternalImage*& image) {
        // Deleting a null entry (a remembered failure) does nothing.
        if (image) image->unload();
        delete image;
    });
    // Entries are only cleared after every record has been deleted, so no pointer is lost before
    // it is freed.
    image_cache().clear();
}
