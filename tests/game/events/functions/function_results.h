#pragma once
// What the tests of script functions share: the comma and equals parsers the start of the frame
// sets up.
#include <gtest/gtest.h>

#include "objects/data_objects.h"
#include "support/frame_harness.h"

// The delimiters of the frame's two parsers, as the start of the frame gives them.
inline void give_parser_delimiters(Frames& f) {
    auto give = [](InstanceList& list, const char* delimiter) {
        auto* parser = static_cast<StringParser*>(list.newest);
        ASSERT_NE(parser, nullptr);
        if (parser->delimiters.empty()) parser->add_delimiter(RuntimeString(delimiter));
    };
    give(f.instances_String_Parser_comma, ",");
    give(f.instances_String_Parser_equals, "=");
}
