/*
 * Tests the INI text format with its parser and writer, the Huffman packing of such files and RC4
 * encryption. dump flattens IniContents into one string, with groups in their stored order and
 * each item as key=value;, so a whole parse result compares at once. The parse cases run as a
 * parameterised suite named after each case, each checking both the contents and the number of the
 * first bad line. The Huffman tests build packed files by hand to check sizes, known bytes and the
 * refusal of files whose header, table or code do not hold what they claim.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/ini_format.h"

namespace {

std::string dump(const IniContents& contents) {
    std::string out;
    for (const auto& [group, items] : contents) {
        out += "[" + group.str() + "]";
        for (const auto& [key, value] : items) out += key.str() + "=" + value.str() + ";";
    }
    return out;
}

struct ParseCase {
    const char* name;
    std::string text;
    std::string contents;
    int bad_line;
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class IniParse : public testing::TestWithParam<ParseCase> {};

TEST_P(IniParse, GivesContentsAndFirstBadLine) {
    const ParseCase& c = GetParam();
    IniContents contents;
    EXPECT_EQ(parse_ini_into(RuntimeString(c.text), contents), c.bad_line);
    EXPECT_EQ(dump(contents), c.contents);
}

// A repeated group merges into its first place, as [g]a=1;b=2;[h] shows, while a key seen again
// keeps its first value.
INSTANTIATE_TEST_SUITE_P(
    Lines, IniParse,
    testing::Values(
        ParseCase{"key_before_group_dropped", "k=v\n[g]\na=1", "[g]a=1;", 0},
        ParseCase{"group_keeps_inner_blanks_ignores_tail", "[ g h ]tail\nx=1", "[ g h ]x=1;", 0},
        ParseCase{"group_with_comment_before_bracket_is_bad", "[g]\n[a ;b]\nx=1", "[g]x=1;", 2},
        ParseCase{"inline_comment_cut_from_value", "[g]\nk = v ; note", "[g]k=v;", 0},
        ParseCase{"semicolon_after_letter_stays", "[g]\nk=a;b", "[g]k=a;b;", 0},
        ParseCase{"value_starting_with_semicolon_stays", "[g]\nk=  ;x", "[g]k=;x;", 0},
        ParseCase{"colon_separator", "[g]\nk: v", "[g]k=v;", 0},
        ParseCase{"equals_wins_over_earlier_colon", "[g]\na:b=c", "[g]a:b=c;", 0},
        ParseCase{"comment_before_separator_is_bad", "[g]\nk ;=v\nj=1", "[g]j=1;", 2},
        ParseCase{"line_without_separator_is_bad", "[g]\njunk\nk=1\nmore junk", "[g]k=1;", 2},
        ParseCase{"first_value_of_repeated_key_wins", "[g]\nk=1\nk=2", "[g]k=1;", 0},
        ParseCase{"repeated_group_merges", "[g]\na=1\n[h]\n[g]\nb=2", "[g]a=1;b=2;[h]", 0},
        ParseCase{"mixed_line_ends", "[g]\r\na=1\rb=2\nc=3", "[g]a=1;b=2;c=3;", 0},
        ParseCase{"utf8_bom_on_line_one", "\xEF\xBB\xBF[g]\nk=v", "[g]k=v;", 0},
        ParseCase{"comments_ignored", "[g]\n# x\n; y\n// z\nk=v", "[g]k=v;", 0},
        ParseCase{"utf16_file", std::string("\xFF\xFE[\0g\0]\0\n\0k\0=\0v\0", 16), "[g]k=v;", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniSerialize, WritesGroupsItemsAndBlankLines) {
    IniContents contents;
    contents["g"]["k"] = "v";
    contents["empty"];
    // Each group is followed by an empty line, and empty contents write nothing.
    EXPECT_EQ(serialize_ini(contents).str(), "[g]\nk=v\n\n[empty]\n\n");
    EXPECT_EQ(serialize_ini(IniContents()).str(), "");
}

TEST(IniSerialize, LineBreaksCannotForgeLines) {
    IniContents contents;
    // Line breaks are dropped from keys and values when written, so the text parses back into a
    // single group.
    contents["g"]["k\n[evil]"] = "v\r\nx=1";
    std::string text = serialize_ini(contents).str();
    EXPECT_EQ(text, "[g]\nk[evil]=vx=1\n\n");
    IniContents back;
    EXPECT_EQ(parse_ini_into(RuntimeString(text), back), 0);
    EXPECT_EQ(back.size(), 1u);
}

TEST(IniSerialize, RoundTripKeepsOrder) {
    IniContents contents;
    for (const char* g : {"zeta", "alpha", "mid"})
        for (const char* k : {"b", "a"}) contents[g][k] = std::string(g) + k;
    IniContents back;
    // Groups and keys keep the order they were added in, not sorted order, both through a round
    // trip and after erase.
    parse_ini_into(serialize_ini(contents), back);
    EXPECT_EQ(dump(back), dump(contents));
    contents.erase("alpha");
    EXPECT_EQ(dump(contents), "[zeta]b=zetab;a=zetaa;[mid]b=midb;a=mida;");
}

TEST(IniHuffman, RoundTripsAndSizes) {
    std::vector<std::string> texts = {"", "aaaa", "[settings]\nvolume=80\nname=Keki\n\n",
                                      std::string("\0\xFF\x80 binary", 10)};
    for (const auto& t : texts) {
        RuntimeString packed = huffman_pack(RuntimeString(t));
        RuntimeString back;
        ASSERT_TRUE(huffman_unpack(packed.view(), back)) << t;
        EXPECT_EQ(back.str(), t);
    }
    // Empty text packs to 9 bytes: 4 magic bytes, a 4-byte length and the symbol count byte. aaaa
    // adds one table entry of a 4-byte count and the symbol, 14 in all, with no code bytes because
    // a single symbol needs none.
    EXPECT_EQ(huffman_pack(RuntimeString("")).size(), 9u);
    EXPECT_EQ(huffman_pack(RuntimeString("aaaa")).size(), 14u);
    // A merged node goes after the nodes of the same count, which fixes the codes of files
    // written before: here a=1, b=01, c=00 in the order written (from the lowest bit).
    const std::string aabc("\x3C\xB8\x82\xE4\x04\0\0\0\x02"
                           "\x02\0\0\0a\x01\0\0\0b\x01\0\0\0c\x0B",
                           25);
    EXPECT_EQ(huffman_pack(RuntimeString("aabc")).view(), aabc);
}

// Damaged or hostile files are refused without unpacking more than their code can hold: a
// missing table once read as zeros, which unpacked 8 MiB from 9 bytes at great cost.
TEST(IniHuffman, RefusesFilesThatDoNotHoldWhatTheyClaim) {
    const std::string magic("\x3C\xB8\x82\xE4", 4);
    // The four bytes of v in host byte order, matching how the length and the counts appear in the
    // packed files here.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    const std::string text = "[settings]\nvolume=80\n\n";
    const std::string good = huffman_pack(RuntimeString(text)).str();
    std::string more_claimed = good;
    // The stored length, at byte offset 4, is raised to one more than the table's counts add up
    // to.
    more_claimed.replace(4, 4, u32(uint32_t(text.size() + 1)));

    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"wrong magic", "nope"},
        {"absurd length", magic + u32(0xFFFFFFFF) + std::string(1, '\0')},
        {"no table, one symbol", magic + u32(8u << 20) + std::string(1, '\0')},
        {"no table, 256 symbols", magic + u32(8u << 20) + std::string(1, '\xFF')},
        {"no symbol count", magic + u32(5)},
        {"table cut off", good.substr(0, 12)},
        {"one symbol, count short of the length", magic + u32(1000) + std::string(1, '\0') + u32(999) + "a"},
        {"length past the counts", more_claimed},
        {"code cut off", good.substr(0, good.size() - 2)},
        {"length past the code", magic + u32(17) + std::string(1, '\1') + u32(9) + "a" + u32(8) + "b" + "\x55\x55"},
    };
    // A refused file must also leave the output string as it was.
    for (const Case& c : cases) {
        RuntimeString out("kept");
        EXPECT_FALSE(huffman_unpack(c.file, out)) << c.name;
        EXPECT_EQ(out.view(), "kept") << c.name;
    }

    RuntimeString out;
    // A single symbol needs no code bytes: its count of 1000 equals the length.
    ASSERT_TRUE(huffman_unpack(magic + u32(1000) + std::string(1, '\0') + u32(1000) + "a", out));
    EXPECT_EQ(out.str(), std::string(1000, 'a'));  // one symbol: its count is the whole text
    // Two symbols with equal counts get one-bit codes, so two code bytes hold exactly 16 symbols;
    // the length 17 case above is refused because it needs a seventeenth bit.
    ASSERT_TRUE(huffman_unpack(magic + u32(16) + std::string(1, '\1') + u32(8) + "a" + u32(8) + "b" + "\x55\x55", out));
    EXPECT_EQ(out.str(), "abababababababab");
}

TEST(IniRc4, KnownVectorAndInverse) {
    RuntimeString text("Plaintext");
    rc4_crypt(text, RuntimeString("Key"));
    EXPECT_EQ(text.view(), std::string_view("\xBB\xF3\x16\xE8\xD9\x40\xAF\x0A\xD3", 9));
    // RC4 is its own inverse, so a second pass with the same key restores the text.
    rc4_crypt(text, RuntimeString("Key"));
    EXPECT_EQ(text.view(), "Plaintext");
}

}  // namespace
