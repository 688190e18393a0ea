/*
 * Reads and writes INI text, and packs and unpacks a Huffman-coded byte form with an RC4 stream
 * layer. parse_ini_text splits the source into lines, converting a UTF-16 text that opens with FF
 * FE and dropping a UTF-8 byte-order mark. parse_line then reports each group line and each key
 * line to an IniLineHandler. ContentsBuilder is the handler that fills an IniContents, and
 * serialize_ini writes such contents back out. huffman_pack and huffman_unpack both call
 * build_huffman_tree on the same counts in the same order, so the reader rebuilds the writer's
 * tree from the stored table alone.
 */
#include "objects/ini_format.h"

#include <algorithm>
#include <cstring>

namespace {

// White space is the space and the bytes 0x09 to 0x0D (tab, line feed, vertical tab, form feed,
// carriage return).
bool is_ini_space(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Trims both ends; an all-space line becomes empty, which parse_line skips as blank.
std::string_view trim(std::string_view s) {
    while (!s.empty() && is_ini_space(s.back())) s.remove_suffix(1);
    while (!s.empty() && is_ini_space(s.front())) s.remove_prefix(1);
    return s;
}

// An inline comment is a ";" that directly follows white space.
bool comment_at(std::string_view s, size_t i) { return s[i] == ';' && i > 0 && is_ini_space(s[i - 1]); }

// Stops at an inline comment before it looks further. For example, in "a ;b=c" the comment at
// index 2 comes before '=', so the result is npos.
size_t find_separator(std::string_view line, char separator) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (comment_at(line, i)) return std::string_view::npos;
        if (line[i] == separator) return i;
    }
    return std::string_view::npos;
}

// Returns false for a bad line.
bool parse_line(std::string_view line, bool& have_group, RuntimeString& group, IniLineHandler& handler) {
    // A leading ';' or '#' is only seen as a comment after this trim, so indented comment lines
    // are also skipped.
    line = trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';' || line.starts_with("//")) return true;
    // The first ']' closes the name, and anything after it is ignored. The name is not trimmed, so
    // "[ a ]" names the group " a ". A " ;" before any ']' makes the line bad.
    if (line[0] == '[') {
        for (size_t i = 1; i < line.size(); ++i) {
            if (comment_at(line, i)) return false;
            if (line[i] == ']') {
                group = line.substr(1, i - 1);
                have_group = true;
                return handler.on_ini_line(group.view(), nullptr, {});
            }
        }
        return false;
    }
    // Key lines before the first group line are accepted but never reach the handler.
    if (!have_group) return true;
    size_t separator = find_separator(line, '=');
    // ':' is used only when no '=' comes before a comment. So "a:b=c" gives key "a:b" and value
    // "c".
    if (separator == std::string_view::npos) separator = find_separator(line, ':');
    if (separator == std::string_view::npos) return false;
    std::string_view key = line.substr(0, separator);
    while (!key.empty() && is_ini_space(key.back())) key.remove_suffix(1);
    std::string_view value = line.substr(separator + 1);
    while (!value.empty() && is_ini_space(value.front())) value.remove_prefix(1);
    // Starts at 1 because a comment needs space before it, and leading space is already gone. So
    // "k = ;x" keeps ";x" as its value.
    for (size_t i = 1; i < value.size(); ++i) {
        if (comment_at(value, i)) {
            value = value.substr(0, i);
            break;
        }
    }
    while (!value.empty() && is_ini_space(value.back())) value.remove_suffix(1);
    // The handler's result becomes this line's result, so a handler can mark a line as bad.
    return handler.on_ini_line(group.view(), &key, value);
}

// A group line creates its group even when it has no items. For a key, the value is set only when
// insert added the key, so the first value of a repeated key wins.
struct ContentsBuilder final : IniLineHandler {
    IniContents& contents;
    explicit ContentsBuilder(IniContents& c) : contents(c) {}
    bool on_ini_line(std::string_view group, const std::string_view* key, std::string_view value) override {
        IniGroup& items = contents[group];
        if (key) {
            auto [slot, added] = items.insert(*key);
            if (added) *slot = value;
        }
        return true;
    }
};

// Copies the pieces between CR and LF bytes, so "a\r\nb" is written as "ab". The loop runs to i ==
// size so that the last piece is flushed.
void append_without_line_breaks(RuntimeString& out, std::string_view text) {
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            string_append(out, text.substr(start, i - start));
            start = i + 1;
        }
    }
}

}  // namespace

// Line numbers start at 1. A UTF-16 source is converted into `converted`, which lives until the
// return, so `rest` never points into freed text.
int parse_ini_text(const RuntimeString& source, IniLineHandler& handler) {
    RuntimeString converted;
    const RuntimeString* text = &source;
    if (source.size() >= 2 && uint8_t(source.data()[0]) == 0xFF && uint8_t(source.data()[1]) == 0xFE) {
        utf16_to_utf8(&source, &converted);
        text = &converted;
    }
    std::string_view rest = text->view();
    bool have_group = false;
    RuntimeString group;
    int line_number = 0, first_bad = 0;
    while (!rest.empty()) {
        size_t end = rest.find_first_of("\r\n");
        std::string_view line = rest.substr(0, end);
        if (end == std::string_view::npos) {
            rest = {};
        } else {
            // A CR directly followed by LF is one break; a lone CR or LF is one break each. So
            // "a\r\rb" holds an empty second line.
            size_t skip = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n' ? 2 : 1;
            rest.remove_prefix(end + skip);
        }
        ++line_number;
        if (line_number == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        // Parsing goes on after a bad line; only the first bad line's number is kept, and 0 means
        // every line was accepted.
        if (!parse_line(line, have_group, group, handler) && first_bad == 0) first_bad = line_number;
    }
    return first_bad;
}

int parse_ini_into(const RuntimeString& text, IniContents& contents) {
    ContentsBuilder builder(contents);
    return parse_ini_text(text, builder);
}

// Groups and items come out in insertion order. Each group, even an empty one, is followed by a
// blank line.
RuntimeString serialize_ini(const IniContents& contents) {
    RuntimeString out;
    for (const auto& [name, items] : contents) {
        string_append(out, "[");
        append_without_line_breaks(out, name.view());
        string_append(out, "]\n");
        for (const auto& [key, value] : items) {
            append_without_line_breaks(out, key.view());
            string_append(out, "=");
            append_without_line_breaks(out, value.view());
            string_append(out, "\n");
        }
        string_append(out, "\n");
    }
    return out;
}

// ---- Huffman-packed form ----

namespace {

// Written first by huffman_pack and checked first by huffman_unpack.
constexpr uint32_t huffman_magic = 0xE482B83C;
// A damaged header must not make us allocate gigabytes.
constexpr uint32_t huffman_max_length = 8u << 20;

// Leaves carry the byte in value. For inner nodes value is 0, and child[0] and child[1] are the
// nodes reached by code bits 0 and 1.
struct HuffmanNode {
    uint64_t count;
    int child[2];  // -1 for a leaf
    uint8_t value;
};

// Builds the tree over the leaves (nodes 0..n-1, in list order); returns the root.
int build_huffman_tree(std::vector<HuffmanNode>& nodes) {
    // work is kept in order of falling count, so the two smallest are at the back. A merged node
    // goes after every entry whose count is at least its own. For counts 5, 3, 2: merge 2 and 3
    // into 5, which goes after the first 5; then merge those two into the root, 10. With one leaf
    // the loop is skipped and that leaf is the root; with no leaves the result is -1.
    std::vector<int> work(nodes.size());
    for (size_t i = 0; i < work.size(); ++i) work[i] = int(i);
    while (work.size() >= 2) {
        int a = work.back();
        int b = work[work.size() - 2];
        work.resize(work.size() - 2);
        HuffmanNode node{nodes[size_t(a)].count + nodes[size_t(b)].count, {a, b}, 0};
        nodes.push_back(node);
        int id = int(nodes.size() - 1);
        size_t at = work.size();
        while (at > 0 && nodes[size_t(work[at - 1])].count < node.count) --at;
        work.insert(work.begin() + ptrdiff_t(at), id);
    }
    return work.empty() ? -1 : work[0];
}

// Little-endian byte order, least significant byte first.
void append_u32(RuntimeString& out, uint32_t v) {
    char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    string_append(&out, b, 4);
}

}  // namespace

// The output is: magic, length, (symbol count - 1) as one byte, 5 bytes per symbol (count, then
// byte), then the code bits.
RuntimeString huffman_pack(const RuntimeString& text) {
    uint64_t counts[256] = {};
    for (unsigned char c : text.view()) ++counts[c];
    std::vector<std::pair<uint64_t, uint8_t>> order;
    for (int v = 0; v < 256; ++v)
        if (counts[v]) order.emplace_back(counts[v], uint8_t(v));
    // The stable sort keeps equal counts in rising byte order, so the table's order, and with it
    // the tree, is fixed by the text alone.
    std::stable_sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first > y.first; });

    std::vector<HuffmanNode> nodes;
    for (auto& [count, value] : order) nodes.push_back({count, {-1, -1}, value});
    int root = build_huffman_tree(nodes);

    // Codes, root first.
    std::vector<std::vector<uint8_t>> codes(256);
    // A depth-first walk that carries each node's path from the root. A lone-leaf root gets an
    // empty code, so a one-symbol text writes no code bits at all.
    std::vector<std::pair<int, std::vector<uint8_t>>> stack;
    if (root >= 0) stack.push_back({root, {}});
    while (!stack.empty()) {
        auto [id, path] = std::move(stack.back());
        stack.pop_back();
        const HuffmanNode& n = nodes[size_t(id)];
        if (n.child[0] < 0) {
            codes[n.value] = path;
            continue;
        }
        for (int bit = 0; bit < 2; ++bit) {
            auto p = path;
            p.push_back(uint8_t(bit));
            stack.push_back({n.child[bit], std::move(p)});
        }
    }

    RuntimeString out;
    append_u32(out, huffman_magic);
    append_u32(out, text.size());
    // The byte holds 0 to 255 for 1 to 256 symbols. huffman_unpack stops at length 0 before
    // reading it.
    char symbols = char(order.size() - 1);  // 0xFF for an empty text
    string_append(&out, &symbols, 1);
    for (auto& [count, value] : order) {
        append_u32(out, uint32_t(count));
        string_append(&out, &value, 1);
    }
    uint8_t byte = 0;
    int used = 0;
    for (unsigned char c : text.view()) {
        for (uint8_t bit : codes[c]) {
            // Bits fill each byte from bit 0 upward. For example, the codes 1, 0, 1 give the byte
            // 5.
            byte |= uint8_t(bit << used);
            if (++used == 8) {
                string_append(&out, &byte, 1);
                byte = 0;
                used = 0;
            }
        }
    }
    // The final partial byte is flushed, with its unused high bits left 0.
    if (used) string_append(&out, &byte, 1);
    return out;
}

// The work is bounded by the input: every code bit is read from it (none is made up past its
// end), and with two symbols or more each unpacked byte takes at least one bit, so the text is
// at most eight bytes per byte of code. One symbol has an empty code; its count, which the
// writer sets to the text's length, must say so.
bool huffman_unpack(std::string_view file, RuntimeString& text) {
    size_t pos = 0;
    // On short input this sets v to 0, moves pos to the end and returns false, so later reads also
    // fail.
    auto read_u32 = [&](uint32_t& v) {
        v = 0;
        if (file.size() - pos < 4) { pos = file.size(); return false; }
        std::memcpy(&v, file.data() + pos, 4);  // little-endian host
        pos += 4;
        return true;
    };
    // Reading past the end yields 0 and does not move pos.
    auto read_u8 = [&]() -> uint8_t { return pos < file.size() ? uint8_t(file[pos++]) : 0; };

    uint32_t magic;
    if (!read_u32(magic) || magic != huffman_magic) return false;
    uint32_t length;
    read_u32(length);
    // 8 << 20 is 8,388,608 bytes.
    if (length > huffman_max_length) return false;
    if (length == 0) {  // the empty text has no symbol table
        string_resize(&text, 0);
        return true;
    }
    if (pos == file.size()) return false;
    // n is 1 to 256, the inverse of the writer's count - 1.
    size_t n = size_t(read_u8()) + 1;
    // Each entry takes 5 bytes, so 3 symbols need 15 bytes.
    if (file.size() - pos < 5 * n) return false;  // cut off inside the symbol table
    std::vector<HuffmanNode> nodes;
    uint64_t total = 0;
    for (size_t i = 0; i < n; ++i) {
        uint32_t count;
        read_u32(count);
        // total is 64-bit, so adding up to 256 32-bit counts cannot overflow.
        total += count;
        nodes.push_back({count, {-1, -1}, read_u8()});
    }
    if (total != length) return false;  // the counts are the text's own
    int root = build_huffman_tree(nodes);
    std::string_view code = file.substr(pos);
    // With two or more symbols, each byte needs at least one bit. So a length of 100 needs at
    // least 13 code bytes (104 bits).
    if (nodes[size_t(root)].child[0] >= 0 && length > 8 * uint64_t(code.size())) return false;

    RuntimeString out;
    // The text is built apart from `text`, so on any failure the caller's text is left as it was.
    string_resize(&out, length);
    size_t bit = 0;
    const size_t bit_count = code.size() * 8;
    for (uint32_t i = 0; i < length; ++i) {
        int id = root;
        while (nodes[size_t(id)].child[0] >= 0) {
            if (bit == bit_count) return false;  // the code goes on past the input
            // Reads bit 0 of each byte first, matching the writer's order.
            id = nodes[size_t(id)].child[(uint8_t(code[bit / 8]) >> (bit % 8)) & 1];
            ++bit;
        }
        out.data()[i] = char(nodes[size_t(id)].value);
    }
    text = std::move(out);
    return true;
}

// RC4: the key schedule, then a keystream XORed over the text. The keystream restarts on each
// call, so one call with the same key undoes another. An empty key leaves the text as it is.
void rc4_crypt(RuntimeString& text, const RuntimeString& key) {
    if (key.empty()) return;
    uint8_t s[256];
    for (int i = 0; i < 256; ++i) s[i] = uint8_t(i);
    const unsigned char* k = reinterpret_cast<const unsigned char*>(key.data());
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + k[size_t(i) % key.size()]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    unsigned char* p = reinterpret_cast<unsigned char*>(text.data());
    for (uint32_t n = 0, i = 0, j = 0; n < text.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        p[n] ^= s[(s[i] + s[j]) & 0xFF];
    }
}
