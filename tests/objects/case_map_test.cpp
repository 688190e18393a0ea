#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.h"

#include "objects/case_map.h"
#include "objects/utf8.h"

TEST(Utf8, DecodesAndMarksMalformedSequences) {
    struct Case {
        const char* bytes;
        int32_t cp;
        int consumed;
    };
    const Case cases[] = {
        {"A", 0x41, 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x99\x84", 0x2644, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},  // the last code point
        {"\x80", -1, 1},              // a continuation byte as lead
        {"\xF5\x80\x80\x80", -1, 1},  // lead above 0xF4
        {"\xC3\x41", -1, 2},          // bad continuation: the sequence is consumed
        {"\xED\xA0\x80", -1, 3},      // surrogate
        {"\xED\xBF\xBF", -1, 3},      // the last surrogate
        {"\xE2\x99", -1, 2},          // cut off by the end
    };
    for (const Case& c : cases) {
        const char* end = c.bytes + std::strlen(c.bytes);
        int32_t cp = 0;
        const char* next = utf8_decode(c.bytes, end, cp);
        EXPECT_EQ(cp, c.cp) << c.bytes;
        EXPECT_EQ(next - c.bytes, c.consumed) << c.bytes;
    }
}

TEST(Utf8, AppendsOneToFourBytesAndNothingBeyondTheCodeSpace) {
    RuntimeString s;
    for (int32_t cp : {0x41, 0xE9, 0x2644, 0x1F600, 0x110000}) utf8_append(cp, s);
    EXPECT_EQ(s.view(), "A\xC3\xA9\xE2\x99\x84\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8_length(s.data(), s.data() + s.size()), 4u);

    // The last and first code point of each length.
    RuntimeString edges;
    for (int32_t cp : {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}) utf8_append(cp, edges);
    EXPECT_EQ(edges.view(), "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF");

    const char counted[] = "A\xC3\xA9\x80\x42";  // stops at the stray continuation byte
    EXPECT_EQ(utf8_length(counted, counted + 5), 2u);
}

TEST(CaseMap, SingleCodePointMappingsOfUnicode11) {
    struct Case {
        int32_t cp, upper, lower;
    };
    const Case cases[] = {
        {'a', 'A', 'a'},
        {'Z', 'Z', 'z'},
        {0x00DF, 0x00DF, 0x00DF},  // sharp s: full upper mapping is "SS"
        {0x1FB3, 0x1FB3, 0x1FB3},  // full upper mapping has two code points
        {0x0130, 0x0130, 0x0130},  // full lower mapping has two code points
        {0x00FF, 0x0178, 0x00FF},
        {0x01C5, 0x01C4, 0x01C6},
        {0x10D0, 0x1C90, 0x10D0},  // Georgian to Mtavruli, new in 11.0
        {0x1C90, 0x1C90, 0x10D0},
        {0xA7BA, 0xA7BA, 0xA7BA},  // added after 11.0
        {0x0264, 0x0264, 0x0264},  // its capital came after 11.0
        {0x0401, 0x0401, 0x0451},
        {-1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_upper_codepoint(c.cp), c.upper) << std::hex << c.cp;
        EXPECT_EQ(to_lower_codepoint(c.cp), c.lower) << std::hex << c.cp;
    }
}

TEST(CaseMap, TablesAreSortedForTheSearch) {
    struct Table {
        const CaseMapping* table;
        uint32_t count;
    };
    for (auto [table, count] : {Table{upper_case_map, upper_case_map_count}, Table{lower_case_map, lower_case_map_count}}) {
        ASSERT_GT(count, 1000u);
        for (uint32_t i = 1; i < count; ++i) ASSERT_LT(table[i - 1].from, table[i].from);
    }
}

// The committed table is what the generator makes from this machine's Unicode data.
TEST(CaseMap, CommittedTableMatchesTheGenerator) {
    const char* source = std::getenv("QUILLOW_TEST_SOURCE");
    std::string root = std::string(source ? source : "tests") + "/..";
    TempFolder dir;
    std::string out = dir.path() + "/case_map_table.cpp";
    std::string command = "python3 '" + root + "/tools/generate_case_map.py' --out '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read_file_text(out), read_file_text(root + "/src/objects/case_map_table.cpp"));
}
