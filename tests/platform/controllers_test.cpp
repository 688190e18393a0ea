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

    // Attaches a virtual device; returns its device index.
    static int plug_in(const char* name, bool controller, Uint16 vendor, Uint16 product) {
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
        return index;
    }

    // Attaches a virtual device and lets the pump open it; returns its handle for setting inputs.
    SDL_Joystick* attach(const char* name, bool controller, Uint16 vendor = 0, Uint16 product = 0) {
        const int index = plug_in(name, controller, vendor, product);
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
    EXPECT_FALSE(is_joystick_button_pressed(2, 1)) << "only player 1 has a pad";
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
    tick();
    EXPECT_FALSE(is_pad_button_pressed(131)) << "a held push is pressed in its first tick only";
    EXPECT_TRUE(is_pad_button_down(131));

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
        {-1, 1, SDL_HAT_LEFT, 23, 0},
    };
    for (const Case& c : cases) {
        if (c.button >= 0) SDL_JoystickSetVirtualButton(stick, c.button, 1);
        else SDL_JoystickSetVirtualHat(stick, c.hat, c.hat_value);
        tick();
        for (int n = 1; n <= 23; ++n)
            EXPECT_EQ(is_joystick_button_down(1, n), n == c.answers_as || n == c.also_as)
                << "button " << c.button << " hat " << c.hat << " n " << n;
        EXPECT_EQ(pad_buttons, (1u << (c.answers_as + 3)) | (c.also_as ? 1u << (c.also_as + 3) : 0u))
            << "button " << c.button << " hat " << c.hat;
        if (c.button >= 0) SDL_JoystickSetVirtualButton(stick, c.button, 0);
        else SDL_JoystickSetVirtualHat(stick, c.hat, SDL_HAT_CENTERED);
    }
    EXPECT_FALSE(is_joystick_button_down(1, 0));
    SDL_JoystickSetVirtualAxis(stick, 0, 32767);  // its first axis is the stick's x
    tick();
    EXPECT_EQ(stick_direction(1), 0);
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

// Controllers are chosen by their buttons and by a firm push of the left stick. The first pad's
// left stick stays pushed right, so the active pad shows in the first axis.
TEST_F(ControllersTest, AControllerIsChosenByItsButtonsAndAFirmPushOfItsLeftStick) {
    SDL_Joystick* first = attach("First", true);
    SDL_Joystick* second = attach("Second", true);
    struct Case {
        SDL_Joystick* pad;
        int button;  // or -1 for an axis
        SDL_GameControllerAxis axis;
        Sint16 value;
        bool first_active;
    } cases[] = {
        {first, -1, SDL_CONTROLLER_AXIS_LEFTX, 32767, true},
        {second, -1, SDL_CONTROLLER_AXIS_RIGHTX, 32767, true},  // not the left stick
        {second, -1, SDL_CONTROLLER_AXIS_LEFTY, 16384, true},   // not firm: 0.5
        {second, -1, SDL_CONTROLLER_AXIS_LEFTY, -32768, false},
        {first, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_AXIS_INVALID, 0, true},
        {second, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_AXIS_INVALID, 0, false},
    };
    for (const Case& c : cases) {
        if (c.button >= 0) press(c.pad, c.button);
        else SDL_JoystickSetVirtualAxis(c.pad, c.axis, c.value), tick();
        EXPECT_EQ(get_joystick_axis(1, 1), c.first_active ? 1.0f : 0.0f)
            << (c.pad == first ? "first" : "second") << " " << c.button << " " << c.axis << " " << c.value;
        if (c.button >= 0) press(c.pad, c.button, false);
    }
}

TEST_F(ControllersTest, TheLeftStickGivesEightDirectionsAndTheirMaskBits) {
    SDL_Joystick* pad = attach("Test Pad", true);
    struct Case {
        Sint16 x, y;  // raw, y down
        int direction;
        uint32_t bits;
    } cases[] = {
        {32767, 0, 0, 8},       {32767, -32768, 1, 9}, {0, -32768, 2, 1},     {-32768, -32768, 3, 5},
        {-32768, 0, 4, 4},      {-32768, 32767, 5, 6}, {0, 32767, 6, 2},      {32767, 32767, 7, 10},
        {16384, 8192, 0, 8},  // 0.42 and 0.13 after the dead zone
        {8192, 0, 8, 0},
    };
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, c.x);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, c.y);
        tick();
        EXPECT_EQ(stick_direction(1), c.direction) << c.x << ", " << c.y;
        EXPECT_EQ(direction_bits(1), c.bits) << c.x << ", " << c.y;
        EXPECT_EQ(pad_buttons & 0xF, c.bits) << c.x << ", " << c.y;
    }
}

// Every button and axis side of a controller presses its JoyToKey id in its first tick and holds
// it down until let go; the guide button has no id.
TEST_F(ControllersTest, EveryControlPressesItsJoyToKeyId) {
    SDL_Joystick* pad = attach("Test Pad", true);
    struct Case {
        int button;  // or -1 for an axis
        SDL_GameControllerAxis axis;
        Sint16 value, rest;
        int id;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, {}, 0, 0, 0},
        {SDL_CONTROLLER_BUTTON_B, {}, 0, 0, 1},
        {SDL_CONTROLLER_BUTTON_X, {}, 0, 0, 2},
        {SDL_CONTROLLER_BUTTON_Y, {}, 0, 0, 3},
        {SDL_CONTROLLER_BUTTON_BACK, {}, 0, 0, 9},
        {SDL_CONTROLLER_BUTTON_GUIDE, {}, 0, 0, -1},
        {SDL_CONTROLLER_BUTTON_START, {}, 0, 0, 8},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, {}, 0, 0, 4},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, {}, 0, 0, 5},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {}, 0, 0, 6},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {}, 0, 0, 7},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {}, 0, 0, 144},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {}, 0, 0, 146},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {}, 0, 0, 147},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {}, 0, 0, 145},
        {-1, SDL_CONTROLLER_AXIS_LEFTX, -32768, 0, 129},
        {-1, SDL_CONTROLLER_AXIS_LEFTY, 32767, 0, 130},
        {-1, SDL_CONTROLLER_AXIS_RIGHTX, 32767, 0, 132},
        {-1, SDL_CONTROLLER_AXIS_RIGHTY, -32768, 0, 135},
        {-1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, -32768, 136},
        {-1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, -32768, 138},
    };
    auto set = [&](const Case& c, bool on) {
        if (c.button >= 0) SDL_JoystickSetVirtualButton(pad, c.button, on);
        else SDL_JoystickSetVirtualAxis(pad, c.axis, on ? c.value : c.rest);
        tick();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " axis " << c.axis);
        set(c, true);
        EXPECT_EQ(JoyToKey::get_pressed(), c.id);
        if (c.id < 0) {
            set(c, false);
            continue;
        }
        EXPECT_TRUE(is_pad_button_pressed(c.id));
        EXPECT_TRUE(is_pad_button_down(c.id));
        tick();
        EXPECT_FALSE(is_pad_button_pressed(c.id));
        EXPECT_TRUE(is_pad_button_down(c.id));
        set(c, false);
        EXPECT_FALSE(is_pad_button_down(c.id));
    }
}

// A pad already present at start-up is opened there; SDL's announcement of it opens nothing more.
TEST_F(ControllersTest, APadPresentAtStartUpIsOpenedOnce) {
    shutdown_platform();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    plug_in("Early", false, 0, 0);
    init_platform();
    tick();
    tick();
    EXPECT_EQ(get_joystick_name(1), "Early");
    EXPECT_EQ(count(take_log(), "Add joystick: Early\n"), 1);
}

// The device lists come from the hints as text or from a file they name (below); the steam hint
// lets every device through.
TEST_F(ControllersTest, TheIgnoreListsDecideWhichPadsAreIgnored) {
    struct Case {
        const char* ignore;
        const char* ignore_except;
        bool allow_steam_pad;
        Uint16 vendor, product;
        const char* logged;  // vendor_product and the ignored flag
    } cases[] = {
        {"0x1234/0x5678", nullptr, false, 0x1234, 0x5678, " 305419896 1\n"},
        {"0x1234/0x5678", nullptr, false, 0x1111, 0x2222, " 286335522 0\n"},
        {nullptr, "0x1234/0x5678", false, 0x1234, 0x5678, " 305419896 0\n"},
        {nullptr, "0x1234/0x5678", false, 0x1111, 0x2222, " 286335522 1\n"},
        {"0x1234/0x5678", nullptr, true, 0x1234, 0x5678, " 305419896 0\n"},
        {"0x1234", nullptr, false, 0x1234, 0x5678, " 305419896 0\n"},  // a vendor without a product
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.ignore ? c.ignore : "-") << " " << (c.ignore_except ? c.ignore_except : "-")
                                        << " " << c.allow_steam_pad << " " << c.vendor);
        shutdown_platform();
        SDL_ClearHints();
        if (c.ignore) SDL_SetHint("SDL_GAMECONTROLLER_IGNORE_DEVICES", c.ignore);
        if (c.ignore_except) SDL_SetHint("SDL_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT", c.ignore_except);
        if (c.allow_steam_pad) SDL_SetHint("SDL_GAMECONTROLLER_ALLOW_STEAM_VIRTUAL_GAMEPAD", "1");
        init_platform();
        take_log();
        attach("Pad", false, c.vendor, c.product);
        const std::string log = take_log();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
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
    EXPECT_STREQ(SDL_GetHint("SDL_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT"), "");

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
    // Every id of a button, an axis side or a hat direction has a binding text.
    for (int id = 0; id < 148; ++id) {
        if (id < 10 || (id >= 128 && id < 140) || id >= 144) {
            EXPECT_EQ(JoyToKey::name_to_id(JoyToKey::id_to_text(id)), id) << id;
        }
    }
    for (int axis = 0; axis < 6; ++axis)
        EXPECT_EQ(JoyToKey::name_to_id(RuntimeString("a" + std::to_string(axis))), 128 + 2 * axis) << axis;
    // SDL's names of the controls read back to their ids (the guide and the y axes have none).
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 128, 132, 136, 138, 144, 145, 146, 147})
        EXPECT_EQ(JoyToKey::name2_to_id(JoyToKey::get_mapping(id)), id) << id;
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
