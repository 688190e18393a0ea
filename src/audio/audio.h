#pragma once
// What the main loop asks of the audio engine.
void init_audio();
void shutdown_audio();
void stop_all_channels();
void audio_on_frame_change(int old_frame, int new_frame);
