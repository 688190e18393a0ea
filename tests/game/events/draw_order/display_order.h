#pragma once
// The tests' view of the drawing order: the named instances of a fixture as a layer's display list
// holds them, back to front, at the end of a tick or at a chosen call of the tick dispatcher.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/events/events_fixture.h"

using Names = std::vector<std::string>;

// A running frame with every event group off, so that only the ungated events act, and the
// instances a test makes, by name.
class LayerOrderTest : public EventTest {
protected:
    Frames& f = h.frame();
    std::map<const FrameObject*, std::string> names;
    std::vector<FrameObject*> made;  // in the order made

    void SetUp() override {
        start();
        f.group_ingame = f.group_title = f.group_editor = 0;
    }
    FrameObject* make(const std::string& name, const char* type, int32_t layer = 0) {
        FrameObject* o = create_instance_by_name(RuntimeString(type), 0, 0, layer);
        EXPECT_NE(o, nullptr) << type;
        names[o] = name;
        made.push_back(o);
        return o;
    }
    // Stacks the instances made in the order made (or its reverse), in front of the rest of
    // their layers.
    void restack(bool reversed = false) {
        if (reversed)
            for (auto o = made.rbegin(); o != made.rend(); ++o) move_to_front(*o);
        else
            for (FrameObject* o : made) move_to_front(o);
    }
    // The named instances of the layer, back to front.
    Names order(int32_t layer) {
        Names out;
        Layer& l = f.layers[size_t(layer)];
        for (FrameObject* o = l.first(); o && o != &l.display; o = o->next) {
            auto named = names.find(o);
            if (named != names.end()) out.push_back(named->second);
        }
        return out;
    }
};
