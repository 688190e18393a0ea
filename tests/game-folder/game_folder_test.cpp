// Our game folder played end to end by the real program, headless, with a player at its keyboard
// (play_driver.cpp): the title shows the keys; the first level loads with its unit and goal drawn
// as two pictures, a move and an undo change the board, reaching the goal wins, the save slot
// records it and the victory is drawn; the second level follows and is won; the title then tells
// the end. No message box and no error shows on the way, and closing the window ends the program
// with status 0. A second start on the same save folder reaches the first level again.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game_folder.h"
#include "objects/ini_format.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

int occurrences(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// The colour (R | G << 8 | B << 16) of a pixel of a captured picture, given as a fraction of its
// width and height; 0xFFFFFFFF when the picture cannot be read.
struct Capture {
    int w = 0, h = 0;
    unsigned char* pixels = nullptr;
    explicit Capture(const std::string& path) {
        int channels = 0;
        pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    }
    ~Capture() { stbi_image_free(pixels); }
    uint32_t at(double fx, double fy) const {
        if (!pixels) return 0xFFFFFFFFu;
        const unsigned char* p = pixels + (size_t(fy * (h - 1)) * size_t(w) + size_t(fx * (w - 1))) * 4;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    uint32_t pixel(size_t i) const {
        return uint32_t(pixels[i * 4]) | uint32_t(pixels[i * 4 + 1]) << 8 | uint32_t(pixels[i * 4 + 2]) << 16;
    }
    // The places (y * width + x) of the pixels of that colour, in order.
    std::vector<size_t> pixels_of(uint32_t rgb) const {
        std::vector<size_t> found;
        for (size_t i = 0; pixels && i < size_t(w) * size_t(h); ++i)
            if (pixel(i) == rgb) found.push_back(i);
        return found;
    }
    // The colours shown in a box of the frame (854 x 480 pixels, of which the capture is a scaled
    // picture): those of the capture's pixels whose centres lie in [x0, x1) x [y0, y1).
    std::set<uint32_t> colours_in(double x0, double y0, double x1, double y1) const {
        std::set<uint32_t> found;
        for (int y = 0; pixels && y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double fx = (x + 0.5) * 854 / w, fy = (y + 0.5) * 480 / h;
                if (fx >= x0 && fx < x1 && fy >= y0 && fy < y1) found.insert(pixel(size_t(y) * size_t(w) + size_t(x)));
            }
        return found;
    }
};

// The frame position that a "player: " line gives after `prefix` ("... at x,y").
std::pair<int, int> position_after(const std::string& log, const std::string& prefix) {
    std::pair<int, int> at{-1000, -1000};
    const size_t line = log.find(prefix);
    if (line != std::string::npos) std::sscanf(log.c_str() + line + prefix.size(), "%d,%d", &at.first, &at.second);
    return at;
}

std::string ini_item(const std::string& path, const char* group, const char* item) {
    IniContents contents;
    parse_ini_into(RuntimeString(std::string_view(read_file_text(path))), contents);
    IniGroup* found = contents.find(group);
    const RuntimeString* value = found ? found->find(item) : nullptr;
    return value ? value->str() : "<missing>";
}

// The program played in a fresh copy of our game folder, with the save folder under data_home.
ProgramRun play(const TempFolder& game, const TempFolder& data_home) {
    std::filesystem::copy(GAME_FOLDER, game.path(), std::filesystem::copy_options::recursive);
    return run_program_to_end(PLAY_GAME_FOLDER, game.path(), data_home.path(), 120);
}

// The program's output once, below whatever failed.
struct ShowOutput {
    const char* which;
    const std::string& log;
    ~ShowOutput() {
        if (::testing::Test::HasFailure()) std::cerr << "The program's output (" << which << "):\n" << log;
    }
};

// The lines of the program's output that tell of an error: a script error, a picture or a sound of
// the game folder that could not be read (the title and the world ask for their music), or a message box, which headless writes its caption and text to
// standard error (every caption of the program's boxes names an error: "Vertex shader error",
// "Lua error", ...).
std::vector<std::string> error_lines(const std::string& log) {
    std::vector<std::string> found;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.find("error") != std::string::npos || lower.find("could not open image") != std::string::npos ||
            lower.find("could not load sound") != std::string::npos)
            found.push_back(line);
    }
    return found;
}

void expect_ended_cleanly(const ProgramRun& run) {
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(error_lines(run.log), std::vector<std::string>{});
    EXPECT_EQ(run.log.find("player: gave up"), std::string::npos);
}

// A level as the player saw it when it started, in the capture `file`: the unit and the goal
// drawn as pictures of their own on the floor, a white figure and a gold flag on a grey pole,
// each within the cell where the player found it.
void expect_level_shown(const std::string& game, const std::string& log, const std::string& file,
                        const std::string& stem, const std::string& unit_cell, const std::string& goal_cell) {
    const std::string unit_line = "player: plays " + stem + " from cell " + unit_cell + " at ";
    const std::string goal_line = "player: sees the goal at cell " + goal_cell + " at ";
    ASSERT_NE(log.find(unit_line), std::string::npos) << stem;
    Capture level(game + "/" + file);
    EXPECT_EQ(level.at(0.05, 0.05), game_folder::background_rgb);
    const auto [unit_x, unit_y] = position_after(log, unit_line);
    const auto [goal_x, goal_y] = position_after(log, goal_line);
    const double half_cell = std::abs(goal_x - unit_x) / 2.0;
    ASSERT_GT(half_cell, 0);
    auto cell_colours = [&](int x, int y) {
        return level.colours_in(x - half_cell, y - half_cell, x + half_cell, y + half_cell);
    };
    using game_folder::background_rgb, game_folder::unit_rgb, game_folder::goal_rgb, game_folder::pole_rgb;
    EXPECT_EQ(cell_colours(unit_x, unit_y), (std::set<uint32_t>{background_rgb, unit_rgb})) << stem;
    EXPECT_EQ(cell_colours(goal_x, goal_y), (std::set<uint32_t>{background_rgb, goal_rgb, pole_rgb})) << stem;
}

// The first level entered from the title.
void expect_first_level_reached(const std::string& game, const std::string& log) {
    EXPECT_NE(log.find("player: entered the world keki\n"), std::string::npos);
    EXPECT_NE(log.find("game: first level 1level\n"), std::string::npos);
    expect_level_shown(game, log, "level.png", "1level", "1,1", "2,2");
}

// The places of the capture's pixels of that colour, as fractions of its width and height.
std::vector<std::pair<double, double>> places_of(const Capture& capture, uint32_t rgb) {
    std::vector<std::pair<double, double>> places;
    for (size_t i : capture.pixels_of(rgb))
        places.emplace_back(double(i % size_t(capture.w)) / capture.w, double(i / size_t(capture.w)) / capture.h);
    return places;
}

TEST(GameFolder, PlaysBothLevelsFromTheTitleToTheEndAndClosesCleanly) {
    using game_folder::background_rgb, game_folder::text_rgb, game_folder::unit_rgb;
    TempFolder game, data_home;
    ProgramRun run = play(game, data_home);
    const std::string& log = run.log;
    ShowOutput show_output{"first start", log};
    expect_ended_cleanly(run);

    // The title: the palette's background colour, and the lines that tell the keys in the middle
    // of its lower half, in the text colour.
    ASSERT_NE(log.find("player: captured the title\n"), std::string::npos);
    Capture title(game.path() + "/title.png");
    for (auto [fx, fy] : {std::pair{0.1, 0.1}, {0.5, 0.4}, {0.9, 0.9}})
        EXPECT_EQ(title.at(fx, fy), background_rgb) << fx << "," << fy;
    const auto title_text = places_of(title, text_rgb);
    EXPECT_GE(title_text.size(), 50u);
    for (auto [fx, fy] : title_text) EXPECT_TRUE(fx > 0.2 && fx < 0.8 && fy > 0.4 && fy < 0.7) << fx << "," << fy;

    // Return ends the intro; a first start enters the main world and its first level.
    expect_first_level_reached(game.path(), log);

    // Right moves the unit a cell, z takes the move back.
    EXPECT_NE(log.find("player: moved to cell 2,1"), std::string::npos);
    EXPECT_NE(log.find("player: undid to cell 1,1"), std::string::npos);
    // The board as drawn: the move changes where the unit is drawn, the undo brings back the
    // first picture.
    Capture level(game.path() + "/level.png"), moved(game.path() + "/moved.png"),
        undone(game.path() + "/undone.png");
    const std::vector<size_t> units = level.pixels_of(unit_rgb);
    EXPECT_FALSE(units.empty());
    EXPECT_NE(moved.pixels_of(unit_rgb), units);
    EXPECT_EQ(undone.pixels_of(unit_rgb), units);

    // Right and down reach the goal: the level is won, and the slot's file keeps it as won (3).
    EXPECT_NE(log.find("player: moved to cell 2,2"), std::string::npos);
    EXPECT_NE(log.find("player: won 1level\n"), std::string::npos);
    EXPECT_EQ(ini_item(data_home.path() + "/Quillow/0ke.ki", "keki", "1level"), "3");
    // The victory: blobs in the interface colour turn beside the board's middle, and a line
    // below the board tells how to go on.
    Capture victory(game.path() + "/victory.png");
    const auto blobs = places_of(victory, game_folder::interface_rgb);
    EXPECT_GE(blobs.size(), 10u);
    for (auto [fx, fy] : blobs) EXPECT_TRUE(fx > 0.2 && fx < 0.8 && fy > 0.4 && fy < 0.6) << fx << "," << fy;
    const auto won_text = places_of(victory, text_rgb);
    EXPECT_GE(won_text.size(), 20u);
    for (auto [fx, fy] : won_text) EXPECT_TRUE(fy > 0.7) << fx << "," << fy;

    // Return goes on to the second level: its unit starts top right, its goal lies bottom left.
    // Escape leaves it in play; left and down win it, and the slot keeps that too.
    expect_level_shown(game.path(), log, "level2.png", "2level", "2,1", "1,2");
    EXPECT_NE(log.find("player: pressed Escape; the menu is ingame\n"), std::string::npos);
    EXPECT_NE(log.find("player: moved to cell 1,2"), std::string::npos);
    EXPECT_NE(log.find("player: won 2level\n"), std::string::npos);
    EXPECT_EQ(ini_item(data_home.path() + "/Quillow/0ke.ki", "keki", "2level"), "3");

    // The last win ends the game: back on the title, other lines in the text colour say so.
    ASSERT_NE(log.find("player: sees the end\n"), std::string::npos);
    EXPECT_NE(log.find("game: shows the end\n"), std::string::npos);
    Capture end(game.path() + "/end.png");
    const auto end_text = places_of(end, text_rgb);
    EXPECT_GE(end_text.size(), 50u);
    EXPECT_NE(end_text, title_text);
    for (auto [fx, fy] : end_text) EXPECT_TRUE(fx > 0.1 && fx < 0.9 && fy > 0.4 && fy < 0.7) << fx << "," << fy;

    // Closing the window writes the play log.
    EXPECT_NE(log.find("player: closes the window\n"), std::string::npos);
    EXPECT_NE(read_file_text(game.path() + "/Logs/session_0.txt"), "<missing>");

    // A second start, with the save of the first in the save folder: Return reaches the first
    // level again, where the program would otherwise open a main menu this game does not have.
    // Closing the window during play ends the game once: the scripts are told.
    TempFolder game_again;
    ProgramRun again = play(game_again, data_home);
    ShowOutput show_again{"second start", again.log};
    expect_ended_cleanly(again);
    expect_first_level_reached(game_again.path(), again.log);
    EXPECT_EQ(occurrences(again.log, "game: the end\n"), 1);
}

}  // namespace
