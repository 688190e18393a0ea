// Stand-ins for services whose areas are not built yet, so the main loop links and runs.
// Each block goes when its area provides the real function.
#include <cstdint>

#include "objects/ini_saves.h"
#include "render/draw_state.h"
#include "render/frame_capture.h"
#include "runtime/frame.h"
#include "runtime/main_loop.h"

// --- render
void apply_object_effect(int, FrameObject*, int, int) {}
const RuntimeString& get_capture_path() { return empty_string; }
Image* get_capture_image() { return nullptr; }

// --- game frame: an empty frame until the generated Frames exists
namespace {
struct EmptyFrameData final : FrameData {};
struct StandinFrames final : Frame {
    EmptyFrameData data;
    void load_frame(int32_t n) override {
        frame_index = n;
        frame_data = &data;
    }
};
}  // namespace
Frame* frames_instance() {
    static StandinFrames frames;
    return &frames;
}
