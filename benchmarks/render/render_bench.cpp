// The renderer on this machine's OpenGL: 32 x 32 sprites drawn one quad at a time through
// draw_texture_rect, whole frames of them as the game draws and presents them, and the preload
// of a bank of 3202 small images from a fixture package.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/device/opengl/gl_device.h"
#include "platform/files.h"
#include "platform/window.h"
#include "platform/window_state.h"
#include "render/asset_package.h"
#include "render/draw_state.h"
#include "render/renderer.h"
#include "render/image_bank.h"
#include "render/textures.h"
#include "support/asset_package_writer.h"
#include "support/shader_assembly.h"
#include "support/temp_folder.h"

namespace {

struct GameWindow {
    GameWindow() {
        init_platform();
        set_fullscreen(false);
    }
    ~GameWindow() { shutdown_platform(); }
};

// A 32 x 32 image of varied pixels.
uint32_t sprite_image() {
    std::vector<uint8_t> pixels(32 * 32 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 13);
    return create_texture(pixels.data(), 32, 32);
}

void draw_sprites(benchmark::State& state) {
    GameWindow window;
    if (!device) {
        state.SkipWithError("no device");
        return;
    }
    const uint32_t slot = sprite_image();
    game_target.bind();
    set_viewport(0, 0, 854, 480);
    constexpr int batch = 1000;
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i, ++n) {
            const int32_t x = (n * 37) % 822, y = (n * 53) % 448;
            draw_texture_rect(x, y, x + 32, y + 32, 0xFFFFFFFF, slot);
        }
        glFinish();  // the draws are done, not only queued
    }
    game_target.unbind();
    state.SetItemsProcessed(state.iterations() * batch);
    state.counters["draws_per_second"] =
        benchmark::Counter(double(state.iterations() * batch), benchmark::Counter::kIsRate);
}
BENCHMARK(draw_sprites)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames of 2,000 sprites of 32 x 32 at 854 x 480, each frame begun, cleared, drawn and
// presented as the main loop does, for 300 frames: the measure run side by side with the
// reference program (benchmarks/sprites_side_by_side). Arguments: 0 one image for every sprite,
// 1 two images taking turns (no two neighbours share one); 0 the layer's own program (no
// package), 1 the game's default program from a package.
void sprite_frames(benchmark::State& state) {
    const bool alternate = state.range(0) != 0, default_program = state.range(1) != 0;
    TempFolder folder;
    if (default_program) {
        AssetPackageWriter package;
        package.set_shader(14, assemble_shader(passthrough_vertex_shader()),
                           assemble_shader(default_pixel_shader, {{ShaderSymbolSpec::sampler2d, "$texture", 0}}));
        const std::string path = folder.path() + "/Assets.dat";
        package.write(path);
        set_assets_file_path(path);
    }
    {
        GameWindow window;
        if (!device) {
            state.SkipWithError("no device");
            return;
        }
        const uint32_t images[2] = {sprite_image(), sprite_image()};
        constexpr int sprites = 2000;
        const uint64_t draws_before = opengl_draw_count();
        for (auto _ : state) {
            begin_frame();
            set_viewport(0, 0, 854, 480);
            clear_render_target(0xFF000000);
            for (int i = 1; i <= sprites; ++i) {
                const int32_t x = (i * 37) % 822, y = (i * 17) % 448;
                draw_texture_rect(x, y, x + 32, y + 32, 0xFFFFFFFF, images[alternate ? i % 2 : 0]);
            }
            present_frame();
        }
        glFinish();
        state.SetItemsProcessed(state.iterations() * sprites);
        state.counters["quads_per_s"] = benchmark::Counter(double(state.iterations() * sprites), benchmark::Counter::kIsRate);
        state.counters["gl_draws_per_frame"] = double(opengl_draw_count() - draws_before) / double(state.iterations());
    }
    set_assets_file_path(asset_package_path);
}
BENCHMARK(sprite_frames)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

void preload_bank(benchmark::State& state) {
    TempFolder folder;
    AssetPackageWriter writer;
    for (uint32_t n = 0; n < image_bank_size; ++n) {
        const uint16_t side = uint16_t(8 + n % 25);  // 8 to 32 pixels a side
        ImageEntry image{side, side, int16_t(side / 2), int16_t(side / 2), 0, 0, 0, {}};
        image.pixels.resize(size_t(side) * side * 4);
        for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t((i / 4) % 7 * 40 + n);
        writer.set_image(n, image);
    }
    const std::string path = folder.path() + "/Assets.dat";
    writer.write(path);
    set_assets_file_path(path);
    GameWindow window;
    for (auto _ : state) {
        state.PauseTiming();
        unload_image_bank();
        state.ResumeTiming();
        preload_image_bank();
        glFinish();
    }
    state.counters["images"] = image_bank_size;
    set_assets_file_path(asset_package_path);
}
BENCHMARK(preload_bank)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
