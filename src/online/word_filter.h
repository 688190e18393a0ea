#pragma once
// The word filter for player-written text in downloaded levels: listed words are masked with
// '?' without changing the text's length.
//
// The list is src/online/data/filtered_words.txt; the build compiles it into
// match_filtered_word (tools/generate_game_code.py word_filter).
#include <cstdint>
#include <string_view>

#include "runtime/runtime_string.h"

// Entries of the compiled-in list.
extern const uint32_t filtered_word_count;

// Length of the longest entry matching text from position at on, or 0. Letters match either
// case; the end of the text matches no position; a byte of 128 or above is never accepted.
// Reads no character past the longest entry that could still match.
uint32_t match_filtered_word(std::string_view text, size_t at);

// The text with listed whole words (or runs of listed entries forming a whole word) and the
// signs # % @ \ { } replaced by '?'. The result stays valid until this thread's next call;
// the same text twice in a row is filtered once.
const RuntimeString& word_filter(const RuntimeString& text);

// Filters, in place, the values of the text keys (name, author, difficulty, subtitle, keys
// ending in "data") of a level data file's "key=value" lines. The size never changes.
void filter_level_data_text(char* data, uint64_t size);
