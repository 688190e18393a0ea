#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "runtime/numbers.h"

namespace {

uint64_t bits_of(double x) {
    uint64_t b;
    std::memcpy(&b, &x, 8);
    return b;
}

double parse(std::string_view text) { return parse_number(text.data(), text.data() + text.size()); }

constexpr double inf = std::numeric_limits<double>::infinity();
// 10^308 as parse_number builds it: six times 1e50, then 1e8 (a few units off the nearest double).
constexpr double e308 = 1e50 * 1e50 * 1e50 * 1e50 * 1e50 * 1e50 * 1e8;

}  // namespace

TEST(Numbers, ParseNumber) {
    struct Case { std::string_view text; double expected; };
    const Case cases[] = {
        {"", 0},
        {"  -3.25e2", -325},
        {"1e400", e308},         // the exponent is clamped to 308
        {"2e400", inf},
        {"1e4294967297", e308},  // an exponent too long for 32 bits stays clamped, it does not wrap
        {"5.", 5},
        {"+", 0},
        {"0x10", 0},
        {"12ab", 12},
        {"abc", 0},
        {"   ", 0},
        {"\t7", 7},
        {".5", 0.5},
        {"1e", 1},
        {"1e+", 1},
        {"1e-", 1},
        {"25e-2", 25.0 / 100},
        {"2.5E3", 2500},
        {"-0.75", -0.75},
        {"0.123", 0.12300000000000001},  // digit by digit, not the nearest double to 0.123
        {"1e60", 1e50 * 1e8 * 10 * 10},  // 1e50, then 1e8, then tens
        {"123456789", 123456789},
    };
    for (const Case& c : cases) EXPECT_EQ(bits_of(parse(c.text)), bits_of(c.expected)) << c.text;

    EXPECT_EQ(bits_of(parse("-")), bits_of(-0.0));  // a lone minus sign is negative zero
    EXPECT_EQ(bits_of(parse(" -")), bits_of(-0.0));
}

TEST(Numbers, CarrierFormRoundTripsEveryBit) {
    const uint64_t patterns[] = {0x7FF8000000001234ull, 0xFFF0000000000001ull, bits_of(-0.0), bits_of(0.1),
                                 bits_of(-inf), 1};
    for (uint64_t pattern : patterns) {
        double x;
        std::memcpy(&x, &pattern, 8);
        RuntimeString carrier = number_to_carrier(x);
        ASSERT_EQ(carrier.size(), 10u);
        EXPECT_EQ(bits_of(string_to_number(carrier)), pattern);
    }
    // Ten bytes that do not start with 0x12 '4' are read as text.
    EXPECT_EQ(parse("1234567890"), 1234567890);
}

TEST(Numbers, StringToInt) {
    struct Case { const char* text; int32_t expected; };
    const Case cases[] = {
        {"", 0}, {"007", 7}, {"-12ab", -12}, {"-", 0}, {"+", 0}, {"  ", 0}, {"000", 0},
        {"+5", 5}, {" \t42", 42}, {"0 0 9", 9}, {"00-3", -3}, {"x1", 0},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"4294967297", 1},  // accumulates in 32 bits and wraps
    };
    for (const Case& c : cases) EXPECT_EQ(string_to_int(RuntimeString(c.text)), c.expected) << c.text;
}

TEST(Numbers, StringFromNumber) {
    struct Case { double x; const char* expected; };
    const Case cases[] = {
        {1, "1"},
        {0, "0"},
        {-0.0, "0"},
        {0.5, "0.5"},
        {2.000001, "2"},
        {-0.25, "-0.25"},
        {3000000000.0, "3.000000e+09"},
        {-3000000000.0, "-3.000000e+09"},
        {2147483647, "2147483647"},
        {0.123456, "0.12346"},
        {0.999999, "1"},
        {-0.000001, "-0"},     // rounds to zero but keeps its sign
        {0.015625, "0.01562"}, // exactly half way: an even digit stays
        {0.046875, "0.04688"}, // exactly half way: an odd digit rounds up
        {12.5, "12.5"},
        {inf, "inf"},
        {-inf, "-inf"},
        {std::nan(""), "nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(string_from_number(c.x).view(), c.expected) << c.x;
}

TEST(Numbers, StringFromInt) {
    EXPECT_EQ(string_from_int(-2147483647 - 1).view(), "-2147483648");
    EXPECT_EQ(string_from_int(2147483647).view(), "2147483647");
    EXPECT_EQ(string_from_int64(std::numeric_limits<int64_t>::min()).view(), "-9223372036854775808");
    struct Case { int32_t v; const char* expected; };
    for (Case c : {Case{0, "0"}, Case{9, "9"}, Case{10, "10"}, Case{99, "99"}, Case{100, "100"}, Case{-7, "-7"},
                   Case{12345, "12345"}})
        EXPECT_EQ(string_from_int(c.v).view(), c.expected);
}

TEST(Numbers, DoubleToShortest) {
    struct Case { double x; const char* expected; };
    const Case cases[] = {
        {0.1, "0.1"},
        {1e17, "1e+17"},
        {1e16, "10000000000000000"},
        {1.2345e-8, "1.2345e-8"},
        {1.5e-8, "1.5e-8"},
        {1e-7, "0.0000001"},
        {1.5e-7, "0.00000015"},
        {1e20, "1e+20"},
        {1.5, "1.5"},
        {100, "100"},
        {-2.5, "-2.5"},
        {9007199254740991.0, "9007199254740991"},
        {12345678901234568.0, "12345678901234568"},
        {1.2345678901234568e17, "1.2345678901234568e+17"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0, "0"},
        {-0.0, "-0"},
        {inf, "inf"},
        {-inf, "-inf"},
        {-std::nan(""), "nan"},
    };
    for (const Case& c : cases) EXPECT_EQ(double_to_shortest(c.x).view(), c.expected) << c.expected;
}
