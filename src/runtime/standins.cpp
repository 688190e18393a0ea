// Stand-ins for services whose areas are not built yet, so the main loop links and runs.
// Each block goes when its area provides the real function.
#include <cstdint>

#include "objects/ini_saves.h"
#include "runtime/frame.h"
#include "runtime/main_loop.h"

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
