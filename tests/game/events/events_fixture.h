#pragma once
// Shared set-up of the tests of the game's events: a fresh game folder to run in, an empty save
// folder (support/test_isolation.h), and a controller to connect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/ini.h"
#include "support/frame_harness.h"
#include "support/temp_folder.h"
#include "support/test_isolation.h"

// The save folder as the file system names it (its settings: save_folder_path() + "/SettingsC.txt").
std::string save_folder_path();
// An item of an INI file on disk: its value, or "<missing>" (no file, group or item).
std::string ini_on_disk(const std::string& path, const std::string& group, const std::string& item);
// The same for the settings file SettingsC.txt.
std::string setting_on_disk(const std::string& group, const std::string& item);
// Writes the settings file SettingsC.txt (INI text) before a start.
void write_settings(const std::string& text);
// The recorded calls as text, without the time signals that the ticks of play send on their own:
// to the background particles ("backparticles_update"), the units' effects ("effects", every
// unpaused tick) and their colour cycle ("unitcoloureffect", every tenth).
std::vector<std::string> calls_besides_ticking(const FrameHarness& h);

class EventTest : public ::testing::Test {
protected:
    TempFolder game;  // the game folder: ./Data, ./data.txt, ./Logs
    InFolder inside{game.path()};
    FrameHarness h;

    // The first update (set-up and the start of the frame), then what it called is forgotten.
    void start() {
        h.tick();
        h.clear_records();
    }
};

// A running level: the first update done, the in-game group on, game mode 0, the in-game menu.
class RunningLevelTest : public EventTest {
protected:
    void SetUp() override;
};

// A game controller for player 1, connected for the scope (an SDL virtual controller).
class ConnectedPad {
public:
    ConnectedPad();
    ~ConnectedPad();
    ConnectedPad(const ConnectedPad&) = delete;
    ConnectedPad& operator=(const ConnectedPad&) = delete;
};
