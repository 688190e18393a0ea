// Timed notices: letters and HUD texts tagged "timedmessage" age one step a tick and go at 160
// and 100; Control + J shows the version as such a notice.
#include <SDL.h>
#include <gtest/gtest.h>

#include "support/frame_harness.h"

namespace {

// Fixture whose helpers make tagged notices and tell whether one has left its list.
class TimedMessages : public ::testing::Test {
protected:
    FrameHarness h;
    Frames& f = h.frame();
    void SetUp() override { h.tick(); }

    // The string named by tag holds the text and number 14 holds the age; the object type chooses
    // between the letter (46) and the HUD text (311).
    FrameObject* notice(int type_id, int tag, const char* text, double age) {
        FrameObject* o = create_instance(type_id, 0, 0, 1);
        set_str(o, tag, RuntimeString(text));
        set_num(o, 14, age);
        return o;
    }
    // Destroyed (and perhaps freed already), or on its way out.
    static bool gone(InstanceList& list, FrameObject* o) {
        for (size_t i = 1; i < list.slots.size(); ++i)
            if (list.slots[i].instance == o) return o->flags & (object_destroyed | object_disappearing);
        return true;
    }
};

TEST_F(TimedMessages, LettersAndTextsLastTheirLifetimeInTicks) {
    struct Case {
        int type_id, tag;
        const char* text;
        double age;
        int ticks_to_go;  // 0: stays
    };
    // Type 46 lasts 160 ticks and type 311 lasts 100, and only an exact "timedmessage" in the
    // right string counts. In these rows only an age landing exactly on the lifetime removes a
    // notice: 150 goes after 10 ticks, while 161 and 0.5 never reach 160 and stay.
    const Case cases[] = {
        {46, 0, "timedmessage", 0, 160},  {46, 0, "timedmessage", 150, 10}, {46, 0, "timedmessage", 161, 0},
        {46, 0, "timedmessage", 0.5, 0},  {46, 0, "timedmessage ", 0, 0},   {46, 1, "timedmessage", 0, 0},
        {311, 1, "timedmessage", 0, 100}, {311, 0, "timedmessage", 0, 0},   {311, 1, "Timedmessage", 0, 0},
        // Untagged ones at the lifetime's age stay.
        {46, 0, "other", 160, 0},         {311, 1, "other", 100, 0},
    };
    std::vector<FrameObject*> made;
    for (const Case& c : cases) made.push_back(notice(c.type_id, c.tag, c.text, c.age));
    // 170 ticks covers the longest lifetime of 160 with room to spare. Each tick checks every
    // case, so a notice that goes early or late is caught.
    for (int t = 1; t <= 170; ++t) {
        h.tick();
        for (size_t i = 0; i < made.size(); ++i) {
            const Case& c = cases[i];
            bool expected_gone = c.ticks_to_go != 0 && t >= c.ticks_to_go;
            ASSERT_EQ(gone(f.instance_lists[c.type_id], made[i]), expected_gone) << "case " << i << " after " << t << " ticks";
        }
    }
    EXPECT_EQ(num(made[2], 14), 161 + 170) << "a notice past its lifetime keeps ageing";
    EXPECT_EQ(num(made[2], 8), 1) << "letters are marked as a notice's";
    EXPECT_EQ(num(made[4], 14), 0) << "untagged letters are not touched";
    EXPECT_EQ(num(made[4], 8), 0);
}

TEST_F(TimedMessages, ControlJShowsTheVersion) {
    h.press_key(SDLK_j);
    h.clear_records();
    h.tick();
    h.release_key(SDLK_j);
    h.tick();
    EXPECT_EQ(h.call_count("timedmessage"), 0) << "J alone";
    for (int i = 0; i < 2; ++i) {
        // Control is pressed again on the second pass while it is still held, so each new press of
        // J with Control down gives one notice.
        h.press_key(SDLK_LCTRL);
        h.press_key(SDLK_j);
        h.clear_records();
        h.tick();
        ASSERT_EQ(h.call_count("timedmessage"), 1);
        for (const RecordedCall& c : h.calls)
            if (c.name == "timedmessage") {
                EXPECT_EQ(c.text(), "timedmessage(string version: 481d)");
            }
        // Only J is let go, and the tick with Control still held makes no second notice.
        h.release_key(SDLK_j);
        h.clear_records();
        h.tick();
        EXPECT_EQ(h.call_count("timedmessage"), 0);
    }
}

}  // namespace
