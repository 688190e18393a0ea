#pragma once
// What the main loop, the event pump and the frame drawing ask of the text input.
union SDL_Event;

// Every drawn frame, after the frame: the dimming, title, text, caret and on-screen keyboard,
// and the on-screen keyboard's input.
void draw_text_input_overlay();
// The event pump hands every SDL event here before handling it itself; acts only while an
// input runs and never consumes the event (KekiObject::on_text_input_event).
void on_text_input_event(const SDL_Event& event);
// An input runs (the frame drawing then draws only the title background).
bool is_text_input_active();
