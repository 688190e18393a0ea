#pragma once
// The word filter for player-written text in downloaded levels: listed words are masked with
// '?' without changing the text's length.
//
// The list comes from the data file "./Data/wordfilter.txt", one entry per line. Each
// character of an entry is one position; "[...]" is one position that accepts any of the
// characters inside the brackets ("b[a4]d"). Letters match either case. Lines that are empty or
// begin with '#' are skipped; an entry must have 3 to 23 positions. Without the file the list
// is empty and only the six masked signs are replaced.
#include <cstdint>
#include <string_view>

#include "runtime/runtime_string.h"

inline constexpr const char* word_filter_list_path = "./Data/wordfilter.txt";
inline constexpr uint32_t filtered_word_max_length = 23;

// Replaces the list by the entries of list_text (the data file's format); the file is then no
// longer read. Returns how many entries were taken. Not while another thread filters.
uint32_t set_filtered_words(std::string_view list_text);

// Length of the longest entry matching text from position at on, or 0. The end of the text
// matches no position; a byte of 128 or above is never accepted.
uint32_t match_filtered_word(std::string_view text, size_t at);

// The text with listed whole words (or runs of listed entries forming a whole word) and the
// signs # % @ \ { } replaced by '?'. The result stays valid until this thread's next call;
// the same text twice in a row is filtered once.
const RuntimeString& word_filter(const RuntimeString& text);

// Filters, in place, the values of the text keys (name, author, difficulty, subtitle, keys
// ending in "data") of a level data file's "key=value" lines. The size never changes.
void filter_level_data_text(char* data, uint64_t size);
