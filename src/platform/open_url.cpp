/*
 * Opens a web address only after url_may_open accepts it: http or https in any case, a host, and
 * no whitespace or control bytes. open_url logs and drops anything else, offers the rest to the
 * active platform backend's overlay, and falls back to SDL's system browser.
 */
#include "platform/open_url.h"

#include <SDL.h>

#include "platform/platform_services.h"
#include "platform/log.h"

bool url_may_open(std::string_view url) {
    size_t rest;
    if (starts_with_ignoring_case(url, "https://"))
        rest = 8;
    else if (starts_with_ignoring_case(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() == rest || url[rest] == '/') return false;  // no host
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    return true;
}

void open_url(const RuntimeString& url) {
    if (!url_may_open(url.view())) {
        log_line("Refused to open URL: ", url);
        return;
    }
    if (get_platform_services().open_url_in_overlay(url.c_str())) return;
    if (SDL_OpenURL(url.c_str()) != 0) log_line("Could not open URL: ", url, " (", SDL_GetError(), ")");
}
