/*
 * Checks three platform services: a message box with no display prints its title and text to
 * standard error and answers with its default button, a URL passes the filter only if it is an
 * http or https address with a host and no spaces or control bytes, and the clipboard reads back
 * the program's own copy until that copy is forgotten.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <string>

#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/open_url.h"

TEST(MessageBox, WithoutADisplayTheDefaultButtonAnswers) {
    // The offscreen driver gives no real display, so every case below takes the path that prints
    // and answers without showing a box.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    struct Case {
        const char* buttons;
        int default_first;
        bool answer;
    };
    // Only okcancel and yesno can answer false, and only when default_first is 0; a null or
    // unknown button set answers true either way.
    const Case cases[] = {
        {nullptr, 1, true},    {nullptr, 0, true},   {"ok", 0, true},      {"okcancel", 1, true}, {"okcancel", 0, false},
        {"yesno", 1, true},    {"yesno", 0, false},  {"other", 0, true},
    };
    for (const Case& c : cases) {
        // Standard error is captured per case so the printed line can be checked to be exactly
        // "title: message" and nothing more.
        testing::internal::CaptureStderr();
        bool answer = show_message_box("Lua error", "bad thing", c.buttons, "error", c.default_first);
        std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, c.answer) << (c.buttons ? c.buttons : "null") << " " << c.default_first;
        EXPECT_EQ(printed, "Lua error: bad thing\n");
    }
}

TEST(OpenUrl, OnlyWebAddresses) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched without regard to case; the host must be present and non-empty, and
    // any space, line feed or DEL byte rejects the address.
    const Case cases[] = {
        {"https://example.org/levels?id=1", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"https://example.org/\x7f", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(url_may_open(c.url), c.opens) << c.url;
}

TEST(Clipboard, OwnCopyWinsOnlyWithinItsTick) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // After a set, the system clipboard holds the text, but a change made elsewhere is not seen
    // until forget_own_clipboard_copy drops the program's copy; an empty system clipboard then
    // reads as empty.
    set_clipboard_text(RuntimeString("ABCD-1234"));
    char* system_text = SDL_GetClipboardText();
    EXPECT_STREQ(system_text, "ABCD-1234");
    SDL_free(system_text);
    SDL_SetClipboardText("changed elsewhere");
    EXPECT_EQ(get_clipboard_text().view(), "ABCD-1234");
    forget_own_clipboard_copy();
    EXPECT_EQ(get_clipboard_text().view(), "changed elsewhere");
    SDL_SetClipboardText("");
    EXPECT_EQ(get_clipboard_text().view(), "");
    // Both the video subsystem and SDL are shut down so the next test starts SDL from nothing.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}
