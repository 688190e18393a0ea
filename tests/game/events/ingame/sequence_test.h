#pragma once
// The starting point of the tests of the in-game sequences and menus: a running level, the script
// calls of chosen functions as text, and what the numbered sound channels last started.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio/channels.h"
#include "game/events/events_fixture.h"

using Strings = std::vector<std::string>;

class SequenceTest : public RunningLevelTest {
protected:
    Frames& f = h.frame();
    // The controller of the intro, the completion and the ending sequences.
    InstanceList& ending() { return f.instances_Data_ending; }

    void SetUp() override {
        RunningLevelTest::SetUp();
        for (GameChannel& c : game_channels) c.sound_id = -1;
    }
    // The recorded calls of the named functions, in order, as text; the recorded calls are cleared
    // (not the rows and passes that ran).
    Strings calls_of(std::set<std::string> names) {
        Strings out;
        for (const RecordedCall& c : h.calls)
            if (names.count(c.name)) out.push_back(c.text());
        h.calls.clear();
        return out;
    }
    // The name of the sound the channel last started ("" for none since the set-up).
    static std::string sound_on(int channel) {
        int32_t id = game_channels[channel].sound_id;
        return id >= 0 && id < int32_t(std::size(sound_names)) ? sound_names[id] : "";
    }
    static void forget_sounds() {
        for (GameChannel& c : game_channels) c.sound_id = -1;
    }
    FrameObject* make(InstanceList& list, int32_t x = 0, int32_t y = 0, int32_t layer = 1) {
        FrameObject* o = create_instance(list, x, y, layer);
        EXPECT_NE(o, nullptr);
        return o;
    }
    // An instance's fixed value as the recording script writes the argument.
    static std::string number_arg(FrameObject* o) {
        std::ostringstream text;
        text.precision(17);
        text << "number " << fixed_value(o);
        return text.str();
    }
    static bool destroyed(const FrameObject* o) { return o->flags & (object_destroyed | object_disappearing); }
};
