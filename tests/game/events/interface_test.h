#pragma once
// The starting point of the tests of the interface events: a harness after its first update with
// every event group off (these events test none), and what those tests need to see their effects:
// pictures with a size for the mouse to find, a palette with colours, the sounds played and the
// text commands queued.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "audio/channels.h"
#include "game/events/in_game_test.h"
#include "objects/active.h"
#include "objects/data_objects.h"
#include "objects/keki_text.h"
#include "objects/random.h"
#include "platform/log.h"
#include "render/image.h"
#include "support/stdout_capture.h"

class InterfaceTest : public InGameTest<> {
protected:
    void SetUp() override {
        InGameTest<>::SetUp();
        f.group_ingame = f.group_title = f.group_editor = 0;
        text_service.commands.clear();
        // The comma parser's separator, which the game's start-up gives it.
        StringParser* parser = static_cast<StringParser*>(f.instances_String_Parser_comma.newest);
        if (parser->delimiters.empty()) parser->add_delimiter(RuntimeString(","));
        // The level area's top left, which the start places from the screen size: the tests
        // measure from (188, -160).
        f.instances_Game_topleft.newest->set_x(188);
        f.instances_Game_topleft.newest->set_y(-160);
    }
    void TearDown() override {
        for (const SavedImage& s : saved_) *s.image = s.fields;
        InGameTest<>::TearDown();
    }

    // Every picture of the instance's type becomes a solid w x h box with its hot spot at the top
    // left, so that the mouse finds the instance over that box (the test game has no image data).
    // The pictures are given back when the test ends.
    void give_size(FrameObject* o, int16_t w, int16_t h) {
        Active* a = static_cast<Active*>(o);
        ASSERT_NE(a->animations, nullptr);
        for (int64_t n = 0; n < a->animations->count; ++n) {
            Animation* animation = a->animations->animations[n];
            for (int d = 0; animation && d < 32; ++d) {
                Direction* record = animation->directions[d];
                for (int i = 0; record && i < record->frame_count; ++i) {
                    Image* image = record->frames[i];
                    if (!image) continue;
                    keep(image);
                    image->width = w;
                    image->height = h;
                    image->hot_spot_x = image->hot_spot_y = 0;
                    image->action_x = image->action_y = 0;
                }
            }
        }
        a->shape.hot_spot_x = a->shape.hot_spot_y = 0;
        a->shape.flags |= shape_box_only;
        a->shape.update_transform();
        a->update_action_point();
    }

    // The palette's pixel (x, y) takes the colour (R | G << 8 | B << 16) in a 16 x 16 palette.
    void paint_palette(int32_t x, int32_t y, uint32_t rgb) {
        Image* image = static_cast<Active*>(f.instances_Data_colours.newest)->frame_image;
        ASSERT_NE(image, nullptr);
        if (palette_.empty()) {
            keep(image);
            palette_.assign(16 * 16 * 4, 0);
            image->width = image->height = 16;
            image->pixels = palette_.data();
        }
        unsigned char* p = &palette_[size_t(y * 16 + x) * 4];
        p[0] = rgb & 0xFF, p[1] = (rgb >> 8) & 0xFF, p[2] = (rgb >> 16) & 0xFF, p[3] = 255;
    }

    // Runs n updates and counts the sounds they start (the test game has no sound data, so each
    // start is logged as ignored).
    int sounds_in(int n = 1) {
        LogEnabledScope logging;
        StdoutCapture capture;
        h.tick(n);
        log_flush();
        std::string text = capture.text();
        int count = 0;
        for (size_t at = text.find("Ignored play"); at != std::string::npos; at = text.find("Ignored play", at + 1))
            ++count;
        return count;
    }

    // The texts queued since the last call.
    std::vector<std::string> queued_texts() {
        std::vector<std::string> out;
        for (const TextCommand& c : text_service.commands) out.emplace_back(c.text.view());
        text_service.commands.clear();
        return out;
    }

    // The names of the recorded script calls among `names`, in order (other parts of the game call
    // scripts every tick too).
    std::vector<std::string> calls_of(std::initializer_list<std::string> names) const {
        std::vector<std::string> out;
        for (const RecordedCall& c : h.calls)
            for (const std::string& n : names)
                if (c.name == n) out.push_back(n);
        return out;
    }

    // The action plays one variant sound (stem + 1..n + suffix) drawn from the runtime's shared
    // generator: the generator has made exactly that draw.
    void expect_shared_variant(const std::function<void()>& action, const char* stem, int n, const char* suffix = "") {
        const uint32_t before = 0x2468ACE1u, drawn = before * 214013u + 2531011u;
        shared_random_state = before;
        for (GameChannel& c : game_channels) c.sound_id = -1;
        action();
        EXPECT_EQ(shared_random_state, drawn) << stem << ": one draw of the shared generator";
        std::string name = stem + std::to_string(((((drawn >> 16) & 0x7FFF) * uint32_t(n)) >> 15) + 1) + suffix;
        int32_t id = lookup_sound(RuntimeString(name)).id;
        ASSERT_GE(id, 0) << name;
        EXPECT_TRUE(std::any_of(std::begin(game_channels), std::end(game_channels),
                                [&](const GameChannel& c) { return c.sound_id == id; }))
            << name << " played";
    }

    // a lies in front of b in their layer's drawing order.
    static bool in_front_of(FrameObject* a, FrameObject* b) {
        for (FrameObject* o = b->next; o != &b->layer->display; o = o->next)
            if (o == a) return true;
        return false;
    }

    // Makes the instance the only one shown of its kind at (x, y), sized for the mouse.
    FrameObject* button(const char* type, int32_t x, int32_t y) {
        FrameObject* o = make(type, x, y);
        give_size(o, 20, 20);
        return o;
    }

private:
    struct SavedImage {
        Image* image;
        Image fields;
    };
    std::vector<SavedImage> saved_;
    std::vector<unsigned char> palette_;

    void keep(Image* image) {
        for (const SavedImage& s : saved_)
            if (s.image == image) return;
        saved_.push_back({image, *image});
    }
};
