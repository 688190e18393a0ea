#pragma once
// What the main loop asks of the audio engine.
void init_audio();      // opens the output and loads the sound bank
void shutdown_audio();  // stops every channel and ends the audio threads
void stop_all_channels();
void audio_on_frame_change(int old_frame, int new_frame);
// The output's pause flag (silence while set); each returns the flag's previous value.
bool pause_audio();
bool resume_audio();
