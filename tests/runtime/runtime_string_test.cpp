#include <gtest/gtest.h>

#include "runtime/runtime_string.h"

TEST(RuntimeString, ShortStringGrowsToHeapWithDoubledCapacity) {
    RuntimeString s(std::string(62, 'x'));
    EXPECT_FALSE(s.is_long());
    string_append(s, "y");
    EXPECT_TRUE(s.is_long());
    EXPECT_EQ(s.capacity(), 124u);
    EXPECT_EQ(s.view(), std::string(62, 'x') + "y");
}
