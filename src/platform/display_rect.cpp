/*
 * Keeps one DisplayRect for the process: update_display_rect fits the game picture into the window
 * by the chosen mode, centres it, and stores the window and target sizes; get_display_rect hands
 * out the stored result.
 */
#include "platform/display_rect.h"

#include <algorithm>
#include <cmath>

namespace {
DisplayRect display_rect;
}

void update_display_rect(int gw, int gh, int ww, int wh, int mode, int factor) {
    const bool derived = gw == -1 || gh == -1;
    if (derived) {
        gw = 854;
        gh = 480;
    }
    int pw, ph;
    if (mode == 3) {
        pw = gw * factor;
        ph = gh * factor;
    } else if (mode == 2) {
        pw = ww;
        ph = wh;
    } else if (mode == 1) {
        // Largest whole scale that fits: a 1920 x 1080 window over 854 x 480 gives min(2.25,
        // 2.248), floored to 2, so a 1708 x 960 picture at 106, 60.
        float s = std::min(float(wh) / float(gh), float(ww) / float(gw));
        double whole = std::floor(double(s));
        pw = int(gw * whole);
        ph = int(gh * whole);
    } else {
        float rx = float(ww) / float(gw), ry = float(wh) / float(gh);
        if (ry > rx) {
            pw = ww;
            ph = gh * ww / gw;
        } else {
            ph = wh;
            pw = gw * wh / gh;
        }
    }
    DisplayRect& r = display_rect;
    r.x1 = (ww - pw) / 2;
    r.y1 = (wh - ph) / 2;
    r.x2 = r.x1 + pw;
    r.y2 = r.y1 + ph;
    r.window_width = ww;
    r.window_height = wh;
    if (derived) {
        r.target_width = int(float(pw) * r.render_factor);
        r.target_height = int(float(ph) * r.render_factor);
    } else {
        r.target_width = gw;
        r.target_height = gh;
    }
}

const DisplayRect& get_display_rect() { return display_rect; }
