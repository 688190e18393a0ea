#pragma once
// The starting point of the tests of in-game bodies: a harness after its first update with the
// in-game group on, and the moves those tests make to set up instances. Base is the test class to
// build on (a test in a temporary folder, say), constructed before the harness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/active.h"
#include "support/frame_harness.h"

using Strings = std::vector<std::string>;

template <class Base = ::testing::Test>
class InGameTest : public Base {
protected:
    FrameHarness h;
    Frames& f = h.frame();

    void SetUp() override {
        Base::SetUp();
        h.tick();
        h.clear_records();  // what the start of the frame called
        f.group_ingame = 1;
    }
    // A new instance of the named type at (x, y) on layer 0.
    FrameObject* make(const char* type, int32_t x = 0, int32_t y = 0) {
        FrameObject* o = create_instance_by_name(RuntimeString(type), x, y, 0);
        EXPECT_NE(o, nullptr) << type;
        return o;
    }
    // The ending's finished blob (numbers 0 and 6 set), centred at (x, y) at the given scale.
    FrameObject* finished_blob(double x, double y, double scale) {
        FrameObject* blob = make("Ending_done_blob");
        set_num(blob, 0, 1);
        set_num(blob, 6, 1);
        set_num(blob, 3, x);
        set_num(blob, 4, y);
        set_num(blob, 5, scale);
        return blob;
    }
    // The instance's fixed value as script text.
    static std::string arg(FrameObject* o) { return lua_number(fixed_value(o)); }
    // A fixed value that names nothing: an instance's after the instance has gone. (Storage given
    // back is taken by the next instance made, which the value then names.)
    double stale_value() {
        FrameObject* gone = make("object001");
        double value = fixed_value(gone);
        gone->destroy();
        h.tick();
        return value;
    }
    // Runs the pass once for every selected instance of the list, as its starting event does, or
    // over every instance.
    template <class Selection>  // an InstanceList or a Qualifier
    void run_pass(const Selection& selection, FrameObject*& slot, void (Frames::*pass)()) {
        Frames& frame = f;
        for_each_selected(selection, slot, [&frame, pass] { (frame.*pass)(); });
    }
    void run_pass_over_all(InstanceList& list, FrameObject*& slot, void (Frames::*pass)()) {
        select_all(&list);
        run_pass(list, slot, pass);
    }
    // An action point apart from the sprite's position (the test game's pictures have none); it
    // holds until the sprite shows another picture.
    static void give_action_point(FrameObject* o, int32_t dx, int32_t dy) {
        Active* sprite = static_cast<Active*>(o);
        sprite->action_x = dx;
        sprite->action_y = dy;
    }
    // Destroyed, or playing its disappearing animation first.
    static bool destroyed(const FrameObject* o) { return o->flags & (object_destroyed | object_disappearing); }
};
