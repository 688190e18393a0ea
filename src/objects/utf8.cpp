/*
 * Converts between UTF-8 bytes and code points one at a time. utf8_decode reads a lead byte to
 * find the sequence length, checks the continuation bytes, and returns -1 for anything malformed.
 * utf8_append encodes a code point, and utf8_length counts decodes until the first -1.
 */
#include "objects/utf8.h"

const char* utf8_decode(const char* p, const char* end, int32_t& cp) {
    auto lead = static_cast<unsigned char>(*p);
    int extra;
    if (lead < 0x80) {
        cp = lead;
        return p + 1;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) {
        extra = 3, cp = lead & 0x07;
    } else {
        cp = -1;
        return p + 1;
    }
    // Fewer than extra + 1 bytes remain, so the cut-off sequence consumes the rest of the input.
    if (end - p <= extra) {
        cp = -1;
        return end;
    }
    bool valid = true;
    // Keeps assembling after a bad byte so the whole sequence is consumed. For C3 A9, cp = 0x03,
    // then (0x03 << 6) | 0x29 = 0xE9.
    for (int i = 1; i <= extra; ++i) {
        auto c = static_cast<unsigned char>(p[i]);
        if ((c & 0xC0) != 0x80) valid = false;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (!valid || (cp >= 0xD800 && cp <= 0xDFFF)) cp = -1;
    return p + 1 + extra;
}

void utf8_append(int32_t cp, RuntimeString& out) {
    char bytes[4];
    uint32_t n;
    // Negative input turns into a huge unsigned value, so -1 falls through to the final case and
    // appends nothing.
    auto c = static_cast<uint32_t>(cp);
    if (c < 0x80) {
        bytes[0] = char(c), n = 1;
    } else if (c < 0x800) {
        bytes[0] = char(0xC0 | c >> 6), bytes[1] = char(0x80 | (c & 0x3F)), n = 2;
    } else if (c < 0x10000) {
        bytes[0] = char(0xE0 | c >> 12), bytes[1] = char(0x80 | ((c >> 6) & 0x3F));
        bytes[2] = char(0x80 | (c & 0x3F)), n = 3;
    } else if (c <= 0x10FFFF) {
        bytes[0] = char(0xF0 | c >> 18), bytes[1] = char(0x80 | ((c >> 12) & 0x3F));
        bytes[2] = char(0x80 | ((c >> 6) & 0x3F)), bytes[3] = char(0x80 | (c & 0x3F)), n = 4;
    } else {
        return;
    }
    string_append(&out, bytes, n);
}

uint32_t utf8_length(const char* p, const char* end) {
    uint32_t n = 0;
    while (p < end) {
        int32_t cp;
        p = utf8_decode(p, end, cp);
        if (cp < 0) break;
        ++n;
    }
    return n;
}
