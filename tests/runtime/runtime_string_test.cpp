#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/runtime_string.h"
#include "runtime/string_map.h"

namespace {

RuntimeString bytes_of(std::vector<unsigned char> b) {
    return RuntimeString(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

uint32_t word_at(const RuntimeString& s, int offset) {
    uint32_t w;
    std::memcpy(&w, s.bytes + offset, 4);
    return w;
}

}  // namespace

TEST(RuntimeString, ShortAndLongFormsHaveTheFixedByteLayout) {
    static_assert(sizeof(RuntimeString) == 64 && alignof(RuntimeString) == 8);
    RuntimeString empty;
    EXPECT_EQ(empty.bytes[0], 0);
    EXPECT_EQ(empty.bytes[1], 0);

    RuntimeString s("abc");
    EXPECT_EQ(s.bytes[0], 6);  // length * 2, bit 0 clear
    EXPECT_EQ(std::memcmp(s.bytes + 1, "abc", 4), 0);  // text and its zero byte inline

    RuntimeString l(std::string(100, 'x'));
    EXPECT_EQ(word_at(l, 0), 124u * 2 + 1);  // capacity: twice the inline 62
    EXPECT_EQ(word_at(l, 4), 100u);
    char* p;
    std::memcpy(&p, l.bytes + 8, sizeof p);
    EXPECT_EQ(p, l.data());
    EXPECT_EQ(p[100], 0);
}

TEST(RuntimeString, GrowthKeepsTextAndFollowsTheCapacityRules) {
    // A 62-byte string stays inline; one more byte moves it to a heap buffer of capacity 124.
    RuntimeString s(std::string(62, 'x'));
    EXPECT_FALSE(s.is_long());
    string_append(s, "y");
    EXPECT_TRUE(s.is_long());
    EXPECT_EQ(s.capacity(), 124u);
    EXPECT_EQ(s.view(), std::string(62, 'x') + "y");

    // Growth doubles unless the request is larger; a long string stays long when it shrinks.
    string_resize(&s, 130);
    EXPECT_EQ(s.capacity(), 248u);
    string_resize(&s, 600);
    EXPECT_EQ(s.capacity(), 600u);
    string_resize(&s, 5);
    EXPECT_TRUE(s.is_long());
    EXPECT_EQ(s.capacity(), 600u);
    EXPECT_EQ(s.view(), "xxxxx");
    EXPECT_EQ(s.c_str()[5], 0);

    // Resizing to the current length does not even rewrite the terminator.
    s.data()[5] = '!';
    string_resize(&s, 5);
    EXPECT_EQ(s.data()[5], '!');

    // Reserve moves a short string to the heap with its text and keeps the length.
    RuntimeString r("hello");
    string_reserve(&r, 70);
    EXPECT_TRUE(r.is_long());
    EXPECT_EQ(r.capacity(), 124u);
    EXPECT_EQ(r.view(), "hello");
}

TEST(RuntimeString, AppendsItsOwnTextAcrossAReallocation) {
    RuntimeString s(std::string(40, 'a'));
    string_append(&s, s.data(), s.size());  // 80 bytes: the source moves to the heap midway
    EXPECT_EQ(s.view(), std::string(80, 'a'));
    string_append(&s, s.data() + 70, 10);
    EXPECT_EQ(s.size(), 90u);

    RuntimeString empty_view{std::string_view()};  // null data, zero length
    string_append(&empty_view, nullptr, 0);
    EXPECT_TRUE(empty_view.empty());
}

TEST(RuntimeString, Equality) {
    RuntimeString long_empty(std::string(80, 'z'));
    string_resize(&long_empty, 0);
    struct Case { RuntimeString a, b; bool equal; };
    const Case cases[] = {
        {"abcd", "abce", false},
        {"abc", "abcd", false},
        {"", long_empty, true},
        {RuntimeString(std::string(70, 'q')), RuntimeString(std::string(70, 'q')), true},
        {bytes_of({'a', 0, 'b'}), bytes_of({'a', 0, 'b'}), true},
        {bytes_of({'a', 0, 'b'}), bytes_of({'a', 0, 'c'}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(string_equals(&c.a, &c.b), c.equal) << c.a.view() << " / " << c.b.view();
}

TEST(RuntimeString, EqualsCstrComparesTheWholeCString) {
    RuntimeString abc("abc"), empty;
    EXPECT_TRUE(string_equals_cstr(&abc, "abc"));
    EXPECT_FALSE(string_equals_cstr(&abc, "abcd"));
    EXPECT_FALSE(string_equals_cstr(&abc, "ab"));
    EXPECT_TRUE(string_equals_cstr(&empty, ""));
    EXPECT_FALSE(string_equals_cstr(&empty, "a"));

    // A zero byte inside the string: the C string "a" ends there and is not read beyond it
    // (an exact-size heap copy lets the address checker see any read past its end).
    RuntimeString embedded = bytes_of({'a', 0, 'b'});
    char* text = static_cast<char*>(std::malloc(2));
    std::memcpy(text, "a", 2);
    EXPECT_FALSE(string_equals_cstr(&embedded, text));
    std::free(text);
}

TEST(RuntimeString, ConcatAndConcatMove) {
    const std::string long_a(50, 'a'), long_b(50, 'b');
    RuntimeString a(long_a), b(long_b), result("old");
    string_concat(&result, &a, &b);
    EXPECT_EQ(result.view(), long_a + long_b);
    string_concat(&result, &result, &a);  // result is also an operand
    EXPECT_EQ(result.view(), long_a + long_b + long_a);

    // concat_move builds in b's buffer and hands that buffer to the result.
    RuntimeString tail(std::string(200, 'b'));
    string_resize(&tail, 20);
    const char* buffer = tail.data();
    RuntimeString moved(std::string(100, 'r'));  // its old buffer must be released
    string_concat_move(&moved, &a, &tail);
    EXPECT_EQ(moved.view(), long_a + std::string(20, 'b'));
    EXPECT_EQ(moved.data(), buffer);
    EXPECT_TRUE(tail.empty());

    RuntimeString x("xy"), y("12");
    string_concat_move(&x, &x, &y);  // result is a
    EXPECT_EQ(x.view(), "xy12");
    EXPECT_TRUE(y.empty());
    RuntimeString p("pq"), q("34");
    string_concat_move(&q, &p, &q);  // result is b
    EXPECT_EQ(q.view(), "pq34");
    RuntimeString same(std::string(40, 's'));
    RuntimeString doubled;
    string_concat_move(&doubled, &same, &same);  // a is b
    EXPECT_EQ(doubled.view(), std::string(80, 's'));
}

TEST(RuntimeString, SubstrAndRight) {
    RuntimeString s("hello world");
    struct Case { int32_t n; const char* expected; };
    for (Case c : {Case{-1, ""}, Case{0, ""}, Case{5, "world"}, Case{11, "hello world"}, Case{50, "hello world"}})
        EXPECT_EQ(string_right(&s, c.n).view(), c.expected) << c.n;
    EXPECT_EQ(string_substr(&s, 6, 3).view(), "wor");
    EXPECT_EQ(string_substr(&s, 6, 0xFFFFFFFFu).view(), "world");
    EXPECT_EQ(string_substr(&s, 11, 4).view(), "");
}

TEST(TextEncodings, Cp1252ToUtf8) {
    struct Case { std::vector<unsigned char> in, out; };
    const Case cases[] = {
        {{0x80}, {0xE2, 0x82, 0xAC}},
        {{0xE9}, {0xC3, 0xA9}},
        {{0x81}, {}},
        {{'a', 0x8D, 0x8F, 0x90, 0x9D, 'b'}, {'a', 'b'}},
        {{0x9F, 0xA0}, {0xC5, 0xB8, 0xC2, 0xA0}},
        {{'x', 0x00, 'y'}, {'x', 0x00, 'y'}},
        {{0x99}, {0xE2, 0x84, 0xA2}},
    };
    for (const Case& c : cases) {
        RuntimeString in = bytes_of(c.in), out("stale");
        cp1252_to_utf8(&in, &out);
        EXPECT_EQ(out, bytes_of(c.out)) << int(c.in[0]);
    }
}

TEST(TextEncodings, Utf16ToUtf8) {
    struct Case { std::vector<unsigned char> in, out; };
    const Case cases[] = {
        {{}, {}},
        {{0xFF, 0xFE, 0x41, 0x00}, {'A'}},
        {{0x3D, 0xD8, 0x00, 0xDE}, {0xF0, 0x9F, 0x98, 0x80}},   // D83D DE00
        {{0x41, 0x00, 0x3D, 0xD8}, {'A'}},                      // a lone high surrogate at the end
        {{0x41, 0x00, 0x42}, {'A'}},                            // an odd last byte
        {{0xE9, 0x00, 0xAC, 0x20}, {0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
        {{0x00, 0xDC}, {0xED, 0xB0, 0x80}},                     // an unpaired low surrogate is kept
        {{0x00, 0xD8, 0x41, 0x00}, {0xE2, 0x91, 0x81}},         // the unit after a high surrogate is taken as it is
        {{0xFF, 0xFE}, {}},
    };
    for (const Case& c : cases) {
        RuntimeString in = bytes_of(c.in), out("stale");
        utf16_to_utf8(&in, &out);
        EXPECT_EQ(out, bytes_of(c.out)) << c.in.size();
    }
}

TEST(StringMap, HashesWithFnv1a) {
    EXPECT_EQ(string_hash(""), 0xCBF29CE484222325ull);
    EXPECT_EQ(string_hash("a"), 0xAF63DC4C8601EC8Cull);
    EXPECT_EQ(string_hash("foobar"), 0x85944171F73967E8ull);
}

TEST(StringMap, GrowsPastLoadFactorOneAndKeepsEveryEntry) {
    StringMap<int> map;
    EXPECT_EQ(map.bucket_count(), 8u);
    for (int i = 0; i < 8; ++i) map.insert("key" + std::to_string(i), i);
    EXPECT_EQ(map.bucket_count(), 8u);
    map.insert("key8", 8);
    EXPECT_EQ(map.bucket_count(), 16u);

    for (int i = 9; i < 200; ++i) map["key" + std::to_string(i)] = i;
    EXPECT_EQ(map.size(), 200u);
    EXPECT_EQ(map.bucket_count(), 256u);
    EXPECT_FALSE(map.insert("key5", 99).second);
    for (int i = 0; i < 200; i += 2) EXPECT_TRUE(map.erase("key" + std::to_string(i)));
    EXPECT_FALSE(map.erase("key0"));
    for (int i = 0; i < 200; ++i) {
        const int* v = map.find("key" + std::to_string(i));
        if (i % 2) {
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(*v, i);
        } else {
            EXPECT_EQ(v, nullptr);
        }
    }
    EXPECT_EQ(map.find("Key1"), nullptr);  // keys are compared exactly
}
