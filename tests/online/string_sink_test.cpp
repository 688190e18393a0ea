/*
 * Checks that a sink writes at its position into a runtime string: appending grows the string,
 * past the inline capacity too, with a NUL kept after the end, while writing inside the length
 * overwrites in place and grows only by what runs past the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "online/string_sink.h"

TEST(StringSink, AppendsGrowsAndOverwrites) {
    RuntimeString body;
    StringSink sink{&body};
    string_sink_write(&sink, "head", 4);
    string_sink_write(&sink, "", 0);
    EXPECT_EQ(body.view(), "head");
    EXPECT_EQ(sink.position, 4u);

    std::string big(100, 'x');  // past the inline capacity
    string_sink_write(&sink, big.data(), big.size());
    EXPECT_EQ(body.size(), 104u);
    EXPECT_EQ(body.data()[104], 0);

    StringSink inside{&body, 1};  // inside the length: overwrites without growing
    string_sink_write(&inside, "EA", 2);
    EXPECT_EQ(body.size(), 104u);
    EXPECT_EQ(body.view().substr(0, 5), "hEAdx");

    StringSink across{&body, 102};
    string_sink_write(&across, "tail", 4);
    EXPECT_EQ(body.size(), 106u);
    EXPECT_EQ(body.view().substr(100), "xxtail");
}
