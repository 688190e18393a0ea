#pragma once
// What acting on the level's current-object list shares with the map cursor and the list's own
// clicks: emptying the hand and removing an object from the list.
class FrameObject;

// The object in hand is dropped: the level placer holds nothing (string 0 empty, number 5 -1) and
// the editor's copy of its name (string 9 of Data_editor) follows.
void drop_held_object();
// Removes the list button's object from the level's list: the scripts remove it by its entry
// (string 0: number, name, number), the list is rebuilt, the mode goes back to picking, the hand
// is emptied when it held that object, the undo step and the map selection go, and it burns.
void remove_current_object(FrameObject* button);
