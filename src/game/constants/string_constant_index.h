#pragma once
// The string constants by their text, for tests and tools. The game code names every constant
// directly (game/constants/string_constants.h, generated) and never looks one up by text.

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/runtime_string.h"

// The four files the constants are generated into.
enum class ConstantFile : uint8_t { pool1 = 1, pool2, pool3, object_names };

struct StringConstantEntry {
    const RuntimeString* constant;
    ConstantFile file;
    std::string_view text;  // the literal as the data tables give it
};

// Every constant once: the pool files in order, then the object names by type id.
std::span<const StringConstantEntry> string_constant_index();

// The pool constant whose text is exactly `text` (bytes, case included), or null.
const RuntimeString* find_string_constant(std::string_view text);

// The object-name constant whose text is exactly `text`, or null.
const RuntimeString* find_object_name_constant(std::string_view text);
