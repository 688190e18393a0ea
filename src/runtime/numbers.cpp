/*
 * Converts between numbers and text. parse_number reads an optional sign, digits, a fraction and
 * an exponent and stops at the first other byte, or it reads back the exact carrier form.
 * string_from_number shows up to five rounded decimals, or falls back to the C library's exponent
 * form for large values. double_to_shortest lays out the shortest round-trip digits. Integer text
 * is built by write_unsigned, which fills a buffer from its end.
 */
#include "runtime/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

double parse_number(const char* p, const char* end) {
    if (p == end) return 0;
    // This check comes before any whitespace is skipped: a 10-byte text starting with the marker
    // bytes that number_to_carrier writes holds the double's 8 raw bytes, which come back bit for
    // bit.
    if (end - p == 10 && p[0] == 0x12 && p[1] == '4') {
        double d;
        std::memcpy(&d, p + 2, 8);
        return d;
    }
    while (p != end && (*p == ' ' || *p == '\t')) ++p;
    if (p == end) return 0;
    double sign = 1;
    if (*p == '-' || *p == '+') {
        if (*p == '-') sign = -1;
        // A lone sign gives zero carrying that sign, so "-" parses as -0.
        if (++p == end) return 0.0 * sign;
    }
    double value = 0;
    while (p != end && *p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
    if (p == end) return value * sign;
    if (*p == '.') {
        ++p;
        double divisor = 10;
        while (p != end && *p >= '0' && *p <= '9') {
            value = value + (*p++ - '0') / divisor;
            divisor *= 10;
        }
        if (p == end) return value * sign;
    }
    // Any other byte ends the number and the rest is ignored, so "12px" gives 12.
    if (*p != 'e' && *p != 'E') return value * sign;
    if (++p == end) return value * sign;
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    uint32_t n = 0;
    while (p != end && *p >= '0' && *p <= '9') {
        n = n * 10 + uint32_t(*p++ - '0');
        if (n > 308) n = 309;  // clamped below; keeps the counter from wrapping
    }
    // Exponents are capped at 308, and the power is built from steps of 1e50, 1e8 and 10. For n =
    // 123 that is 1e50 twice, 1e8 twice and 10 seven times, giving 1e123.
    if (n > 308) n = 308;
    double power = 1;
    for (uint32_t i = 0; i < n / 50; ++i) power *= 1e50;
    for (uint32_t i = 0; i < (n % 50) / 8; ++i) power *= 1e8;
    for (uint32_t i = 0; i < (n % 50) % 8; ++i) power *= 10;
    return negative ? value / power * sign : value * power * sign;
}

double string_to_number(const RuntimeString& s) { return parse_number(s.data(), s.data() + s.size()); }

int32_t string_to_int(const RuntimeString& s) {
    const char* p = s.data();
    const char* end = p + s.size();
    while (p != end && (*p == ' ' || *p == '\t' || *p == '0')) ++p;
    if (p == end) return 0;
    uint32_t sign = 1;
    if (*p == '+' || *p == '-') {
        if (p + 1 == end) return 0;
        if (*p == '-') sign = uint32_t(-1);
        ++p;
    }
    uint32_t value = 0;
    while (p != end && *p >= '0' && *p <= '9') value = value * 10 + uint32_t(*p++ - '0');
    // Unsigned arithmetic wraps modulo 2^32, and multiplying by 0xFFFFFFFF negates: "-12" gives 12
    // * (2^32 - 1), which is -12 as int32.
    return int32_t(value * sign);
}

static const char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of v right to left ending at `end`; returns the first digit.
static char* write_unsigned(uint64_t v, char* end) {
    // Two digits per division: 1234 writes "34", then 12 takes the two-digit branch and writes
    // "12".
    while (v >= 100) {
        end -= 2;
        std::memcpy(end, digit_pairs + (v % 100) * 2, 2);
        v /= 100;
    }
    if (v >= 10) {
        end -= 2;
        std::memcpy(end, digit_pairs + v * 2, 2);
    } else {
        *--end = char('0' + v);
    }
    return end;
}

RuntimeString string_from_int64(int64_t value) {
    char buf[24];
    char* end = buf + sizeof buf;
    // Negating in unsigned arithmetic keeps INT64_MIN exact; its 19 digits and the sign fit in 24
    // bytes.
    uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    char* p = write_unsigned(magnitude, end);
    if (value < 0) *--p = '-';
    return RuntimeString(std::string_view(p, size_t(end - p)));
}

RuntimeString string_from_int(int32_t value) { return string_from_int64(value); }

RuntimeString string_from_number(double x) {
    double a = std::fabs(x);
    // NaN cannot be truncated to an integer; the C library shows it as it shows large values.
    if (a > 2147483647.0 || std::isnan(x)) {
        char buf[64];
        int n = std::snprintf(buf, sizeof buf, "%e", x);
        return RuntimeString(std::string_view(buf, size_t(n)));
    }
    // Below 2^31 the integer part converts exactly, and the fraction is scaled to five decimals:
    // 0.123456 gives t = 12345.6 and f = 12345.
    uint64_t i = uint64_t(a);
    double t = (a - double(i)) * 100000;
    uint32_t f = uint32_t(t);
    double diff = t - f;
    // A remainder above a half rounds up; an exact half rounds up only when f is odd or zero. A
    // carry to 100000 moves into the integer part, so 0.999999 shows as "1".
    if (diff > 0.5 || (diff == 0.5 && (f == 0 || (f & 1)))) {
        if (++f == 100000) {
            f = 0;
            ++i;
        }
    }
    char buf[32];
    char* end = buf + 24;
    char* p = write_unsigned(i, end);
    if (x < 0) *--p = '-';
    char* q = end;
    if (f != 0) {
        char frac[5];
        for (int k = 4; k >= 0; --k, f /= 10) frac[k] = char('0' + f % 10);
        int digits = 5;
        while (frac[digits - 1] == '0') --digits;
        *q++ = '.';
        std::memcpy(q, frac, size_t(digits));
        q += digits;
    }
    return RuntimeString(std::string_view(p, size_t(q - p)));
}

RuntimeString double_to_shortest(double x) {
    if (std::isnan(x)) return RuntimeString("nan");
    if (std::isinf(x)) return RuntimeString(x < 0 ? "-inf" : "inf");
    if (x == 0) return RuntimeString(std::signbit(x) ? "-0" : "0");

    // Shortest round-trip significand and exponent.
    char sci[64];
    // to_chars without a precision gives the shortest digits that read back to the same double, as
    // d.ddde±XX; "1.25e+02" gives digits "125" and exponent 2.
    auto result = std::to_chars(sci, sci + sizeof sci, std::fabs(x), std::chars_format::scientific);
    std::string_view text(sci, size_t(result.ptr - sci));
    size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    int exponent10 = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent10);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int d = int(digits.size());
    int k = exponent10 + 1;  // position of the decimal point counted from the first digit

    std::string_view all(digits);
    std::string out = x < 0 ? "-" : "";
    // Exponent form is used outside these bounds: 1e20 has k = 21 and shows as "1e+20". Otherwise
    // 0.00125 (k = -2) is padded to "0.00125", and 125000 (k = 6, d = 3) gets three zeros
    // appended.
    if (k < -6 || k > 17) {
        out += all[0];
        if (d > 1) out.append(".").append(all.substr(1));
        out += 'e';
        out += k - 1 < 0 ? '-' : '+';
        out += std::to_string(std::abs(k - 1));
    } else if (k <= 0) {
        out.append("0.").append(size_t(-k), '0').append(all);
    } else if (k >= d) {
        out.append(all).append(size_t(k - d), '0');
    } else {
        out.append(all.substr(0, size_t(k))).append(".").append(all.substr(size_t(k)));
    }
    return RuntimeString(out);
}

RuntimeString number_to_carrier(double x) {
    char buf[10] = {0x12, '4'};
    std::memcpy(buf + 2, &x, 8);
    return RuntimeString(std::string_view(buf, 10));
}

int32_t truncate_to_int32(double value) {
    // Both bounds lie one past the int32 range, so -2147483648.5 still truncates to INT32_MIN, and
    // NaN fails both tests.
    return value > -2147483649.0 && value < 2147483648.0 ? int32_t(value) : INT32_MIN;
}
