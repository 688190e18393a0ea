#include "online/word_filter.h"

#include <array>
#include <bitset>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"

namespace {

// The list compiled into a decision table: state 0 is the start, each state has one step per
// ASCII character (upper-case letters are folded before the step), -1 is "no entry goes on".
// A state sits at one distance from the start; accept is that distance when an entry ends
// there, else 0.
struct FilterMachine {
    std::vector<std::array<int32_t, 128>> next;
    std::vector<uint8_t> accept;
};

using Position = std::bitset<128>;
using Entry = std::vector<Position>;

FilterMachine machine;
std::once_flag machine_loaded;
bool list_given = false;

unsigned char fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

bool is_word_char(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// One line of the list file; false for a line that is not a valid entry.
bool parse_entry(std::string_view line, Entry& entry) {
    entry.clear();
    for (size_t i = 0; i < line.size(); ++i) {
        Position position;
        if (line[i] == '[') {
            size_t close = line.find(']', i + 1);
            if (close == std::string_view::npos || close == i + 1) return false;
            for (size_t k = i + 1; k < close; ++k) position.set(fold(line[k]) & 0x7F);
            for (size_t k = i + 1; k < close; ++k)
                if (static_cast<unsigned char>(line[k]) >= 128) return false;
            i = close;
        } else {
            auto c = static_cast<unsigned char>(line[i]);
            if (c >= 128 || c == 0) return false;
            position.set(fold(c));
        }
        entry.push_back(position);
    }
    return entry.size() >= 3 && entry.size() <= filtered_word_max_length;
}

// Subset construction: a state is the set of entries still matching at its distance.
FilterMachine compile(const std::vector<Entry>& entries) {
    FilterMachine built;
    using Key = std::vector<uint32_t>;  // distance, whether an entry ends here, the entries going on
    std::map<Key, int32_t> known;
    std::vector<Key> pending;

    Key start{0, 0};
    for (uint32_t e = 0; e < entries.size(); ++e) start.push_back(e);
    known[start] = 0;
    built.next.push_back({});
    built.next[0].fill(-1);
    built.accept.push_back(0);
    pending.push_back(start);

    while (!pending.empty()) {
        Key from = std::move(pending.back());
        pending.pop_back();
        int32_t from_id = known[from];
        uint32_t distance = from[0];
        for (unsigned c = 0; c < 128; ++c) {
            if (c >= 'A' && c <= 'Z') continue;
            Key to{distance + 1, 0};
            bool ends = false;
            for (size_t k = 2; k < from.size(); ++k) {
                const Entry& entry = entries[from[k]];
                if (distance >= entry.size() || !entry[distance].test(c)) continue;
                if (entry.size() == distance + 1)
                    ends = true;
                else
                    to.push_back(from[k]);
            }
            if (to.size() == 2 && !ends) continue;
            to[1] = ends;
            auto [found, added] = known.try_emplace(to, int32_t(built.next.size()));
            if (added) {
                built.next.push_back({});
                built.next.back().fill(-1);
                built.accept.push_back(ends ? uint8_t(distance + 1) : 0);
                pending.push_back(to);
            }
            built.next[from_id][c] = found->second;
        }
    }
    return built;
}

uint32_t build_machine(std::string_view list_text) {
    std::vector<Entry> entries;
    Entry entry;
    size_t line_start = 0;
    while (line_start < list_text.size()) {
        size_t end = list_text.find('\n', line_start);
        if (end == std::string_view::npos) end = list_text.size();
        std::string_view line = list_text.substr(line_start, end - line_start);
        line_start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        if (parse_entry(line, entry))
            entries.push_back(entry);
        else
            log_line("Word filter: entry refused: ", line);
    }
    machine = compile(entries);
    return uint32_t(entries.size());
}

void load_list_file() {
    if (list_given) return;
    RuntimeString text;
    if (!file_exists(word_filter_list_path) || !read_whole_file(word_filter_list_path, text, true)) {
        log_line("Word filter: no list at ", word_filter_list_path);
        build_machine("");
        return;
    }
    uint32_t count = build_machine(text.view());
    log_line("Word filter: ", count, " entries");
}

const FilterMachine& filter_machine() {
    std::call_once(machine_loaded, load_list_file);
    return machine;
}

}  // namespace

uint32_t set_filtered_words(std::string_view list_text) {
    list_given = true;
    return build_machine(list_text);
}

uint32_t match_filtered_word(std::string_view text, size_t at) {
    const FilterMachine& m = filter_machine();
    int32_t state = 0;
    uint32_t longest = 0;
    for (size_t i = at; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 128) break;
        state = m.next[state][fold(c)];
        if (state < 0) break;
        if (m.accept[state]) longest = m.accept[state];
    }
    return longest;
}

const RuntimeString& word_filter(const RuntimeString& text) {
    thread_local RuntimeString memo_input;
    thread_local RuntimeString memo_output;
    thread_local bool memo_set = false;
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
        if (p >= size || scanned[p] == 0) break;
        size_t total = 0;
        for (uint32_t m = match_filtered_word(view, p); m > 0; m = match_filtered_word(view, p + total))
            total += m;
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
            if (is_text_key(std::string_view(data + key_start, key_end - key_start)) && value_start < line_end) {
                RuntimeString value(std::string_view(data + value_start, line_end - value_start));
                const RuntimeString& filtered = word_filter(value);
                std::memcpy(data + value_start, filtered.data(), filtered.size());
            }
        }
        line = next_line;
    }
}
