#pragma once
// Object sprites from PNG files: the frames of an object's type replaced by a sprite's files.
#include "game/frame/frames.h"

// Runs the loop "restoredefaults" for the running MF_restoredefaults call: its 32 passes, one a
// direction, read the call's arguments once and look the sprite's folder up once.
void restore_sprite_directions(Frames& f);
