// The frame "Everything": the one Frames object, its descriptor and the runtime's entry points.
// The runtime names two of the descriptor's slots pre_update and pre_events; they are the
// "before objects" and "before events" slots, which this frame leaves empty.
#include "game/frame/frames.h"

#include "game/events/editor_tools/level_saving.h"

Frames frames;

Frame* frames_instance() { return &frames; }

namespace {
// The descriptor of "Everything": forwards five entry points to the frame's code.
class EverythingData final : public FrameData {
public:
    RuntimeString name{std::string_view("Everything")};

    void setup() override { frames.setup_frame(); }
    void start() override { frames.run_start_of_frame_events(); }
    void end() override { frames.frame_end_events(); }
    void tick_events() override {
        // A level save of the last update that waited for its picture ends before the tick events.
        finish_level_save();
        frames.run_frame_events();
    }
    void input_events() override { frames.run_key_press_events(); }
};
}  // namespace

void Frames::load_frame(int32_t n) {
    // Made on first use (thread-safe), whatever the number; it lives until the program ends.
    static EverythingData everything;
    frame_data = n == 0 ? &everything : nullptr;
}
