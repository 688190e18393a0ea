#pragma once
// Functions run once when the game ends, after the end-of-game handler and the audio shutdown.
void register_at_exit(void (*fn)());
void run_at_exit_list();
