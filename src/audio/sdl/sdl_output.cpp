#include "audio/sdl/sdl_output.h"

#include <algorithm>
#include <cstring>

#include "platform/log.h"

// The engine thread is not an SDL thread: free the error text SDL keeps for it.
SdlOutput::~SdlOutput() { SDL_TLSCleanup(); }

// The log lines keep the engine's established wording, which log readers search for.
bool SdlOutput::open(OutputListener& listener) {
    listener_ = &listener;
    log_line("XAudio: start");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_line("XAudio2 error (xaudio2_create((void**)&engine)), using null");
        return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = int(output_rate);
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = block_frames;
    want.callback = callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log_line("XAudio2 error (engine->CreateMasteringVoice(&master, 2, 44100)), using null");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    }
    submitted_ = 0;
    played_ = 0;
    read_offset_ = 0;
    lost_reported_ = false;
    SDL_PauseAudioDevice(device_, 0);
    log_line("Starting XAudio loop");
    return true;
}

uint32_t SdlOutput::queued_blocks() {
    // A device that has gone away stops calling back: report it once so the engine restarts.
    if (!lost_reported_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
        lost_reported_ = true;
        listener_->critical_error(1);
    }
    return submitted_.load() - played_.load();
}

void SdlOutput::submit_block(const float* block) {
    uint32_t n = submitted_.load();
    if (n - played_.load() >= ring_blocks) return;  // the engine never queues more than three
    std::memcpy(ring_[n % ring_blocks], block, block_bytes);
    submitted_.store(n + 1);
}

void SdlOutput::wait(double max_seconds) { listener_->wait_buffer_end(max_seconds); }

void SDLCALL SdlOutput::callback(void* self, Uint8* stream, int length) {
    static_cast<SdlOutput*>(self)->fill(reinterpret_cast<float*>(stream), uint32_t(length) / 4);
}

void SdlOutput::fill(float* out, uint32_t floats) {
    while (floats > 0) {
        uint32_t played = played_.load();
        if (played == submitted_.load()) {  // nothing queued: silence
            std::memset(out, 0, floats * 4);
            return;
        }
        uint32_t n = std::min(floats, block_floats - read_offset_);
        std::memcpy(out, ring_[played % ring_blocks] + read_offset_, n * 4);
        out += n;
        floats -= n;
        read_offset_ += n;
        if (read_offset_ == block_floats) {
            read_offset_ = 0;
            played_.store(played + 1);
            listener_->buffer_end();
        }
    }
}

void SdlOutput::close(bool restarting) {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    log_line("Closed XAudio loop: ", restarting);
}
