#pragma once
// A level save that waits for its picture: the frame drawn after the save's update writes the
// level's files with the picture; at the start of the next update, this writes them alone if no
// picture came (logged), marks the level unsaved if they could not be written, and shows the save.
void finish_level_save();
