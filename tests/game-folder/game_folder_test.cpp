// Our game folder played end to end by the real program, headless, with a player at its keyboard
// (play_driver.cpp): the title shows, the first level loads, a move and an undo change the board,
// reaching the goal wins and the save slot records it, and closing the window ends the program
// with the end of the game run once and status 0.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <iostream>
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
    // The places (y * width + x) of the pixels of that colour, in order.
    std::vector<size_t> pixels_of(uint32_t rgb) const {
        std::vector<size_t> found;
        for (size_t i = 0; pixels && i < size_t(w) * size_t(h); ++i)
            if ((uint32_t(pixels[i * 4]) | uint32_t(pixels[i * 4 + 1]) << 8 | uint32_t(pixels[i * 4 + 2]) << 16) == rgb)
                found.push_back(i);
        return found;
    }
};

std::string ini_item(const std::string& path, const char* group, const char* item) {
    IniContents contents;
    parse_ini_into(RuntimeString(std::string_view(read_file_text(path))), contents);
    IniGroup* found = contents.find(group);
    const RuntimeString* value = found ? found->find(item) : nullptr;
    return value ? value->str() : "<missing>";
}

TEST(GameFolder, PlaysThroughFromTheTitleToTheWinAndClosesCleanly) {
    TempFolder game, data_home;
    std::filesystem::copy(GAME_FOLDER, game.path(), std::filesystem::copy_options::recursive);
    ProgramRun run = run_program_to_end(PLAY_GAME_FOLDER, game.path(), data_home.path(), 120);
    const std::string& log = run.log;
    // The program's output once, below whatever failed.
    struct ShowOutput {
        const std::string& log;
        ~ShowOutput() {
            if (::testing::Test::HasFailure()) std::cerr << "The program's output:\n" << log;
        }
    } show_output{log};
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(log.find("Lua error"), std::string::npos);
    EXPECT_EQ(log.find("player: gave up"), std::string::npos);

    // The title: the palette's background colour all over, drawn and captured.
    ASSERT_NE(log.find("player: captured the title\n"), std::string::npos);
    Capture title(game.path() + "/title.png");
    for (auto [fx, fy] : {std::pair{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.9}})
        EXPECT_EQ(title.at(fx, fy), game_folder::background_rgb) << fx << "," << fy;

    // Return ends the intro; a first start enters the main world and its first level.
    EXPECT_NE(log.find("player: entered the world keki\n"), std::string::npos);
    EXPECT_NE(log.find("game: first level 1level\n"), std::string::npos);
    EXPECT_NE(log.find("player: plays 1level from cell 1,1"), std::string::npos);

    // Right moves the unit a cell, z takes the move back.
    EXPECT_NE(log.find("player: moved to cell 2,1"), std::string::npos);
    EXPECT_NE(log.find("player: undid to cell 1,1"), std::string::npos);
    // The board as drawn: the level's palette behind the units; the move changes where they
    // are drawn, the undo brings back the first picture.
    Capture level(game.path() + "/level.png"), moved(game.path() + "/moved.png"),
        undone(game.path() + "/undone.png");
    EXPECT_EQ(level.at(0.05, 0.05), game_folder::background_rgb);
    const std::vector<size_t> units = level.pixels_of(game_folder::unit_rgb);
    EXPECT_FALSE(units.empty());
    EXPECT_NE(moved.pixels_of(game_folder::unit_rgb), units);
    EXPECT_EQ(undone.pixels_of(game_folder::unit_rgb), units);

    // Right and down reach the goal: the level is won, and the slot's file keeps it as won (3).
    EXPECT_NE(log.find("player: moved to cell 2,2"), std::string::npos);
    EXPECT_NE(log.find("player: won 1level\n"), std::string::npos);
    EXPECT_EQ(ini_item(data_home.path() + "/Quillow/0ke.ki", "keki", "1level"), "3");

    // Closing the window ends the game once: it tells the scripts and writes the play log.
    EXPECT_NE(log.find("player: closes the window\n"), std::string::npos);
    EXPECT_EQ(occurrences(log, "game: the end\n"), 1);
    EXPECT_NE(read_file_text(game.path() + "/Logs/session_0.txt"), "<missing>");
}

}  // namespace
