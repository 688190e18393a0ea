#pragma once
// The INI text format: groups of key = value items, the parser and the writer, and the
// Huffman-packed file form with its RC4 layer (options the game never switches on).
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/runtime_string.h"
#include "runtime/string_map.h"

// A string-keyed table that also remembers insertion order, so saved files keep the
// order in which their groups and items were read or added.
template <typename Value>
class OrderedStringMap {
public:
    Value* find(std::string_view key) {
        size_t* i = index_.find(key);
        return i ? &entries_[*i].second : nullptr;
    }
    const Value* find(std::string_view key) const { return const_cast<OrderedStringMap*>(this)->find(key); }
    std::pair<Value*, bool> insert(std::string_view key) {
        auto [i, added] = index_.insert(key, entries_.size());
        if (added) entries_.emplace_back(RuntimeString(key), Value());
        return {&entries_[*i].second, added};
    }
    Value& operator[](std::string_view key) { return *insert(key).first; }
    bool erase(std::string_view key) {
        size_t* i = index_.find(key);
        if (!i) return false;
        size_t at = *i;
        index_.erase(key);
        entries_.erase(entries_.begin() + ptrdiff_t(at));
        for (size_t k = at; k < entries_.size(); ++k) *index_.find(entries_[k].first.view()) = k;
        return true;
    }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<std::pair<RuntimeString, Value>> entries_;
    StringMap<size_t> index_;
};

using IniGroup = OrderedStringMap<RuntimeString>;
using IniContents = OrderedStringMap<IniGroup>;

// Receives the parsed lines: a group line has no key (key == nullptr).
struct IniLineHandler {
    virtual ~IniLineHandler() = default;
    virtual bool on_ini_line(std::string_view group, const std::string_view* key, std::string_view value) = 0;
};

// Parses the text line by line; returns the number of the first bad line, 0 when none.
int parse_ini_text(const RuntimeString& text, IniLineHandler& handler);

// Adds the parsed lines into contents: repeated groups merge, the first value of a repeated key wins.
int parse_ini_into(const RuntimeString& text, IniContents& contents);

// "[group]" LF, "key=value" LF per item, then an empty line, per group.
// A line break inside a group name, key or value would split the line: it is dropped.
RuntimeString serialize_ini(const IniContents& contents);

// The packed form: magic 0xE482B83C, unpacked length, symbol table, code bits.
RuntimeString huffman_pack(const RuntimeString& text);
// False (text untouched) for another magic, or a file whose table or code is cut off or does
// not agree with its length; its work is bounded by the file's size.
bool huffman_unpack(std::string_view file, RuntimeString& text);

void rc4_crypt(RuntimeString& text, const RuntimeString& key);
