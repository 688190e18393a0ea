#include "online/word_filter.h"

#include <cstring>
#include <string>

namespace {

bool is_word_char(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

const RuntimeString& word_filter(const RuntimeString& text) {
    thread_local RuntimeString memo_input;
    thread_local RuntimeString memo_output;
    thread_local bool memo_set = false;
    // Repeating the previous input returns the stored result without scanning again; the reference
    // points into this thread's memo.
    if (memo_set && text == memo_input) return memo_output;
    memo_set = true;
    memo_input = text;
    memo_output = text;

    char* out = memo_output.data();
    uint32_t size = memo_output.size();
    for (uint32_t i = 0; i < size; ++i) {
        switch (out[i]) {
        case '#': case '%': case '@': case '\\': case '{': case '}': out[i] = '?'; break;
        default: break;
        }
    }

    std::string scanned(out, size);  // matches look at the text as it stood before masking words
    std::string_view view(scanned);
    size_t p = 0;
    for (;;) {
        while (p < size && scanned[p] != 0 && !is_word_char(scanned[p])) ++p;
        // A NUL byte ends the scan even when the string's size runs further.
        if (p >= size || scanned[p] == 0) break;
        size_t total = 0;
        for (uint32_t m = match_filtered_word(view, p); m > 0; m = match_filtered_word(view, p + total))
            total += m;
        // Matches are chained from p. With entries "ab" and "cd", "abcd" totals 4 and is masked
        // when the next byte is no word character, while "abcde" is left whole and skipped.
        if (total > 0 && (p + total >= size || !is_word_char(scanned[p + total]))) {
            for (size_t k = p; k < p + total; ++k) out[k] = '?';
            p += total;
            continue;
        }
        while (p < size && is_word_char(scanned[p])) ++p;
    }
    return memo_output;
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// Keys whose values players write: "...data" (longer than four characters), and any leading
// part of name, author, difficulty or subtitle (the empty key included).
bool is_text_key(std::string_view key) {
    if (key.size() > 4 && key.ends_with("data")) return true;
    for (std::string_view word : {"name", "author", "difficulty", "subtitle"})
        if (key.size() <= word.size() && word.starts_with(key)) return true;
    return false;
}

}  // namespace

void filter_level_data_text(char* data, uint64_t size) {
    uint64_t end = 0;
    while (end < size && data[end] != 0) ++end;
    uint64_t line = 0;
    while (line < end) {
        uint64_t line_end = line;
        while (line_end < end && data[line_end] != '\n') ++line_end;
        // When the last line has no newline, next_line passes end and the loop stops.
        uint64_t next_line = line_end + 1;

        uint64_t key_start = line;
        while (key_start < line_end && is_blank(data[key_start])) ++key_start;
        uint64_t equals = key_start;
        while (equals < line_end && data[equals] != '=') ++equals;
        if (equals < line_end) {
            uint64_t key_end = equals;
            while (key_end > key_start && is_blank(data[key_end - 1])) --key_end;
            uint64_t value_start = equals + 1;
            while (value_start < line_end && is_blank(data[value_start])) ++value_start;
            // A key whose value is blank after the '=' is left alone.
            if (is_text_key(std::string_view(data + key_start, key_end - key_start)) && value_start < line_end) {
                RuntimeString value(std::string_view(data + value_start, line_end - value_start));
                const RuntimeString& filtered = word_filter(value);
                // word_filter keeps the length, so the copy covers exactly the value through the
                // line end, trailing blanks included.
                std::memcpy(data + value_start, filtered.data(), filtered.size());
            }
        }
        line = next_line;
    }
}
