// The event kit's helpers, where they decide more than they delegate.
#include <gtest/gtest.h>

#include <cmath>

#include "support/frame_harness.h"

namespace {

TEST(EventKit, FixedValuesNameOnlyInstancesOfTheFrame) {
    FrameHarness h;
    h.tick();
    Frames& f = h.frame();
    FrameObject* unit = create_instance_by_name(RuntimeString("object000"), 0, 0, 0);
    FrameObject* letter = create_instance_by_name(RuntimeString("Letter"), 0, 0, 0);
    FrameObject* going = create_instance_by_name(RuntimeString("object002"), 0, 0, 0);
    FrameObject* gone = create_instance_by_name(RuntimeString("object001"), 0, 0, 0);
    double stale = fixed_value(gone);
    gone->destroy();
    h.tick();
    // (A storage slot given back may be taken by the next instance made, which the old value
    // then names: nothing is made from here on.)
    going->destroy();  // still in its list until the next update

    EXPECT_EQ(frame_instance(fixed_value(unit)), unit);
    EXPECT_EQ(frame_instance(fixed_value(going)), going);
    for (double value : {stale, fixed_value(placeholder_instance), 0.0, 1.0, -fixed_value(unit), 0x1p600, double(NAN),
                         double(INFINITY)})
        EXPECT_EQ(frame_instance(value), nullptr) << value;

    // qualifier_1 holds the in-game units, not letters.
    EXPECT_EQ(held_instance(f.qualifier_1, fixed_value(unit)), unit);
    EXPECT_EQ(held_instance(f.qualifier_1, fixed_value(letter)), nullptr);
    EXPECT_EQ(held_instance(f.qualifier_1, stale), nullptr);
}

}  // namespace
