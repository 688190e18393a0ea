#pragma once
// A running frame for the screen and menu events, inside a fresh game folder: one update made
// (the frame is set up), the intro gone, and the records cleared; instances are made as the
// scripts make them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/active.h"
#include "support/frame_harness.h"
#include "support/temp_folder.h"

class ScreenTest : public ::testing::Test {
protected:
    TempFolder game_folder;
    InFolder inside{game_folder.path()};
    FrameHarness h;
    Frames& f = h.frame();
    TempFolder pictures;

    void SetUp() override {
        h.tick();
        destroy_all(f.instances_Intro_gamejam);
        // No screen yet: no event group on (the in-game events would place every unit, menu
        // buttons among them, on the board), no game mode, and no intro music (a first start of
        // the frame asks for it).
        f.group_title = 0;
        f.group_ingame = 0;
        f.group_editor = 0;
        set_num(f.instances_Data_general, 2, -1);
        set_num(f.instances_Data_ending, 5, 0);
        h.tick();
        h.clear_records();
    }

    // A new instance of the list's type at (x, y) in frame coordinates on layer 1.
    FrameObject* make(InstanceList& list, int32_t x = 0, int32_t y = 0) {
        FrameObject* o = create_instance(list, x, y, 1);
        EXPECT_NE(o, nullptr);
        return o;
    }

    // Gives the instance's type a solid w x h first frame with the hot spot at its top left, so
    // that its instances have a size the mouse can hit (the tests run without the image bank). A
    // menu button's three looks (directions 0 to 2: normal, hovered, pressed) all get it.
    void give_picture(FrameObject* o, int w, int h) {
        std::string file = pictures.path() + "/" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        std::vector<uint32_t> pixels(size_t(w * h), 0xFF808080u);
        ASSERT_NE(stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4), 0);
        auto* active = static_cast<Active*>(o);
        active->replace_frame(RuntimeString(file), 0, o->direction, 0, 0, 0, 0, 0, 0);
        for (int32_t look = 0; look <= 2; ++look)
            if (look != o->direction) active->replace_frame(RuntimeString(file), 0, look, 0, 0, 0, 0, 0, 0);
    }

    // The transition of that action code covers the screen this tick (its covered signal 1).
    void cover_for(double action) {
        set_num(f.instances_Data_general, 19, action);
        set_num(f.instances_Data_general, 17, 1);
    }

    std::vector<std::string> call_texts() const {
        std::vector<std::string> out;
        for (const RecordedCall& c : h.calls) out.push_back(c.text());
        return out;
    }
    int times_called(const std::string& text) const {
        std::vector<std::string> all = call_texts();
        return int(std::count(all.begin(), all.end(), text));
    }
    int times_named(const std::string& name) const {
        std::vector<std::string> all = h.call_names();
        return int(std::count(all.begin(), all.end(), name));
    }
};
