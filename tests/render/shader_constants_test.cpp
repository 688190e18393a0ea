/*
 * Checks parse_constant_table and find_shader_constant against bytecode that assemble_shader
 * builds with a chosen symbol table. parse_constant_table fills the global shader_constants, which
 * find_shader_constant then searches, so each test parses before it looks anything up. A failed
 * parse must leave that list empty, even right after a successful one. The damage cases overwrite
 * single 32-bit words of a good fixture at offsets read from its own comment token and table
 * header, then parse an exact-size heap copy.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "render/shader_program.h"
#include "support/shader_assembly.h"

namespace {

// The shader reads c3, c5 and s0, the registers that the fixture's table entries name.
constexpr std::string_view pixel_source =
    "ps_2_0\n"
    "dcl t0.xy\n"
    "dcl_2d s0\n"
    "texld r0, t0, s0\n"
    "add r0, r0, c3\n"
    "add r0, r0, c5\n"
    "mov oC0, r0\n";

std::vector<uint8_t> fixture_with_table() {
    // The second name has no leading '$'. Lookup skips the first stored character, so this entry
    // is found as "xture_sizeX" and not by its full name.
    return assemble_shader(pixel_source, {{ShaderSymbolSpec::float4, "$texture_size", 3},
                                          {ShaderSymbolSpec::float4, "exture_sizeX", 5},
                                          {ShaderSymbolSpec::sampler2d, "$texture", 0}});
}

// Reads the i-th 32-bit word, with i counted in words and the value in host byte order. memcpy
// avoids any alignment requirement on the byte buffer.
uint32_t word(const std::vector<uint8_t>& b, size_t i) {
    uint32_t v;
    std::memcpy(&v, b.data() + i * 4, 4);
    return v;
}

// Unlike word, this takes a byte offset, because the damage table addresses fields inside the
// table by byte.
void set_word(std::vector<uint8_t>& b, size_t byte_offset, uint32_t v) { std::memcpy(b.data() + byte_offset, &v, 4); }

// The assembler writes the table as the first comment: token at word 1, tag at word 2, table
// from byte 12.
constexpr size_t table_start = 12;

}  // namespace

// A float4 takes one register of four one-component cells, so its size is 4 × 4 = 16 bytes. Lookup
// matches the whole name after its first character, which is why a one-character-short query
// misses.
TEST(ShaderConstants, ReadsTheTableAndMatchesNamesPastTheirFirstCharacter) {
    std::vector<uint8_t> bytes = fixture_with_table();
    ASSERT_EQ(word(bytes, 2), 0x42415443u);
    ASSERT_TRUE(parse_constant_table(bytes.data(), bytes.size()));
    ASSERT_EQ(shader_constants.size(), 3u);
    const ShaderConstant* size = nullptr;
    for (const ShaderConstant& c : shader_constants)
        if (c.name == "$texture_size") size = &c;
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->register_index, 3u);
    EXPECT_EQ(size->register_count, 1u);
    EXPECT_EQ(size->rows * size->columns, 4u);
    EXPECT_EQ(size->size, 16);

    EXPECT_EQ(find_shader_constant("texture_size"), 3);
    EXPECT_EQ(find_shader_constant("texture"), 0);
    EXPECT_EQ(find_shader_constant("xture_sizeX"), 5);  // the stored first character never counts
    EXPECT_EQ(find_shader_constant("exture_sizeX"), -1);
    EXPECT_EQ(find_shader_constant("texture_siz"), -1);
    EXPECT_EQ(find_shader_constant("background_texture"), -1);
}

// A stored name without a prefix loses its real first letter to the lookup, so "texture_size" is
// compared against "exture_size" and misses.
TEST(ShaderConstants, UnprefixedAndEmptyNamesAreNotFound) {
    std::vector<uint8_t> bytes = assemble_shader(
        pixel_source, {{ShaderSymbolSpec::float4, "", 5}, {ShaderSymbolSpec::float4, "texture_size", 3}});
    ASSERT_TRUE(parse_constant_table(bytes.data(), bytes.size()));
    ASSERT_EQ(shader_constants.size(), 2u);
    EXPECT_EQ(find_shader_constant("texture_size"), -1);
    EXPECT_EQ(find_shader_constant(""), -1);
}

// The first parse succeeds, so the empty list afterwards shows that a failed parse also clears the
// earlier results.
TEST(ShaderConstants, NoTableMeansNoConstants) {
    ASSERT_TRUE(parse_constant_table(fixture_with_table().data(), fixture_with_table().size()));
    std::vector<uint8_t> bytes = assemble_shader(pixel_source);
    EXPECT_FALSE(parse_constant_table(bytes.data(), bytes.size()));
    EXPECT_TRUE(shader_constants.empty());
    EXPECT_FALSE(parse_constant_table(nullptr, 0));
}

// Each damage makes the table unreadable; the parser must neither read past the bytes it was
// given (the sanitizer watches the exact-size copy) nor keep half a table.
TEST(ShaderConstants, DamagedTablesReadAsNoTable) {
    const std::vector<uint8_t> good = fixture_with_table();
    const uint32_t comment = word(good, 1);
    // The comment's word count sits in bits 16 to 30 of its token. The body's first word is the
    // tag, so the table is (words − 1) × 4 bytes.
    const uint32_t comment_words = (comment >> 16) & 0x7FFF;
    const uint32_t table_size = (comment_words - 1) * 4;
    // The table begins at word 3. Its header's fifth word, at byte 16 of the table, holds the
    // offset of the constant info records.
    const uint32_t info_offset = word(good, 3 + 4);

    struct Damage {
        const char* what;
        size_t byte_offset;
        uint32_t value;
    };
    // One buffer of N words has its body starting at word 2, so a body of N − 1 words would end at
    // word N, one past the last word. A count of 7 words gives a 24-byte table, too small for the
    // 28-byte header. 0xFFFFFFF0 wraps past zero in 32 bits once 16 or more is added.
    const Damage damages[] = {
        {"comment runs past the end", 4, (comment & 0xFFFF) | (0x7FFFu << 16)},
        {"comment one word past the end", 4, (comment & 0xFFFF) | (uint32_t(good.size() / 4 - 1) << 16)},
        {"comment too short for the header", 4, (comment & 0xFFFF) | (7u << 16)},
        {"header size not 28", table_start, 32},
        {"constant count past the table", table_start + 12, 1000000},
        {"constant info offset past the table", table_start + 16, table_size},
        {"name offset past the table", table_start + info_offset, table_size + 4},
        {"name offset at the last byte, no NUL after it", table_start + info_offset, table_size - 1},
        {"type offset past the table", table_start + info_offset + 12, table_size - 8},
        {"huge type offset", table_start + info_offset + 12, 0xFFFFFFF0},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::vector<uint8_t> bytes = good;
        set_word(bytes, d.byte_offset, d.value);
        // The last table byte is overwritten so that no terminator follows a name starting there.
        if (std::string_view(d.what).starts_with("name offset at the last byte")) bytes[table_start + table_size - 1] = 'x';
        auto exact = std::make_unique<uint8_t[]>(bytes.size());
        std::memcpy(exact.get(), bytes.data(), bytes.size());
        EXPECT_FALSE(parse_constant_table(exact.get(), bytes.size()));
        // Each damaged copy starts again from good, so every failure is tested on its own.
        EXPECT_TRUE(shader_constants.empty());
    }
    // Bytecode cut inside the table, and a stream with no end token.
    for (size_t cut : {size_t(6), size_t(16), good.size() / 2}) {
        SCOPED_TRACE(cut);
        auto exact = std::make_unique<uint8_t[]>(cut);
        std::memcpy(exact.get(), good.data(), cut);
        EXPECT_FALSE(parse_constant_table(exact.get(), cut));
    }
}

TEST(ShaderConstants, OtherCommentsAreSkippedWhole) {
    // version, a comment whose body looks like tokens (an end token among them), then the table.
    std::vector<uint8_t> table = fixture_with_table();
    // Only the version word is kept before the inserted comment.
    std::vector<uint8_t> bytes(table.begin(), table.begin() + 4);
    // This token has the same low half as the table's comment token, and its upper half gives a
    // two-word body. The parser must skip both body words by that length rather than stop at the
    // word that looks like an end token.
    const uint32_t other[] = {0x0002FFFE, 0x0000FFFF, 0x12345678};
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(other), reinterpret_cast<const uint8_t*>(other + 3));
    bytes.insert(bytes.end(), table.begin() + 4, table.end());
    EXPECT_TRUE(parse_constant_table(bytes.data(), bytes.size()));
    EXPECT_EQ(find_shader_constant("texture_size"), 3);
}
