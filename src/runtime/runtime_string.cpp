/*
 * Implements both forms of RuntimeString. Text is sized through string_resize, which calls grow to
 * move short text onto the heap or to enlarge a long buffer, then writes the terminating zero.
 * Shrinking never returns a long string to the short form. Constructors and assignment forward to
 * the string_* functions. Moves copy all 64 bytes and reset the source to the empty short form, so
 * the source no longer refers to the buffer. Windows-1252 and UTF-16LE text can also be converted
 * to UTF-8.
 */
#include "runtime/runtime_string.h"

#include <algorithm>
#include <cstdlib>
#include <new>

const RuntimeString empty_string;

namespace {

void set_long_words(RuntimeString* s, uint32_t capacity, uint32_t length, char* buffer) {
    // Bit 0 set marks the long form, so capacity 124 is stored as 249.
    uint32_t word = capacity * 2 + 1;
    std::memcpy(s->bytes, &word, 4);
    std::memcpy(s->bytes + 4, &length, 4);
    std::memcpy(s->bytes + 8, &buffer, sizeof buffer);
}

void set_length(RuntimeString* s, uint32_t n) {
    if (s->is_long())
        std::memcpy(s->bytes + 4, &n, 4);
    else
        s->bytes[0] = static_cast<unsigned char>(n * 2);
}

char* allocate(size_t n) {
    char* p = static_cast<char*>(std::malloc(n));
    if (!p) throw std::bad_alloc();
    return p;
}

// Capacity growth shared by resize and reserve: at least n, at least double the old capacity.
// The capacity is stored as capacity * 2 + 1 in 32 bits, so it cannot pass max_capacity.
constexpr uint32_t max_capacity = 0x7FFFFFFFu;

void grow(RuntimeString* s, uint32_t n) {
    if (n > max_capacity) throw std::bad_alloc();
    // The new capacity is at least n, at least double the old capacity, and capped at
    // max_capacity: a short string (capacity 62) resized to 70 gets 124.
    uint32_t new_capacity = uint32_t(std::min<uint64_t>(std::max<uint64_t>(n, uint64_t(s->capacity()) * 2), max_capacity));
    if (s->is_long()) {
        // One byte past the capacity holds the terminating zero.
        char* p = static_cast<char*>(std::realloc(s->long_pointer(), size_t(new_capacity) + 1));
        if (!p) throw std::bad_alloc();
        set_long_words(s, new_capacity, s->long_length(), p);
    } else {
        uint32_t length = s->size();
        char* p = allocate(size_t(new_capacity) + 1);
        std::memcpy(p, s->bytes + 1, length + 1);
        set_long_words(s, new_capacity, length, p);
    }
}

}  // namespace

void string_init(RuntimeString* s) {
    // Length 0 in short form, then the zero that ends the empty text.
    s->bytes[0] = 0;
    s->bytes[1] = 0;
}

void string_destroy(RuntimeString* s) {
    if (s->is_long()) std::free(s->long_pointer());
    // The string is left as a valid empty string, so its storage may be reused or destroyed again.
    string_init(s);
}

void string_resize(RuntimeString* s, uint32_t n) {
    if (n == s->size()) return;
    if (n > s->capacity()) grow(s, n);
    set_length(s, n);
    // When n is 62, short text has room for this byte at bytes[63]; long text uses the extra byte
    // allocated past the capacity.
    s->data()[n] = 0;
}

void string_reserve(RuntimeString* s, uint32_t n) {
    if (s->capacity() < n) grow(s, n);
}

static void set_bytes(RuntimeString* s, const void* bytes, uint32_t n) {
    string_resize(s, n);
    if (n) std::memmove(s->data(), bytes, n);  // an empty view may carry a null pointer
}

void string_from_cstr(RuntimeString* s, const char* text) {
    string_init(s);
    set_bytes(s, text, uint32_t(std::strlen(text)));
}

void string_copy(RuntimeString* s, const RuntimeString* source) {
    string_init(s);
    set_bytes(s, source->data(), source->size());
}

void string_assign(RuntimeString* destination, const RuntimeString* source) {
    if (destination == source) return;
    set_bytes(destination, source->data(), source->size());
}

void string_append(RuntimeString* s, const void* bytes, uint32_t n) {
    if (n == 0) return;
    uint32_t old = s->size();
    // The bytes may lie inside s itself: keep the offset across a reallocation.
    const char* src = static_cast<const char*>(bytes);
    const char* start = s->data();
    // Any byte of the old buffer, terminator included, counts as inside; the offset is used only
    // when inside is true.
    bool inside = src >= start && src < start + s->capacity() + 1;
    size_t offset = src - start;
    string_resize(s, old + n);
    if (inside) src = s->data() + offset;
    std::memmove(s->data() + old, src, n);
}

bool string_equals(const RuntimeString* a, const RuntimeString* b) {
    uint32_t n = a->size();
    return n == b->size() && std::memcmp(a->data(), b->data(), n) == 0;
}

bool string_equals_cstr(const RuntimeString* s, const char* text) {
    // A C string that ends early (the string holds a zero byte there) is shorter, so not equal;
    // its bytes past that end are never read.
    uint32_t n = s->size();
    const char* d = s->data();
    for (uint32_t i = 0; i < n; ++i)
        if (d[i] != text[i] || text[i] == 0) return false;
    return text[n] == 0;
}

void string_concat(RuntimeString* result, const RuntimeString* a, const RuntimeString* b) {
    RuntimeString joined;
    string_resize(&joined, a->size() + b->size());
    std::memcpy(joined.data(), a->data(), a->size());
    std::memcpy(joined.data() + a->size(), b->data(), b->size());
    *result = std::move(joined);  // result may be a or b: both were read above
}

void string_concat_move(RuntimeString* result, const RuntimeString* a, RuntimeString* b) {
    uint32_t la = a->size(), lb = b->size();
    RuntimeString front;
    // When a and b are the same string, a's text is copied first, because b is overwritten in
    // place.
    if (a == b) string_copy(&front, a);
    const RuntimeString* first = a == b ? &front : a;
    // b's own buffer is reused: its text moves right by la and a's text goes in front, so a = "ab"
    // and b = "cd" leave "abcd" in b.
    string_resize(b, la + lb);
    std::memmove(b->data() + la, b->data(), lb);
    std::memcpy(b->data(), first->data(), la);
    if (result == b) return;
    // result may be a: its text has been copied already.
    string_destroy(result);
    // The 64 bytes are moved into result and b is reset, so the buffer has a single owner.
    std::memcpy(result->bytes, b->bytes, 64);
    string_init(b);
}

RuntimeString string_substr(const RuntimeString* s, uint32_t start, uint32_t count) {
    uint32_t length = s->size();
    // Start and count are clamped: "hello" from 3 for 10 gives "lo", and a start past the end
    // gives empty text.
    if (start > length) start = length;
    count = std::min(count, length - start);
    return RuntimeString(std::string_view(s->data() + start, count));
}

RuntimeString string_right(const RuntimeString* s, int32_t n) {
    uint32_t length = s->size();
    // A negative n gives empty text, and any n past the length gives the whole string.
    uint32_t k = n < 0 ? 0 : std::min<uint32_t>(uint32_t(n), length);
    return RuntimeString(std::string_view(s->data() + length - k, k));
}

// RAII members.
RuntimeString::RuntimeString(const char* text) { string_from_cstr(this, text); }
RuntimeString::RuntimeString(std::string_view text) {
    string_init(this);
    set_bytes(this, text.data(), uint32_t(text.size()));
}
RuntimeString::RuntimeString(const RuntimeString& other) { string_copy(this, &other); }
RuntimeString::RuntimeString(RuntimeString&& other) noexcept {
    // The source is reset after its 64 bytes are taken, so only this string frees a long buffer.
    std::memcpy(bytes, other.bytes, 64);
    string_init(&other);
}
RuntimeString& RuntimeString::operator=(const RuntimeString& other) {
    string_assign(this, &other);
    return *this;
}
RuntimeString& RuntimeString::operator=(RuntimeString&& other) noexcept {
    if (this != &other) {
        string_destroy(this);
        std::memcpy(bytes, other.bytes, 64);
        string_init(&other);
    }
    return *this;
}
RuntimeString& RuntimeString::operator=(std::string_view text) {
    RuntimeString copy(text);  // text may point into this string
    return *this = std::move(copy);
}
RuntimeString::~RuntimeString() { string_destroy(this); }

RuntimeString operator+(const RuntimeString& a, const RuntimeString& b) {
    RuntimeString r;
    string_concat(&r, &a, &b);
    return r;
}

// Windows-1252 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
static const uint16_t cp1252_high[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

static int encode_utf8(uint32_t cp, char* out) {
    if (cp < 0x80) { out[0] = char(cp); return 1; }
    if (cp < 0x800) { out[0] = char(0xC0 | cp >> 6); out[1] = char(0x80 | (cp & 0x3F)); return 2; }
    if (cp < 0x10000) {
        out[0] = char(0xE0 | cp >> 12); out[1] = char(0x80 | ((cp >> 6) & 0x3F)); out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | cp >> 18); out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F)); out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

void cp1252_to_utf8(const RuntimeString* source, RuntimeString* destination) {
    RuntimeString out;
    for (unsigned char c : source->view()) {
        // Bytes below 0x80 and from 0xA0 up keep their value as the code point; 0x80 to 0x9F look
        // up the table, so 0x80 becomes U+20AC, written as E2 82 AC.
        uint32_t cp = c < 0x80 || c >= 0xA0 ? c : cp1252_high[c - 0x80];
        // Undefined bytes are dropped, while a zero byte passes through as code point 0.
        if (cp == 0 && c != 0) continue;
        char buf[4];
        string_append(&out, buf, uint32_t(encode_utf8(cp, buf)));
    }
    *destination = std::move(out);
}

void utf16_to_utf8(const RuntimeString* source, RuntimeString* destination) {
    RuntimeString out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(source->data());
    size_t n = source->size();
    size_t i = 0;
    // Units are read little-endian, and a leading FF FE byte-order mark is skipped.
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) i = 2;
    // Each two input bytes give at most three output bytes, and a surrogate pair gives four for
    // four, so n * 2 is enough; the length is later trimmed to what was written.
    string_resize(&out, uint32_t(n * 2));
    uint32_t written = 0;
    while (n - i >= 2) {
        uint32_t unit = p[i] | p[i + 1] << 8;
        i += 2;
        uint32_t cp = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate with no following unit ends the conversion, and an odd last byte is
            // never read.
            if (n - i < 2) break;
            uint32_t next = p[i] | p[i + 1] << 8;
            i += 2;
            // 56613888 is 0xD800 * 1024 + 0xDC00 - 0x10000, so the pair D83D DE00 gives 0x1F600.
            cp = unit * 1024 + next - 56613888;
        }
        written += uint32_t(encode_utf8(cp, out.data() + written));
    }
    string_resize(&out, written);
    *destination = std::move(out);
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        // Only the text is lowered; the prefix is compared as given.
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}
