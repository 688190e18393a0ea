/*
 * Implements the helpers declared in events_fixture.h: the save folder's path and INI reads of its
 * SettingsC.txt, a filter over the recorded script calls, the in-game start of RunningLevelTest,
 * and the ConnectedPad scope guard. save_folder_path is the single source of the folder, so the
 * file that write_settings creates is the one that setting_on_disk reads. ConnectedPad must bring
 * SDL's controller subsystem up before it attaches a virtual pad. Its destructor undoes this in
 * reverse order: it closes the pads, detaches the virtual joysticks and then quits the subsystem.
 */
#include "game/events/events_fixture.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "game/constants/string_constants.h"
#include "platform/controllers.h"
#include "platform/folders.h"
#include "objects/ini_format.h"
#include "platform/paths.h"

std::string save_folder_path() { return os_path_as_written(get_save_folder().view()); }

std::string ini_on_disk(const std::string& path, const std::string& group, const std::string& item) {
    std::string text = read_file_text(path);
    IniContents contents;
    parse_ini_into(RuntimeString(std::string_view(text)), contents);
    const IniGroup* items = contents.find(group);
    const RuntimeString* value = items ? items->find(item) : nullptr;
    // A missing group or a missing item each give "<missing>", because find can return null at
    // either step.
    return value ? value->str() : "<missing>";
}

std::string setting_on_disk(const std::string& group, const std::string& item) {
    return ini_on_disk(save_folder_path() + "/SettingsC.txt", group, item);
}

void write_settings(const std::string& text) {
    // The folder is created first, since the isolated save folder may not exist yet. Binary mode
    // writes the text byte for byte, with no newline translation.
    std::filesystem::create_directories(save_folder_path());
    std::ofstream(save_folder_path() + "/SettingsC.txt", std::ios::binary) << text;
}

std::vector<std::string> calls_besides_ticking(const FrameHarness& h) {
    std::vector<std::string> texts;
    for (const RecordedCall& c : h.calls)
        // ... and the position correction of each unit at the eighth tick of its appearing.
        if (c.name != "backparticles_update" && c.name != "effects" && c.name != "unitcoloureffect" &&
            c.name != "poscorrect")
            texts.push_back(c.text());
    return texts;
}

void RunningLevelTest::SetUp() {
    // start() runs the first tick and forgets its calls. The in-game state is then set directly
    // rather than reached through menus.
    start();
    Frames& f = h.frame();
    f.group_ingame = 1;
    f.group_title = 0;
    set_num(f.instances_Data_general, 2, 0);
    set_str(f.instances_Data_editor, 2, str_ingame);
}

ConnectedPad::ConnectedPad() {
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = Uint16(SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    // Six axes and fifteen buttons describe a controller-type virtual joystick.
    // SDL_JoystickAttachVirtualEx returns its device index, or a negative value on failure.
    desc.naxes = 6;
    desc.nbuttons = 15;
    desc.name = "Test Pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    // The pad is opened by that device index, and it must then report as player 1's controller.
    open_pad(index);
    EXPECT_TRUE(is_joystick_connected(1));
}

ConnectedPad::~ConnectedPad() {
    // Pads are closed before their joysticks are detached.
    close_all_pads();
    // Walking from the highest index down keeps the indices still to be visited unchanged as each
    // virtual joystick is removed.
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
        if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
