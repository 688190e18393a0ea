#pragma once
// RuntimeString: the one string type of the runtime and of the generated game code.
// A fixed 64-byte object: up to 62 bytes inline (short form), a heap buffer beyond that
// (long form). Text is bytes (UTF-8 by convention) and is always followed by a zero byte.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

struct RuntimeString {
    // Short form: bytes[0] = length * 2 (bit 0 clear), text from bytes[1].
    // Long form: u32 capacity * 2 + 1 at 0, u32 length at 4, heap pointer at 8.
    alignas(8) unsigned char bytes[64];

    static constexpr uint32_t short_capacity = 62;

    RuntimeString() { bytes[0] = 0; bytes[1] = 0; }
    RuntimeString(const char* text);
    RuntimeString(std::string_view text);
    RuntimeString(const RuntimeString& other);
    RuntimeString(RuntimeString&& other) noexcept;
    RuntimeString& operator=(const RuntimeString& other);
    RuntimeString& operator=(RuntimeString&& other) noexcept;
    RuntimeString& operator=(std::string_view text);
    RuntimeString& operator=(const char* text) { return *this = std::string_view(text); }
    ~RuntimeString();

    bool is_long() const { return bytes[0] & 1; }
    uint32_t size() const { return is_long() ? long_length() : bytes[0] >> 1; }
    bool empty() const { return size() == 0; }
    uint32_t capacity() const { return is_long() ? long_capacity_word() >> 1 : short_capacity; }
    char* data() { return is_long() ? long_pointer() : reinterpret_cast<char*>(bytes + 1); }
    const char* data() const { return is_long() ? long_pointer() : reinterpret_cast<const char*>(bytes + 1); }
    const char* c_str() const { return data(); }
    std::string_view view() const { return {data(), size()}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }

    // Raw access to the long form's words (the layout is part of the contract).
    uint32_t long_capacity_word() const { uint32_t w; std::memcpy(&w, bytes, 4); return w; }
    uint32_t long_length() const { uint32_t w; std::memcpy(&w, bytes + 4, 4); return w; }
    char* long_pointer() const { char* p; std::memcpy(&p, bytes + 8, sizeof p); return p; }

    // Found only through a RuntimeString operand, so they never make comparisons of other
    // string types ambiguous.
    friend bool operator==(const RuntimeString& a, const RuntimeString& b) { return a.view() == b.view(); }
    friend bool operator==(const RuntimeString& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const RuntimeString& a, const char* b) { return a.view() == std::string_view(b); }
    friend RuntimeString operator+(const RuntimeString& a, const RuntimeString& b);
};
static_assert(sizeof(RuntimeString) == 64, "RuntimeString is a fixed 64-byte object");
static_assert(alignof(RuntimeString) == 8);

// The shared empty string, for operations that have no string to return.
extern const RuntimeString empty_string;

// string_init, string_from_cstr and string_copy construct: the target is raw memory or holds
// nothing to free. The others work on live strings; string_concat and string_concat_move
// replace their result's old text (and free its buffer).
void string_init(RuntimeString* s);
void string_from_cstr(RuntimeString* s, const char* text);
void string_copy(RuntimeString* s, const RuntimeString* source);
void string_destroy(RuntimeString* s);
void string_resize(RuntimeString* s, uint32_t n);
void string_reserve(RuntimeString* s, uint32_t n);
void string_append(RuntimeString* s, const void* bytes, uint32_t n);
void string_assign(RuntimeString* destination, const RuntimeString* source);
bool string_equals(const RuntimeString* a, const RuntimeString* b);
bool string_equals_cstr(const RuntimeString* s, const char* text);
// The text begins with the prefix, its ASCII letters read as lower case (the prefix is lower case).
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);
void string_concat(RuntimeString* result, const RuntimeString* a, const RuntimeString* b);
void string_concat_move(RuntimeString* result, const RuntimeString* a, RuntimeString* b);
RuntimeString string_substr(const RuntimeString* s, uint32_t start, uint32_t count);
RuntimeString string_right(const RuntimeString* s, int32_t n);
void cp1252_to_utf8(const RuntimeString* source, RuntimeString* destination);
void utf16_to_utf8(const RuntimeString* source, RuntimeString* destination);

// Convenience overloads for C++ callers.
inline void string_append(RuntimeString& s, std::string_view text) { string_append(&s, text.data(), uint32_t(text.size())); }

