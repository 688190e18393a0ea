#pragma once
// What the tests of script functions share: a list result that a loop or pass of another package
// fills, and the comma and equals parsers the start of the frame sets up.
#include <gtest/gtest.h>

#include <string>

#include "objects/data_objects.h"
#include "support/frame_harness.h"

// A table result filled by a loop body or pass that may still be a stand-in: while it is, the
// table is empty and the stand-in ran `passes` times; once it is built, the table is `filled`.
inline void expect_filled_by(const FrameHarness& h, const std::string& result, const std::string& body, int passes,
                             const std::string& filled) {
    int stand_in_calls = h.placeholder_calls(body);
    if (stand_in_calls >= 0) {
        EXPECT_EQ(stand_in_calls, passes) << body;
        EXPECT_EQ(result, "table {}") << body;
    } else {
        EXPECT_EQ(result, filled) << body;
    }
}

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
