#pragma once
// Tests of the text service and the text input start from a fresh process-wide text state,
// with DejaVu Sans as the font and the renderer's stand-in noting every draw.
#include <gtest/gtest.h>

#include <algorithm>

#include "objects/keki_text.h"
#include "objects/text_input.h"
#include "render/draw_state.h"
#include "render/textures.h"

inline const RuntimeString dejavu_sans{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
inline const RuntimeString dejavu_mono{"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"};

inline void reset_text_state() {
    clear_font_sizes();
    text_service = TextService{};
    text_tick = 1;
    text_input = TextInputState{};
}

// A white command of the text, not cut, without effect.
inline TextCommand text_command(const char* text, int32_t size, int32_t x = 0, int32_t y = 0, bool centred = false) {
    TextCommand c;
    c.text = text;
    c.size = size;
    c.x = x, c.y = y;
    c.centred = centred;
    return c;
}

class TextTest : public ::testing::Test {
protected:
    RenderNotes notes;
    void SetUp() override {
        reset_text_state();
        render_notes = &notes;
        set_font(dejavu_sans);
        ASSERT_TRUE(text_service.font_ready);
    }
    void TearDown() override {
        render_notes = nullptr;
        reset_text_state();
    }

    static TextCommand command(const char* text, int32_t size, int32_t x = 0, int32_t y = 0, bool centred = false) {
        return text_command(text, size, x, y, centred);
    }
    // Left and right edge of everything noted, in the units drawn (layout units).
    std::pair<float, float> ink_span() const {
        float left = 1e9f, right = -1e9f;
        for (const RenderNotes::Quad& q : notes.quads) {
            left = std::min({left, q.corners.x[0], q.corners.x[3]});
            right = std::max({right, q.corners.x[1], q.corners.x[2]});
        }
        return {left, right};
    }
};
