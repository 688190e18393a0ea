/*
 * Writes and reads the chunked map file that TileMap levels are saved in. encode_tile_map lays out
 * a fixed header, a small MAP chunk and a LAYR chunk holding, for each layer, its size, 32 bytes
 * of fixed settings and one or two length-prefixed zlib streams. decode_tile_map walks the chunks
 * with a bounds-checked Reader and passes each layer to a TileMapBuilder, which owns the planes
 * that the streams are inflated into. Any read past the end marks the Reader as failed, and
 * decoding then reports the file as cut off.
 */
#include "objects/tile_map_format.h"

#include <cstring>
#include <vector>

#include "platform/log.h"

extern "C" {
// Exported by libstb but not declared in its headers.
unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);
int stbi_zlib_decode_buffer(char* obuffer, int olen, const char* ibuffer, int ilen);
}

namespace {

// Puts the first character in the lowest byte, so put_u32 writes a tag's characters in their
// written order.
constexpr uint32_t tag(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
           uint32_t(uint8_t(t[3])) << 24;
}
constexpr uint32_t tag_map = tag("MAP "), tag_layr = tag("LAYR"), tag_main = tag("MAIN"), tag_data = tag("DATA"),
                   tag_tile = tag("TILE");

void put(RuntimeString& out, const void* bytes, size_t n) { string_append(&out, bytes, uint32_t(n)); }
void put_u8(RuntimeString& out, uint8_t v) { put(out, &v, 1); }
void put_u16(RuntimeString& out, uint16_t v) { uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)}; put(out, b, 2); }
void put_u32(RuntimeString& out, uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    put(out, b, 4);
}
void put_f32(RuntimeString& out, float f) { uint32_t v; std::memcpy(&v, &f, 4); put_u32(out, v); }

void put_compressed(RuntimeString& out, const uint8_t* plane, size_t n) {
    int length = 0;
    // Quality 8 is passed to the compressor; the returned buffer is the caller's to free.
    unsigned char* packed = stbi_zlib_compress(const_cast<unsigned char*>(plane), int(n), &length, 8);
    // The stream's length precedes it, which is how inflate_into finds where the stream ends.
    put_u32(out, uint32_t(length));
    if (packed) put(out, packed, size_t(length));
    free(packed);
}

struct Reader {
    std::string_view bytes;
    size_t pos = 0;
    bool ok = true;

    bool at_end() const { return pos >= bytes.size(); }
    const char* take(size_t n) {
        // Compares against the bytes left instead of pos + n, so a huge length from the file
        // cannot wrap around; this relies on pos never passing the end.
        if (bytes.size() - pos < n) {
            ok = false;
            // After a failed read the cursor sits at the end: later reads return 0 and at_end
            // stops the chunk loop.
            pos = bytes.size();
            return nullptr;
        }
        const char* p = bytes.data() + pos;
        pos += n;
        return p;
    }
    uint32_t u32() { const char* p = take(4); uint32_t v = 0; if (p) std::memcpy(&v, p, 4); return v; }
    uint16_t u16() { const char* p = take(2); uint16_t v = 0; if (p) std::memcpy(&v, p, 2); return v; }
    uint8_t u8() { const char* p = take(1); return p ? uint8_t(*p) : 0; }
};

// The plane has a fixed size: a stream that inflates to more fills it with what fits, a shorter
// one leaves the rest as the plane was made, and a damaged one keeps what was inflated before
// the damage. None of these fails the map, so one bad layer never costs the others.
void inflate_into(Reader& in, uint8_t* plane, size_t n) {
    uint32_t length = in.u32();
    const char* packed = in.take(length);
    if (!packed || !plane || n == 0) return;
    // A negative result from the inflater means damaged or oversized input; whatever was inflated
    // before that stays in the plane.
    if (stbi_zlib_decode_buffer(reinterpret_cast<char*>(plane), int(n), packed, int(length)) < 0)
        log_line("Map layer data is damaged or does not fit its plane");
}

}  // namespace

RuntimeString encode_tile_map(const TileMapLayer* layers, uint32_t count) {
    RuntimeString out;
    put(out, "ACHTUNG!", 8);
    put_u16(out, 261);
    put_u32(out, tag_map);
    // The MAP chunk declares 2 bytes of body, the u16 on the next line, which decode skips with
    // take(size).
    put_u32(out, 2);
    put_u16(out, 0);
    put_u32(out, tag_layr);
    put_u32(out, 0);  // chunk size, stored at the end
    put_u16(out, uint16_t(count));
    for (uint32_t i = 0; i < count; ++i) {
        const TileMapLayer& layer = layers[i];
        put_u32(out, uint32_t(layer.width));
        put_u32(out, uint32_t(layer.height));
        // These 32 bytes of fixed values follow width and height; decode_tile_map skips them with
        // take(32).
        put_u16(out, 12);
        put_u16(out, 12);
        put_u8(out, 0);
        put_u8(out, 255);
        put_u32(out, 0);
        put_u32(out, 0);
        put_f32(out, 1.0f);
        put_f32(out, 1.0f);
        put_u8(out, 0);
        put_u8(out, 0);
        put_u8(out, 1);
        put_f32(out, 1.0f);
        put_u8(out, 255);
        put_u8(out, 255);
        put_u8(out, 255);
        // Number of sub-chunks that follow: MAIN alone, or MAIN and DATA.
        put_u8(out, layer.data ? 2 : 1);
        put_u32(out, tag_main);
        put_compressed(out, layer.tiles, layer.cell_count() * 2);
        if (layer.data) {
            put_u32(out, tag_data);
            // DATA carries one byte and one u32 before its stream; the decoder reads both and
            // discards them.
            put_u8(out, 1);
            put_u32(out, 0);
            put_compressed(out, layer.data, layer.cell_count());
        }
    }
    // The size field sits at offset 24 (8 + 2 + 4 + 4 + 2 + 4) and counts every byte after it,
    // hence the 28.
    uint32_t layr_size = out.size() - 28;
    std::memcpy(out.data() + 24, &layr_size, 4);
    return out;
}

bool decode_tile_map(std::string_view file, TileMapBuilder& builder) {
    Reader in{file};
    // The 8-byte magic and 2-byte version are skipped unchecked.
    in.take(10);  // magic and version, not validated
    if (!in.ok) {
        log_line("Map file too short");
        return false;
    }
    while (!in.at_end()) {
        uint32_t chunk = in.u32();
        uint32_t size = in.u32();
        if (!in.ok) break;
        if (chunk == tag_map) {
            // The MAP body is skipped by its declared size.
            in.take(size);
        } else if (chunk == tag_data || chunk == tag_tile || chunk == tag_main) {
            // nothing: the next chunk header follows at once
        } else if (chunk == tag_layr) {
            // The LAYR size is read but not used: entries are parsed in place, and the loop
            // resumes where the last layer ended.
            uint16_t count = in.u16();
            // Checked before any layer is made, so a refused file adds nothing to the builder.
            if (count > tile_map_max_layers) {
                log_line("Map file has too many layers: ", uint32_t(count));
                return false;
            }
            for (uint16_t i = 0; i < count && in.ok; ++i) {
                uint32_t width = in.u32(), height = in.u32();
                // Checked before new_layer allocates, so a huge claimed size never reaches an
                // allocation.
                if (!tile_map_size_fits(width, height)) {
                    log_line("Map layer too large: ", width, " ", height);
                    return false;
                }
                in.take(32);
                uint8_t sub_chunks = in.u8();
                // A file cut off inside the fixed fields creates no layer.
                if (!in.ok) break;
                TileMapLayer* layer = builder.new_layer(int32_t(width), int32_t(height));
                if (!layer) {
                    log_line("Map file has too many layers");
                    return false;
                }
                for (uint8_t s = 0; s < sub_chunks && in.ok; ++s) {
                    uint32_t sub = in.u32();
                    if (sub == tag_main) {
                        inflate_into(in, layer->tiles, layer->cell_count() * 2);
                    } else if (sub == tag_data) {
                        // Makes the data plane before inflating; the builder keeps an existing
                        // one.
                        builder.new_data_plane(layer);
                        in.u8();
                        in.u32();
                        inflate_into(in, layer->data, layer->cell_count());
                    } else {
                        // An unknown sub-chunk is skipped by its u32 length.
                        in.take(in.u32());
                    }
                }
            }
        } else {
            // The unknown chunk is only logged; decoding continues right after its 8-byte header.
            log_line("Invalid tile ID: ", chunk);
        }
    }
    // A file cut off anywhere fails here, even after some layers were built; TileMap::load then
    // clears them.
    if (!in.ok) {
        log_line("Map file is cut off");
        return false;
    }
    return true;
}
