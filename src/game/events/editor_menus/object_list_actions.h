#pragma once
// What acting on the level's current-object list shares with the map cursor and the list's own
// clicks: whether the list is open, and emptying the hand.
#include "game/frame/state.h"

// The current-object list is the menu in front.
inline bool currobjlist_open() { return in_editor_menu(str_currobjlist); }

// The object in hand is dropped: the level placer holds nothing (string 0 empty, number 5 -1) and
// the editor's copy of its name (string 9 of Data_editor) follows.
void drop_held_object();
