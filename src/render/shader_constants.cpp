// The constant table of Direct3D 9 shader bytecode: a comment tagged "CTAB" in the token
// stream, whose offsets count from just after the tag. Every offset and count is checked
// against the comment, so a damaged table reads as no table.
#include <cstring>

#include "render/shader_program.h"

// Refilled from scratch by each parse_constant_table, so it holds the table of the program created
// last.
std::vector<ShaderConstant> shader_constants;

namespace {

// These follow the Direct3D 9 token layout. A comment token has 0xFFFE in its low 16 bits and its
// length in words in bits 16 to 30.
constexpr uint32_t end_token = 0x0000FFFF;
constexpr uint32_t comment_token = 0xFFFE;
constexpr uint32_t ctab_tag = 0x42415443;  // "CTAB"
constexpr uint32_t header_size = 28;
constexpr uint32_t constant_info_size = 20;
constexpr uint32_t type_info_size = 16;

uint32_t read_u32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint16_t read_u16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// The table's bytes after the tag.
struct TableView {
    const uint8_t* data;
    uint32_t size;

    // The check subtracts instead of adding, so nothing can wrap. With size 100, offset 90 and
    // length 20, the test 20 <= 10 fails. The lengths are u64, so count * 20 cannot wrap either.
    bool holds(uint64_t offset, uint64_t length) const { return offset <= size && length <= size - offset; }
};

// The header's first word must equal its own size, 28. Each name must end with a NUL inside the
// table. On failure the partly filled vector is left for the caller to clear.
bool read_constants(const TableView& table) {
    if (table.size < header_size || read_u32(table.data) != header_size) return false;
    const uint32_t count = read_u32(table.data + 12);
    const uint32_t info_offset = read_u32(table.data + 16);
    if (!table.holds(info_offset, uint64_t(count) * constant_info_size)) return false;
    shader_constants.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* info = table.data + info_offset + i * constant_info_size;
        const uint32_t name_offset = read_u32(info);
        const uint32_t type_offset = read_u32(info + 12);
        if (!table.holds(name_offset, 1) || !table.holds(type_offset, type_info_size)) return false;
        const auto* name = reinterpret_cast<const char*>(table.data + name_offset);
        const void* nul = std::memchr(name, 0, table.size - name_offset);
        if (!nul) return false;
        const uint8_t* type = table.data + type_offset;
        ShaderConstant& c = shader_constants.emplace_back();
        c.name = std::string_view(name, size_t(static_cast<const char*>(nul) - name));
        c.register_set = read_u16(info + 4);
        c.register_index = read_u16(info + 6);
        c.register_count = read_u16(info + 8);
        c.rows = read_u16(type + 4);
        c.columns = read_u16(type + 6);
        c.elements = read_u16(type + 8);
        c.struct_members = read_u16(type + 10);
        // A float4x4 has 4 rows, 4 columns and 1 element, which gives 64 bytes.
        c.size = int64_t(c.rows) * c.columns * c.elements * 4;
    }
    return true;
}

}  // namespace

// Scans the tokens after the version word: any other token moves one word, and a comment moves
// past its whole length. The first CTAB comment decides the result, and a damaged one ends the
// scan. Bytes past the last whole word are ignored.
bool parse_constant_table(const uint8_t* bytecode, size_t length) {
    shader_constants.clear();
    if (!bytecode) return false;
    const size_t words = length / 4;
    for (size_t i = 1; i < words;) {  // the version token is skipped
        const uint32_t token = read_u32(bytecode + i * 4);
        if (token == end_token) return false;
        if ((token & 0xFFFF) != comment_token) {
            ++i;
            continue;
        }
        const uint32_t comment_words = (token >> 16) & 0x7FFF;
        // At word 10 of 20, a comment of 9 words fits and one of 10 does not.
        if (comment_words > words - i - 1) return false;  // the comment runs past the bytecode
        if (comment_words >= 1 && read_u32(bytecode + (i + 1) * 4) == ctab_tag) {
            const TableView table{bytecode + (i + 2) * 4, (comment_words - 1) * 4};
            if (read_constants(table)) return true;
            shader_constants.clear();
            return false;
        }
        i += comment_words + 1;
    }
    return false;
}

int32_t find_shader_constant(std::string_view name) {
    for (const ShaderConstant& c : shader_constants) {
        std::string_view stored = c.name.view();
        // A constant stored as "Xtexture" matches "texture". Empty names are skipped, the first
        // match wins, and the register set is not checked.
        if (!stored.empty() && stored.substr(1) == name) return int32_t(c.register_index);
    }
    return -1;
}
