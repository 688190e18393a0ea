#pragma once
// What every test of a test program starts from, whatever its fixture (the tests' main installs
// it): a fresh current folder of its own, removed after the test, so that nothing the game writes
// beside itself ("temp\", "Data\", "data.txt", "Logs\") reaches the build folder or the next test,
// and nothing read there and kept by its relative path (packages, image files, sprite frames
// replaced with them) is seen again; and an empty save folder, which is a folder of the test
// program's own, never the user's.

// Points the save folder at a folder of the test program's own. Call it before anything works out
// the save folder; later calls change nothing.
void sandbox_save_folder();
// Removes every file of the save folder and the cached contents of every INI file: the next start
// is a first start.
void forget_saved_state();
// Gives every test of the program the fresh folder and the empty save folder.
void install_test_isolation();
