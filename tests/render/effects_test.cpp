// Shader programs and effects drawn for real: assembled shaders in a package, pixels read back
// from the game picture's target.
#include <cstring>

#include "render/effect_table.h"
#include "render/shader_fixture.h"
#include "frame/frame_object.h"

namespace {

// Writes a constant as the output colour with alpha forced to 1: "mov r0, cN" then fix-ups.
std::string show(std::string_view body) {
    return std::string("ps_2_0\ndef c7, 1, 1, 1, 1\ndef c6, 0.25, 0.25, 0.25, 0.25\n") + std::string(body) +
           "mov r0.w, c7.w\nmov oC0, r0\n";
}

}  // namespace

TEST_F(ShaderTest, TextureSizeIsTheReciprocalImageSizeOnEveryBind) {
    // Effect 3: entry 87, takes texture_size. Output = texture_size * (128, 32) -> (0.5, 0.5).
    add_pixel_shader(87, "ps_2_0\ndef c7, 128, 32, 0, 0\ndef c8, 0, 0, 0, 1\nmad r0, c0, c7, c8\nmov oC0, r0\n",
                     {{ShaderSymbolSpec::float4, "$texture_size", 0}});
    start();
    current_effect = 3;
    apply_object_effect(3, nullptr, 256, 64);
    draw_texture_rect(10, 10, 50, 50, 0xFFFFFFFF, white_texture_slot);
    apply_object_effect(3, nullptr, 512, 128);  // the same program again: only the size changes
    draw_texture_rect(60, 10, 100, 50, 0xFFFFFFFF, white_texture_slot);
    current_effect = 0;
    const std::vector<uint32_t> pixels = read_target();
    EXPECT_TRUE(near_colour(at(pixels, 30, 30), 0xFF008080));
    EXPECT_TRUE(near_colour(at(pixels, 80, 30), 0xFF004040));
    EXPECT_EQ(at(pixels, 5, 5), 0xFF000000u);
}

TEST_F(ShaderTest, ParametersReachTheirUniforms) {
    // Effect 13 (entry 13): float fFade, colour fC. Effect 92 (entry 43): integers x and y.
    // Effect 3 (entry 87): colour `color`, here left unset. Effect 34 (entry 115): colour `r`,
    // its alpha shown in red.
    add_pixel_shader(13, show("mov r0, c1\nmov r0.x, c0.x\n"),
                     {{ShaderSymbolSpec::float4, "$fFade", 0}, {ShaderSymbolSpec::float4, "$fC", 1}});
    add_pixel_shader(43, show("mov r0, c7\nmul r0.x, c2.x, c6.x\nmul r0.y, c3.x, c6.x\nmov r0.z, c7.z\n"),
                     {{ShaderSymbolSpec::float4, "$x", 2}, {ShaderSymbolSpec::float4, "$y", 3}});
    add_pixel_shader(87, show("mov r0, c4\n"), {{ShaderSymbolSpec::float4, "$color", 4}});
    add_pixel_shader(115, show("mov r0, c5\nmov r0.x, c5.w\n"), {{ShaderSymbolSpec::float4, "$r", 5}});
    start();

    EffectParameters params;
    for (auto& e : params.entries) e = {-1, 0};
    params.set("FFADE", 5, 0.5);                   // names ignore case
    params.set("fc", 2, double(int32_t(0xFF00FF40)));  // bytes R 64, G 255, B 0, A 255
    params.set("r", 1, double(int32_t(0x80C04020u)));  // bytes R 32, G 64, B 192, A 128
    params.set("x", 1, 3.7);                      // integers are truncated: 3 * 0.25
    params.set("Y", 1, -1.2);                     // -1 * 0.25 comes out as 0
    fill(0, 0, 854, 480, 0xFFFFFFFF);

    struct Case {
        int32_t effect;
        int32_t x;
        uint32_t expected;  // R in the low byte
    };
    const Case cases[] = {
        {13, 10, 0xFF00FF80},
        {92, 110, 0xFFFF00BF},
        {3, 210, 0xFF000000},  // an absent colour is transparent black: only the forced alpha shows
        {34, 410, 0xFFC04080},
    };
    for (const Case& c : cases) {
        EffectBox box{&params, c.x, 10, c.x + 40, 50};
        current_effect = c.effect;
        apply_effect(c.effect, &box, 40, 40);
        draw_texture_rect(c.x, 10, c.x + 40, 50, 0xFFFFFFFF, white_texture_slot);
    }
    current_effect = 0;
    // With no parameter block at all, the parameters read as absent.
    current_effect = 13;
    apply_effect(13, nullptr, 40, 40);
    draw_texture_rect(310, 10, 350, 50, 0xFFFFFFFF, white_texture_slot);
    current_effect = 0;

    const std::vector<uint32_t> pixels = read_target();
    for (const Case& c : cases) EXPECT_TRUE(near_colour(at(pixels, c.x + 20, 30), c.expected)) << c.effect;
    EXPECT_TRUE(near_colour(at(pixels, 330, 30), 0xFF000000));
}

TEST_F(ShaderTest, BackgroundCopySamplesWhatWasDrawnBelow) {
    add_background_inverter();
    // Effect 106 (entry 18): the background under its area magnified twice from the top-left.
    add_pixel_shader(18,
                     "ps_2_0\ndef c7, 0.5, 0.5, 0.5, 0.5\ndcl t1.xy\ndcl_2d s1\n"
                     "mul r1, t1, c1.zwzw\nmad r1, r1, c7, c1\ntexld r0, r1, s1\nmov oC0, r0\n",
                     {{ShaderSymbolSpec::float4, "$backtex_offset", 1},
                      {ShaderSymbolSpec::sampler2d, "$background_texture", 1}});
    start();
    fill(0, 0, 854, 240, 0xFF0A32C8);    // top: R 200, G 50, B 10
    fill(0, 240, 854, 480, 0xFFDC6414);  // bottom: R 20, G 100, B 220
    EffectBox box{nullptr, 300, 200, 500, 280};
    current_effect = 14;
    apply_effect(14, &box, 200, 80);
    draw_texture_rect(300, 200, 500, 280, 0xFFFFFFFF, white_texture_slot);
    EffectBox magnified{nullptr, 600, 220, 760, 300};
    current_effect = 106;
    apply_effect(106, &magnified, 160, 80);
    draw_texture_rect(600, 220, 760, 300, 0xFFFFFFFF, white_texture_slot);
    current_effect = 0;

    const std::vector<uint32_t> pixels = read_target();
    EXPECT_TRUE(near_colour(at(pixels, 400, 210), 0xFFF5CD37));  // the top colour inverted
    EXPECT_TRUE(near_colour(at(pixels, 400, 270), 0xFF239BEB));  // the bottom colour inverted
    EXPECT_TRUE(near_colour(at(pixels, 301, 239), 0xFFF5CD37));
    EXPECT_TRUE(near_colour(at(pixels, 301, 240), 0xFF239BEB));
    EXPECT_EQ(at(pixels, 100, 100), 0xFF0A32C8u);
    EXPECT_EQ(at(pixels, 299, 400), 0xFFDC6414u);
    // Magnified, the copy's pixels stay sharp: row 259 shows row 239.75 of the background.
    EXPECT_TRUE(near_colour(at(pixels, 650, 259), 0xFF0A32C8));
    EXPECT_TRUE(near_colour(at(pixels, 650, 262), 0xFFDC6414));
}

TEST_F(ShaderTest, BlendModes) {
    // Ids 87 and 20 draw with programs of their own: give them the default shader's code.
    add_pixel_shader(38, default_pixel_shader, {{ShaderSymbolSpec::sampler2d, "$texture", 0}});
    add_pixel_shader(49, default_pixel_shader, {{ShaderSymbolSpec::sampler2d, "$texture", 0}});
    start();
    struct Case {
        int32_t effect;
        uint32_t target, source, expected;  // R in the low byte
    };
    const Case cases[] = {
        {32, 0x40646464, 0xFF32140A, 0x4096786E},   // A: target + source * alpha, alpha kept
        {87, 0x40646464, 0x8032140A, 0x807D6E69},   // B: the same, and alpha + alpha * alpha
        {111, 0x40C8C8C8, 0x80646464, 0x40969696},  // C: target - source * alpha, alpha kept
        {112, 0x40C8C8C8, 0x80646464, 0x40646464},  // D: target - source
        {20, 0x403264C8, 0x80808080, 0x40193264},   // E: target - source * target, alpha kept
        {113, 0x803264C8, 0xFF00FF80, 0x80006464},  // F: target * source, alpha kept
        {117, 0xFF0064C8, 0x80323232, 0xFF326496},  // G: premultiplied source over the target
        {28, 0xFF0000FF, 0x80FF0000, 0xFF80007F},   // undefined: only the restore, default blending
    };
    int32_t x = 0;
    for (const Case& c : cases) {
        fill_exactly(x, 0, x + 40, 40, c.target);
        current_effect = c.effect;
        apply_object_effect(c.effect, nullptr, 0, 0);
        draw_texture_rect(x, 0, x + 40, 40, c.source, white_texture_slot);
        current_effect = 0;
        // After each mode, a default draw blends as source alpha over the target again.
        fill_exactly(x, 50, x + 40, 90, 0xFF0000FF);
        fill(x, 50, x + 40, 90, 0x80FF0000);
        x += 50;
    }
    // An effect without a blend mode applied straight after one with: the defaults are back.
    const int32_t last = x;
    fill_exactly(last, 0, last + 40, 40, 0xFF0000FF);
    current_effect = 117;
    apply_object_effect(117, nullptr, 0, 0);
    current_effect = 28;
    apply_object_effect(28, nullptr, 0, 0);
    draw_texture_rect(last, 0, last + 40, 40, 0x80FF0000, white_texture_slot);
    current_effect = 0;

    const std::vector<uint32_t> pixels = read_target();
    x = 0;
    for (const Case& c : cases) {
        EXPECT_TRUE(near_colour(at(pixels, x + 20, 20), c.expected)) << "effect " << c.effect;
        EXPECT_TRUE(near_colour(at(pixels, x + 20, 70), 0xFF80007F)) << "after effect " << c.effect;
        x += 50;
    }
    EXPECT_TRUE(near_colour(at(pixels, last + 20, 20), 0xFF80007F));
}

TEST_F(ShaderTest, TextureParameterMustNameASlot) {
    // Effect 30 (entry 15): texture parameter "pattern", point filtering, clamped.
    add_pixel_shader(15, "ps_2_0\ndcl t0.xy\ndcl_2d s2\ntexld r0, t0, s2\nmov oC0, r0\n",
                     {{ShaderSymbolSpec::sampler2d, "$pattern", 2}});
    start();
    const unsigned char pixel[4] = {10, 20, 30, 255};
    const uint32_t slot = create_texture(pixel, 1, 1);
    ASSERT_NE(slot, 0u);
    EffectParameters params;
    for (auto& e : params.entries) e = {-1, 0};
    const double values[] = {double(slot), 99999.0, -5.0, 1e300};
    int32_t x = 0;
    for (double v : values) {
        params.set("pattern", 7, v);
        EffectBox box{&params, x, 0, x + 40, 40};
        current_effect = 30;
        apply_effect(30, &box, 40, 40);
        draw_texture_rect(x, 0, x + 40, 40, 0xFFFFFFFF, white_texture_slot);
        current_effect = 0;
        x += 50;
    }
    const std::vector<uint32_t> pixels = read_target();
    EXPECT_TRUE(near_colour(at(pixels, 20, 20), 0xFF1E140A));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(near_colour(at(pixels, i * 50 + 20, 20), 0xFFFFFFFF)) << i;  // no texture
}

TEST_F(ShaderTest, TextureParametersSampleWithTheirFilterAndAddressing) {
    // Each effect samples its texture parameter at twice the quad's texture coordinates over a
    // 2 x 1 texture, red then green: the left part shows the filter, the right half the addressing.
    const auto sampling = [](int sampler) {
        const std::string s = std::to_string(sampler);
        return "ps_2_0\ndef c7, 2, 1, 0, 0\ndcl t0.xy\ndcl_2d s" + s + "\nmul r1, t0, c7\ntexld r0, r1, s" + s +
               "\nmov oC0, r0\n";
    };
    add_pixel_shader(15, sampling(2), {{ShaderSymbolSpec::sampler2d, "$pattern", 2}});  // 30: point clamp
    add_pixel_shader(63, sampling(2), {{ShaderSymbolSpec::sampler2d, "$pattern", 2}});  // 49: linear clamp
    add_pixel_shader(102, sampling(2), {{ShaderSymbolSpec::sampler2d, "$tex", 2}});     // 51: linear wrap
    add_pixel_shader(112, sampling(2), {{ShaderSymbolSpec::sampler2d, "$image", 2}});   // 39: point wrap
    // 82: linear wrap on both of its extra samplers; the second one, tex, is sampled.
    add_pixel_shader(70, sampling(3),
                     {{ShaderSymbolSpec::sampler2d, "$overlay", 2}, {ShaderSymbolSpec::sampler2d, "$tex", 3}});
    start();
    const unsigned char pixels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    const uint32_t slot = create_texture(pixels, 2, 1);
    ASSERT_NE(slot, 0u);
    EffectParameters params;
    for (auto& e : params.entries) e = {-1, 0};
    for (const char* name : {"pattern", "tex", "image"}) params.set(name, uint32_t(std::strlen(name)), double(slot));

    enum Seen { red, green, mixed };
    struct Case {
        int32_t effect;
        Seen filtered, addressed;  // at u 0.39 and 1.26 of the doubled coordinates
    };
    const Case cases[] = {
        {30, red, green}, {49, mixed, green}, {51, mixed, red}, {39, red, red}, {82, mixed, red},
    };
    int32_t x = 0;
    for (const Case& c : cases) {
        EffectBox box{&params, x, 0, x + 80, 40};
        current_effect = c.effect;
        apply_effect(c.effect, &box, 80, 40);
        draw_texture_rect(x, 0, x + 80, 40, 0xFFFFFFFF, white_texture_slot);
        current_effect = 0;
        x += 100;
    }
    const auto seen = [](uint32_t p) {
        const int r = int(p & 0xFF), g = int(p >> 8 & 0xFF);
        if (r > 200 && g < 50) return red;
        if (g > 200 && r < 50) return green;
        EXPECT_TRUE(r > 40 && r < 215 && g > 40 && g < 215) << hex(p);
        return mixed;
    };
    const std::vector<uint32_t> target = read_target();
    x = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(seen(at(target, x + 15, 20)), c.filtered) << "effect " << c.effect;
        EXPECT_EQ(seen(at(target, x + 50, 20)), c.addressed) << "effect " << c.effect;
        x += 100;
    }
}

TEST_F(ShaderTest, RefusedShaderShowsOneBoxAndTheProgramGoesOn) {
    // Effect 1 (entry 91): a vertex shader the device refuses. Effect 8 (entry 39): no constant
    // table at all.
    package.set_shader(91, {1, 2, 3, 4, 5, 6, 7, 8}, assemble_shader(default_pixel_shader));
    add_pixel_shader(39, default_pixel_shader);
    // Effect 11 (entry 104): a vertex shader length far past the end of the package.
    package.set_entry(asset_shaders, 104, {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3});
    start();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        current_effect = 1;
        apply_object_effect(1, nullptr, 10, 10);
        draw_texture_rect(0, 0, 40, 40, 0xFF00FF00, white_texture_slot);
        current_effect = 0;
    }
    for (int effect : {8, 11, 11}) {
        current_effect = effect;
        apply_object_effect(effect, nullptr, 10, 10);
        current_effect = 0;
    }
    const std::string boxes = testing::internal::GetCapturedStderr();
    auto count = [&](std::string_view what) {
        size_t n = 0;
        for (size_t at = boxes.find(what); at != std::string::npos; at = boxes.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Vertex shader error"), 2u) << boxes;  // entries 91 and 104, once each
    EXPECT_EQ(count("Pixel shader error"), 1u) << boxes;   // entry 104
    EXPECT_EQ(shader_program_for_entry(104)->vertex_shader, nullptr);

    const ShaderProgram& refused = *shader_program_for_entry(91);
    EXPECT_TRUE(refused.created);
    EXPECT_EQ(refused.vertex_shader, nullptr);
    EXPECT_NE(refused.pixel_shader, nullptr);
    // Without both stages the quad is drawn by the layer's own program.
    EXPECT_TRUE(near_colour(at(read_target(), 20, 20), 0xFF00FF00));

    const ShaderProgram& bare = *shader_program_for_entry(39);
    EXPECT_EQ(bare.texture_register, 0);
    EXPECT_EQ(bare.texture_size_register, -1);
    EXPECT_EQ(bare.uniform_registers, std::vector<int32_t>{-1});
}

TEST_F(ShaderTest, PixelPositionCountsFromTheTop) {
    // Effect 1 (entry 91): grey by the pixel's row, y / 480.
    add_pixel_shader(91, "ps_3_0\ndef c7, 0.0020833333, 0, 0, 1\ndcl vPos.xy\nmul r0, vPos.y, c7.x\nmov r0.w, c7.w\nmov oC0, r0\n");
    start();
    current_effect = 1;
    apply_object_effect(1, nullptr, 854, 480);
    draw_texture_rect(0, 0, 854, 480, 0xFFFFFFFF, white_texture_slot);
    current_effect = 0;
    const std::vector<uint32_t> pixels = read_target();
    EXPECT_TRUE(near_colour(at(pixels, 10, 100), 0xFF353535));
    EXPECT_TRUE(near_colour(at(pixels, 10, 400), 0xFFD5D5D5));
}

TEST_F(ShaderTest, TheImageGoesToTheProgramsTextureSampler) {
    // Effect 1 (entry 91) samples the drawn image through s1; a default draw after it samples s0.
    add_pixel_shader(91, "ps_2_0\ndcl t0.xy\ndcl_2d s1\ntexld r0, t0, s1\nmov oC0, r0\n",
                     {{ShaderSymbolSpec::sampler2d, "$texture", 1}});
    start();
    const unsigned char pixel[4] = {200, 100, 50, 255};
    const uint32_t slot = create_texture(pixel, 1, 1);
    current_effect = 1;
    apply_object_effect(1, nullptr, 40, 40);
    draw_texture_rect(0, 0, 40, 40, 0xFFFFFFFF, slot);
    current_effect = 0;
    draw_texture_rect(50, 0, 90, 40, 0xFFFFFFFF, slot);
    const std::vector<uint32_t> pixels = read_target();
    EXPECT_TRUE(near_colour(at(pixels, 20, 20), 0xFF3264C8));
    EXPECT_TRUE(near_colour(at(pixels, 70, 20), 0xFF3264C8));
}
