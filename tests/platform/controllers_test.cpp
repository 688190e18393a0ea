// Pads driven by SDL's virtual joysticks through the real event pump.
#include <cstdio>
#include <string>

#include "platform_fixture.h"
#include "support/temp_folder.h"

namespace {

class ControllersTest : public PlatformTest {
protected:
    void TearDown() override {
        PlatformTest::TearDown();
        SDL_ClearHints();
    }

    // Attaches a virtual device and lets the pump open it; returns its handle for setting inputs.
    SDL_Joystick* attach(const char* name, bool controller, Uint16 vendor = 0, Uint16 product = 0) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = Uint16(controller ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN);
        desc.naxes = controller ? 6 : 2;
        desc.nbuttons = controller ? 15 : 12;
        desc.nhats = controller ? 0 : 2;
        desc.vendor_id = vendor;
        desc.product_id = product;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(index);  // a second reference to the pad's handle
        if (controller) {
            // Triggers at rest (a virtual axis starts in the middle of its range).
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
            SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        }
        tick();
        tick();
        return joystick;
    }

    void detach(SDL_Joystick* joystick) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        tick();
    }

    static void press(SDL_Joystick* joystick, int button, bool down = true) {
        SDL_JoystickSetVirtualButton(joystick, button, down);
        tick();
    }

};

TEST_F(ControllersTest, AVirtualControllerDrivesThePadMasksAndJoyToKey) {
    SDL_Joystick* pad = attach("Test Pad", true);
    ASSERT_TRUE(is_joystick_connected(1));
    EXPECT_FALSE(is_joystick_connected(2));
    EXPECT_EQ(get_joystick_name(1), SDL_GameControllerNameForIndex(0));
    EXPECT_FALSE(JoyToKey::is_any_pressed());

    press(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(pad_pressed, 1u << 4);
    EXPECT_TRUE(is_joystick_button_pressed(1, 1));
    EXPECT_EQ(JoyToKey::get_pressed(), 0);
    EXPECT_TRUE(is_pad_button_pressed(0));
    tick();
    EXPECT_EQ(pad_pressed, 0u);
    EXPECT_EQ(pad_buttons, 1u << 4);
    EXPECT_EQ(JoyToKey::get_pressed(), -1);
    EXPECT_EQ(JoyToKey::get_last_pressed(), 0);
    EXPECT_TRUE(is_pad_button_down(0));
    EXPECT_FALSE(is_pad_button_pressed(0));
    press(pad, SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_FALSE(is_pad_button_down(0));

    press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(JoyToKey::get_pressed(), 144);
    EXPECT_TRUE(is_joystick_button_down(1, 12));
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, false);

    // A held trigger is pressed in its first tick only; buttons keep last_pressed.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    tick();
    EXPECT_EQ(JoyToKey::get_pressed(), 136);
    EXPECT_TRUE(is_pad_button_pressed(136));
    EXPECT_EQ(JoyToKey::get_last_pressed(), 144);
    tick();
    EXPECT_FALSE(is_pad_button_pressed(136));
    EXPECT_TRUE(is_pad_button_down(136));
    EXPECT_FALSE(is_pad_button_down(137));

    // Right and up.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 16384);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -16384);
    tick();
    EXPECT_EQ(stick_direction(1), 1);
    EXPECT_EQ(direction_bits(1), 9u);
    EXPECT_EQ(pad_buttons & 0xF, 9u);
    EXPECT_TRUE(is_pad_button_pressed(128));
    EXPECT_TRUE(is_pad_button_pressed(131));

    struct Case {
        Sint16 raw;
        float read;
    } dead_zone[] = {{0, 0.0f}, {4915, 0.0f}, {5243, 0.0218f}, {-5243, -0.0218f}, {32767, 1.0f}, {-32768, -1.0f}};
    for (const Case& c : dead_zone) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, c.raw);
        tick();
        EXPECT_NEAR(stick_axis(1, 3), c.read, 0.0005f) << c.raw;
    }
}

TEST_F(ControllersTest, APlainJoystickFoldsItsHatsIntoTheButtonNumbers) {
    SDL_Joystick* stick = attach("Plain Stick", false);
    ASSERT_TRUE(is_joystick_connected(1));
    EXPECT_EQ(get_joystick_name(1), "Plain Stick");
    // With 12 buttons, numbers 17-20 fall on hat 0 again and 21-23 on hat 1.
    struct Case {
        int button, hat;
        Uint8 hat_value;
        int answers_as, also_as;
    } cases[] = {
        {0, -1, 0, 1, 0},  // buttons 0-10 as controller buttons 1-11
        {10, -1, 0, 11, 0},
        {11, -1, 0, 16, 0},  // buttons 11 on after the d-pad
        {-1, 0, SDL_HAT_UP, 12, 17},  // hat 0 as the d-pad
        {-1, 0, SDL_HAT_LEFT, 14, 19},
        {-1, 0, SDL_HAT_RIGHT, 15, 20},
        {-1, 1, SDL_HAT_UP, 21, 0},
        {-1, 1, SDL_HAT_DOWN, 22, 0},
    };
    for (const Case& c : cases) {
        if (c.button >= 0) SDL_JoystickSetVirtualButton(stick, c.button, 1);
        else SDL_JoystickSetVirtualHat(stick, c.hat, c.hat_value);
        tick();
        for (int n = 1; n <= 23; ++n)
            EXPECT_EQ(is_joystick_button_down(1, n), n == c.answers_as || n == c.also_as)
                << "button " << c.button << " hat " << c.hat << " n " << n;
        if (c.button >= 0) SDL_JoystickSetVirtualButton(stick, c.button, 0);
        else SDL_JoystickSetVirtualHat(stick, c.hat, SDL_HAT_CENTERED);
    }
    EXPECT_FALSE(is_joystick_button_down(1, 0));
}

TEST_F(ControllersTest, InputChoosesThePadAndRemovingTheActiveOneLeavesNone) {
    SDL_Joystick* first = attach("First", false);
    SDL_Joystick* second = attach("Second", false);
    EXPECT_EQ(get_joystick_name(1), "Second") << "the last opened pad";
    press(first, 0);
    EXPECT_EQ(get_joystick_name(1), "First");
    press(first, 0, false);
    detach(first);
    EXPECT_FALSE(is_joystick_connected(1));
    EXPECT_EQ(get_joystick_name(1), "");
    press(second, 3);
    EXPECT_EQ(get_joystick_name(1), "Second");
    const std::string log = take_log();
    EXPECT_NE(log.find("Removing joystick (device index): "), std::string::npos) << log;
}

// An ignored pad (vendor 0x1234, product 0x5678, listed in a file named by the hint) is made
// active only when it is the last opened or every pad is ignored.
TEST_F(ControllersTest, AnIgnoredPadGivesWayToOneThatIsNot) {
    shutdown_platform();
    TempFolder dir;
    dir.write("ignore.txt", "0x1234/0x5678, 0x0001\n");
    SDL_SetHint("SDL_GAMECONTROLLER_IGNORE_DEVICES", ("@" + dir.path() + "/ignore.txt").c_str());
    init_platform();
    EXPECT_STREQ(SDL_GetHint("SDL_GAMECONTROLLER_IGNORE_DEVICES"), "") << "SDL itself hides nothing";

    SDL_Joystick* plain = attach("Plain", false, 0x1111, 0x2222);
    SDL_Joystick* ignored = attach("Ignored", false, 0x1234, 0x5678);
    EXPECT_EQ(get_joystick_name(1), "Ignored");
    press(plain, 1);
    EXPECT_EQ(get_joystick_name(1), "Plain");
    press(ignored, 1);
    EXPECT_EQ(get_joystick_name(1), "Plain");
    detach(plain);
    press(ignored, 2);
    EXPECT_EQ(get_joystick_name(1), "Ignored") << "every pad left is ignored";
    EXPECT_NE(take_log().find(" 305419896 1\n"), std::string::npos) << "0x12345678, ignored";
}

// The mapping files in the current folder make a plain device a controller; the override
// file, read after the controller subsystem starts, has the last word.
TEST_F(ControllersTest, MappingFilesInTheGameFolderAreRead) {
    SDL_Joystick* probe = attach("Mapped Stick", false, 0x2222, 0x3333);
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(probe), guid, sizeof guid);
    shutdown_platform();

    TempFolder dir;
    const std::string mapping = std::string(guid) + ",%s,a:b0,b:b1,leftx:a0,lefty:a1,platform:Linux,\n";
    char line[256];
    std::snprintf(line, sizeof line, mapping.c_str(), "From Database");
    dir.write("gamecontrollerdb.txt", line);
    std::snprintf(line, sizeof line, mapping.c_str(), "From Override");
    dir.write("gamecontrollerdb-override.txt", line);
    InFolder inside(dir.path());
    init_platform();
    attach("Mapped Stick", false, 0x2222, 0x3333);
    EXPECT_EQ(get_joystick_name(1), "From Override");
}

TEST(JoyToKeyText, IdsAndBindingTextsConvertBothWays) {
    for (int id : {0, 3, 9, 128, 129, 131, 138, 139, 144, 145, 146, 147})
        EXPECT_EQ(JoyToKey::name_to_id(JoyToKey::id_to_text(id)), id) << id;
    EXPECT_EQ(JoyToKey::id_to_text(129), "a0-");
    EXPECT_EQ(JoyToKey::id_to_text(131), "a1-");
    EXPECT_EQ(JoyToKey::id_to_text(146), "h0.4");
    EXPECT_EQ(JoyToKey::id_to_text(7), "b7");
    EXPECT_EQ(JoyToKey::name_to_id("a2"), 132) << "no sign is the + side";
    EXPECT_EQ(JoyToKey::get_mapping(10), "guide");
    EXPECT_EQ(JoyToKey::get_mapping(138), "righttrigger");
    EXPECT_EQ(JoyToKey::name2_to_id("lefty-"), 131);
    EXPECT_EQ(JoyToKey::name2_to_id("dpleft"), 147);

    LogEnabledScope log_on;
    StdoutCapture capture;
    for (const char* silent : {"", "1+", "-1-", "7-"}) EXPECT_EQ(JoyToKey::name_to_id(silent), -1) << silent;
    EXPECT_EQ(JoyToKey::name2_to_id(""), -1);
    EXPECT_EQ(JoyToKey::name_to_id("b10"), -1);
    EXPECT_EQ(JoyToKey::name2_to_id("guide"), -1);
    EXPECT_EQ(JoyToKey::get_mapping(129), "");
    log_flush();
    EXPECT_EQ(capture.text(),
              "JoyToKey::name_to_id not found: b10\nJoyToKey::name2_to_id not found: guide\n"
              "JoyToKey::get_mapping not found: 129\n");
}

}  // namespace
